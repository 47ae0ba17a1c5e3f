#include "xmlsource/XmlLossless.h"

#include <algorithm>
#include <unordered_map>

#include "xml/Utf.h"
#include "xmlsource/XmlChars.h"

namespace quorin {
namespace {

using xml::Node;
using xml::NodeType;

// A character the document cannot hold, literally or as a reference.
bool IsForbiddenChar(char16_t c) {
  return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF;
}

// Every character can be written: no forbidden code unit and no unpaired surrogate.
bool IsWritable(std::u16string_view value) {
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char16_t c = value[i];
    if (IsForbiddenChar(c)) return false;
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= value.size() || value[i + 1] < 0xDC00 || value[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

bool Contains(std::u16string_view value, std::u16string_view part) {
  return value.find(part) != std::u16string_view::npos;
}

// Values written raw between a construct's delimiters: no escaping is possible there, so a carriage
// return (read back as a line feed) cannot be kept.
bool CanWriteComment(std::u16string_view v) {
  return IsWritable(v) && !Contains(v, u"\r") && !Contains(v, u"--") && (v.empty() || v.back() != u'-');
}
bool CanWriteCData(std::u16string_view v) {
  return IsWritable(v) && !Contains(v, u"\r") && !Contains(v, u"]]>");
}
// The reader drops the blanks that separate the target from the data, so data cannot begin with one.
bool CanWritePIData(std::u16string_view v) {
  return IsWritable(v) && !Contains(v, u"\r") && !Contains(v, u"?>") && (v.empty() || !IsBlank(v[0]));
}

// Finds node spans: by a scan for a single edit; for a set of nodes (a column deletion looks up a
// node in every row) through one scan over the spans that picks out the nodes asked for.
class SpanFinder {
 public:
  explicit SpanFinder(const TXmlNodeSpans& spans) : spans_(spans) {}
  SpanFinder(const TXmlNodeSpans& spans, const TDOMNodeArray& nodes) : spans_(spans) {
    if (nodes.size() <= 8) return;
    indexed_ = true;
    for (const Node* node : nodes) {
      if (node == nullptr) continue;
      // An attribute is found through its owner element's span.
      index_.emplace(node, kMissing);
      if (node->Type() == NodeType::Attribute && node->OwnerElement() != nullptr)
        index_.emplace(node->OwnerElement(), kMissing);
    }
    for (std::size_t i = 0; i < spans.size(); ++i) {
      const auto found = index_.find(spans[i].Node);
      if (found != index_.end() && found->second == kMissing) found->second = i;  // first entry wins
    }
  }
  bool Find(const Node* node, std::int32_t& start, std::int32_t& end) const {
    if (!indexed_) return FindNodeSpan(spans_, node, start, end);
    const auto found = index_.find(node);
    if (found == index_.end() || found->second == kMissing) return false;
    start = spans_[found->second].StartPos;
    end = spans_[found->second].EndPos;
    return true;
  }

 private:
  static constexpr std::size_t kMissing = static_cast<std::size_t>(-1);
  const TXmlNodeSpans& spans_;
  bool indexed_ = false;
  std::unordered_map<const Node*, std::size_t> index_;
};

// The node's span, checked against the text it is meant for.
bool SpanOf(std::u16string_view text, const SpanFinder& spans, const Node* node, std::size_t& start,
            std::size_t& end) {
  std::int32_t s = 0;
  std::int32_t e = 0;
  if (node == nullptr || !spans.Find(node, s, e)) return false;
  if (s < 0 || e < s || static_cast<std::size_t>(e) > text.size()) return false;
  start = static_cast<std::size_t>(s);
  end = static_cast<std::size_t>(e);
  return true;
}

bool EnclosedBy(std::u16string_view text, std::size_t start, std::size_t end, std::u16string_view open,
                std::u16string_view close) {
  const std::u16string_view span = text.substr(start, end - start);
  return span.size() >= open.size() + close.size() && span.substr(0, open.size()) == open &&
         span.substr(span.size() - close.size()) == close;
}

std::u16string ReplaceTextRange(std::u16string_view text, std::size_t start, std::size_t end,
                                std::u16string_view fragment) {
  std::u16string out;
  out.reserve(text.size() - (end - start) + fragment.size());
  out.append(text.substr(0, start));
  out.append(fragment);
  out.append(text.substr(end));
  return out;
}

std::u16string InsertTextAt(std::u16string_view text, std::size_t offset, std::u16string_view fragment) {
  return ReplaceTextRange(text, offset, offset, fragment);
}

bool Refuse(std::u16string_view text, std::u16string& newText) {
  if (newText.data() != text.data() || newText.size() != text.size()) newText.assign(text);
  return false;
}

bool Accept(std::u16string&& result, std::u16string& newText) {
  newText = std::move(result);
  return true;
}

// Reads the start tag of the attribute's owner element up to the attribute; see FindAttrValueRange.
bool LocateAttribute(std::u16string_view S, const SpanFinder& spans, const Node* attribute,
                     std::size_t& nameStart, std::size_t& valueStart, std::size_t& valueEnd,
                     char16_t& quote) {
  if (attribute == nullptr || attribute->Type() != NodeType::Attribute) return false;
  std::size_t s0 = 0;
  std::size_t e0 = 0;
  if (!SpanOf(S, spans, attribute->OwnerElement(), s0, e0)) return false;
  const std::u16string_view wanted = attribute->Name();
  std::size_t i = s0 + 1;
  while (i < e0 && S[i] != u'>') {
    while (i < e0 && (IsBlank(S[i]) || S[i] == u'/' || S[i] == u'<')) ++i;
    const std::size_t start = i;
    while (i < e0 && !IsBlank(S[i]) && S[i] != u'/' && S[i] != u'=' && S[i] != u'>') ++i;
    const std::u16string_view name = S.substr(start, i - start);
    while (i < e0 && IsBlank(S[i])) ++i;
    if (i >= e0 || S[i] != u'=') continue;
    ++i;
    while (i < e0 && IsBlank(S[i])) ++i;
    const bool isWanted = SameAsRead(wanted, name);
    if (i < e0 && IsQuote(S[i])) {
      const char16_t q = S[i];
      const std::size_t close = S.substr(0, e0).find(q, i + 1);
      if (close == std::u16string_view::npos) return false;
      if (isWanted) {
        nameStart = start;
        valueStart = i + 1;
        valueEnd = close;
        quote = q;
        return true;
      }
      i = close + 1;
    } else {
      if (isWanted) return false;
      while (i < e0 && !IsBlank(S[i]) && S[i] != u'>') ++i;
    }
  }
  return false;
}

bool IsDocumentElement(const Node* node) {
  return node->Type() == NodeType::Element && node->Parent() != nullptr &&
         node->Parent()->Type() == NodeType::Document;
}

// Outside the document element a document holds only comments, processing instructions and blanks.
bool MayStandOutsideTheElement(const Node* node) {
  return node->Type() == NodeType::Comment || node->Type() == NodeType::ProcessingInstruction;
}

bool IsEmptyText(const Node* node) { return node->Type() == NodeType::Text && node->Value().empty(); }

// A text sibling owns the blanks between it and the node: a text made of blanks (set by an edit, or
// read from references to blanks) as much as any other. An emptied text owns nothing, so the
// sibling beyond it counts.
bool TextBeside(const Node* node, bool before) {
  const Node* sibling = before ? node->PreviousSibling() : node->NextSibling();
  while (sibling != nullptr && IsEmptyText(sibling))
    sibling = before ? sibling->PreviousSibling() : sibling->NextSibling();
  return sibling != nullptr && sibling->Type() == NodeType::Text;
}

// Widens [a, b) to take the node's line with it when it stands on one of its own (the line break
// before it and its indentation), or the blanks and line break after it when it ends its line.
void ExtendRangeToLine(std::u16string_view S, std::size_t& a, std::size_t& b) {
  const std::size_t n = S.size();
  std::size_t j = a;
  while (j > 0 && IsIndent(S[j - 1])) --j;
  if (j > 0 && IsLineBreak(S[j - 1])) {
    a = j - 1;
    if (S[a] == u'\n' && a > 0 && S[a - 1] == u'\r') --a;
    return;
  }
  std::size_t k = b;
  while (k < n && IsIndent(S[k])) ++k;
  if (k < n && IsLineBreak(S[k])) {
    ++k;
    if (k < n && S[k - 1] == u'\r' && S[k] == u'\n') ++k;
    b = k;
  }
}

// A carriage return followed by a line feed (or, in XML 1.1, by a next-line character) reads as one
// line break: an edit that brings two such units together makes the text beside it lose one.
bool FormOneLineBreak(char16_t first, char16_t second, const Node* node) {
  if (first != u'\r') return false;
  if (second == u'\n') return true;
  const xml::Document* document = node->OwnerDocument();
  return second == 0x85 && document != nullptr && document->Version() == u"1.1";
}

// Two units that an edit brings together and that then read as one character: a line break, or
// a surrogate pair made of two unpaired surrogates (a UTF-16 file's text keeps them, and the reader
// had a U+FFFD for each).
bool FormOneCharacter(char16_t first, char16_t second, const Node* node) {
  if (xml::IsHighSurrogate(first) && xml::IsLowSurrogate(second)) return true;
  return FormOneLineBreak(first, second, node);
}

// Cutting [a, b) out of S joins the units on either side.
bool JoinsOneCharacter(std::u16string_view S, std::size_t a, std::size_t b, const Node* node) {
  return a > 0 && b < S.size() && FormOneCharacter(S[a - 1], S[b], node);
}

// The stretch to delete for a node. Blanks between constructs belong to no node, but once the node
// is gone they join the text beside them; so next to a text node the whole blank run on the other
// side goes, and none of the text node's own characters.
bool NodeDeleteRange(std::u16string_view S, const SpanFinder& spans, const Node* node, std::size_t& a,
                     std::size_t& b) {
  if (node == nullptr) return false;
  if (node->Type() == NodeType::Attribute) {
    std::size_t valueStart = 0;
    std::size_t valueEnd = 0;
    char16_t quote = 0;
    std::size_t s0 = 0;
    std::size_t e0 = 0;
    if (!LocateAttribute(S, spans, node, a, valueStart, valueEnd, quote) ||
        !SpanOf(S, spans, node->OwnerElement(), s0, e0))
      return false;
    while (a > s0 + 1 && IsBlank(S[a - 1])) --a;
    b = valueEnd + 1;
    return true;
  }
  // The document's span is the whole text, and without its element the text is no document.
  if (node->Type() == NodeType::Document || IsDocumentElement(node) || !SpanOf(S, spans, node, a, b))
    return false;
  // Entities declared there may be referred to anywhere in the document.
  if (node->Type() == NodeType::DocumentType && Contains(S.substr(a, b - a), u"<!ENTITY")) return false;
  const bool textBefore = TextBeside(node, true);
  const bool textAfter = TextBeside(node, false);
  if (!textBefore && !textAfter) {
    ExtendRangeToLine(S, a, b);
  } else if (textBefore && !textAfter) {
    std::size_t k = b;
    while (k < S.size() && IsBlank(S[k])) ++k;
    if (k == S.size() || S[k] == u'<') b = k;
  } else if (!textBefore && textAfter) {
    std::size_t j = a;
    while (j > 0 && IsBlank(S[j - 1])) --j;
    if (j == 0 || S[j - 1] == u'>') a = j;
  }
  return !JoinsOneCharacter(S, a, b, node);
}

void AppendEscapedText(std::u16string& out, std::u16string_view value) {
  for (char16_t c : value) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'\r': out += u"&#13;"; break;
      default: out += c;
    }
  }
}

void AppendEscapedAttr(std::u16string& out, std::u16string_view value, char16_t quote) {
  for (char16_t c : value) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'\t': out += u"&#9;"; break;
      case u'\n': out += u"&#10;"; break;
      case u'\r': out += u"&#13;"; break;
      case u'"':
        if (quote == u'"') out += u"&quot;"; else out += c;
        break;
      case u'\'':
        if (quote != u'"') out += u"&apos;"; else out += c;
        break;
      default: out += c;
    }
  }
}

