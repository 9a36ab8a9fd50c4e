// The cache that lets a write filter the properties of a class once, and not for every object.
#pragma once

#include <list>
#include <utility>

#include "streaming/class_info.h"
#include "streaming/mask.h"

namespace quib {

// The lists it answers stay where they are for as long as it lives.
class IPropListStorage {
 public:
  virtual ~IPropListStorage() = default;

  // Null when it has none.
  virtual const PropList* GetPropListFor(const ClassInfo& type, const OptionalMask& mask) const = 0;
  virtual const PropList& AddPropList(const ClassInfo& type, const OptionalMask& mask,
                                      PropList list) = 0;
};

class tMultiClassPropListStorage final : public IPropListStorage {
 public:
  const PropList* GetPropListFor(const ClassInfo& type, const OptionalMask& mask) const override {
    for (const tPropListInfo& info : newest_first_) {
      if (info.type == &type && info.mask == mask) return &info.list;
    }
    return nullptr;
  }

  const PropList& AddPropList(const ClassInfo& type, const OptionalMask& mask,
                              PropList list) override {
    newest_first_.push_front({&type, mask, std::move(list)});
    return newest_first_.front().list;
  }

 private:
  struct tPropListInfo {
    const ClassInfo* type;
    OptionalMask mask;
    PropList list;
  };

  std::list<tPropListInfo> newest_first_;
};

inline PropList DefaultGetPropList(const ClassInfo& type) { return type.Properties(); }

}  // namespace quib
