#pragma once
// When reading ahead pays: on a cold disk, whatever else keeps the processor
// busy. The walk's own folder reads are watched while no threads read ahead;
// when the very first one (the start folder's) had to wait for the disk, or
// later kColdReadsToStart of a window of kReadWindow reads did, the threads
// start: a tree cold from its start is read ahead from its start.
//
// A read waited when its thread gave up the processor of its own accord
// during it (threadWaitCount went up): that is what a read from the disk
// does. A read that was only slow because other programs had the processor
// did not wait, and a busy machine with a warm cache never starts the
// threads. Where the platform does not count waits, a read slower than
// kSlowRead counts as one that waited.

#include <chrono>

class FolderReadAheadTrigger {
public:
    static constexpr std::chrono::microseconds kSlowRead{40};
    static constexpr int kColdReadsToStart = 2;
    static constexpr int kReadWindow = 32;

    // Whether a read that took took, with the thread's wait count
    // waitsBefore and waitsAfter around it (-1: not counted), went to the disk.
    static bool wentToDisk(std::chrono::steady_clock::duration took, long waitsBefore, long waitsAfter);

    // Counts one read of the walk; true when the threads should start (the
    // count starts afresh then).
    bool startsAfter(bool wentToDisk);

private:
    int coldReads_ = 0;
    int reads_ = 0;
    bool first_ = true;
};