// The opening part of a node (all of it for a node without children); false when it cannot be
// written.
bool AppendNodeOpening(std::u16string& out, const Node* node) {
  const std::u16string_view value = node->Value();
  switch (node->Type()) {
    case NodeType::Element:
      out += u'<';
      out += node->Name();
      for (std::size_t i = 0; i < node->AttributeCount(); ++i) {
        const Node* attribute = node->AttributeAt(i);
        if (!IsWritable(attribute->Value())) return false;
        out += u' ';
        out += attribute->Name();
        out += u"=\"";
        AppendEscapedAttr(out, attribute->Value(), u'"');
        out += u'"';
      }
      out += node->HasChildNodes() ? u">" : u"/>";
      return true;
    case NodeType::Text:
      if (!IsWritable(value)) return false;
      AppendEscapedText(out, value);
      return true;
    case NodeType::CData:
      if (!CanWriteCData(value)) return false;
      out += u"<![CDATA[";
      out += value;
      out += u"]]>";
      return true;
    case NodeType::ProcessingInstruction:
      if (!CanWritePIData(value)) return false;
      out += u"<?";
      out += node->Name();
      if (!value.empty()) {
        out += u' ';
        out += value;
      }
      out += u"?>";
      return true;
    case NodeType::Comment:
      if (!CanWriteComment(value)) return false;
      out += u"<!--";
      out += value;
      out += u"-->";
      return true;
    default:
      return false;
  }
}

