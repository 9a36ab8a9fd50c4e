#include "streaming/structure_writer.h"

#include "runtime/bytes.h"
#include "runtime/exceptions.h"
#include "streaming/value_writer.h"

namespace quib {
namespace {

constexpr size_t kListEndSize = 2;

std::string EncodeListEnd(uint8_t level) { return {'\0', static_cast<char>(level)}; }

}  // namespace

void StructureWriter::WriteName(std::string_view name) { Put(EncodeName(name)); }

void StructureWriter::WriteListEnd(uint8_t level) { Put(EncodeListEnd(level)); }

void StructureWriter::Put(std::string_view entry) {
  if (recording) {
    Replace(0, entry);
  } else {
    Require(Rest().starts_with(entry), "the items of a collection have the same properties");
  }
  position += entry.size();
}

void StructureWriter::Replace(size_t count, std::string_view entry) {
  bytes_.replace(position, count, entry);
  for (size_t& vacancy : vacancies_) {
    if (vacancy >= position) vacancy = vacancy - count + entry.size();
  }
}

void StructureWriter::BeginItems() {
  if (recording || std::erase(vacancies_, position) == 0) return;
  Replace(kListEndSize, "");  // The item will write it again, behind its names.
  recording = true;
}

void StructureWriter::WriteNoItems(uint8_t level) {
  if (recording) {
    WriteListEnd(level);
    vacancies_.push_back(position - kListEndSize);
    return;
  }
  ByteReader rest(Rest());
  SkipPastListEnd(rest, level);
  position = bytes_.size() - rest.Remaining();
}

}  // namespace quib
