/*
 * Writes a tree depth first into one buffer. A start tag goes out before its content is known; the
 * size of the buffer before and after the body then decides between "/>" and an end tag. Depth,
 * indentation and style are members that scoped values change for one branch and put back
 * afterwards. An element that the callback serves takes another path: its body is made first and
 * its tags are put around it later.
 */
#include "xml/writer.h"

#include <optional>
#include <utility>

#include "runtime/scope.h"
#include "xml/conversions.h"
#include "xml/defaults.h"
#include "xml/document.h"
#include "xml/element.h"
#include "xml/exceptions.h"
#include "xml/leaf_nodes.h"
#include "xml/text_buffer.h"

namespace quib {
namespace {

// True for either character alone, not just for the pair.
bool HasCRLF(std::string_view text) { return text.find_first_of(kCrLf) != std::string_view::npos; }

// What the nodes of one document are written with.
struct Style {
  explicit Style(const TXmlDocument* owner)
      : document(owner),
        indented(
            !(owner != nullptr ? owner->Get_PreserveWhiteSpace() : DefaultPreserveWhiteSpace)) {}

  const TXmlDocument* document;
  bool indented;
  std::optional<uint32_t> code_page;  // Asked for at the first value.
};

// Good for one text, since Write moves the buffer out.
class Writer {
 public:
  Writer(const TXmlDocument* document, const TGetBodyCallback& get_body, std::string_view body_tag)
      : style_(document), get_body_(get_body), body_tag_(body_tag) {}

  std::string Write(const TXmlNode& node) && {
    // A document at the root adds no depth and keeps the style made in the constructor; one
    // further down goes through WriteInnerDocument.
    if (node.Get_NodeType() == NODE_DOCUMENT) {
      WriteChildren(node);
    } else {
      WriteNode(node);
    }
    return std::move(out_).Take();
  }

 private:
  void WriteChildren(const TXmlNode& node) {
    for (const IXmlNode& child : node.Children()) {
      // The callback may edit the tree, and so drop a node that is half written.
      const IXmlNode kept = get_body_ ? child : nullptr;
      WriteNode(*child);
    }
  }

  void WriteNode(const TXmlNode& node) {
    switch (node.Get_NodeType()) {
      case NODE_ELEMENT: return WriteElement(static_cast<const TXmlElement&>(node));
      case NODE_TEXT: return WriteText(static_cast<const TXmlText&>(node));
      case NODE_CDATA_SECTION: return out_.Append(GenCDATAXML(DataOf(node)));
      case NODE_COMMENT: return out_.Append("<!--", DataOf(node), "-->");
      case NODE_PROCESSING_INSTRUCTION: return WriteInstruction(node);
      default: return WriteInnerDocument(static_cast<const TXmlDocument&>(node));
    }
  }

  void WriteInnerDocument(const TXmlDocument& document) {
    // An inner document has no tags but still counts towards the limit, because it costs recursion
    // like an element.
    const ScopedValue deeper(depth_, depth_ + 1);
    CheckXmlDepth(depth_);
    // The new style has no code page yet, so the inner document is asked for its own.
    const ScopedValue own_style(style_, Style(&document));
    WriteChildren(document);
  }

  void WriteElement(const TXmlElement& element) {
    const ScopedValue deeper(depth_, depth_ + 1);
    CheckXmlDepth(depth_);
    if (get_body_ && element.Get_NodeName() == body_tag_) return WriteBodyTag(element);
    WriteTagsAround(element, [&] { WriteBody(element); });
  }

  void WriteBodyTag(const TXmlElement& element) {
    // The same element is written again, now with its child's name as the body tag. For
    // "<Body><Data/></Body>" and "Body", the callback is asked for "Data". The flag stops a second
    // redirection, which would never end if the child had the name of its parent.
    if (!redirected_ && element.ChildCount() == 1) {
      const ScopedValue once(redirected_, true);
      const ScopedValue tag(body_tag_, std::string(element.Child(0)->Get_NodeName()));
      // WriteElement adds one again, so an element at depth 3 is written at 3 and not at 4.
      const ScopedValue same_depth(depth_, depth_ - 1);
      return WriteElement(element);
    }

    // The start tag waits for the callback, which may still set attributes.
    const size_t start = out_.Size();
    WriteBody(element);
    // A copy is needed, because the start tag is about to overwrite these bytes.
    const std::string own_body(out_.From(start));
    out_.CutAt(start);
    std::string given_body;
    if (own_body.empty() || style_.indented) {
      // The attributes are written only after this call, in WriteTagsAround, so those set here
      // still appear.
      get_body_(IXmlElement(const_cast<TXmlElement*>(&element)), given_body);
    }
    WriteTagsAround(element, [&] { out_.Append(own_body.empty() ? given_body : own_body); });
  }

