#pragma once
// The check every archive job makes before it builds anything: delivery never
// replaces a file in the output folder, so an archive whose name is already
// taken there would be built only to be left behind. Delivery still refuses
// to replace, since a file of that name may appear while the job runs.

#include "platform/NativePath.h"

#include <QString>

// Empty when nothing (not even a dangling link) lies at outputFolder/archiveName
// (a separator is added when outputFolder lacks one); else the reason the job
// fails with, in the words a failed delivery uses.
QString nameTakenReason(const PathString& outputFolder, const PathString& archiveName);
