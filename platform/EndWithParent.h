#pragma once
// For a program that runs tools of its own (the stand-in archiver): a
// request to stop it, or the end of the program that started it, ends it
// and every tool it started, rather than leave a tool writing alone. On
// POSIX by its process group and the parent-death signal; on Windows each
// tool lies in a job object that dies with us (ChildRun_win.cpp), and
// Trelvik's own job ends us. Call first thing in main.
void endWithParent();
