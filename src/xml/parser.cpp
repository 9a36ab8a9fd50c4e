/*
 * Builds the tree by recursive descent. ParseContent alternates between text and markup, and goes
 * through ParseElement into itself for each nested element; they all move the position of one
 * shared source. A caller consumes the characters that tell the kinds of markup apart, so each
 * method starts just behind them. A node enters its parent before its attributes and content are
 * read, which is why a fault leaves a partial tree.
 */
#include "xml/parser.h"

#include <algorithm>
#include <array>
#include <utility>

#include "xml/element.h"
#include "xml/exceptions.h"
#include "xml/leaf_nodes.h"
#include "xml/source.h"

namespace quib {
namespace {

// A name as it stands in the source text, with its id. An empty text is never accepted as a match,
// so the initial id is never handed out.
struct RecentName {
  std::string_view text;
  int32_t id = TXmlNameTable::kNoName;
};

class Parser {
 public:
  Parser(std::string_view text, IXmlNameTable names, bool preserve_white_space)
      : source_(text), names_(std::move(names)), preserve_white_space_(preserve_white_space) {}

  // Stops at the end of the text, or on the "/" of an end tag. `depth` is that of `parent`.
  void ParseContent(TXmlNode& parent, int depth) {
    while (!source_.AtEnd()) {
      ParseText(parent);
      // The "/" stays unread, so that ParseElement can tell an end tag from a text that simply ran
      // out.
      if (!source_.Accept('<') || source_.AtEnd() || source_.CurChar() == '/') return;
      if (source_.Accept('?')) {
        ParseProcessingInstruction(parent);
      } else if (source_.Accept('!')) {
        ParseAfterExclamationMark(parent);
      } else {
        ParseElement(parent, depth + 1);
      }
    }
  }

 private:
  void ParseText(TXmlNode& parent) {
    const std::string_view text = source_.ReadCharacterData();
    // An empty run counts as blank, so "<a/><b/>" gets no text node in between. References are
    // already resolved here, so a blank written as one counts as blank too.
    if (preserve_white_space_ || !std::all_of(text.begin(), text.end(), IsBlank)) {
      parent.AppendText(text);
    }
  }

  void ParseProcessingInstruction(TXmlNode& parent) {
    const IXmlNode instruction = parent.AppendProcessingInstruction(source_.ExpectXmlName(), "");
    // Only the XML declaration is split into attributes; the others keep their content as one
    // text.
    if (instruction->Get_NodeNameID() == TXmlNameTable::kXmlID) {
      ParseAttrs(*instruction);
      source_.ExpectText("?>");
    } else {
      instruction->Set_Text(source_.ParseTo("?>"));
    }
  }

  void ParseAfterExclamationMark(TXmlNode& parent) {
    if (source_.AtEnd()) return;
    if (source_.CurChar() == '-') {
      source_.ExpectText("--");
      parent.AppendComment(source_.ParseTo("-->"));
    } else if (source_.CurChar() == '[') {
      source_.ExpectText("[CDATA[");
      parent.AppendCDATA(source_.ParseTo("]]>"));
    } else {
      source_.ExpectText("DOCTYPE");
      source_.ParseTo(">");  // An internal subset is not supported.
    }
  }

  void ParseElement(TXmlNode& parent, int depth) {
    CheckXmlDepth(depth);
    const int32_t name_id = ExpectName(recent_element_);
    // A name ends at the first character it cannot contain, so "<a=" would otherwise pass as
    // element "a".
    CheckEndOfElementName();

    IXmlNode made = MakeRef<TXmlElement>(names_, name_id);
    TXmlNode& element = *made;
    // The list takes over the reference and keeps `element` alive for the rest of the method.
    parent.GetChilds().Insert(std::move(made));
    ParseAttrs(element);
    if (source_.CurChar() == '/') return source_.ExpectText("/>");

    source_.ExpectChar('>');
    ParseContent(element, depth);
    source_.ExpectChar('/');
    // This compares only a beginning: for element "a", "</ab>" passes here and fails at the ">"
    // below.
    source_.ExpectText(element.Get_NodeName());
    source_.SkipBlanks();
    source_.ExpectChar('>');
  }

  void CheckEndOfElementName() const {
    if (source_.AtEnd()) throw XmlTreeException("Element definition is not finished");
    const char next = source_.CurChar();
    if (!IsBlank(next) && next != '/' && next != '>') {
      throw XmlTreeException("Bad character in element name");
    }
  }

  void ParseAttrs(TXmlNode& node) {
    source_.SkipBlanks();
    for (size_t place = 0; NameCanBeginWith(source_.CurChar()); ++place) {
      // With 16 places, the seventeenth attribute shares the slot of the first.
      const int32_t name_id = ExpectName(recent_attributes_[place % recent_attributes_.size()]);
      source_.SkipBlanks();
      source_.ExpectChar('=');
      source_.SkipBlanks();
      node.Attributes().SetString(name_id, source_.ExpectQuotedText());
      source_.SkipBlanks();
    }
  }

  // Siblings mostly repeat each other's names, so the one that stood here last is tried first.
  int32_t ExpectName(RecentName& recent) {
    if (!source_.AcceptName(recent.text)) {
      // The view points into the source text, not into the buffer for resolved references, so it
      // survives later reads.
      recent.text = source_.ExpectXmlName();
      recent.id = names_->GetID(recent.text, false);
    }
    return recent.id;
  }

  TXmlSource source_;
  IXmlNameTable names_;
  bool preserve_white_space_;
  RecentName recent_element_;
  std::array<RecentName, 16> recent_attributes_;  // By their place in the tag.
};

}  // namespace

void ParseXML(std::string_view text, TXmlNode& parent, bool preserve_white_space) {
  // Depth counts from `parent`, wherever that lies in its own tree.
  Parser(text, parent.Get_NameTable(), preserve_white_space).ParseContent(parent, 0);
}

}  // namespace quib
