#pragma once
// Maps a real engine loads, made in code: a closed cube room of one BSP tree
// (planes, nodes, leafs, faces with their edges and one small texture, the
// clipping hulls or, for Quake 2, brushes; the world model) with a
// worldspawn and an info_player_start in its entities.

#include <QByteArray>

// A Quake 1 map (BSP 29).
QByteArray playableQ1Map();

// A Quake 2 map (IBSP 38), its walls also solid brushes. Quakespasm reads
// no Quake 2 maps; DarkPlaces does.
QByteArray playableQ2Map();
