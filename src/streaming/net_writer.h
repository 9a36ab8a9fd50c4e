// The object writer. Most callers want WritePersistent of streaming.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "streaming/filer.h"
#include "streaming/prop_list_storage.h"
#include "streaming/settings.h"
#include "streaming/structure_writer.h"
#include "streaming/value_writer.h"

namespace quib {

class TCollection;
class TIdentItem;
class TSortCollection;

// Writes one object in its life. The streams get their bytes only when all of it is written, so an
// object that fails leaves them as they were.
class TNetWriter : public TFiler, public ValueWriter {
 public:
  // Names go to `structure` and values to `data`; without `structure`, the one-stream form goes to
  // `data`. Both must outlive the writer.
  TNetWriter(TStream* structure, TStream& data, std::string_view mask);

  // Whether values that equal their defaults are written too.
  bool WriteAllProperties = DefWriteAllProperties;
  // When set, it writes the name and the value of every method property.
  std::function<void(TNetWriter&, TPersistent&, const PropInfo&)> OnWriteMethodProp;
  // The properties of a class, before they are filtered.
  PropList (*GetPropList)(const ClassInfo&) = &DefaultGetPropList;

  void WritePersistent(TPersistent* object);

  // Property lists: net_writer.cpp.

  void WriteProperties(TPersistent& instance) { IntWriteProperties(instance, prop_lists_.get()); }
  // Under the path of the sub-objects that are being written.
  virtual void WritePropName(std::string_view name);
  void WriteStructureStr(std::string_view name);
  void WritePropListEnd();

  void DefineProperty(std::string_view name, const ReaderProc& read, const WriterProc& write,
                      bool has_data) override;
  void DefineBinaryProperty(std::string_view name, const StreamProc& read, const StreamProc& write,
                            bool has_data) override;

  OptionalMask GetSubMask(std::string_view upper_name) const;
  OptionalMask CollectionSubmask() const;

  // Collections: net_writer_collections.cpp.

  void WriteCollection(TCollection& collection);
  virtual void WriteSortCollection(TSortCollection& collection);
  // An identified item without its collection.
  void WritePseudoCollection(TIdentItem& item);

  // Components: net_writer_components.cpp.

  // The tree of a root, behind the signature.
  void WriteDescendent(TComponent& root);
  void WriteComponent(TComponent& component);

 protected:
  // Which properties are written.
  virtual const ClassInfo& GetInstanceClass(TPersistent& instance) { return instance.ClassType(); }
  virtual PropList DoGetPropList(const ClassInfo& type);
  virtual bool NeedWriteProperty(const ClassInfo& type, const PropInfo& property);
  virtual bool PropInMask(std::string_view upper_name, std::string_view class_name);
  virtual std::unique_ptr<IPropListStorage> CreateSortCollPropListStorage();
  // `storage` may be null.
  virtual void IntWriteProperties(TPersistent& instance, IPropListStorage* storage);

  // How values are taken and written: net_writer_properties.cpp.
  virtual int32_t getOrdPropValue(TPersistent& instance, const PropInfo& property);
  virtual std::string getStrPropValue(TPersistent& instance, const PropInfo& property);
  virtual void WriteStrProp(TPersistent& instance, const PropInfo& property);
  // Whether enumerations and sets are written as names.
  virtual bool WriteEnums() { return classic_; }

  // Which items are written. Null leaves an index out.
  virtual TIdentItem* SortColItemByIndex(TSortCollection& collection, int32_t index);
  virtual bool NeedWriteSortColItem(TSortCollection& collection, TIdentItem& item);

 private:
  void WriteRoot(TPersistent& object);
  void Deliver();
  int32_t DataPosition() const;
  bool WantsDefined(std::string_view name, bool has_data);

  void WriteProperty(TPersistent& instance, const PropInfo& property);
  void WritePropValue(TPersistent& instance, const PropInfo& property);
  // Writes the name, unless the value is a default that may be left out.
  bool BeginProperty(const PropInfo& property, bool is_default);
  void WriteOrdProp(TPersistent& instance, const PropInfo& property);
  void WriteEnum(TPersistent& instance, const PropInfo& property, int32_t ordinal);
  void WriteFloatProp(TPersistent& instance, const PropInfo& property);
  void WriteMethodProp(TPersistent& instance, const PropInfo& property);
  void WriteObjectProp(TPersistent& instance, const PropInfo& property);
  void WriteObjectValue(TPersistent& object);

  void WriteClassNameProp(std::string_view class_name);
  bool MaskAdmitsItems() const { return !mask_ || !mask_->empty(); }
  // `write_item` writes the item at an index, and answers false when it leaves it out.
  void WriteItems(int32_t count, const std::function<bool(int32_t)>& write_item);
  bool WriteSortColItem(TSortCollection& collection, int32_t index);
  void WriteItem(TPersistent& item);

  std::string ReferenceTo(const TComponent& component) const;

  TStream* structure_stream_;
  TStream& data_stream_;
  // Where each part will start in its stream; only the traces need them.
  int64_t structure_origin_;
  int64_t data_origin_;

  StructureWriter structure_;
  OptionalMask mask_;
  std::string path_;  // Empty, or such as "Owner.Address.".
  std::unique_ptr<IPropListStorage> prop_lists_;
};

}  // namespace quib
