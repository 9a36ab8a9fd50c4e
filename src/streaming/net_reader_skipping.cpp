// The reader: passing over what the object has no place for.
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
  while (true) {
    if (!names.ReadName().empty()) {
      SkipValue();
    } else if (classic_ || structure_.Read<uint8_t>() == Level()) {
      return;
    }
  }
}

void TNetReader::SkipSubStructure() { SkipPastListEnd(structure_, Level()); }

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
