// Numbered file names: the search for the first free name in a folder of
// 100 000 names, every one in capitals (so none matches in its exact case)
// and all but the last number taken.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "host/numbered_path.h"
#include "tests/common/fixtures.h"

namespace {

struct FullFolder {
  std::string dir;
  FullFolder() {
    dir = fixtures::MakeScratchDir("numbered_bench");
    if (dir.empty() || chdir(dir.c_str()) != 0) std::abort();
    if (std::system("mkdir InputData && cd InputData && seq -f 'INPUTDATA%05g.DAT' 0 99998 | xargs touch") != 0)
      std::abort();
  }
  ~FullFolder() { fixtures::RemoveTree(dir); }
};

void BM_NumberedNamePastAHundredThousandInCapitals(benchmark::State& state) {
  static FullFolder folder;
  char out[NUMBERED_PATH_SIZE];
  for (auto _ : state) {
    benchmark::DoNotOptimize(make_numbered_path(out, "InputData", "inputdata", "dat"));
  }
  if (std::string(out) != "InputData/inputdata99999.dat") state.SkipWithError(out);
}
BENCHMARK(BM_NumberedNamePastAHundredThousandInCapitals)->Unit(benchmark::kMillisecond);

}  // namespace
