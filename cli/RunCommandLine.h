#pragma once
// Trelvik started with arguments: the command line, which needs no display.
// It runs on Qt Core alone; nothing of the window is made.

// Reads argv (argc > 1), does what it says, returns the exit status.
int runCommandLine(int argc, char* argv[]);
