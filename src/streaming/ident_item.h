// The items of a sort collection.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "streaming/streamable.h"

namespace quib {

class TNetWriter;
class TSortCollection;
class TStringList;

// An object known by an integer. Collections and the reader make one through CreateWithID, which
// is its constructor (int32_t ident, TPersistent* parent_info).
class TIdentItem : public TPersistent {
 public:
  QUIB_STREAMABLE(TIdentItem, TPersistent)

  virtual int32_t GetIdent() const = 0;

  // The collection that holds the item, in descendants that keep track of it.
  virtual TSortCollection* GetParent() const { return nullptr; }
  TPersistent* GetOwner() const override;
  std::string GetNamePath() const override;

  // Takes the item out of its parent and hands it to the caller; dropping the result destroys it.
  // Null when no parent holds it.
  virtual std::unique_ptr<TIdentItem> DeleteFromParent();

  // Whether the item wants to be written. `owner` is null when it is written on its own.
  virtual bool Transfer(TSortCollection* /*owner*/, TNetWriter& /*writer*/) { return true; }

  // These copy the published properties that the two classes have in common, but not the ident.
  void Assign(const TPersistent* source) override;
  // Copies only those in `names`, unless that is null.
  void AssignWithList(const TIdentItem& source, const TStringList* names);
  virtual void AssignProperty(const TIdentItem& source, const PropInfo& property);

  virtual bool isDifferent(const TIdentItem& other) const;
};

// `type` must be an identified item with that constructor.
std::unique_ptr<TIdentItem> CreateWithID(const ClassInfo& type, int32_t ident,
                                         TPersistent* parent_info);

class TIntegerId : public TIdentItem {
 public:
  QUIB_STREAMABLE(TIntegerId, TIdentItem)

  explicit TIntegerId(int32_t ident = 0, TPersistent* /*parent_info*/ = nullptr) : ident_(ident) {}

  int32_t GetIdent() const override { return ident_; }
  // Moves the item to its new place in its parent. When the parent refuses the ident, by raising
  // or silently (the answer is then false), the item stays in it under the old one.
  virtual bool SetIdent(int32_t ident);

 private:
  int32_t ident_;
};

}  // namespace quib