void AppendEndTag(std::u16string& out, const Node* element) {
  out += u"</";
  out += element->Name();
  out += u'>';
}

}  // namespace

std::u16string EscapeXmlText(std::u16string_view value) {
  std::u16string out;
  out.reserve(value.size());
  AppendEscapedText(out, value);
  return out;
}

std::u16string EscapeXmlAttr(std::u16string_view value, char16_t quote) {
  std::u16string out;
  out.reserve(value.size());
  AppendEscapedAttr(out, value, quote);
  return out;
}

std::u16string SerializeNode(const Node* node) {
  std::u16string out;
  if (node == nullptr) return out;
  // Pre-order without recursion; an element's end tag is written when the walk leaves it.
  const Node* current = node;
  while (current != nullptr) {
    if (!AppendNodeOpening(out, current)) return {};
    if (current->Type() == NodeType::Element && current->FirstChild() != nullptr) {
      current = current->FirstChild();
      continue;
    }
    while (current != node && current->NextSibling() == nullptr) {
      current = current->Parent();
      AppendEndTag(out, current);
    }
    current = current == node ? nullptr : current->NextSibling();
  }
  return out;
}

std::u16string_view DetectLineBreak(std::u16string_view text) {
  const std::size_t lf = text.find(u'\n');
  if (lf != std::u16string_view::npos && lf > 0 && text[lf - 1] == u'\r') return u"\r\n";
  return u"\n";
}

