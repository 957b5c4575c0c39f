// Stopping the running test from a helper that returns a value, where gtest's
// ASSERT cannot stand: the failure is recorded at the helper's line, then an
// exception ends the test. GoogleTest reports an exception thrown from a test
// as that test's failure and goes on with the next one, so a pool that gives
// no record fails its test instead of crashing the binary on a null read.
#pragma once
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace stoptest {

// Thrown when a test cannot go on; only GoogleTest catches it.
struct test_stopped : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline void stop_unless(bool holds, const char* condition, const char* file, int line, const std::string& what) {
  if (holds) return;
  ADD_FAILURE_AT(file, line) << "Needed: " << condition << " (" << what << ")";
  throw test_stopped(std::string("stopped: no ") + what);
}

}  // namespace stoptest

// Like ASSERT_TRUE(condition) << what, for a function that returns a value.
#define STOP_TEST_UNLESS(condition, what) ::stoptest::stop_unless((condition), #condition, __FILE__, __LINE__, (what))
