#include "streaming/structure_writer.h"

#include "runtime/bytes.h"
#include "runtime/exceptions.h"
#include "streaming/value_writer.h"

namespace quib {
namespace {

std::string EncodeListEnd(uint8_t level) { return {'\0', static_cast<char>(level)}; }

}  // namespace

void StructureWriter::WriteName(std::string_view name) { Put(EncodeName(name)); }

void StructureWriter::WriteListEnd(uint8_t level) { Put(EncodeListEnd(level)); }

void StructureWriter::Put(std::string_view entry) {
  if (recording) {
    bytes_.insert(position, entry);
  } else {
    Require(Rest().starts_with(entry), "the items of a collection have the same properties");
  }
  position += entry.size();
}

void StructureWriter::BeginItems(uint8_t level) {
  const std::string list_end = EncodeListEnd(level);
  if (recording || !Rest().starts_with(list_end)) return;
  bytes_.erase(position, list_end.size());  // The item will write it again, behind its names.
  recording = true;
}

void StructureWriter::WriteNoItems(uint8_t level) {
  if (recording) return WriteListEnd(level);
  ByteReader rest(Rest());
  SkipPastListEnd(rest, level);
  position = bytes_.size() - rest.Remaining();
}

}  // namespace quib