std::u16string_view LineIndentAt(std::u16string_view text, std::int32_t offset) {
  if (text.empty() || offset < 0) return {};
  std::size_t k = std::min(static_cast<std::size_t>(offset), text.size() - 1);
  std::size_t lineStart = 0;
  for (std::size_t i = k + 1; i-- > 0;) {
    if (IsLineBreak(text[i])) {
      lineStart = i + 1;
      break;
    }
  }
  std::size_t end = lineStart;
  while (end < text.size() && IsIndent(text[end])) ++end;
  return text.substr(lineStart, end - lineStart);
}

bool FindAttrValueRange(std::u16string_view text, const TXmlNodeSpans& nodeSpans, const Node* attribute,
                        std::int32_t& valueStart, std::int32_t& valueEnd, char16_t& quote) {
  const SpanFinder spans(nodeSpans);
  std::size_t nameStart = 0;
  std::size_t start = 0;
  std::size_t end = 0;
  if (!LocateAttribute(text, spans, attribute, nameStart, start, end, quote)) return false;
  valueStart = static_cast<std::int32_t>(start);
  valueEnd = static_cast<std::int32_t>(end);
  return true;
}

bool FindAttrRange(std::u16string_view text, const TXmlNodeSpans& nodeSpans, const Node* attribute,
                   std::int32_t& startPos, std::int32_t& endPos) {
  const SpanFinder spans(nodeSpans);
  if (attribute == nullptr || attribute->Type() != NodeType::Attribute) return false;
  std::size_t a = 0;
  std::size_t b = 0;
  if (!NodeDeleteRange(text, spans, attribute, a, b)) return false;
  startPos = static_cast<std::int32_t>(a);
  endPos = static_cast<std::int32_t>(b);
  return true;
}

