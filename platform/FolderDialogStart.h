#pragma once
// Where the folder dialog opens when there is no folder chosen before: on
// Windows the computer itself, whose tree is its drives; elsewhere, where
// one root holds everything, the user's home.

#include <QString>

// A folder for QFileDialog::setDirectory; empty means the computer's drives.
QString folderDialogStart();
