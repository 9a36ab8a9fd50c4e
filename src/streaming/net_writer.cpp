/*
 * Writes a persistent object as names and values, which gather in separate buffers until Deliver
 * passes them to the streams. WritePersistent puts the class name first and lets WriteRoot choose
 * the form for the kind of object. IntWriteProperties writes the published properties that the
 * mask admits, then has the instance define further ones, which come back through DefineProperty
 * and DefineBinaryProperty. In the classic form the names go among the values, and no class name
 * is written.
 */
#include "streaming/net_writer.h"

#include "foundation/faults32.h"
#include "runtime/memory_stream.h"
#include "streaming/component.h"
#include "streaming/nesting.h"
#include "streaming/reports.h"
#include "streaming/sort_collection.h"

namespace quib {
namespace {

constexpr int64_t kSizePrefix = sizeof(int32_t);

}  // namespace

// Without a structure stream both parts share the data stream, with the size of the names in
// front. If that stream stands at 100, the names begin at 104. Where the values will begin depends
// on that size, so their positions count from 0.
TNetWriter::TNetWriter(TStream* structure, TStream& data, std::string_view mask)
    : structure_stream_(structure),
      data_stream_(data),
      structure_origin_(structure != nullptr ? structure->Position()
                                             : data.Position() + kSizePrefix),
      data_origin_(structure != nullptr ? data.Position() : 0),
      mask_(ParseMask(mask)) {
  if (structure == nullptr) {
    TraceStreaming("Struc stream created. Start writing, position=%d",
                   {Narrow<int32_t>(structure_origin_)});
  }
}

void TNetWriter::WritePersistent(TPersistent* object) {
  // With nothing written before, a null object leaves a size of 0 in a shared stream.
  if (object == nullptr) return Deliver();

  const faults32::ProtocolLevel protocol;
  if (!classic_) WriteStructureStr(object->ClassName());
  prop_lists_ = CreateSortCollPropListStorage();
  WriteRoot(*object);
  prop_lists_.reset();
  TraceStreaming("Writing finished");

  Deliver();
  const int64_t structure_size = CheckedAdd(structure_origin_, structure_.Bytes().size());
  TraceStreaming("Writing finished, StrucSize=%d, Data position=%d",
                 {Narrow<int32_t>(structure_size), DataPosition()});
}

void TNetWriter::WriteRoot(TPersistent& object) {
  // Components, sort collections and identified items have forms of their own. Any other object is
  // a bare property list with its end.
  if (auto* component = dynamic_cast<TComponent*>(&object)) return WriteDescendent(*component);
  if (auto* sorted = dynamic_cast<TSortCollection*>(&object)) return WriteSortCollection(*sorted);
  if (auto* item = dynamic_cast<TIdentItem*>(&object)) return WritePseudoCollection(*item);
  TraceStreaming("Write object of class %s position=%d", {object.ClassName(), DataPosition()});
  WriteProperties(object);
  WritePropListEnd();
}

void TNetWriter::Deliver() {
  // The names go before the values, and in a shared stream their size tells where the values
  // begin.
  const std::string& names = structure_.Bytes();
  if (structure_stream_ != nullptr) {
    structure_stream_->WriteBytes(names);
  } else {
    data_stream_.WriteValue<int32_t>(Narrow<int32_t>(names.size()));
    data_stream_.WriteBytes(names);
  }
  data_stream_.WriteBytes(Data());
}

int32_t TNetWriter::DataPosition() const {
  return Narrow<int32_t>(CheckedAdd(data_origin_, Data().size()));
}

void TNetWriter::IntWriteProperties(TPersistent& instance, IPropListStorage* storage) {
  const auto nesting = NestingScope::OfValue();
  tMultiClassPropListStorage for_this_object;
  if (storage == nullptr) storage = &for_this_object;

  const ClassInfo& type = GetInstanceClass(instance);
  Require(instance.ClassType().InheritsFrom(type), "an object is written as a class that it is");
  // The list depends on the mask as well as the class, so both are the key. A storage passed in by
  // the caller lets further objects reuse the list; the local one serves this object alone.
  const PropList* list = storage->GetPropListFor(type, mask_);
  if (list == nullptr) list = &storage->AddPropList(type, mask_, DoGetPropList(type));

  for (const PropInfo* property : *list) WriteProperty(instance, *property);
  instance.DefineProperties(*this);
}

PropList TNetWriter::DoGetPropList(const ClassInfo& type) {
  PropList list;
  for (const PropInfo* property : GetPropList(type)) {
    // A null entry ends the list.
    if (property == nullptr) break;
    if (NeedWriteProperty(type, *property)) list.push_back(property);
  }
  return list;
}

bool TNetWriter::NeedWriteProperty(const ClassInfo& type, const PropInfo& property) {
  // A property without a setter is written just for an object, which can be read in place, or for
  // XML.
  return PropInMask(UpperCase(property.name), type.name) && property.get != nullptr &&
         (property.type.kind == TypeKind::kClass || property.set != nullptr || ForXML);
}

std::unique_ptr<IPropListStorage> TNetWriter::CreateSortCollPropListStorage() {
  return std::make_unique<tMultiClassPropListStorage>();
}

bool TNetWriter::PropInMask(std::string_view upper_name, std::string_view class_name) {
  return !mask_ || mask_->PropInMask(upper_name, class_name);
}

OptionalMask TNetWriter::GetSubMask(std::string_view upper_name) const {
  return mask_ ? mask_->GetSubMask(upper_name) : std::nullopt;
}

OptionalMask TNetWriter::CollectionSubmask() const {
  return mask_ ? mask_->CollectionSubmask() : std::nullopt;
}

void TNetWriter::WritePropName(std::string_view name) {
  // The path must bring its own separator: with a path of Font. the name Size becomes Font.Size.
  WriteStructureStr(path_ + std::string(name));
}

void TNetWriter::WriteStructureStr(std::string_view name) {
  classic_ ? WriteName(name) : structure_.WriteName(name);
}

void TNetWriter::WritePropListEnd() {
  // The level goes with the end of the list, and the reader's SkipProperties requires it to match
  // its own.
  classic_ ? WriteListEnd() : structure_.WriteListEnd(Level());
}

bool TNetWriter::WantsDefined(std::string_view name, bool has_data) {
  // WriteAllProperties overrides a lack of data, but not the mask.
  return PropInMask(UpperCase(name), "") && (WriteAllProperties || has_data);
}

void TNetWriter::DefineProperty(std::string_view name, const ReaderProc& /*read*/,
                                const WriterProc& write, bool has_data) {
  if (!write || !WantsDefined(name, has_data)) return;
  WritePropName(name);
  AtNextLevel([&] { write(*this); });
}

void TNetWriter::DefineBinaryProperty(std::string_view name, const StreamProc& /*read*/,
                                      const StreamProc& write, bool has_data) {
  if (!write || !WantsDefined(name, has_data)) return;
  WritePropName(name);
  // The value is gathered in memory first, because it is written as one string.
  TMemoryStream bytes;
  write(bytes);
  WriteStringAsBinary(bytes.View());
}

}  // namespace quib
