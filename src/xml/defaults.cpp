/*
 * Maps encoding names to code pages and keeps the one default name table, which StartXml makes and
 * StopXml lets go.
 */
#include "xml/defaults.h"

#include "platform/code_page.h"
#include "platform/no_destructor.h"
#include "runtime/text.h"

namespace quib {
namespace {

constexpr uint16_t kDosCyrillicCodePage = 866;

IXmlNameTable& TheDefaultNameTable() {
  // Made on the first call, and null until StartXml.
  static NoDestructor<IXmlNameTable> table;
  return *table;
}

}  // namespace

uint16_t DefEncodingToCodePage(std::string_view encoding) {
  if (SameText(encoding, "UTF-8")) return platform::kUtf8CodePage;
  if (SameText(encoding, "Windows-1251")) return platform::kCyrillicCodePage;
  if (SameText(encoding, "IBM866") || SameText(encoding, "CP866")) return kDosCyrillicCodePage;
  return platform::kDefaultCodePage;
}

const IXmlNameTable& DefaultNameTable() { return TheDefaultNameTable(); }

void StartXml() {
  TheDefaultNameTable() = MakeRef<TXmlNameTable>();
  // Undoes an earlier replacement, so a function of one's own has to be set after StartXml.
  EncodingToCodePage = &DefEncodingToCodePage;
}

void StopXml() { TheDefaultNameTable() = nullptr; }

}  // namespace quib
