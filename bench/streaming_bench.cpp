// The cost of an item must not grow with the collection that it is in.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/support/ratios.h"
#include "runtime/memory_stream.h"
#include "streaming/streaming.h"
#include "tests/streaming/sample_classes.h"

namespace quib::bench {
namespace {

constexpr int32_t kFewItems = 1'000;
constexpr int32_t kManyItems = 100'000;

void WriteAndRead(benchmark::State& state, int32_t count) {
  test::TGuests guests;
  for (int32_t ident = 0; ident < count; ++ident) {
    guests.Add(ident, "Guest " + std::to_string(ident));
  }
  for (auto _ : state) {
    TMemoryStream stream;
    WritePersistent(&guests, nullptr, stream, "*");
    stream.SetPosition(0);
    test::TGuests copy;
    ReadPersistent(&copy, nullptr, stream);
    Require(copy.Count() == count, "every item comes back");
  }
}

int Run(int argc, char** argv) {
  StartStreaming();
  benchmark::RegisterBenchmark("stream_few", WriteAndRead, kFewItems)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("stream_many", WriteAndRead, kManyItems)
      ->Unit(benchmark::kMillisecond);
  return RunAndCompare(
      argc, argv, {{"streaming_growth", {"stream_many", kManyItems}, {"stream_few", kFewItems}}});
}

}  // namespace
}  // namespace quib::bench

int main(int argc, char** argv) { return quib::bench::Run(argc, argv); }
