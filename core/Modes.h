#pragma once
// The three kinds of content, as one table: for each its text in the mode
// box, its word on the command line, the files that mark it for a search,
// how a found file becomes an entry (a batch item is packaging's, see
// batchItemOf).
// Nothing outside this table tells the modes apart by their texts; the mode
// box's text is compared exactly, with case, the command-line word as well.

#include "core/ArchiveTargets.h"
#include "core/DestinationSuggestions.h"
#include "platform/NativePath.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <string_view>

struct BatchItem;
struct Entry;

enum class ModeKind { Maps, Q1Mods, Q2Mods };

// What an entry stands for: a map file or a MOD folder.
enum class EntryKind { map, modFolder };

inline const QString kModeMaps = QStringLiteral("Maps");
inline const QString kModeQ1Mods = QStringLiteral("Q1 MODs");
inline const QString kModeQ2Mods = QStringLiteral("Q2 MODs");
inline const QString kNoModeText = QStringLiteral(QT_TRANSLATE_NOOP("Modes", "(select mode)"));
inline const QString kNoOutputFolderText = QStringLiteral(QT_TRANSLATE_NOOP("Modes", "(enter output directory)"));

struct ModeInfo {
    ModeKind kind;
    QString name;     // the mode box's text
    const char* word; // the command line's word
    // The file masks that mark an entry, as comma text: a Quake 2 MOD has
    // its game library built for any of Windows and Linux, 32- and 64-bit.
    QString scannerMask;
    // The file a player knows the mode's folders by (empty for maps).
    QString markFile;
    EntryKind entryKind;
    QString searchPrompt;
    QString addPrompt; // empty: the mode has no add command
    bool addEnabled;
    // The output-folder items the mode offers, in order, empty ones included.
    QStringList (*outputFolderItems)(const DestinationSuggestions&);
    // The entry a file a search of searchedFolder reported makes: the map
    // itself, or the MOD folder holding the file (none for the root).
    std::optional<Entry> (*entryOfFoundFile)(const PathString& file, const PathString& searchedFolder);
    // The batch item that packs entry into outputFolder. A batch item is
    // packaging's, so packaging defines this (packaging/BatchItems.cpp) and
    // only code that links packaging may call it.
    BatchItem batchItemOf(const Entry& entry, const PathString& outputFolder,
                          ArchiveTarget target = ArchiveTarget::Windows) const;
};

// Every mode, in the order the mode box lists them.
const std::array<ModeInfo, 3>& modeTable();

const ModeInfo& modeInfo(ModeKind kind);

// The mode named exactly text, or nullptr for the placeholder and anything else.
const ModeInfo* findMode(const QString& text);

// The mode whose command-line word is exactly word, or nullptr.
const ModeInfo* findModeByWord(std::string_view word);

// The modes in the order the mode box lists them.
QStringList modeNames();

// Whether fileName (a name, no folder) is one of the files that mark an
// entry of mode (its scannerMask, matched as the search does).
bool modeMarks(const ModeInfo& mode, const PathString& fileName);

// Whether fileName marks a MOD folder in some mode: progs.dat, or a Quake 2
// game library for any of the systems the Q2 MODs mode knows.
bool marksModFolder(const PathString& fileName);

// The mode whose kind of entry path is, as a search would take it: a file
// its mask matches (Maps), or a folder holding a file that marks a MOD of
// that mode (Q1 MODs before Q2 MODs); nullptr for anything else.
const ModeInfo* modeOfPath(const PathString& path);
