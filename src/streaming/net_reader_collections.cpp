// The reader: collections, sort collections and single identified items.
#include <functional>
#include <map>
#include <utility>

#include "foundation/error_context.h"
#include "foundation/faults32.h"
#include "runtime/memory_stream.h"
#include "streaming/collection.h"
#include "streaming/net_reader.h"
#include "streaming/reports.h"
#include "streaming/settings.h"
#include "streaming/sort_collection.h"
#include "streaming/streaming.h"

namespace quib {
namespace {

// Matches the items of a stream with those of a collection. One that accepts duplicates cannot be
// matched by ident, and is emptied instead.
class Merge {
 public:
  struct Match {
    TIdentItem* item;  // Null when none could be made.
    bool is_new;
  };

  Merge(TSortCollection& collection, TPersistent* parent_info)
      : collection_(collection), parent_info_(parent_info) {
    if (collection.Duplicates == dupAccept) collection.FreeAll();
    for (int32_t index = 0; index < collection.Count(); ++index) {
      was_read_.emplace_hint(was_read_.begin(), collection.At(index)->GetIdent(), false);
    }
  }

  // Only a failure of the stream's first item is reported.
  Match ItemFor(int32_t ident) {
    Match match{};
    std::string failure;
    try {
      const faults32::ProtocolLevel protocol;
      match = FindOrAdd(ident);
    } catch (...) {
      FillExceptionAddress(false);
      failure = ExceptObjectMessage();
    }
    const bool is_first = std::exchange(at_first_, false);
    if (match.item == nullptr && is_first && !collection_.IgnoreAdditionError()) {
      ProcessError(err337, {ident, collection_.GetUserName(), failure});
    }
    return match;
  }

  // `deleted` is counted up as it goes, so that it is right after a failure too.
  void DeleteUnread(int32_t& deleted) {
    for (const auto& [ident, was_read] : was_read_) {
      if (was_read) continue;
      collection_.DeleteNotLoadedItem(ident);
      ++deleted;
    }
  }

 private:
  Match FindOrAdd(int32_t ident) {
    if (const auto old = was_read_.find(ident); old != was_read_.end()) {
      old->second = true;
      if (TIdentItem* item = collection_.FindIdItem(ident)) return {item, false};
    }
    return {collection_.AddNewItem(ident, parent_info_), true};
  }

  TSortCollection& collection_;
  TPersistent* parent_info_;
  // By the idents that were there before, the highest first.
  std::map<int32_t, bool, std::greater<>> was_read_;
  bool at_first_ = true;
};

std::string WrittenValuesOf(TIdentItem& item) {
  TMemoryStream structure;
  TMemoryStream data;
  WritePersistent(&item, &structure, data, "*");
  return std::string(data.View());
}

}  // namespace

void TNetReader::ReadItems(const std::function<void()>& read_item) {
  if (EndOfList() && !classic_) SkipSubStructure();
  const size_t shared_names = structure_.Position();
  while (!EndOfList()) {
    structure_.GoBackTo(shared_names);
    read_item();
  }
  ReadListEnd();
}

void TNetReader::ReadCollection(TCollection& collection) {
  CheckValue(vaCollection);
  if (!classic_) SkipProperties();
  ItemProperties shared;
  collection.InOneUpdate([&] {
    collection.Clear();
    ReadItems([&] {
      ReadListBegin();
      ReadProperties(&collection.Add(), &shared);
    });
  });
}

void TNetReader::ReadSortCollection(TSortCollection& collection, TPersistent* parent_info) {
  int32_t deleted = 0;
  const auto read = [&] {
    Merge merge(collection, parent_info);
    ReadProperties(&collection);
    ItemProperties shared;
    ReadItems([&] {
      const Merge::Match match = merge.ItemFor(ReadInteger());
      ReadListBegin();
      LoadSortCollItem(&collection, match.item, &shared, match.is_new);
    });
    merge.DeleteUnread(deleted);
  };

  collection.InLoading = true;
  TryFinally(read, [&] {
    collection.InLoading = false;
    collection.Loaded(*this, deleted);
  });
}

void TNetReader::LoadSortCollItem(TSortCollection* collection, TIdentItem* item,
                                  ItemProperties* shared, bool is_new) {
  const auto read_values = [&] {
    const faults32::ProtocolLevel protocol;
    ReadProperties(item, shared);
  };
  if (collection == nullptr) return read_values();
  if (item == nullptr || !collection->LoadingCanModify(item, false) || item == nullptr) {
    return SkipProperties();
  }

  const size_t names_begin = structure_.Position();
  const size_t values_begin = data_.Position();
  try {
    std::optional<std::string> before;
    if (!is_new && collection->CompareReadedItems(*this)) before = WrittenValuesOf(*item);
    read_values();
    collection->ItemLoaded(*item, is_new, !before || *before != WrittenValuesOf(*item));
  } catch (...) {
    bool reraise = true;
    collection->LoadingException(item, is_new, reraise);
    if (reraise) throw;
    // The failure may have come in the middle of a value, or behind the last.
    structure_.GoBackTo(names_begin);
    data_.GoBackTo(values_begin);
    SkipProperties();
  }
}

ReadResult TNetReader::ReadPseudoCollection(TIdentItem* item, const ClassInfo* item_class,
                                            TPersistent* parent_info) {
  TSortCollection* collection = std::exchange(PseudoCollectionParent(), nullptr);
  CheckValue(vaCollection);
  SkipProperties();
  // An item that declined to be written left no ident and no values.
  if (EndOfList()) {
    ReadListEnd();
    return {item};
  }
  const int32_t ident = ReadInteger();

  const bool is_new = item == nullptr;
  std::unique_ptr<TIdentItem> created;
  if (!is_new) {
    collection = item->GetParent();
  } else if (collection != nullptr) {
    item = collection->AddNewItem(ident, parent_info);
  } else {
    Require(item_class != nullptr, "a new item has a class");
    created = CreateWithID(*item_class, ident, parent_info);
    item = created.get();
  }

  ReadListBegin();
  LoadSortCollItem(collection, item, nullptr, is_new);
  ReadListEnd();
  return {item, std::move(created)};
}

}  // namespace quib
