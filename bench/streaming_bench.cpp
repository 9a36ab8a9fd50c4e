// The cost of an item must not grow with the collection that it is in, nor that of a component
// with the tree that it is in.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/support/ratios.h"
#include "runtime/memory_stream.h"
#include "streaming/global_name_space.h"
#include "streaming/streaming.h"
#include "tests/streaming/sample_classes.h"

namespace quib::bench {
namespace {

constexpr int32_t kFewItems = 1'000;
constexpr int32_t kManyItems = 100'000;
constexpr int32_t kFewChildren = 500;
constexpr int32_t kManyChildren = 8'000;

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

// A form whose every child refers to a root that is not there, so that every reference waits.
void ReadWaiting(benchmark::State& state, int32_t count) {
  test::TForm absent;
  absent.SetName("Absent");
  absent.AddControl("Ok", absent);
  test::TForm form;
  for (int32_t n = 0; n < count; ++n) {
    form.AddControl("C" + std::to_string(n), form).Buddy =
        static_cast<test::TControl*>(absent.FindComponent("Ok"));
  }
  TMemoryStream structure;
  TMemoryStream data;
  WritePersistent(&form, &structure, data, "*");
  for (auto _ : state) {
    structure.SetPosition(0);
    data.SetPosition(0);
    const ReadResult read = ReadPersistent(nullptr, &structure, data);
    Require(CountWaitingReferences() == static_cast<size_t>(count), "every reference waits");
  }
}

int Run(int argc, char** argv) {
  StartStreaming();
  test::RegisterSampleClasses();
  benchmark::RegisterBenchmark("stream_few", WriteAndRead, kFewItems)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("stream_many", WriteAndRead, kManyItems)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("waiting_few", ReadWaiting, kFewChildren)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("waiting_many", ReadWaiting, kManyChildren)
      ->Unit(benchmark::kMillisecond);
  return RunAndCompare(
      argc, argv,
      {{"streaming_growth", {"stream_many", kManyItems}, {"stream_few", kFewItems}},
       {"waiting_growth", {"waiting_many", kManyChildren}, {"waiting_few", kFewChildren}}});
}

}  // namespace
}  // namespace quib::bench

int main(int argc, char** argv) { return quib::bench::Run(argc, argv); }
