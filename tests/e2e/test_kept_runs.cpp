// Every scripted run of tests/e2e/keys that no test of its own claims: its
// key script played while recording, with its exit, standard error and core
// log clean, and its expected outputs given. So a new scripted run is a key
// script with its header and its expected outputs, and nothing else.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "e2e_runner.h"
#include "run_checks.h"

namespace {

using namespace e2e_check;

class KeptRun : public ::testing::TestWithParam<std::string> {};

TEST_P(KeptRun, GivesItsExpectedOutputs) {
  played_run p;
  play_run(GetParam(), p);
  if (!played()) return;
  expect_expected_outputs(*p.run, p.rec);
}

// Every run may have a test of its own.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KeptRun);
INSTANTIATE_TEST_SUITE_P(Keys, KeptRun, ::testing::ValuesIn(kept_runs()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;  // a test's name is letters, digits and _
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// A claim that names no key script is a test that plays nothing.
TEST(KeptRuns, EveryClaimedRunIsAKeyScript) {
  for (const std::string& name : runs_with_own_test()) EXPECT_NE(e2e_run::find_run(name), nullptr) << name;
}

}  // namespace
