// Reading and writing attributes by type.
#include <algorithm>
#include <utility>

#include "platform/locale.h"
#include "runtime/checked.h"
#include "runtime/format.h"
#include "xml/conversions.h"
#include "xml/exceptions.h"
#include "xml/node.h"

namespace quib {
namespace {

std::string NotFoundMessage(std::string_view name) {
  return Format("Attribute \"%s\" is not found", {name});
}

std::string JoinLines(const XmlEnumValues& lines) {
  std::string text;
  std::string_view separator;
  for (const std::string_view line : lines) {
    // The separator is empty on the first pass and kCrLf from then on, so it stands between values
    // and never after the last one.
    text.append(std::exchange(separator, kCrLf)).append(line);
  }
  return text;
}

}  // namespace

std::string_view TXmlNode::Get_AttrName(int32_t index) const {
  return names_->GetName(Get_AttrNameID(index));
}

VarType TXmlNode::GetAttrType(XmlName name) const {
  // A lookup by text goes through ToRead, which registers a name that the table lacks. Even a
  // const read can therefore make the table grow; a lookup by ID does not.
  const TXmlAttrData* attribute = FindAttr(name);
  return attribute != nullptr ? attribute->Value().Type() : VarType::kString;
}

std::string_view TXmlNode::PeekAttr(XmlName name) const {
  const TXmlAttrData* attribute = FindAttr(name);
  if (attribute == nullptr) return {};
  // The view points at text that the attribute keeps. A value of another type would have to be
  // converted first, and that text would not outlive the call.
  if (const std::optional<std::string_view> text = attribute->String()) return *text;
  throw InvalidCastError("The attribute does not hold a string");
}

std::string TXmlNode::GetAttr(XmlName name, std::string_view fallback) const {
  const TXmlAttrData* attribute = FindAttr(name);
  return attribute != nullptr ? attribute->ToText() : std::string(fallback);
}

std::string TXmlNode::NeedAttr(XmlName name) const {
  // Resolved once, so that the test, the read and the message agree on one ID. If only "id" is
  // registered and "Id" is asked for, the message says "id".
  const int32_t id = name.ToRead(*names_);
  if (!AttrExists(id)) throw NeedAttrException(NotFoundMessage(names_->GetName(id)));
  return GetAttr(id);
}

void TXmlNode::SetAttr(XmlName name, std::string_view value) {
  // Writing takes the exact spelling. Where the table has only "id", setting "Id" registers a
  // second name, and later reads of "Id" find that one first.
  attributes_.SetString(name.ToWrite(*names_), value);
}

Variant TXmlNode::GetVarAttr(XmlName name, const Variant& fallback) const {
  const TXmlAttrData* attribute = FindAttr(name);
  return attribute != nullptr ? attribute->Value() : fallback;
}

void TXmlNode::SetVarAttr(XmlName name, Variant value) {
  attributes_.Set({name.ToWrite(*names_), std::move(value)});
}

bool TXmlNode::GetBoolAttr(XmlName name, bool fallback) const {
  const TXmlAttrData* attribute = FindAttr(name);
  return attribute != nullptr ? attribute->Value().ToBool() : fallback;
}

void TXmlNode::SetBoolAttr(XmlName name, bool value) { SetVarAttr(name, value); }

int64_t TXmlNode::GetIntAttr(XmlName name, int64_t fallback) const {
  const TXmlAttrData* attribute = FindAttr(name);
  if (attribute == nullptr) return fallback;
  const std::string text = attribute->ToText();
  const std::optional<std::string_view>& given_name = name.Text();
  // An ID brings no text to quote, so StrToInt64 raises its own error here. With a name, the Try
  // form leaves room for the fuller message below.
  if (!given_name) return StrToInt64(text);
  if (const std::optional<int64_t> number = TryStrToInt64(text)) return *number;
  throw XmlTreeException(Format("Bad integer attribute %s value: \"%s\"", {*given_name, text}));
}

// Stored as text, whereas the bool, float and date setters hand over a Variant.
void TXmlNode::SetIntAttr(XmlName name, int64_t value) { SetAttr(name, std::to_string(value)); }

double TXmlNode::GetFloatAttr(XmlName name, double fallback) const {
  const TXmlAttrData* attribute = FindAttr(name);
  if (attribute == nullptr) return fallback;
  const Variant value = attribute->Value();
  // A number is used as it stands; only other values take the way through text.
  return value.IsNumeric() ? value.ToDouble() : XSTRToFloat(value.ToText());
}

void TXmlNode::SetFloatAttr(XmlName name, double value) { SetVarAttr(name, value); }

TDateTime TXmlNode::GetDateTimeAttr(XmlName name, TDateTime fallback) const {
  const TXmlAttrData* attribute = FindAttr(name);
  if (attribute == nullptr) return fallback;
  const Variant value = attribute->Value();
  return value.IsText() ? XSTRToDateTime(value.ToText()) : TDateTime{value.ToDouble()};
}

void TXmlNode::SetDateTimeAttr(XmlName name, TDateTime value) { SetVarAttr(name, value); }

int32_t TXmlNode::GetHexAttr(XmlName name, int32_t fallback) const {
  const TXmlAttrData* attribute = FindAttr(name);
  return attribute != nullptr ? HexToInt(attribute->ToText()) : fallback;
}

void TXmlNode::SetHexAttr(XmlName name, int32_t value, int32_t digits) {
  // The value goes on as its 32 bits, so -1 reaches IntToHex as 0xFFFFFFFF and not as a number
  // with a sign.
  SetAttr(name, IntToHex(LowBits<uint32_t>(value), digits));
}

int32_t TXmlNode::GetEnumAttr(XmlName name, const XmlEnumValues& values, int32_t fallback) const {
  const int32_t id = name.ToRead(*names_);
  // The fallback is not checked against the values, so a caller can pass -1 to recognise a missing
  // attribute. One that is present with an unlisted value still raises.
  return AttrExists(id) ? NeedEnumAttr(id, values) : fallback;
}

int32_t TXmlNode::NeedEnumAttr(XmlName name, const XmlEnumValues& values) const {
  const int32_t id = name.ToRead(*names_);
  if (!AttrExists(id)) throw XmlTreeException(NotFoundMessage(names_->GetName(id)));

  const std::string text = GetAttr(id);
  // The first match decides: with the values "low" and "high", the text "HIGH" gives 1.
  const auto found = std::find_if(values.begin(), values.end(), [&](std::string_view value) {
    return platform::SameTextInLocale(value, text);
  });
  if (found != values.end()) return Narrow<int32_t>(found - values.begin());
  throw XmlTreeException(Format(
      Cp1251(u"Неверное значение атрибута \"%s\" элемента \"%s\".\r\nДопустимые значения:\r\n%s"),
      {names_->GetName(id), Get_NodeName(), JoinLines(values)}));
}

}  // namespace quib
