// Parsing an order and writing it back, as every pricing does several times.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <string>

#include "bench/support/ratios.h"
#include "bench/support/sample_order.h"
#include "xml/xml.h"

namespace quib::bench {
namespace {

constexpr int kUsualLines = 50;
constexpr int kManyLines = 5000;

// The order is built once, outside the loop; each iteration makes a new document and its text.
void ParseAndWrite(benchmark::State& state, int lines) {
  const std::string order = SampleOrder(lines);
  for (auto _ : state) benchmark::DoNotOptimize(LoadXmlDocumentFromXML(order)->Get_XML());
}
// Registered as ParseAndWrite/usual, which the ratios in main must match.
BENCHMARK_CAPTURE(ParseAndWrite, usual, kUsualLines);
BENCHMARK_CAPTURE(ParseAndWrite, many, kManyLines);

struct StringWriter : pugi::xml_writer {
  void write(const void* data, size_t size) override {
    text.append(static_cast<const char*>(data), size);
  }

  std::string text;
};

void Pugixml(benchmark::State& state) {
  const std::string order = SampleOrder(kUsualLines);
  for (auto _ : state) {
    pugi::xml_document document;
    if (!document.load_buffer(order.data(), order.size())) state.SkipWithError("Not parsed");
    StringWriter writer;
    // Tabs for the indent, and no XML declaration, which pugixml would otherwise add to an order
    // that has none.
    document.save(writer, "\t", pugi::format_indent | pugi::format_no_declaration);
    benchmark::DoNotOptimize(writer.text);
  }
}
BENCHMARK(Pugixml);

// As when discounts are taken from between the dishes of one long session.
void RemoveEveryOther(benchmark::State& state, int lines) {
  for (auto _ : state) {
    // Building the session is timed along with the removals.
    const IXmlElement session = CreateXmlDocument()->CreateElement("Session");
    for (int line = 0; line < lines; ++line) session->AppendElement("Dish");
    // From the end, so that a removal does not shift the children still to be removed: with 50
    // lines the indexes are 49, 47 and so on down to 1, and 25 dishes remain.
    for (int line = lines - 1; line >= 0; line -= 2) session->RemoveChild(session->Child(line));
  }
}
BENCHMARK_CAPTURE(RemoveEveryOther, usual, kUsualLines);
BENCHMARK_CAPTURE(RemoveEveryOther, many, kManyLines);

}  // namespace
}  // namespace quib::bench

int main(int argc, char** argv) {
  using namespace quib::bench;
  // The comparison with pugixml leaves items at 1, since both sides handle the same 50-line order.
  // The growth ratios divide by the line count.
  return RunAndCompare(
      argc, argv,
      {{"xml_vs_pugixml", {"ParseAndWrite/usual"}, {"Pugixml"}},
       {"xml_growth", {"ParseAndWrite/many", kManyLines}, {"ParseAndWrite/usual", kUsualLines}},
       {"xml_removal_growth",
        {"RemoveEveryOther/many", kManyLines},
        {"RemoveEveryOther/usual", kUsualLines}}});
}
