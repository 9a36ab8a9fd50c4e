#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ref.h"
#include "runtime/variant.h"
#include "xml/attribute_list.h"
#include "xml/name_table.h"
#include "xml/names.h"
#include "xml/node_list.h"

namespace quib {

// The library makes elements, texts, CDATA sections, instructions, comments and documents only.
enum XmlNodeType : uint8_t {
  NODE_INVALID = 0,
  NODE_ELEMENT = 1,
  NODE_ATTRIBUTE = 2,
  NODE_TEXT = 3,
  NODE_CDATA_SECTION = 4,
  NODE_ENTITY_REFERENCE = 5,
  NODE_ENTITY = 6,
  NODE_PROCESSING_INSTRUCTION = 7,
  NODE_COMMENT = 8,
  NODE_DOCUMENT = 9,
  NODE_DOCUMENT_TYPE = 10,
  NODE_DOCUMENT_FRAGMENT = 11,
  NODE_NOTATION = 12,
};

class TXmlCDATASection;
class TXmlComment;
class TXmlDocument;
class TXmlElement;
class TXmlProcessingInstruction;
class TXmlText;
using IXmlCDATASection = Ref<TXmlCDATASection>;
using IXmlComment = Ref<TXmlComment>;
using IXmlDocument = Ref<TXmlDocument>;
using IXmlElement = Ref<TXmlElement>;
using IXmlProcessingInstruction = Ref<TXmlProcessingInstruction>;
using IXmlText = Ref<TXmlText>;

using XmlEnumValues = std::vector<std::string_view>;

// A node of any kind. A handle that an operation answers is empty when there is no such node.
class TXmlNode : public RefCounted {
 public:
  ~TXmlNode() override;

  XmlNodeType Get_NodeType() const { return type_; }
  int32_t Get_NodeNameID() const { return name_id_; }
  // A tag, a target, or "#text" and its like. Valid as long as the name table.
  std::string_view Get_NodeName() const { return names_->GetName(name_id_); }
  const IXmlNameTable& Get_NameTable() const { return names_; }
  IXmlNode Get_ParentNode() const { return IXmlNode(parent_); }
  // The nearest document from this node upwards.
  IXmlDocument Get_OwnerDocument() const;

  IXmlElement AsElement();
  IXmlText AsText();
  IXmlCDATASection AsCDATASection();
  IXmlComment AsComment();
  IXmlProcessingInstruction AsProcessingInstruction();

  virtual std::string Get_Text() const = 0;
  virtual void Set_Text(std::string_view text) = 0;
  // Elements and text nodes keep the type of a value; the other kinds keep its text.
  virtual VarType Get_DataType() const { return VarType::kString; }
  virtual Variant Get_TypedValue() const { return Get_Text(); }
  virtual void Set_TypedValue(const Variant& value) { Set_Text(value.ToText()); }

  // Both raise XmlTreeException for elements nested deeper than kMaxXmlDepth.
  std::string Get_XML() const;
  // The clone has the same name table and no parent.
  IXmlNode CloneNode(bool deep) const;

  // Children

  // These three neither allocate nor count references, and do not show a value that an element
  // holds. A handle they answer is valid until this node's children are next changed.
  int32_t ChildCount() const { return children_ ? children_->Get_Count() : 0; }
  const IXmlNode& Child(int32_t index) const;
  XmlNodeRange Children() const { return XmlNodeRange(children_.get()); }

  // The live list. Asking for it, like editing or selecting children, first turns a value that an
  // element holds into its first text child.
  IXmlNodeList Get_ChildNodes() { return IXmlNodeList(&GetChilds()); }

  // A child from another document is brought over to this node's name table. It does not leave its
  // present parent: to move a node, remove it first. These raise XmlTreeException for an absent
  // child, and for one that is this node or lies above it.
  void AppendChild(const IXmlNode& child);
  // Appends when `before` is absent or no child.
  void InsertBefore(const IXmlNode& child, const IXmlNode& before);
  // These two do nothing when the old node is no child.
  void ReplaceChild(const IXmlNode& new_child, const IXmlNode& old_child);
  void RemoveChild(const IXmlNode& child);
  // Leaves a value that an element holds.
  void RemoveAllChilds();

  IXmlElement AppendElement(XmlName name);
  IXmlText AppendText(std::string_view data);
  IXmlCDATASection AppendCDATA(std::string_view data);
  IXmlComment AppendComment(std::string_view data);
  IXmlProcessingInstruction AppendProcessingInstruction(XmlName target, std::string_view data);

  // These take the first child of that name, whatever its kind.
  std::string GetChildText(XmlName name, std::string_view fallback = {}) const;
  void SetChildText(XmlName name, std::string_view text);
  // Raises NeedChildException.
  IXmlNode NeedChild(XmlName name) const;
  IXmlNode EnsureChild(XmlName name);

  // Selection. An expression beyond those named here raises XmlTreeException.

