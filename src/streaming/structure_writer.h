#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quib {

// Collects a structure stream. The first item of a collection records its names; each later item
// goes back to them and is only verified, and raises AssertionError if its own are others.
class StructureWriter {
 public:
  // False while names and list ends are verified.
  bool recording = true;
  size_t position = 0;

  const std::string& Bytes() const { return bytes_; }

  void WriteName(std::string_view name);
  void WriteListEnd(uint8_t level);

  // Comes before the items of a collection. If it lies in a shared structure and was empty in
  // every outer item so far, its names are still to be recorded.
  void BeginItems();
  // Stands for the items of a collection that writes none.
  void WriteNoItems(uint8_t level);

 private:
  void Put(std::string_view entry);
  void Replace(size_t count, std::string_view entry);
  std::string_view Rest() const { return std::string_view(bytes_).substr(position); }

  std::string bytes_;
  // Where the list ends stand that no item has used yet. An item without names leaves the same
  // bytes, and those must stay as they are.
  std::vector<size_t> vacancies_;
};

}  // namespace quib
