/*
 * Runs the registered benchmarks and turns their times into ratios. RunAndCompare sets up the
 * allocator and the flags, then passes the library a reporter that keeps the fastest time of an
 * iteration under each benchmark's name. After the run it divides the two times per item of each
 * ratio. A side with no time, as when a filter left it out, makes the exit code 1.
 */
#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace quib::bench {
namespace {

class BestTimes : public benchmark::ConsoleReporter {
 public:
  BestTimes() : ConsoleReporter(OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Only medians and errors are printed; single repetitions go into best_ without a line.
      if (run.error_occurred || run.aggregate_name == "median") ConsoleReporter::ReportRuns({run});
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      // The function name has no suffix such as /real_time, so it equals the name in a Measure.
      double& best = best_.try_emplace(run.run_name.function_name, seconds).first->second;
      best = std::min(best, seconds);
    }
  }

  bool Has(const Measure& measure) const { return best_.contains(measure.benchmark); }
  double PerItem(const Measure& measure) const {
    return best_.at(measure.benchmark) / measure.items;
  }

 private:
  std::map<std::string, double> best_;
};

// Otherwise glibc gives large blocks back to the kernel, and the large cases measure page faults.
void KeepFreedMemory() {
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
}

}  // namespace

int RunAndCompare(int argc, char** argv, const std::vector<Ratio>& ratios) {
  KeepFreedMemory();
  std::string repeat = "--benchmark_repetitions=5";
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> arguments = {argv[0], repeat.data(), interleave.data()};
  // The caller's flags come last, so they override the two defaults.
  arguments.insert(arguments.end(), argv + 1, argv + argc);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());

  BestTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);

  int exit_code = 0;
  for (const Ratio& ratio : ratios) {
    if (times.Has(ratio.over) && times.Has(ratio.under)) {
      std::printf("%s: %.2f\n", ratio.name.c_str(),
                  times.PerItem(ratio.over) / times.PerItem(ratio.under));
    } else {
      std::printf("%s was not measured\n", ratio.name.c_str());
      exit_code = 1;
    }
  }
  return exit_code;
}

}  // namespace quib::bench
