#include "xmlsource/XmlSource.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "xmlsource/XmlChars.h"

namespace quorin {
namespace {

using xml::Node;
using xml::NodeType;

// The document's nodes in document order (the document itself and attributes left out), met one
// by one as the walk consumes them rather than listed first: a list of every node would be as large
// as the node spans themselves, for a walk that may want the span of one node only. Depth counts
// from the document's children (1), so that passing over a subtree can tell whether the cursor
// still stands inside it without climbing further than the levels it leaves.
class NodeCursor {
 public:
  explicit NodeCursor(Node* root) : root_(root), at_(root != nullptr ? root->FirstChild() : nullptr) {}

  Node* Current() const { return at_; }
  int Depth() const { return depth_; }

  void Advance() {
    if (Node* child = at_->FirstChild()) {
      at_ = child;
      ++depth_;
      return;
    }
    MoveAfterSubtree(at_, depth_);
  }

  // Whatever of the subtree of `node` (consumed earlier, at `depth`) is still ahead is passed over.
  void PassSubtree(Node* node, int depth) {
    if (Inside(node, depth)) MoveAfterSubtree(node, depth);
  }

 private:
  bool Inside(const Node* node, int depth) const {
    if (at_ == nullptr || depth_ <= depth) return false;
    const Node* ancestor = at_;
    for (int d = depth_; d > depth; --d) ancestor = ancestor->Parent();
    return ancestor == node;
  }

  void MoveAfterSubtree(Node* node, int depth) {
    while (node->NextSibling() == nullptr) {
      node = node->Parent();
      --depth;
      if (node == root_ || node == nullptr) {
        at_ = nullptr;
        return;
      }
    }
    at_ = node->NextSibling();
    depth_ = depth;
  }

  Node* root_;
  Node* at_;
  int depth_ = 1;
};

// An element whose end tag has not been met yet.
struct TOpenSpan {
  std::u16string_view Name;   // the tag name as written in the start tag
  std::int32_t SpanIndex;     // its entry in the node spans, -1 when it has none (or none is kept)
  Node* node;                 // its DOM node, null when none was paired
  int depth;                  // the node's depth in the document
  bool tainted;               // its content holds a reference whose expansion the walk cannot see
};

// What a walk produces: every span, or only the node spans, or the span of one node (the walk
// then ends as soon as that span is final).
struct WalkGoal {
  bool syntax = true;
  const Node* target = nullptr;  // null: every node span
};

std::size_t CountNodes(Node* root) {
  std::size_t count = 0;
  for (NodeCursor cursor(root); cursor.Current() != nullptr; cursor.Advance()) ++count;
  return count;
}

// Room for the syntax spans of a text: at most one markup construct begins at each "<", at most one
// run of text comes before each construct and after the last, and at most one quoted run begins at
// each quote character. A text full of "<" that make no construct would reserve far more than it
// uses, so no more than one span for every 12 units is reserved ahead (records of data need about
// one for every 16); a denser text grows its array from there.
std::size_t SyntaxSpanRoom(std::u16string_view text) {
  std::size_t opens = 0;
  std::size_t quotes = 0;
  for (char16_t c : text) {
    opens += c == u'<';
    quotes += IsQuote(c);
  }
  return std::min(2 * opens + 1 + quotes, text.size() / 12 + 256);
}

// Equality of two runs of code units in one comparison of their bytes (the standard comparison
// orders them unit by unit, which costs more than the walk's own scanning).
bool SameUnits(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

bool NodeMatches(const Node* node, NodeType type, std::u16string_view name) {
  if (node == nullptr || node->Type() != type) return false;
  if (type == NodeType::Element || type == NodeType::ProcessingInstruction) return SameAsRead(node->Name(), name);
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
         SameUnits(text.substr(offset, literal.size()), literal);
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
  scratch.reserve(run.size());
  const std::size_t n = run.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The units up to the next one that decodes to something else go over as they are.
    std::size_t plain = i;
    while (plain < n && !special(run[plain])) ++plain;
    scratch.append(run.data() + i, plain - i);
    if (plain == n) break;
    i = plain;
    const char16_t c = run[i];
    if (c == u'\r') {
      scratch += u'\n';
      if (i + 1 < n && (run[i + 1] == u'\n' || (xml11 && run[i + 1] == 0x85))) ++i;
    } else if (c != u'&') {
      scratch += u'\n';  // a next-line or line-separator character of XML 1.1
    } else {
      const std::size_t semicolon = run.find(u';', i + 1);
      if (semicolon == std::u16string_view::npos) return RunContent::Unknown;
      char32_t value = 0;
      if (!DecodeReference(run.substr(i + 1, semicolon - i - 1), value)) return RunContent::Unknown;
      AppendCodePoint(scratch, value);
      i = semicolon;
    }
  }
  decoded = scratch;
  return IsBlankText(scratch) ? RunContent::Blank : RunContent::Decoded;
}

// The state of one walk.
class SpanWalk {
 public:
  SpanWalk(std::u16string_view text, xml::Document* document, const WalkGoal& goal, TXmlSyntaxSpans& syntax,
           TXmlNodeSpans& nodes)
      : text_(text),
        n_(text.size()),
        goal_(goal),
        syntax_(syntax),
        nodes_(nodes),
        root_(document != nullptr ? document->Root() : nullptr),
        xml11_(document != nullptr && document->Version() == u"1.1"),
        cursor_(root_) {}

