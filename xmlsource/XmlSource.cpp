#include "xmlsource/XmlSource.h"

#include <algorithm>
#include <limits>

#include "xmlsource/XmlChars.h"

namespace quorin {
namespace {

using xml::Node;
using xml::NodeType;

// One node of the document in document order, with the index just past its last descendant, so a
// closed element's whole subtree can be passed over in one step.
struct TCollectedNode {
  Node* node;
  std::size_t subtreeEnd;
};
using TNodeArray = std::vector<TCollectedNode>;

// An element whose end tag has not been met yet.
struct TOpenSpan {
  std::u16string_view Name;   // the tag name as written in the start tag
  std::int32_t SpanIndex;     // its entry in the node spans, -1 when it has none
  Node* node;                 // its DOM node, null when none was paired
  std::size_t listIndex;      // the node's index in the collected nodes
  bool tainted;               // its content holds a reference whose expansion the walk cannot see
};

// Pre-order, without recursion; the document itself is not listed, nor are attributes.
void CollectNodes(Node* root, TNodeArray& list) {
  list.clear();
  list.reserve(256);
  if (root == nullptr) return;
  std::vector<std::size_t> open;  // indices of the ancestors being listed
  Node* node = root->FirstChild();
  while (node != nullptr) {
    const std::size_t index = list.size();
    list.push_back({node, index + 1});
    if (Node* child = node->FirstChild()) {
      open.push_back(index);
      node = child;
      continue;
    }
    while (node != nullptr && node->NextSibling() == nullptr) {
      if (open.empty()) {
        node = nullptr;
        break;
      }
      list[open.back()].subtreeEnd = list.size();
      open.pop_back();
      node = node->Parent();
    }
    if (node != nullptr) node = node->NextSibling();
  }
}

bool NodeMatches(const Node* node, NodeType type, std::u16string_view name) {
  if (node == nullptr || node->Type() != type) return false;
  if (type == NodeType::Element || type == NodeType::ProcessingInstruction) return node->Name() == name;
  if (type == NodeType::Text) return !node->Value().empty();
  return true;
}

// A text node that no run of text can stand for: emptied, or set to blanks only, by an edit (the
// reader never keeps such text, so it has no construct of its own).
bool IsVacantText(const Node* node) {
  return node->Type() == NodeType::Text && IsBlankText(node->Value());
}

bool StartsWithAt(std::u16string_view text, std::u16string_view literal, std::size_t offset) {
  return offset <= text.size() && text.size() - offset >= literal.size() &&
         text.compare(offset, literal.size(), literal) == 0;
}

std::size_t PosAfter(std::u16string_view text, std::u16string_view terminator, std::size_t from) {
  if (from > text.size()) return text.size();
  const std::size_t at = text.find(terminator, from);
  return at == std::u16string_view::npos ? text.size() : at + terminator.size();
}

// Skips blanks and slashes, then reads a name; `offset` is left on the unit that ended it.
std::u16string_view ReadTagName(std::u16string_view text, std::size_t& offset, bool stopAtQuestionMark) {
  const std::size_t n = text.size();
  while (offset < n && (IsBlank(text[offset]) || text[offset] == u'/')) ++offset;
  const std::size_t start = offset;
  while (offset < n) {
    const char16_t c = text[offset];
    if (IsBlank(c) || c == u'/' || c == u'=' || c == u'>' || (stopAtQuestionMark && c == u'?')) break;
    ++offset;
  }
  return text.substr(start, offset - start);
}

bool EqualsXmlIgnoringCase(std::u16string_view name) {
  if (name.size() != 3) return false;
  auto lower = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; };
  return lower(name[0]) == u'x' && lower(name[1]) == u'm' && lower(name[2]) == u'l';
}

// What a run of text stands for once the reader has normalised its line ends and expanded its
// references.
enum class RunContent { Decoded, Blank, Unknown };

// Decodes [start, end) into `scratch` unless it can be compared as it stands; `decoded` then views
// the result. Unknown: it refers to an entity other than the predefined ones (or is not a proper
// reference), so the text the reader made of it is not knowable here.
RunContent DecodeRun(std::u16string_view text, std::size_t start, std::size_t end, bool xml11,
                     std::u16string& scratch, std::u16string_view& decoded) {
  const std::u16string_view run = text.substr(start, end - start);
  auto special = [xml11](char16_t c) {
    return c == u'&' || c == u'\r' || (xml11 && (c == 0x85 || c == 0x2028));
  };
  if (std::none_of(run.begin(), run.end(), special)) {
    decoded = run;
    return IsBlankText(run) ? RunContent::Blank : RunContent::Decoded;
  }
  scratch.clear();
  const std::size_t n = run.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = run[i];
    if (c == u'\r') {
      scratch += u'\n';
      if (i + 1 < n && (run[i + 1] == u'\n' || (xml11 && run[i + 1] == 0x85))) ++i;
    } else if (xml11 && (c == 0x85 || c == 0x2028)) {
      scratch += u'\n';
    } else if (c == u'&') {
      const std::size_t semicolon = run.find(u';', i + 1);
      if (semicolon == std::u16string_view::npos) return RunContent::Unknown;
      char32_t value = 0;
      if (!DecodeReference(run.substr(i + 1, semicolon - i - 1), value)) return RunContent::Unknown;
      AppendCodePoint(scratch, value);
      i = semicolon;
    } else {
      scratch += c;
    }
  }
  decoded = scratch;
  return IsBlankText(scratch) ? RunContent::Blank : RunContent::Decoded;
}

