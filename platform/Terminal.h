#pragma once
// What the command line needs to know about the terminal it reports to.

// True when standard error is a terminal (a progress bar can be redrawn in
// place there; anywhere else it would fill a log with carriage returns).
bool standardErrorIsTerminal();

// The width of standard error's terminal in columns; 0 when unknown.
int standardErrorColumns();
