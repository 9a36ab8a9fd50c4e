/*
 * Keeps nodes in order in two stacks that meet at the latest edit: before_ runs forwards and
 * after_ backwards, so edits close together move few handles. A list with an owner also maintains
 * each node's parent link and count of places through Attach and Detach; one without an owner only
 * holds references. When the owner dies, its list is either taken apart without recursion or, if
 * still in use elsewhere, cut loose.
 */
#include "xml/node_list.h"

#include <algorithm>
#include <utility>

#include "runtime/text.h"
#include "xml/exceptions.h"
#include "xml/node.h"
#include "xml/writer.h"

namespace quib {
namespace {

void MoveLast(std::vector<IXmlNode>& from, std::vector<IXmlNode>& to) {
  to.push_back(std::move(from.back()));
  from.pop_back();
}

}  // namespace

TXmlNodeList::TXmlNodeList(TXmlNode* owner) : owner_(owner) {}

TXmlNodeList::~TXmlNodeList() = default;

IXmlNode TXmlNodeList::Get_Item(int32_t index) const { return At(index); }

const IXmlNode& TXmlNodeList::AfterGap(int32_t index) const {
  if (index < 0 || index >= Get_Count()) {
    throw XmlTreeException(Cp1251(u"Ошибка получения элемента списка: индекс выходит за пределы"));
  }
  // With five nodes, two of them before the gap, index 2 is after_[2], the top of the stack, and
  // index 4 is after_[0].
  return after_[static_cast<size_t>(Get_Count() - 1 - index)];
}

std::string TXmlNodeList::Get_XML() const {
  std::string xml;
  for (const IXmlNode& node : XmlNodeRange(this)) xml += WriteXmlText(*node);
  return xml;
}

int32_t TXmlNodeList::IndexOf(const TXmlNode& node) const {
  const int32_t count = Get_Count();
  const auto is_at = [&](int32_t index) {
    return index >= 0 && index < count && At(index).get() == &node;
  };
  // A child that stands in one place only can be sought outwards from the latest edit.
  const bool stands_once = owner_ != nullptr && node.places_ == 1;
  // From 0 the search only runs forwards and finds the first of several places. From 3 among five
  // nodes it tries 3, 2, 4, 1, 0.
  const int32_t start = stands_once ? static_cast<int32_t>(before_.size()) : 0;
  for (int32_t distance = 0; distance < std::max(start, count - start); ++distance) {
    if (is_at(start + distance)) return start + distance;
    if (is_at(start - distance - 1)) return start - distance - 1;
  }
  return -1;
}

void TXmlNodeList::Insert(IXmlNode node, int32_t index) {
  // Can raise, so it comes before the list is touched.
  if (owner_ != nullptr) node->PrepareToJoin(*owner_);
  MoveGapTo(index == -1 ? Get_Count() : index);
  Attach(*before_.emplace_back(std::move(node)));
}

void TXmlNodeList::Replace(int32_t index, IXmlNode node) {
  // Going on would end in Detach clearing the parent of a node that stays in the list.
  if (At(index) == node) return;
  Insert(std::move(node), index);
  Delete(index + 1);
}

void TXmlNodeList::Delete(int32_t index) {
  TXmlNode& node = *At(index);
  MoveGapTo(index + 1);
  // Must precede pop_back, which may release the last reference.
  Detach(node);
  before_.pop_back();
}

int32_t TXmlNodeList::Remove(const TXmlNode& node) {
  const int32_t index = IndexOf(node);
  if (index >= 0) Delete(index);
  return index;
}

void TXmlNodeList::Clear() {
  for (const IXmlNode& node : XmlNodeRange(this)) Detach(*node);
  before_.clear();
  after_.clear();
}

void TXmlNodeList::Abandon() noexcept {
  if (!HasOneReference()) return Disown();

  // A node is let go only once it has no children, or is shared; parent links lead back up.
  TXmlNodeList* list = this;
  while (list != this || Get_Count() > 0) {
    if (list->Get_Count() == 0) {
      // This list is empty now, so go back up to the one that holds its owner.
      list = list->owner_->parent_->children_.get();
      continue;
    }
    std::vector<IXmlNode>& side = list->after_.empty() ? list->before_ : list->after_;
    TXmlNode& node = *side.back();
    if (node.ChildCount() > 0 && node.HasOneReference() && node.children_->HasOneReference()) {
      // The climb relies on this link, which may point to another parent or to none.
      node.parent_ = list->owner_;
      list = node.children_.get();
    } else {
      list->Detach(node);
      side.pop_back();
    }
  }
}

void TXmlNodeList::Disown() noexcept {
  // Has to run while owner_ is set, as Detach does nothing without it.
  for (const IXmlNode& node : XmlNodeRange(this)) Detach(*node);
  owner_ = nullptr;
}

void TXmlNodeList::MoveGapTo(int32_t index) {
  if (index < 0 || index > Get_Count()) ThrowRangeError();
  while (before_.size() > static_cast<size_t>(index)) MoveLast(before_, after_);
  while (before_.size() < static_cast<size_t>(index)) MoveLast(after_, before_);
}

void TXmlNodeList::Attach(TXmlNode& node) noexcept {
  if (owner_ == nullptr) return;
  node.parent_ = owner_;
  ++node.places_;
}

void TXmlNodeList::Detach(TXmlNode& node) noexcept {
  if (owner_ == nullptr) return;
  // A node that has been put elsewhere since keeps its new parent.
  if (node.parent_ == owner_) node.parent_ = nullptr;
  --node.places_;
}

}  // namespace quib
