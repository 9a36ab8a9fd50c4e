#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/ref.h"

namespace quib {

class TXmlNode;
using IXmlNode = Ref<TXmlNode>;

// The children of a node, or a selection of nodes. It holds a reference to each.
class TXmlNodeList final : public RefCounted {
 public:
  // A list without an owner leaves the parents of its nodes alone.
  explicit TXmlNodeList(TXmlNode* owner);
  ~TXmlNodeList() override;

  int32_t Get_Count() const { return static_cast<int32_t>(before_.size() + after_.size()); }
  // Raises XmlTreeException for an index out of range.
  IXmlNode Get_Item(int32_t index) const;
  // The same without taking a reference; valid until the list is next changed.
  const IXmlNode& At(int32_t index) const {
    const auto at = static_cast<size_t>(index);
    return at < before_.size() ? before_[at] : AfterGap(index);
  }
  std::string Get_XML() const;

  // The rest is for the library itself; others edit a tree through its nodes.

  // The first position of this very node, or -1.
  int32_t IndexOf(const TXmlNode& node) const;
  // An index of -1 stands for the end. The node does not leave a list that already holds it. Raises
  // XmlTreeException when the owner would come to lie below itself.
  void Insert(IXmlNode node, int32_t index = -1);
  void Replace(int32_t index, IXmlNode node);
  void Delete(int32_t index);
  // Answers where the node was, or -1.
  int32_t Remove(const TXmlNode& node);
  void Clear();

  // For an owner that is being destroyed: frees all that only the owner kept alive, without
  // recursion, and leaves what others still hold without a parent.
  void Abandon() noexcept;

 private:
  const IXmlNode& AfterGap(int32_t index) const;
  void MoveGapTo(int32_t index);
  void Attach(TXmlNode& node) noexcept;
  void Detach(TXmlNode& node) noexcept;
  void Disown() noexcept;

  TXmlNode* owner_;
  // The nodes on both sides of the latest edit; `after_` is in reverse order. Editing near the last
  // place is cheap, so a pass in either direction that removes nodes takes linear time.
  std::vector<IXmlNode> before_;
  std::vector<IXmlNode> after_;
};

using IXmlNodeList = Ref<TXmlNodeList>;

// The nodes of a list, or none for a null list, in a range-based `for`. It goes by index, so it
// stays within a list that changes meanwhile.
class XmlNodeRange {
 public:
  explicit XmlNodeRange(const TXmlNodeList* list) : list_(list) {}

  XmlNodeRange begin() const { return *this; }
  std::default_sentinel_t end() const { return {}; }

  const IXmlNode& operator*() const { return list_->At(index_); }
  void operator++() { ++index_; }
  bool operator==(std::default_sentinel_t) const {
    return list_ == nullptr || index_ >= list_->Get_Count();
  }

 private:
  const TXmlNodeList* list_;
  int32_t index_ = 0;
};

}  // namespace quib
