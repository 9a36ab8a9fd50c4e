// The reader: passing over what the object has no place for.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "streaming/nesting.h"
#include "streaming/net_reader.h"

namespace quib {
namespace {

// The top bit of a tag says nothing of what follows it.
constexpr uint8_t kTagBits = 0x7F;

}  // namespace

void TNetReader::SkipValue() {
  const auto nesting = NestingScope::OfValue();
  if (data_.Peek(kComponentSignature.size()) == kComponentSignature) {
    ReadSignature();
    return SkipComponent(true);
  }

  const auto tag = static_cast<TValueType>(ReadValue() & kTagBits);
  if (tag == vaList) {
    while (!EndOfList()) SkipValue();
    ReadListEnd();
  } else if (tag == vaCollection) {
    AtNextLevel([this] { SkipCollection(); });
  } else {
    SkipPayload(tag);
  }
}

void TNetReader::SkipProperties() {
  StreamInput& names = classic_ ? data_ : structure_;
  while (!names.ReadName().empty()) SkipValue();
  // A list end of another level would take no value, and could be passed over again for every item.
  if (!classic_) Require(structure_.Read<uint8_t>() == Level(), "a list ends at its own level");
}

void TNetReader::SkipSubStructure() {
  // All items of a collection stand on the same names, so these are passed over once.
  const std::pair<size_t, uint8_t> start{structure_.Position(), Level()};
  if (const auto passed = passed_structures_.find(start); passed != passed_structures_.end()) {
    return structure_.GoBackTo(passed->second);
  }
  SkipPastListEnd(structure_, Level());
  passed_structures_.emplace(start, structure_.Position());
}

void TNetReader::SkipCollection() {
  // In the classic form only a sort collection has a list of its own.
  const bool has_own_list = !classic_ || (!EndOfList() && NextValue() != vaList);
  if (has_own_list) SkipProperties();
  ReadItems([this] {
    if (NextIsInteger()) SkipValue();  // The ident.
    ReadValue();                       // vaList.
    SkipProperties();
  });
}

void TNetReader::SkipComponent(bool with_header) {
  const auto nesting = NestingScope::OfValue();
  if (with_header) {
    ReadPrefix();
    ReadName();  // Of its class.
    ReadName();
  }
  SkipProperties();
  while (!EndOfList()) SkipComponent(true);
  ReadListEnd();
}

}  // namespace quib