  // The child elements of that name.
  IXmlNodeList SelectNodes(std::string_view expression);
  // Follows a path such as "a/b", taking the first element of each name.
  IXmlNode SelectSingleNode(std::string_view expression);
  // The first child element of that name whose attribute has the same value; "5" equals 5.
  IXmlElement FindElement(XmlName element_name, XmlName attr_name, const Variant& attr_value) const;
  // The typed value of this node (""), of an attribute ("@a") or at a path ("a/b"). What is missing
  // reads as an empty string, and is made by writing.
  Variant Get_Values(std::string_view expression);
  void Set_Values(std::string_view expression, const Variant& value);

  // Attributes. A read answers `fallback` when the attribute is missing, and raises
  // ConversionError when its value does not convert.

  int32_t Get_AttrCount() const { return attributes_.Count(); }
  // Both raise RangeError.
  int32_t Get_AttrNameID(int32_t index) const { return attributes_.At(index).NameID(); }
  std::string_view Get_AttrName(int32_t index) const;
  bool AttrExists(XmlName name) const { return FindAttr(name) != nullptr; }
  // That of a string when the attribute is missing.
  VarType GetAttrType(XmlName name) const;
  void RemoveAttr(XmlName name) { attributes_.Remove(name.ToWrite(*names_)); }
  void RemoveAllAttrs() { attributes_.Clear(); }

  // A string attribute, as all parsed ones are, without a copy; empty when it is missing. Valid
  // until this node's attributes are next changed. Raises InvalidCastError for another type.
  std::string_view PeekAttr(XmlName name) const;
  std::string GetAttr(XmlName name, std::string_view fallback = {}) const;
  // Raises NeedAttrException.
  std::string NeedAttr(XmlName name) const;
  void SetAttr(XmlName name, std::string_view value);

  Variant GetVarAttr(XmlName name, const Variant& fallback = {}) const;
  void SetVarAttr(XmlName name, Variant value);
  bool GetBoolAttr(XmlName name, bool fallback = false) const;
  void SetBoolAttr(XmlName name, bool value);
  // Given a name rather than an ID, it raises an XmlTreeException that tells name and value.
  int64_t GetIntAttr(XmlName name, int64_t fallback = 0) const;
  void SetIntAttr(XmlName name, int64_t value);
  double GetFloatAttr(XmlName name, double fallback = 0) const;
  void SetFloatAttr(XmlName name, double value);
  TDateTime GetDateTimeAttr(XmlName name, TDateTime fallback = {}) const;
  void SetDateTimeAttr(XmlName name, TDateTime value);
  int32_t GetHexAttr(XmlName name, int32_t fallback = 0) const;
  void SetHexAttr(XmlName name, int32_t value, int32_t digits);
  // The index of the value among `values`, in any case. Both raise XmlTreeException when it is not
  // among them, the second also when the attribute is missing.
  int32_t GetEnumAttr(XmlName name, const XmlEnumValues& values, int32_t fallback = 0) const;
  int32_t NeedEnumAttr(XmlName name, const XmlEnumValues& values) const;

  // For the library's readers and writers.
  XmlAttributeList& Attributes() { return attributes_; }
  const XmlAttributeList& Attributes() const { return attributes_; }
  virtual TXmlNodeList& GetChilds();
  const TXmlDocument* GetOwnerDocument() const;

 protected:
  TXmlNode(XmlNodeType type, IXmlNameTable names, int32_t name_id);

  // A node of the same kind, name and value, without attributes or children.
  virtual IXmlNode CloneValue() const = 0;

  // Brings this node alone over to another table.
  void SetNameTable(const IXmlNameTable& names);
  bool PreservesWhiteSpace() const;
  // The text of a value, in the code page of this node's document.
  std::string ValueText(const Variant& value) const;

 private:
  friend class TXmlNodeList;

  template <class Kind>
  Ref<Kind> As(XmlNodeType type);
  template <class Kind, class... Args>
  Ref<Kind> AppendNew(Args... args);

  class Walk;

  IXmlNode CloneTree(int depth) const;
  void PrepareToJoin(const TXmlNode& parent);
  // Whether the node is this one or lies below it.
  bool Holds(const TXmlNode& node);

  // A child that was also put into another document goes by that document's IDs.
  int32_t NameIdOf(const TXmlNode& child) const {
    return names_->Translate(child.name_id_, *child.names_);
  }
  TXmlNode* FindFirstChild(int32_t name_id) const;
  TXmlNode* SelectChild(std::string_view name);
  const TXmlAttrData* FindAttr(XmlName name) const {
    return attributes_.Find(name.ToRead(*names_));
  }

  XmlNodeType type_;
  int32_t name_id_;
  int32_t places_ = 0;          // How often child lists hold this node.
  TXmlNode* parent_ = nullptr;  // The latest to take it. Not counted; cleared when that one dies.
  IXmlNameTable names_;
  XmlAttributeList attributes_;
  IXmlNodeList children_;  // Made at first need.
};

}  // namespace quib