  void Run() {
    // Arrays of this size grown step by step would be copied and touched twice over; their final
    // sizes have cheap upper bounds, and room reserved but never used costs no memory.
    if (goal_.syntax) syntax_.reserve(SyntaxSpanRoom(text_));
    nodes_.reserve(goal_.target == nullptr ? 1 + CountNodes(root_) : 2);
    if (root_ != nullptr) AddNodeSpan(root_, 0, n_);
    std::size_t p = 0;
    while (p < n_ && !TargetFinal()) p = Construct(p);
  }

 private:
  // The target's entry is made and can change no more: its element, if it is one, is closed.
  bool TargetFinal() const { return targetIndex_ >= 0 && targetDepth_ < 0; }

  void AddSyntaxSpan(std::size_t start, std::size_t end, TXmlSyntaxKind kind) {
    if (goal_.syntax && start < end)
      syntax_.push_back({static_cast<std::int32_t>(start), static_cast<std::int32_t>(end), kind});
  }

  std::int32_t AddNodeSpan(Node* node, std::size_t start, std::size_t end) {
    if (node == nullptr) return -1;
    const bool target = goal_.target != nullptr && node == goal_.target;
    if (goal_.target != nullptr && !target && node != root_) return -1;
    nodes_.push_back({node, static_cast<std::int32_t>(start), static_cast<std::int32_t>(end)});
    const auto index = static_cast<std::int32_t>(nodes_.size() - 1);
    if (target) targetIndex_ = index;
    return index;
  }

  void AddTagSpans(std::size_t start, std::size_t end) {
    if (!goal_.syntax) return;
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
    while (cursor_.Current() != nullptr && IsVacantText(cursor_.Current())) cursor_.Advance();
    Node* node = cursor_.Current();
    if (node == nullptr || !NodeMatches(node, type, name) || node->Parent() != ExpectedParent()) return nullptr;
    foundDepth_ = cursor_.Depth();
    cursor_.Advance();
    return node;
  }

  std::size_t Construct(std::size_t p) {
    if (text_[p] != u'<') return TextRun(p);
    // Most constructs are tags: one look at the unit after "<" tells them from the others.
    const char16_t second = p + 1 < n_ ? text_[p + 1] : u'\0';
    if (second != u'!' && second != u'?') return Tag(p);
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
    if (Node* node = FindNextNode(NodeType::Text, {}); node != nullptr && SameAsRead(node->Value(), decoded))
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
    const int depth = node != nullptr ? foundDepth_ : 0;
    if (!selfClosing) {
      if (index >= 0 && index == targetIndex_) targetDepth_ = static_cast<std::ptrdiff_t>(open_.size());
      open_.push_back({name, index, node, depth, false});
    } else if (node != nullptr) {
      cursor_.PassSubtree(node, depth);
    }
    return e;
  }

  void EndTag(std::u16string_view name, std::size_t e) {
    for (std::size_t k = open_.size(); k-- > 0;) {
      if (!SameUnits(open_[k].Name, name)) continue;
      if (open_[k].SpanIndex >= 0) nodes_[static_cast<std::size_t>(open_[k].SpanIndex)].EndPos =
          static_cast<std::int32_t>(e);
      // Whatever of its subtree the walk did not meet (markup made by an entity) stays unpaired.
      if (open_[k].node != nullptr) cursor_.PassSubtree(open_[k].node, open_[k].depth);
      open_.resize(k);
      // Elements left open above it keep the span of their start tag.
      if (targetDepth_ >= static_cast<std::ptrdiff_t>(k)) targetDepth_ = -1;
      return;
    }
  }

  std::u16string_view text_;
  std::size_t n_;
  WalkGoal goal_;
  TXmlSyntaxSpans& syntax_;
  TXmlNodeSpans& nodes_;
  Node* root_;
  bool xml11_;
  bool documentTainted_ = false;
  NodeCursor cursor_;
  int foundDepth_ = 0;                // depth of the node FindNextNode found last
  std::int32_t targetIndex_ = -1;     // the target's entry, once made
  std::ptrdiff_t targetDepth_ = -1;   // its place on the stack of open elements while it is open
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
  SpanWalk(text, document, WalkGoal{}, syntaxSpans, nodeSpans).Run();
}

void BuildNodeSpanOf(std::u16string_view text, xml::Document* document, const xml::Node* node,
                     TXmlNodeSpans& nodeSpans) {
  nodeSpans.clear();
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return;
  TXmlSyntaxSpans none;
  WalkGoal goal;
  goal.syntax = false;
  goal.target = node;
  if (node != nullptr) SpanWalk(text, document, goal, none, nodeSpans).Run();
  else if (document != nullptr) nodeSpans.push_back({document->Root(), 0, static_cast<std::int32_t>(text.size())});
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