namespace {

// The stretch of S a new cell value replaces and the fragment that replaces it; false where the
// value cannot be written there.
bool PlanCellValueEdit(std::u16string_view S, const TXmlNodeSpans& nodeSpans, const TXmlCellRef& ref,
                       std::u16string_view v, TTextEdit& edit) {
  const SpanFinder spans(nodeSpans);
  const Node* node = ref.Node;
  if (node == nullptr || S.empty()) return false;
  const NodeType type = node->Type();
  std::size_t start = 0;
  std::size_t end = 0;
  auto plan = [&edit](std::size_t from, std::size_t to, std::u16string fragment) {
    edit.StartPos = from;
    edit.EndPos = to;
    edit.Fragment = std::move(fragment);
    return true;
  };
  switch (ref.Kind) {
    case TXmlCellKind::ckAttribute: {
      std::size_t nameStart = 0;
      char16_t quote = 0;
      if (!IsWritable(v) || !LocateAttribute(S, spans, node, nameStart, start, end, quote)) return false;
      return plan(start, end, EscapeXmlAttr(v, quote));
    }
    case TXmlCellKind::ckText:
    case TXmlCellKind::ckElementText:
    case TXmlCellKind::ckCData:
      if (type == NodeType::CData) {
        if (!CanWriteCData(v) || !SpanOf(S, spans, node, start, end) ||
            !EnclosedBy(S, start, end, u"<![CDATA[", u"]]>"))
          return false;
        return plan(start + 9, end - 3, std::u16string(v));
      }
      if (ref.Kind == TXmlCellKind::ckCData || type != NodeType::Text || !IsWritable(v) ||
          !SpanOf(S, spans, node, start, end))
        return false;
      return plan(start, end, EscapeXmlText(v));
    case TXmlCellKind::ckComment:
      if (type != NodeType::Comment || !CanWriteComment(v) || !SpanOf(S, spans, node, start, end) ||
          !EnclosedBy(S, start, end, u"<!--", u"-->"))
        return false;
      return plan(start + 4, end - 3, std::u16string(v));
    case TXmlCellKind::ckProcessingInstruction: {
      if (type != NodeType::ProcessingInstruction || !CanWritePIData(v) ||
          !SpanOf(S, spans, node, start, end) || !EnclosedBy(S, start, end, u"<?", u"?>"))
        return false;
      const std::u16string_view target = node->Name();
      if (end - start < 4 + target.size() || !SameAsRead(target, S.substr(start + 2, target.size()))) return false;
      std::size_t from = start + 2 + target.size();
      const std::size_t to = end - 2;
      const std::size_t afterTarget = from;
      while (from < to && IsIndent(S[from])) ++from;
      std::u16string fragment;
      if (from == afterTarget && !v.empty()) fragment = u" ";
      fragment += v;
      return plan(from, to, std::move(fragment));
    }
    case TXmlCellKind::ckNone:
      break;
  }
  return false;
}

}  // namespace

bool ReplaceCellValueText(std::u16string_view S, const TXmlNodeSpans& nodeSpans, const TXmlCellRef& ref,
                          std::u16string_view v, std::u16string& newText) {
  TTextEdit edit;
  if (!PlanCellValueEdit(S, nodeSpans, ref, v, edit)) return Refuse(S, newText);
  return Accept(ReplaceTextRange(S, edit.StartPos, edit.EndPos, edit.Fragment), newText);
}

bool PrepareCellValueEdit(const std::u16string& text, const TXmlNodeSpans& spans, const TXmlCellRef& ref,
                          std::u16string_view value, TTextEdit& edit) {
  edit = TTextEdit{};
  if (!PlanCellValueEdit(text, spans, ref, value, edit)) return false;
  const std::size_t newSize = text.size() - (edit.EndPos - edit.StartPos) + edit.Fragment.size();
  if (newSize <= text.capacity()) return true;
  // The whole text is copied once here. A little room beyond the new size, never touched unless
  // used, lets the edits after this one stay in place; growing the text itself would double it.
  edit.NewText.reserve(newSize + newSize / 64 + 64);
  edit.NewText.append(text, 0, edit.StartPos);
  edit.NewText.append(edit.Fragment);
  edit.NewText.append(text, edit.EndPos);
  return true;
}

void ApplyTextEdit(std::u16string& text, TTextEdit& edit) noexcept {
  // A new text is built only for a text longer than the given one, so it is never empty.
  if (!edit.NewText.empty()) {
    text.swap(edit.NewText);
    edit.NewText.clear();
    return;
  }
  // Within the text's room: the rest of the text moves, nothing is allocated.
  text.replace(edit.StartPos, edit.EndPos - edit.StartPos, edit.Fragment);
}

void BuildCellValueSpans(std::u16string_view text, xml::Document* document, const TXmlCellRef& ref,
                         TXmlNodeSpans& spans) {
  // An attribute's value is found inside its owner element's start tag.
  const Node* node = ref.Node;
  if (node != nullptr && ref.Kind == TXmlCellKind::ckAttribute && node->Type() == NodeType::Attribute)
    node = node->OwnerElement();
  BuildNodeSpanOf(text, document, node, spans);
}

