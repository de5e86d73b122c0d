#pragma once

#include "packaging/JobOutcome.h"

// Moves archive (named archiveName) into outputFolder (a separator is added
// when it lacks one) without replacing anything. Fills outcome: delivered and
// the new place, or the reason and where the archive still lies.
void deliverArchive(const PathString& archive, const PathString& archiveName, const PathString& outputFolder,
                    JobOutcome& outcome);
