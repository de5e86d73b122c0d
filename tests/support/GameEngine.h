#pragma once
// Real Quake engines loading what the tests unpacked: DarkPlaces' dedicated
// server and Quakespasm's, each without a display, in a network namespace of
// its own (unshare: side-by-side runs never meet on the game's port).
// DarkPlaces gets a home folder of its own; Quakespasm takes its user folder
// from the password database, not $HOME, and makes empty game folders in
// ~/.quakespasm (a dedicated server writes no configuration).
//
// The game tree they load is made of stand-ins the tests write, never the
// game's own data: a progs.dat compiled from a few lines of QuakeC that say a
// tag with the map's name when the world spawns, an empty gfx.wad (Quakespasm
// will not start without one), a one-triangle progs/player.mdl (it loads the
// players' model with every map) and Quakespasm's registration picture, which
// it wants before it reads loose files below the game folder or takes -game;
// that picture is taken from the installed engine, which carries it.

#include "platform/NativePath.h"

#include <QByteArray>
#include <QString>

enum class GameEngine { DarkPlaces, Quakespasm };

// The engine's Debian package and program.
QString engineName(GameEngine engine);

// Compiles, with fteqcc in workFolder, a progs.dat that says "<tag> <map>"
// when the world spawns. Empty, with *error saying why, when it cannot.
QByteArray compileTagProgs(const QByteArray& tag, const PathString& workFolder, QString* error);

// Writes the base game's folder (<base>/id1) with progs and the other
// stand-ins above (the registration picture only where Quakespasm is
// installed). Empty when done, else what failed.
QString writeStandInGame(const PathString& gameFolder, const QByteArray& progs);

struct EngineRun {
    bool loaded = false; // the tag and the map's name were said
    QString failure;     // why not, with everything the engine said
    QByteArray output;   // everything the engine said
};

// Starts engine on base (its -basedir), with game as its -game unless empty,
// on map (its name without ".bsp"), waits up to timeoutMs for
// "<tag> <map>", and ends the engine, however the run went, before it
// returns.
EngineRun playMap(GameEngine engine, const PathString& base, const QString& game, const QString& map,
                  const QByteArray& tag, int timeoutMs = 60000);
