#pragma once
// The three kinds of content and what each one searches for and suggests.
// Mode names are compared exactly, with case.

#include "core/DestinationSuggestions.h"

#include <QString>
#include <QStringList>

inline const QString kModeMaps = QStringLiteral("Maps");
inline const QString kModeQ1Mods = QStringLiteral("Q1 MODs");
inline const QString kModeQ2Mods = QStringLiteral("Q2 MODs");
inline const QString kNoModeText = QStringLiteral("(select mode)");
inline const QString kNoOutputFolderText = QStringLiteral("(enter output directory)");

struct ModeInfo {
    QString name;
    // The file masks that mark an entry, as comma text: a Quake 2 MOD has
    // its game library built for any of Windows and Linux, 32- and 64-bit.
    QString scannerMask;
    QString searchPrompt;
    QString addPrompt; // empty: the mode has no add command
    bool addEnabled;
    // The output-folder items the mode offers, in order, empty ones included.
    QStringList (*outputFolderItems)(const DestinationSuggestions&);
};

// The mode named exactly text, or nullptr for the placeholder and anything else.
const ModeInfo* findMode(const QString& text);

// The modes in the order the mode box lists them.
QStringList modeNames();
