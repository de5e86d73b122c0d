#pragma once
// What the fake archiver asks of the system, one twin per system.
#include <string>

// This process's id.
long processId();

// Whether standard input is at its end (empty, as the archiver's is).
bool standardInputEmpty();

// Starts a child that never ends and returns its id (0 where it cannot).
long startHangingChild();

// Replaces this process by program with argv (returns only on failure).
void handOn(const char* program, char** argv);
