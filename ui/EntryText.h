#pragma once
// What the lists show of an entry beyond its name.
//
// Entries whose names occur more than once show, after the name, as much of
// their folder as tells them apart (as editors do with same-named tabs):
// the folder's own name, or more of its path where those are alike too.
//
// An entry's tooltip is built from lines: its whole name (a long one is cut
// in the list), the folder it lies in, and for a map what its header says,
// where it unpacks and what comes along (read from the map only when asked).

#include "core/ArchiveTargets.h"

#include <QString>
#include <QStringList>

struct Entry;

// For a group of same-named entries, one folder each ("/" separated, no
// trailing "/"): the shortest end of each folder's path that no other folder
// of the group ends with, letter case aside; the whole folder where none is
// shorter.
QStringList distinguishingFolders(const QStringList& folders);

// The text a list shows for a same-named entry: its name and that end.
QString nameWithFolder(const QString& name, const QString& folderEnd);

// The tooltip's lines, in order; more lines may follow where other facts
// about the entry are known.
// withCompanions: whether a map's archive takes its companions and assets;
// target: what the archive is, and so where it goes.
QStringList entryToolTipLines(const Entry& entry, bool withCompanions = true,
                              ArchiveTarget target = ArchiveTarget::Windows);
QString entryToolTip(const Entry& entry, bool withCompanions = true, ArchiveTarget target = ArchiveTarget::Windows);
