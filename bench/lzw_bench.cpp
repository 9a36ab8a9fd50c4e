// LZW beside `compress -b12`, which is the same algorithm with the same table size. Both sides read
// their input from a file and write to /dev/null.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/ratios.h"
#include "bench/support/sample_order.h"
#include "foundation/lzw.h"
#include "runtime/exceptions.h"
#include "runtime/file_stream.h"
#include "runtime/scope.h"

namespace quib::bench {
namespace {

// 16 MiB, or 16,777,216 bytes. The line count below must make at least this much text: at about
// 140 bytes a line, 130,000 lines make about 18 MB.
constexpr size_t kLargeSize = 16 << 20;
constexpr int kLinesOfLargeOrder = 130'000;
constexpr int kLinesOfSmallOrder = 5;

void Shell(const std::string& command) { Require(std::system(command.c_str()) == 0, command); }

template <class Work>
void Register(const char* name, Work work) {
  // Wall time, because the shell commands do their work in child processes, whose CPU time the
  // benchmark's own count would leave out.
  benchmark::RegisterBenchmark(name,
                               [work](benchmark::State& state) {
                                 for (auto _ : state) work();
                               })
      ->UseRealTime()
      ->Unit(benchmark::kMicrosecond);
}

// Both files are opened anew on each call, so each iteration reads from the start and pays for the
// opening, as a shell command does.
void Convert(LzwResult (*convert)(TStream&, TStream&), const std::string& path) {
  TFileStream sour(path, FileMode::kRead);
  TFileStream dest("/dev/null", FileMode::kWriteShared);
  Require(convert(sour, dest) == cOk, "the sample converts");
}

void RegisterLarge(const std::string& folder) {
  const std::string plain = folder + "/order.xml";
  const std::string packed = folder + "/order.lzw";
  const std::string compressed = folder + "/order.Z";

  // The cut may fall inside a tag, which does no harm here, as both sides see only bytes.
  const std::string order = SampleOrder(kLinesOfLargeOrder).substr(0, kLargeSize);
  Require(order.size() == kLargeSize, "the sample is large enough");
  Require(UnPack(Pack(order)).bytes == order, "the sample comes back");
  TFileStream(plain, FileMode::kCreate).WriteBytes(order);
  TFileStream(packed, FileMode::kCreate).WriteBytes(Pack(order));
  Shell("compress -b12 <'" + plain + "' >'" + compressed + "'");

  // The paths are captured by copy, because the benchmarks run after this function has returned.
  Register("pack_16mb", [=] { Convert(Pack, plain); });
  Register("unpack_16mb", [=] { Convert(UnPack, packed); });
  Register("compress_16mb", [=] { Shell("compress -b12 <'" + plain + "' >/dev/null"); });
  Register("decompress_16mb", [=] { Shell("compress -d <'" + compressed + "' >/dev/null"); });
}

// A pricing makes several calls of this size, so what a call costs to set up must stay small.
void RegisterSmall() {
  const std::string order = SampleOrder(kLinesOfSmallOrder);
  const std::string packed = Pack(order);
  Register("pack_small", [=] { benchmark::DoNotOptimize(Pack(order)); });
  Register("unpack_small", [=] { benchmark::DoNotOptimize(UnPack(packed)); });
}

int Run(int argc, char** argv) {
  std::string folder = std::filesystem::temp_directory_path() / "quib-bench-XXXXXX";
  // mkdtemp writes the unique name over the six X's in place, so folder names the real directory
  // from here on.
  Require(mkdtemp(folder.data()) != nullptr, "there is a folder for the samples");
  // Goes off when Run returns, thus after RunAndCompare, which still needs the files.
  const OnExit remove_folder([&] { std::filesystem::remove_all(folder); });

  RegisterLarge(folder);
  RegisterSmall();
  return RunAndCompare(argc, argv,
                       {{"lzw_pack_vs_compress", {"pack_16mb"}, {"compress_16mb"}},
                        {"lzw_unpack_vs_compress", {"unpack_16mb"}, {"decompress_16mb"}}});
}

}  // namespace
}  // namespace quib::bench

int main(int argc, char** argv) { return quib::bench::Run(argc, argv); }
