// Windows has no mounts a test can make: every kind is "not allowed", and
// the tests that need one skip.
#include "TestMount.h"

std::unique_ptr<TestMount> TestMount::readOnly(const PathString&) { return nullptr; }
std::unique_ptr<TestMount> TestMount::full(const PathString&) { return nullptr; }
std::unique_ptr<TestMount> TestMount::withDamagedFolder(const PathString&, const PathString&) { return nullptr; }
std::unique_ptr<TestMount> TestMount::withReflinks(const PathString&, const PathString&) { return nullptr; }
TestMount::~TestMount() = default;