// The state of one walk.
class SpanWalk {
 public:
  SpanWalk(std::u16string_view text, xml::Document* document, TXmlSyntaxSpans& syntax,
           TXmlNodeSpans& nodes)
      : text_(text), n_(text.size()), syntax_(syntax), nodes_(nodes) {
    if (document != nullptr) {
      root_ = document->Root();
      xml11_ = document->Version() == u"1.1";
      CollectNodes(root_, list_);
    }
  }

  void Run() {
    syntax_.reserve(256);
    nodes_.reserve(256);
    if (root_ != nullptr) AddNodeSpan(root_, 0, n_);
    std::size_t p = 0;
    while (p < n_) p = Construct(p);
  }

 private:
  void AddSyntaxSpan(std::size_t start, std::size_t end, TXmlSyntaxKind kind) {
    if (start < end)
      syntax_.push_back({static_cast<std::int32_t>(start), static_cast<std::int32_t>(end), kind});
  }

  std::int32_t AddNodeSpan(Node* node, std::size_t start, std::size_t end) {
    if (node == nullptr) return -1;
    nodes_.push_back({node, static_cast<std::int32_t>(start), static_cast<std::int32_t>(end)});
    return static_cast<std::int32_t>(nodes_.size() - 1);
  }

  void AddTagSpans(std::size_t start, std::size_t end) {
    AddSyntaxSpan(start, end, TXmlSyntaxKind::skTag);
    for (std::size_t i = start; i < end;) {
      const char16_t c = text_[i];
      if (!IsQuote(c)) {
        ++i;
        continue;
      }
      const std::size_t close = text_.find(c, i + 1);
      if (close == std::u16string_view::npos || close >= end) {
        AddSyntaxSpan(i, end, TXmlSyntaxKind::skString);
        return;
      }
      AddSyntaxSpan(i, close + 1, TXmlSyntaxKind::skString);
      i = close + 1;
    }
  }

  // Nodes are paired only where the walk can follow the DOM: inside an element that was itself
  // paired and whose content so far held no reference to an entity.
  bool CanPair() const {
    if (root_ == nullptr) return false;
    if (open_.empty()) return !documentTainted_;
    return open_.back().node != nullptr && !open_.back().tainted;
  }
  Node* ExpectedParent() const { return open_.empty() ? root_ : open_.back().node; }
  void Taint() {
    if (open_.empty())
      documentTainted_ = true;
    else
      open_.back().tainted = true;
  }

