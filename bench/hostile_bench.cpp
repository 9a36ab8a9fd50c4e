// Input from a broken or hostile peer: its time per byte must not grow with its size, so that a few
// hundred KB cannot hold a host thread for seconds.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "bench/support/ratios.h"
#include "runtime/memory_stream.h"
#include "streaming/streaming.h"
#include "tests/streaming/sample_classes.h"
#include "xml/xml.h"

namespace quib::bench {
namespace {

constexpr size_t kSmall = 10'000;
constexpr size_t kLarge = 1'000'000;

// One element with as many attributes as fill that many bytes.
std::string ManyAttributes(size_t bytes) {
  std::string xml = "<e";
  for (int n = 0; xml.size() < bytes; ++n) {
    xml += " a" + std::to_string(n) + "='" + std::to_string(n) + "'";
  }
  return xml + "/>";
}

// Parsed, and read in the binary form.
void Attributes(benchmark::State& state, const std::string& xml) {
  const std::string binary = LoadXmlDocumentFromXML(xml)->Get_BinaryXML();
  for (auto _ : state) {
    benchmark::DoNotOptimize(LoadXmlDocumentFromXML(xml));
    benchmark::DoNotOptimize(LoadXmlDocumentFromXML(binary));
  }
}

// Each level of a chain is 7 bytes of text: <c></c>.
constexpr size_t kBytesPerLevel = 7;

// Built from the bottom up, each node inserted above the chain so far. Freeing a chain is not
// timed: it follows a pointer from each node to the next, so it measures the memory that the chain
// spans rather than insertion.
void Chain(benchmark::State& state, const size_t& levels) {
  const IXmlDocument document = CreateXmlDocument();
  for (auto _ : state) {
    IXmlNode chain = document->CreateElement("c");
    for (size_t level = 1; level < levels; ++level) {
      const IXmlNode above = document->CreateElement("c");
      above->AppendChild(chain);
      chain = above;
    }
    benchmark::DoNotOptimize(chain);
    state.PauseTiming();
    chain = nullptr;
    state.ResumeTiming();
  }
}

std::string ShortName(std::string_view name) {
  return static_cast<char>(name.size()) + std::string(name);
}

struct Streams {
  std::string structure;
  std::string data;
  size_t Size() const { return structure.size() + data.size(); }
};

// A collection that the reader's class does not know, half of it names that every item's empty
// collection leaves unused, half of it such items.
Streams EmptyCollections(size_t bytes) {
  const std::string weight = ShortName("Weight");
  Streams streams{ShortName("TPoint") + ShortName("Junk") + std::string("\0\2", 2) +
                      ShortName("Branches") + std::string("\0\3", 2),
                  "\x0E"};
  while (streams.structure.size() < bytes / 2) streams.structure += weight;
  streams.structure += std::string("\0\3\0\2\0\1", 6);
  while (streams.Size() < bytes) streams.data += std::string("\x01\x0E\x00", 3);
  streams.data += '\0';
  return streams;
}

void Streaming(benchmark::State& state, const Streams& streams) {
  for (auto _ : state) {
    TMemoryStream structure(streams.structure);
    TMemoryStream data(streams.data);
    test::TPoint point;
    ReadPersistent(&point, &structure, data);
    Require(data.Remaining() == 0, "the whole object is read");
  }
}

// The input must outlive the run.
template <class Input>
void Register(const std::string& name, void (*run)(benchmark::State&, const Input&),
              const Input& input) {
  benchmark::RegisterBenchmark(name.c_str(), [run, &input](benchmark::State& state) {
    run(state, input);
  })->Unit(benchmark::kMillisecond);
}

int Run(int argc, char** argv) {
  StartStreaming();
  const std::string few_attributes = ManyAttributes(kSmall);
  const std::string many_attributes = ManyAttributes(kLarge);
  Register("attributes_small", Attributes, few_attributes);
  Register("attributes_large", Attributes, many_attributes);

  const size_t short_chain = kSmall / kBytesPerLevel;
  const size_t long_chain = kLarge / kBytesPerLevel;
  Register("insertion_small", Chain, short_chain);
  Register("insertion_large", Chain, long_chain);

  const Streams small_streams = EmptyCollections(kSmall);
  const Streams large_streams = EmptyCollections(kLarge);
  Register("streaming_small", Streaming, small_streams);
  Register("streaming_large", Streaming, large_streams);

  const auto bytes = [](size_t count) { return static_cast<double>(count); };
  return RunAndCompare(argc, argv,
                       {{"hostile_attributes_growth",
                         {"attributes_large", bytes(many_attributes.size())},
                         {"attributes_small", bytes(few_attributes.size())}},
                        {"hostile_insertion_growth",
                         {"insertion_large", bytes(long_chain * kBytesPerLevel)},
                         {"insertion_small", bytes(short_chain * kBytesPerLevel)}},
                        {"hostile_streaming_growth",
                         {"streaming_large", bytes(large_streams.Size())},
                         {"streaming_small", bytes(small_streams.Size())}}});
}

}  // namespace
}  // namespace quib::bench

int main(int argc, char** argv) { return quib::bench::Run(argc, argv); }
