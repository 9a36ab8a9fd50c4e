// The writer: collections, sort collections and single identified items.
#include "foundation/error_context.h"
#include "foundation/faults32.h"
#include "streaming/collection.h"
#include "streaming/net_writer.h"
#include "streaming/reports.h"
#include "streaming/sort_collection.h"

namespace quib {

void TNetWriter::WriteCollection(TCollection& collection) {
  const ScopedValue path(path_, "");
  WriteValue(vaCollection);
  // The list of the collection's own properties is empty; the classic form has none.
  if (classic_ && ForXML) WriteClassNameProp("TCollection");
  if (!classic_ || ForXML) WritePropListEnd();

  WriteItems(Narrow<int32_t>(collection.Count()), [&](int32_t index) {
    WriteItem(collection.At(Narrow<size_t>(index)));
    return true;
  });
}

void TNetWriter::WriteSortCollection(TSortCollection& collection) {
  const ScopedValue path(path_, "");
  const uint8_t level = Level();
  TraceStreaming("Write tSortCollection %s size=%d position=%d",
                 {collection.GetUserName(), collection.Count(), DataPosition()});
  WriteValue(vaCollection);
  if (ForXML) WriteClassNameProp(collection.ClassName());
  WriteProperties(collection);
  WritePropListEnd();

  const ScopedValue writing(collection.InWritingCount, collection.InWritingCount + 1);
  WriteItems(collection.Count(), [&](int32_t index) {
    try {
      const faults32::ProtocolLevel protocol;
      return WriteSortColItem(collection, index);
    } catch (...) {
      RaiseError(err324, {collection.ClassName(), ExceptObjectMessage()});
    }
  });
  if (Level() != level) throw WriteError("Sort collection writing error. Level changed.");
}

void TNetWriter::WritePseudoCollection(TIdentItem& item) {
  const ScopedValue path(path_, "");
  TraceStreaming("Write PseudoCollection of class %s position=%d",
                 {item.ClassName(), DataPosition()});
  WriteValue(vaCollection);
  WritePropListEnd();
  if (MaskAdmitsItems() && item.Transfer(nullptr, *this)) {
    WriteInteger(item.GetIdent());
    WriteItem(item);
  }
  WriteListEnd();
}

void TNetWriter::WriteClassNameProp(std::string_view class_name) {
  WritePropName("ClassName");
  WriteText(class_name);
}

void TNetWriter::WriteItems(int32_t count, const std::function<bool(int32_t)>& write_item) {
  const ScopedValue mask(mask_, CollectionSubmask());
  if (!MaskAdmitsItems()) count = 0;
  // Items that share their names can leave no value out; in the classic form each has its own.
  const ScopedValue all(WriteAllProperties,
                        (count > 1 || WriteAllProperties) && (!classic_ || ForXML));
  const ScopedValue recording(structure_.recording, structure_.recording);
  if (count > 0 && !classic_) structure_.BeginItems();

  const size_t names_begin = structure_.position;
  std::optional<size_t> names_end;
  for (int32_t index = 0; index < count; ++index) {
    structure_.position = names_begin;
    if (!write_item(index)) continue;
    names_end = structure_.position;
    structure_.recording = false;
  }

  if (names_end) {
    structure_.position = *names_end;
  } else if (!classic_) {
    structure_.WriteNoItems(Level());
  }
  WriteListEnd();
}

bool TNetWriter::WriteSortColItem(TSortCollection& collection, int32_t index) {
  TIdentItem* item = SortColItemByIndex(collection, index);
  if (item == nullptr || !NeedWriteSortColItem(collection, *item)) return false;
  const TIdentItem* first = collection.At(0);
  if (first == nullptr || &item->ClassType() != &first->ClassType()) RaiseError(err339);
  WriteInteger(item->GetIdent());
  WriteItem(*item);
  return true;
}

void TNetWriter::WriteItem(TPersistent& item) {
  WriteListBegin();
  WriteProperties(item);
  WritePropListEnd();
}

TIdentItem* TNetWriter::SortColItemByIndex(TSortCollection& collection, int32_t index) {
  return collection.At(index);
}

bool TNetWriter::NeedWriteSortColItem(TSortCollection& collection, TIdentItem& item) {
  return item.Transfer(&collection, *this);
}

}  // namespace quib
