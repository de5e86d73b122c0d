/*
 * Judges whether a folder read went to the disk, and counts such reads to say when the read-ahead
 * threads should start.
 */
#include "scanner/FolderReadAheadTrigger.h"

#include <utility>

bool FolderReadAheadTrigger::wentToDisk(std::chrono::steady_clock::duration took, long waitsBefore, long waitsAfter)
{
    if (waitsBefore < 0 || waitsAfter < 0)
        return took > kSlowRead;
    return waitsAfter > waitsBefore;
}

bool FolderReadAheadTrigger::startsAfter(bool wentToDisk)
{
    if (std::exchange(first_, false) && wentToDisk)
        return true;
    coldReads_ += wentToDisk;
    if (coldReads_ >= kColdReadsToStart) {
        coldReads_ = reads_ = 0;
        return true;
    }
    // Windows are fixed, not sliding: after 32 reads both counts restart.
    if (++reads_ == kReadWindow)
        coldReads_ = reads_ = 0;
    return false;
}
