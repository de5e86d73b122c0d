#pragma once
// The words for the outcomes of jobs, archiver runs and checks: the one
// place they are made, for the window and the command line alike, which say
// the same about them. Each is one sentence.

#include "packaging/JobOutcome.h"

#include <QString>

QString jobReason(const JobOutcome& outcome);   // empty when delivered
QString archiverReason(const ArchiverRun& run); // empty when it ran
QString checkReason(const CheckOutcome& check); // empty when sound