bool DeleteNodeText(std::u16string_view S, const TXmlNodeSpans& nodeSpans, Node* node, std::u16string& newText) {
  const SpanFinder spans(nodeSpans);
  std::size_t a = 0;
  std::size_t b = 0;
  if (node == nullptr || S.empty() || !NodeDeleteRange(S, spans, node, a, b)) return Refuse(S, newText);
  return Accept(ReplaceTextRange(S, a, b, {}), newText);
}

bool DeleteNodesText(std::u16string_view S, const TXmlNodeSpans& nodeSpans, const TDOMNodeArray& nodes,
                     std::u16string& newText) {
  const SpanFinder spans(nodeSpans, nodes);
  if (S.empty()) return Refuse(S, newText);
  TDeleteRanges ranges;
  for (const Node* node : nodes) {
    if (node == nullptr) continue;
    std::size_t a = 0;
    std::size_t b = 0;
    if (!NodeDeleteRange(S, spans, node, a, b)) return Refuse(S, newText);
    ranges.push_back({static_cast<std::int32_t>(a), static_cast<std::int32_t>(b)});
  }
  if (ranges.empty()) {
    if (newText.data() != S.data() || newText.size() != S.size()) newText.assign(S);
    return true;
  }
  // A node listed twice gives the same range twice and is deleted once; any other pair of ranges
  // that overlap or merely touch is refused.
  std::sort(ranges.begin(), ranges.end(), [](const TDeleteRange& x, const TDeleteRange& y) {
    return x.StartPos != y.StartPos ? x.StartPos < y.StartPos : x.EndPos < y.EndPos;
  });
  ranges.erase(std::unique(ranges.begin(), ranges.end(),
                           [](const TDeleteRange& x, const TDeleteRange& y) {
                             return x.StartPos == y.StartPos && x.EndPos == y.EndPos;
                           }),
               ranges.end());
  for (std::size_t i = 1; i < ranges.size(); ++i)
    if (ranges[i - 1].EndPos >= ranges[i].StartPos) return Refuse(S, newText);
  // One pass that keeps what lies between the ranges.
  std::u16string out;
  std::size_t removed = 0;
  for (const TDeleteRange& r : ranges) removed += static_cast<std::size_t>(r.EndPos - r.StartPos);
  out.reserve(S.size() - removed);
  std::size_t kept = 0;
  for (const TDeleteRange& r : ranges) {
    out.append(S.substr(kept, static_cast<std::size_t>(r.StartPos) - kept));
    kept = static_cast<std::size_t>(r.EndPos);
  }
  out.append(S.substr(kept));
  return Accept(std::move(out), newText);
}

bool InsertNodeTextAfter(std::u16string_view S, const TXmlNodeSpans& nodeSpans, Node* reference, Node* newNode,
                         std::u16string& newText) {
  const SpanFinder spans(nodeSpans);
  if (reference == nullptr || newNode == nullptr || S.empty() ||
      reference->Type() == NodeType::Attribute || reference->Type() == NodeType::Document)
    return Refuse(S, newText);
  const bool atDocumentLevel =
      reference->Parent() != nullptr && reference->Parent()->Type() == NodeType::Document;
  if (atDocumentLevel && !MayStandOutsideTheElement(newNode)) return Refuse(S, newText);
  std::size_t start = 0;
  std::size_t end = 0;
  if (!SpanOf(S, spans, reference, start, end)) return Refuse(S, newText);
  if (newNode->Type() == NodeType::Text) {
    // Blanks right after the reference would become part of the new text's value.
    std::size_t k = end;
    while (k < S.size() && IsBlank(S[k])) ++k;
    if (k > end && (k == S.size() || S[k] == u'<')) return Refuse(S, newText);
  }
  std::u16string xml = SerializeNode(newNode);
  if (xml.empty()) return Refuse(S, newText);
  const std::u16string_view indent = LineIndentAt(S, static_cast<std::int32_t>(start));
  const bool atLineStart = start > 0 && IsLineBreak(S[start - 1]);
  // A line break next to text would become part of that text.
  const bool besideText = reference->Type() == NodeType::Text || newNode->Type() == NodeType::Text;
  if ((!indent.empty() || atLineStart) && !besideText) {
    std::u16string prefixed(DetectLineBreak(S));
    prefixed += indent;
    prefixed += xml;
    xml = std::move(prefixed);
  }
  if ((end > 0 && FormOneCharacter(S[end - 1], xml.front(), reference)) ||
      (end < S.size() && FormOneCharacter(xml.back(), S[end], reference)))
    return Refuse(S, newText);
  return Accept(InsertTextAt(S, end, xml), newText);
}

}  // namespace quorin
