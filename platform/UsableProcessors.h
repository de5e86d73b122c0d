#pragma once
// How many processors this process may run on: those its affinity allows
// (taskset, a container's cpuset, a job object on Windows), not all the
// machine has. At least 1.
int usableProcessorCount();
