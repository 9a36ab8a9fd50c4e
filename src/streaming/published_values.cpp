#include "streaming/published_values.h"

#include <algorithm>

#include "streaming/collection.h"
#include "streaming/nesting.h"
#include "streaming/sort_collection.h"

namespace quib {
namespace {

void AssignSubObject(TPersistent* destination, const TPersistent* source) {
  if (destination == nullptr || source == nullptr || destination == source) return;
  const auto nesting = NestingScope::OfValue();
  try {
    destination->Assign(source);
  } catch (const ConversionError&) {
    // A class that cannot be assigned keeps its values.
  }
}

bool ObjectsDiffer(const TPersistent* a, const TPersistent* b) {
  if (a == b) return false;
  if (a == nullptr || b == nullptr || &a->ClassType() != &b->ClassType()) return true;
  if (const auto* sorted = dynamic_cast<const TSortCollection*>(a)) {
    return sorted->IsDifferent(static_cast<const TSortCollection&>(*b));
  }
  if (const auto* collection = dynamic_cast<const TCollection*>(a)) {
    return IsDiffCol(*collection, static_cast<const TCollection&>(*b));
  }
  return IsDiffProps(*a, *b);
}

bool ValuesDiffer(const TPersistent& a, const TPersistent& b, const PropInfo& property) {
  if (property.get == nullptr) return false;
  return std::visit(
      Overloaded{
          [&](int64_t ordinal) { return ordinal != property.Get<int64_t>(b); },
          [&](const std::string& text) { return text != property.Get<std::string>(b); },
          [&](const std::u16string& text) { return text != property.Get<std::u16string>(b); },
          [&](TPersistent* object) { return ObjectsDiffer(object, property.ObjectOf(b)); },
          [](const auto&) { return false; }},
      property.get(a));
}

}  // namespace

void CopyProperty(TPersistent& destination, const TPersistent& source, const PropInfo& property) {
  if (property.get == nullptr || !property.IsStoredIn(source)) return;
  if (property.type.kind == TypeKind::kClass) {
    AssignSubObject(property.ObjectOf(destination), property.ObjectOf(source));
  } else if (property.set != nullptr) {
    property.set(destination, property.get(source));
  }
}

bool IsDiffProps(const TPersistent& a, const TPersistent& b) {
  if (&a.ClassType() != &b.ClassType()) return true;
  const auto nesting = NestingScope::OfValue();
  const PropList properties = a.ClassType().Properties();
  return std::any_of(properties.begin(), properties.end(),
                     [&](const PropInfo* property) { return ValuesDiffer(a, b, *property); });
}

bool IsDiffCol(const TCollection& a, const TCollection& b) {
  if (&a.ItemClass() != &b.ItemClass() || a.Count() != b.Count()) return true;
  for (size_t index = 0; index < a.Count(); ++index) {
    if (IsDiffProps(a.At(index), b.At(index))) return true;
  }
  return false;
}

}  // namespace quib
