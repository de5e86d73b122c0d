#pragma once
// A test's own bin folder holding the fake archiver as "rar" and "winrar95",
// with what it was told to do and a record of how it was called.

#include "Sandbox.h"
#include "packaging/PackEnvironment.h"

#include <QByteArray>
#include <QStringList>
#include <vector>

struct ArchiverCall {
    QByteArray program; // the name it was started under
    int pid = 0;
    QByteArray cwd; // its working folder
    bool stdinEmpty = false;
    QList<QByteArray> words;
    QList<QByteArray> files; // the files below its working folder, relative
};

class ArchiverBin {
public:
    // Creates <sandbox>/bin with both names linked to the fake.
    explicit ArchiverBin(const Sandbox& box, const std::string& folder = "bin");

    PathString folder() const { return folder_; }

    // Links the fake into the folder under another name as well ("7zz").
    void addName(const std::string& name) const;

    // The fake's instructions, see fakeprog/FakeArchiver.cpp.
    void setMode(const QByteArray& conf) const;

    // Every call so far, in order.
    std::vector<ArchiverCall> calls() const;

    // The process ids of every fake started so far and of the children
    // "hangkids" started.
    std::vector<int> pids() const;

    // An environment that finds only this bin, stages in <sandbox>/staging,
    // has no stand-in to fall back on, makes Linux archives and accepts what
    // the fake writes without checking it.
    PackEnvironment environment() const;

private:
    const Sandbox& box_;
    PathString folder_;
};

// True while the process pid runs (a zombie has ended).
bool processAlive(int pid);