  template <class BodyWriter>
  void WriteTagsAround(const TXmlElement& element, BodyWriter write_body) {
    if (style_.indented) {
      out_.Append(kCrLf);
      WriteIndent();
    }
    out_.Append("<", element.Get_NodeName());
    WriteAttributes(element);
    out_.Append('>');

    // An offset, because a pointer would not survive the growth of the buffer.
    const size_t body_start = out_.Size();
    write_body();
    const std::string_view body = out_.From(body_start);
    if (body.empty()) {
      // Takes back the ">" as well: "<a>" is cut to "<a" and becomes "<a/>".
      out_.CutAt(body_start - 1);
      return out_.Append("/>");
    }
    // Escaped values hold no raw line break, so "<a>1</a>" stays on one line. Child elements each
    // begin with one, which puts the end tag on a line of its own.
    if (style_.indented && HasCRLF(body)) {
      if (!body.ends_with(kCrLf)) out_.Append(kCrLf);
      WriteIndent();
    }
    out_.Append("</", element.Get_NodeName(), ">");
  }

  void WriteBody(const TXmlElement& element) {
    // Children come before a held value; the value is written only where there are none.
    if (element.ChildCount() > 0) {
      const ScopedValue indented(indent_, style_.indented ? indent_ + 1 : indent_);
      WriteChildren(element);
    } else if (!element.HeldValue().IsEmpty()) {
      WriteValue(element.HeldValue());
    }
  }

  void WriteIndent() {
    for (int level = 0; level < indent_; ++level) out_.Append(DefaultIndentText);
  }

  void WriteAttributes(const TXmlNode& node) {
    if (node.Get_AttrCount() > 0) FindCodePage();
    const TXmlNameTable& names = *node.Get_NameTable();
    for (const TXmlAttrData& attribute : node.Attributes()) {
      out_.Append(" ", names.GetName(attribute.NameID()), "=\"");
      if (const std::optional<std::string_view> text = attribute.String()) {
        out_.AppendEscaped(*text);
      } else {
        WriteValue(attribute.Value());
      }
      out_.Append('"');
    }
  }

  void WriteText(const TXmlText& text) {
    if (text.IsBase64Text()) {
      // The base64 alphabet has no character that needs a reference.
      out_.Append(text.Get_Text());
    } else {
      WriteValue(text.Value());
    }
  }

  void WriteValue(const Variant& value) {
    // Must come before the code page is dereferenced below.
    FindCodePage();
    if (const auto* text = value.Get<std::string>()) {
      out_.AppendEscaped(*text);
    } else {
      out_.AppendEscaped(VarToXSTR(value, *style_.code_page));
    }
  }

  void FindCodePage() {
    if (!style_.code_page) style_.code_page = CodePageOf(style_.document);
  }

  void WriteInstruction(const TXmlNode& instruction) {
    out_.Append("<?", instruction.Get_NodeName());
    // The parser keeps an XML declaration as attributes without data, and this writes them back.
    if (DataOf(instruction).empty()) {
      WriteAttributes(instruction);
    } else {
      out_.Append(" ", DataOf(instruction));
    }
    out_.Append("?>");
  }

  XmlTextBuffer out_;
  Style style_;
  // Counts elements and inner documents, for the limit. `indent_` grows only below indented
  // elements, so the two can differ.
  int depth_ = 0;
  int indent_ = 0;
  // Only a reference: the callback must outlive the writer, which lasts for one call of
  // WriteXmlText.
  const TGetBodyCallback& get_body_;
  std::string body_tag_;
  bool redirected_ = false;
};

}  // namespace

std::string WriteXmlText(const TXmlNode& node, const TGetBodyCallback& get_body,
                         std::string_view tag_to_write_in) {
  return Writer(node.GetOwnerDocument(), get_body, tag_to_write_in).Write(node);
}

std::string TextToXML(std::string_view text, bool decode_crlf) {
  XmlTextBuffer out;
  // Line breaks are copied raw and the pieces between them escaped: "a<\nb" gives "a&lt;", the raw
  // LF, then "b". With `decode_crlf` the loop is skipped, and the LF becomes "&#10;".
  while (!decode_crlf && HasCRLF(text)) {
    const size_t at = text.find_first_of(kCrLf);
    out.AppendEscaped(text.substr(0, at));
    out.Append(text[at]);
    text.remove_prefix(at + 1);
  }
  out.AppendEscaped(text);
  return std::move(out).Take();
}

std::string GenCDATAXML(std::string_view text) {
  std::string xml;
  for (const std::string_view section : SplitForCDATA(text)) {
    xml.append("<![CDATA[").append(section).append("]]>");
  }
  return xml;
}

}  // namespace quib
