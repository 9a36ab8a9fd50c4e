// The object reader. Most callers want ReadPersistent of streaming.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "streaming/class_info.h"
#include "streaming/filer.h"
#include "streaming/global_name_space.h"
#include "streaming/value_reader.h"

namespace quib {

class TCollection;
class TIdentItem;
class TSortCollection;

struct ReadResult {
  // Null when the stream held no object.
  TPersistent* object = nullptr;
  // The same object, if the reader made it and nothing else owns it.
  std::unique_ptr<TPersistent> created;
};

// The properties that the shared names of a collection's items stand for, so that only the first
// item looks them up. Null stands for a path, and for a name that the class does not publish.
struct ItemProperties {
  const ClassInfo* item_class = nullptr;
  std::vector<const PropInfo*> by_position;
};

// Reads one object in its life. Names that the object does not know are skipped with their values.
// After a failure the object keeps what was read until then.
class TNetReader : public TFiler, public ValueReader {
 public:
  // Both streams must outlive the reader.
  TNetReader(TStream& structure, TStream& data) : ValueReader(data), structure_(structure) {}

  // Whether child components are read by their own ReadState.
  bool CallComponentReadState = false;

  // Reads into `target` or, without one, into a new object of the class that the stream names.
  ReadResult ReadPersistent(TPersistent* target);
  // Sets both streams just behind what was read.
  virtual void FlushBuffer();

  // Property lists: net_reader.cpp.

  // Without an instance the list is skipped.
  void ReadProperties(TPersistent* instance, ItemProperties* shared = nullptr);
  virtual std::string ReadStructureStr();

  void DefineProperty(std::string_view name, const ReaderProc& read, const WriterProc& write,
                      bool has_data) override;
  void DefineBinaryProperty(std::string_view name, const StreamProc& read, const StreamProc& write,
                            bool has_data) override;

  // Collections: net_reader_collections.cpp.

  void ReadCollection(TCollection& collection);
  // Merges the items by ident. The tag vaCollection has been read already.
  void ReadSortCollection(TSortCollection& collection, TPersistent* parent_info);
  // An identified item without its collection. It is read into `item`, or else into a new one: of
  // PseudoCollectionParent if that is set, otherwise of `item_class`. An item that declined to be
  // written leaves `item` as it was, and makes none.
  ReadResult ReadPseudoCollection(TIdentItem* item, const ClassInfo* item_class,
                                  TPersistent* parent_info);

  // Components: net_reader_components.cpp. Without a component, each makes the one that is named.

  ReadResult ReadRootComponent(TComponent* root);
  // Null when the component could not be made, and Error let that pass.
  TComponent* ReadComponent(TComponent* component);
  // The properties and the children.
  void ReadData(TComponent& component);

  // Skipping: net_reader_skipping.cpp.

  void SkipValue();
  void SkipProperties();
  // The names that no item of a collection came to use.
  void SkipSubStructure();
  void SkipComponent(bool with_header);

 protected:
  struct ComponentPrefix {
    uint8_t flags = 0;
    int32_t child_position = 0;

    bool Has(TFilerFlag flag) const { return (flags & flag) != 0; }
  };

  // One value, by the property's kind: net_reader_properties.cpp.
  virtual void ReadPropValue(TPersistent& instance, const PropInfo& property);

  // The hooks of reading components. The three that find something raise ReadError for nothing.
  virtual ComponentPrefix ReadPrefix();
  virtual TComponent& FindAncestorComponent(std::string_view name);
  virtual const ClassInfo& FindComponentClass(std::string_view class_name);
  virtual MethodCode FindMethod(TComponent& root, std::string_view name);
  virtual std::unique_ptr<TComponent> CreateComponent(const ClassInfo& type);
  virtual void SetName(TComponent& component, std::string_view name);
  // May change the name under which a reference is looked up.
  virtual void ReferenceName(std::string& /*name*/) {}
  // True has a component that cannot be found or made skipped.
  virtual bool Error(std::string_view /*message*/) { return false; }

 private:
  // A component reference, which is set when the whole tree is there.
  struct TPropFixup {
    Link<TPersistent> instance;
    const PropInfo* property;
    TComponent* root;
    std::string name;
  };

  ReadResult ReadNewObject(std::string_view class_name);
  void ReadInto(TPersistent& target);
  // Reads the list's end, if it stands next.
  bool TakePropListEnd();
  // Answers the instance's own property that the name stood for, if any.
  const PropInfo* ReadProperty(TPersistent& instance);
  void ReadKnownProperty(TPersistent& instance, const PropInfo& property);
  void ReadDefinedProperty(TPersistent& instance, std::string_view name);
  bool TakePendingName(std::string_view name);

  PropValue ReadPlainValue(const PropInfo& property);
  TMethod ReadMethod();
  void ReadObjectProp(TPersistent& instance, const PropInfo& property);
  void ReadCollectionProp(TPersistent& instance, TPersistent* object);
  void ReadInlineComponent(TPersistent& instance, const PropInfo& property);

  // Calls `read_item` for each item, with the structure at the names that they share.
  void ReadItems(const std::function<void()>& read_item);
  void LoadSortCollItem(TSortCollection* collection, TIdentItem* item, ItemProperties* shared,
                        bool is_new);

  void ReadSignature();
  void ReadTree(TComponent& root);
  TComponent* ObtainComponent(ComponentPrefix prefix, std::string_view class_name,
                              std::string_view name);
  void LoadComponent(TComponent& component, ComponentPrefix prefix, std::string_view name);
  void ReadPropertiesAndChildren(TComponent& component);
  void DoFixupReferences();
  TComponent* FindGlobalReference(const TPropFixup& fixup);

  void SkipCollection();

  StreamInput structure_;
  // The name of the value that stands next, until a defined property takes it.
  std::optional<std::string> pending_name_;

  // Where SkipSubStructure ended, by where and at which level it began.
  std::map<std::pair<size_t, uint8_t>, size_t> passed_structures_;

  // Of the component tree that is being read.
  TComponent* lookup_root_ = nullptr;
  TComponent* owner_ = nullptr;
  TComponent* parent_ = nullptr;
  std::optional<std::vector<TPropFixup>> fixups_;
  // The properties of the tree being read that it gives nil.
  std::vector<PropertyOf> nils_;
  uint64_t read_number_ = 0;  // Of the read of the root, while one goes on.
  std::vector<Link<TComponent>> loaded_;
};

}  // namespace quib
