#pragma once
// What the window tells the user when a conversion ends with items left in
// the selected list, worded for a person.

#include "packaging/Batch.h"

#include <QString>

// After a batch stopped on purpose: the counts, then the names (failures
// with their reasons) for a scrolling list.
QString stopSummary(const BatchResult& result);
QString stopDetails(const BatchResult& result);
// After a batch that left items undelivered without a stop.
QString notPackedSummary(int undelivered);
