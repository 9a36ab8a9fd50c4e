// Speed is only ever stated as a ratio of two times taken in one run.
#pragma once

#include <string>
#include <vector>

namespace quib::bench {

// A benchmark by its registered name, and how many items one of its iterations handles.
struct Measure {
  std::string benchmark;
  double items = 1;
};

// The time per item of one benchmark over that of another.
struct Ratio {
  std::string name;
  Measure over;
  Measure under;
};

// The body of main. Runs the registered benchmarks several times, interleaved, and then prints a
// "name: ratio" line for each ratio, from the best run of each side.
int RunAndCompare(int argc, char** argv, const std::vector<Ratio>& ratios);

}  // namespace quib::bench