  // The node at the cursor when it is the construct's node: of the wanted type and name, a child of
  // the open element. Vacant text nodes before it are passed over. A node that does not fit stays
  // at the cursor for the constructs that follow.
  Node* FindNextNode(NodeType type, std::u16string_view name) {
    if (!CanPair()) return nullptr;
    while (cursor_ < list_.size() && IsVacantText(list_[cursor_].node)) ++cursor_;
    if (cursor_ >= list_.size()) return nullptr;
    Node* node = list_[cursor_].node;
    if (!NodeMatches(node, type, name) || node->Parent() != ExpectedParent()) return nullptr;
    ++cursor_;
    return node;
  }

  void PassSubtree(std::size_t listIndex) {
    cursor_ = std::max(cursor_, list_[listIndex].subtreeEnd);
  }

  std::size_t Construct(std::size_t p) {
    if (text_[p] != u'<') return TextRun(p);
    if (StartsWithAt(text_, u"<!--", p)) {
      const std::size_t e = PosAfter(text_, u"-->", p + 4);
      AddSyntaxSpan(p, e, TXmlSyntaxKind::skComment);
      AddNodeSpan(FindNextNode(NodeType::Comment, {}), p, e);
      return e;
    }
    if (StartsWithAt(text_, u"<![CDATA[", p)) {
      const std::size_t e = PosAfter(text_, u"]]>", p + 9);
      AddSyntaxSpan(p, e, TXmlSyntaxKind::skCData);
      AddNodeSpan(FindNextNode(NodeType::CData, {}), p, e);
      return e;
    }
    if (StartsWithAt(text_, u"<?", p)) {
      const std::size_t e = PosAfter(text_, u"?>", p + 2);
      AddTagSpans(p, e);
      std::size_t at = p + 2;
      const std::u16string_view target = ReadTagName(text_, at, true);
      if (!EqualsXmlIgnoringCase(target))
        AddNodeSpan(FindNextNode(NodeType::ProcessingInstruction, target), p, e);
      return e;
    }
    if (StartsWithAt(text_, u"<!", p)) return Declaration(p);
    return Tag(p);
  }

  std::size_t TextRun(std::size_t p) {
    std::size_t e = text_.find(u'<', p);
    if (e == std::u16string_view::npos) e = n_;
    if (IsBlankText(text_.substr(p, e - p))) return e;
    AddSyntaxSpan(p, e, TXmlSyntaxKind::skValue);
    if (!CanPair()) return e;
    std::u16string_view decoded;
    switch (DecodeRun(text_, p, e, xml11_, scratch_, decoded)) {
      case RunContent::Unknown:
        // The expansion may have made any nodes here; nothing more in this element is paired.
        Taint();
        return e;
      case RunContent::Blank:
        // References to blanks only: the reader keeps no text for them, or a blank one that
        // counts as vacant; either way this run stands for no node.
        return e;
      case RunContent::Decoded:
        break;
    }
    if (Node* node = FindNextNode(NodeType::Text, {}); node != nullptr && node->Value() == decoded)
      AddNodeSpan(node, p, e);
    return e;
  }

  std::size_t Declaration(std::size_t p) {
    const std::size_t e = MarkupDeclarationEnd(text_, p + 2, n_);
    AddTagSpans(p, e);
    if (StartsWithAt(text_, u"<!DOCTYPE", p)) AddNodeSpan(FindNextNode(NodeType::DocumentType, {}), p, e);
    return e;
  }

  std::size_t Tag(std::size_t p) {
    const bool isEnd = p + 1 < n_ && text_[p + 1] == u'/';
    std::size_t i = p + 1;
    const std::u16string_view name = ReadTagName(text_, i, false);
    std::size_t e = n_;
    bool closed = false;
    while (i < n_) {
      const char16_t c = text_[i];
      if (c == u'>') {
        e = i + 1;
        closed = true;
        break;
      }
      if (IsQuote(c)) {
        const std::size_t close = text_.find(c, i + 1);
        if (close == std::u16string_view::npos) break;
        i = close + 1;
      } else {
        ++i;
      }
    }
    AddTagSpans(p, e);
    const bool selfClosing = closed ? text_[e - 2] == u'/' : text_[n_ - 1] == u'/';
    if (isEnd) {
      EndTag(name, e);
      return e;
    }
    Node* node = FindNextNode(NodeType::Element, name);
    const std::int32_t index = AddNodeSpan(node, p, e);
    const std::size_t listIndex = node != nullptr ? cursor_ - 1 : 0;
    if (!selfClosing)
      open_.push_back({name, index, node, listIndex, false});
    else if (node != nullptr)
      PassSubtree(listIndex);
    return e;
  }

