/*
 * Names, copies and renumbers items that are known by an integer ident. Copying runs from Assign
 * through AssignWithList to the virtual AssignProperty, so a descendant can change how one
 * property is copied without touching the choice of properties. Renumbering takes the item out of
 * its parent and inserts it again, because the ident settles its place there.
 */
#include "streaming/ident_item.h"

#include <utility>

#include "runtime/format.h"
#include "runtime/scope.h"
#include "streaming/published_values.h"
#include "streaming/sort_collection.h"
#include "streaming/string_list.h"

namespace quib {

TPersistent* TIdentItem::GetOwner() const { return GetParent(); }

std::string TIdentItem::GetNamePath() const {
  const TSortCollection* parent = GetParent();
  return parent != nullptr ? Format("%s[%d]", {parent->GetNamePath(), GetIdent()})
                           : Format("%s(%d)", {ClassName(), GetIdent()});
}

std::unique_ptr<TIdentItem> TIdentItem::DeleteFromParent() {
  TSortCollection* parent = GetParent();
  return parent != nullptr ? parent->Extract(*this) : nullptr;
}

void TIdentItem::Assign(const TPersistent* source) {
  const auto* item = dynamic_cast<const TIdentItem*>(source);
  if (item == nullptr) return TPersistent::Assign(source);
  AssignWithList(*item, nullptr);
}

void TIdentItem::AssignWithList(const TIdentItem& source, const TStringList* names) {
  const ClassInfo& own = ClassType();
  const ClassInfo& other = source.ClassType();
  // One class must descend from the other. Two siblings under a common base are left to
  // TPersistent::Assign.
  if (!own.InheritsFrom(other) && !other.InheritsFrom(own)) return TPersistent::Assign(&source);

  // The ancestor of the two, whose properties both objects are sure to have, whichever of them is
  // the source.
  const ClassInfo& common = own.InheritsFrom(other) ? other : own;
  for (const PropInfo* property : common.Properties()) {
    if (names == nullptr || names->IndexOf(property->name)) AssignProperty(source, *property);
  }
}

void TIdentItem::AssignProperty(const TIdentItem& source, const PropInfo& property) {
  CopyProperty(*this, source, property);
}

bool TIdentItem::isDifferent(const TIdentItem& other) const { return IsDiffProps(*this, other); }

std::unique_ptr<TIdentItem> CreateWithID(const ClassInfo& type, int32_t ident,
                                         TPersistent* parent_info) {
  Require(type.create_with_id != nullptr, "the item class can be made from an ident");
  return CheckedCast<TIdentItem>(type.create_with_id(ident, parent_info));
}

bool TIntegerId::SetIdent(int32_t ident) {
  TSortCollection* parent = GetParent();
  // Released because the parent takes the item back by plain pointer. The parent is fetched
  // beforehand, as it is still needed once the item is out.
  TIdentItem* in_transit = DeleteFromParent().release();
  const int32_t old_ident = std::exchange(ident_, ident);
  if (in_transit == nullptr) return true;

  bool accepted = false;
  TryFinally([&] { accepted = parent->InsertSort(this) != TSortCollection::kNotInserted; },
             [&] {
               // Runs after a silent refusal and after a raised error alike. The old ident is
               // restored before the insertion, which files the item by it.
               if (accepted) return;
               ident_ = old_ident;
               parent->InsertSort(this);
             });
  return accepted;
}

}  // namespace quib
