/*
 * Turns bytes into hex listings and back, describes what an action throws, runs work on threads,
 * and keeps test files in a folder that lives as long as its object.
 */
#include "tests/support/support.h"

#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "runtime/file_stream.h"
#include "runtime/number_text.h"

namespace quib::test {

std::string Hex(std::string_view listing) {
  std::string bytes;
  // Separators are skipped only between bytes, so the two digits of a byte must stand together.
  for (size_t at = 0; (at = listing.find_first_not_of(" |\n", at)) != listing.npos; at += 2) {
    bytes += static_cast<char>(HexToInt(listing.substr(at, 2)));
  }
  return bytes;
}

std::string ToHex(std::string_view bytes) {
  std::string listing;
  for (const char byte : bytes) {
    if (!listing.empty()) listing += ' ';
    // Without the cast, a byte such as FF would widen to -1 where char is signed.
    listing += IntToHex(static_cast<unsigned char>(byte), 2);
  }
  return listing;
}

ExceptionDescription Thrown(const std::function<void()>& action) {
  try {
    action();
  } catch (...) {
    return Describe(std::current_exception());
  }
  ADD_FAILURE() << "Nothing was thrown";
  return {};
}

void OnThreads(int count, const std::function<void(int)>& work) {
  std::vector<std::jthread> threads;
  // Each jthread joins when the vector is destroyed, which is the wait.
  for (int i = 0; i < count; ++i) threads.emplace_back(work, i);
}

TempFolder::TempFolder() {
  std::random_device random;
  // A folder that already exists gives false, so another name is drawn; other errors throw.
  do {
    const std::string name = "quib-test-" + std::to_string(random());
    folder_ = (std::filesystem::temp_directory_path() / name).string();
  } while (!std::filesystem::create_directory(folder_));
}

TempFolder::~TempFolder() {
  // Taking the error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string TempFolder::Path(std::string_view name) const {
  return (std::filesystem::path(folder_) / name).make_preferred().string();
}

std::string ReadWholeFile(const std::string& path) {
  return TFileStream(path, FileMode::kRead).ReadRest();
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  TFileStream(path, FileMode::kCreate).WriteBytes(bytes);
}

}  // namespace quib::test