  void EndTag(std::u16string_view name, std::size_t e) {
    for (std::size_t k = open_.size(); k-- > 0;) {
      if (open_[k].Name != name) continue;
      if (open_[k].SpanIndex >= 0) nodes_[static_cast<std::size_t>(open_[k].SpanIndex)].EndPos =
          static_cast<std::int32_t>(e);
      // Whatever of its subtree the walk did not meet (markup made by an entity) stays unpaired.
      if (open_[k].node != nullptr) PassSubtree(open_[k].listIndex);
      open_.resize(k);
      return;
    }
  }

  std::u16string_view text_;
  std::size_t n_;
  TXmlSyntaxSpans& syntax_;
  TXmlNodeSpans& nodes_;
  Node* root_ = nullptr;
  bool xml11_ = false;
  bool documentTainted_ = false;
  TNodeArray list_;
  std::size_t cursor_ = 0;
  std::vector<TOpenSpan> open_;
  std::u16string scratch_;
};

}  // namespace

void BuildSourceSpans(std::u16string_view text, xml::Document* document, TXmlSyntaxSpans& syntaxSpans,
                      TXmlNodeSpans& nodeSpans) {
  syntaxSpans.clear();
  nodeSpans.clear();
  // Offsets are 32-bit; a longer text gets no spans, so nothing in it can be edited.
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return;
  SpanWalk(text, document, syntaxSpans, nodeSpans).Run();
}

bool FindNodeSpan(const TXmlNodeSpans& spans, const xml::Node* node, std::int32_t& startPos,
                  std::int32_t& endPos) {
  for (const TXmlNodeSpan& span : spans) {
    if (span.Node == node && node != nullptr) {
      startPos = span.StartPos;
      endPos = span.EndPos;
      return true;
    }
  }
  startPos = 0;
  endPos = 0;
  return false;
}

xml::Node* NodeAtSourcePos(const TXmlNodeSpans& spans, std::int32_t offset) {
  const TXmlNodeSpan* best = nullptr;
  for (const TXmlNodeSpan& span : spans) {
    if (span.StartPos <= offset && offset < span.EndPos &&
        (best == nullptr || span.EndPos - span.StartPos < best->EndPos - best->StartPos))
      best = &span;
  }
  return best != nullptr ? best->Node : nullptr;
}

TXmlCellRef MakeCellRef(xml::Node* node) {
  if (node == nullptr) return {};
  switch (node->Type()) {
    case NodeType::Attribute: return {TXmlCellKind::ckAttribute, node};
    case NodeType::Text: return {TXmlCellKind::ckText, node};
    case NodeType::CData: return {TXmlCellKind::ckCData, node};
    case NodeType::ProcessingInstruction: return {TXmlCellKind::ckProcessingInstruction, node};
    case NodeType::Comment: return {TXmlCellKind::ckComment, node};
    case NodeType::Element: {
      Node* child = node->FirstChild();
      if (child != nullptr && child->NextSibling() == nullptr &&
          (child->Type() == NodeType::Text || child->Type() == NodeType::CData))
        return {TXmlCellKind::ckElementText, child};
      return {};
    }
    default: return {};
  }
}

std::u16string GetCellNodeValue(const TXmlCellRef& ref) {
  return ref.Node != nullptr ? std::u16string(ref.Node->Value()) : std::u16string();
}

bool SetCellNodeValue(const TXmlCellRef& ref, std::u16string_view value) {
  if (ref.Kind == TXmlCellKind::ckNone || ref.Node == nullptr) return false;
  ref.Node->SetValue(value);
  return true;
}

}  // namespace quorin
