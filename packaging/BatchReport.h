#pragma once
// What a batch tells the user about the items it did not deliver, the same
// in the window's message and on the command line.

#include "packaging/Batch.h"

#include <QStringList>

// Why the batch stopped itself, when it did; then one text per item not
// delivered, in display order: failures with their source and reason, then
// the items a stop cut short and those it kept from starting.
QStringList batchReportLines(const BatchResult& result);

// How many items were not delivered.
int batchUndelivered(const BatchResult& result);
