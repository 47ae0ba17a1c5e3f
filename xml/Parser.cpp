// Lexical helpers and the content of the document: elements, attributes, text, references,
// comments, processing instructions and CDATA sections.
#include "xml/Parser.h"

#include <algorithm>
#include <bit>
#include <functional>

#include "xml/CharClass.h"
#include "xml/TreeBuilder.h"

namespace xml::detail {

using chars::Is;

// The cursor cur_ and the limit lim_ start on the whole input and move to an entity's replacement
// text while it is read. Worked limit: for a 1,000,000-byte document, 8,388,608 + 4,000,000 =
// 12,388,608 units of entity cost are allowed before Account fails.
Parser::Parser(std::string_view utf8)
    : begin_(reinterpret_cast<const uc*>(utf8.data())),
      end_(begin_ + utf8.size()),
      cur_(begin_),
      lim_(end_) {
  // Entity expansion may produce a few times the document, never more: that stops
  // "billion laughs" and quadratic blow-ups early while leaving ordinary entity use alone.
  expansionLimit_ = (std::uint64_t{8} << 20) + 4 * std::uint64_t(utf8.size());
}

// The document is created here, so each Run builds a new tree. parent_ starts at the root node so
// that the root element is appended to it. A ParseFailure thrown by any step leaves Run without
// returning a document.
std::unique_ptr<Document> Parser::Run() {
  doc_ = std::make_unique<Document>();
  parent_ = doc_->Root();
  ParseDocumentLevel();
  return std::move(doc_);
}

// std::less_equal gives a total order over pointers, so comparing a pointer into an entity's
// separate string with the document's bounds is well defined and simply false.
const uc* Parser::DocumentPosition(const uc* at) const {
  std::less_equal<const uc*> le;
  if (le(begin_, at) && le(at, end_)) return at;
  // Inside an entity's replacement text: report the outermost reference in the document.
  if (!stack_.empty()) return stack_.front().reference;
  // An attribute value read from an entity is tracked on attributeSources_ instead of stack_, so
  // it is tried only when no content entity is open.
  if (!attributeSources_.empty()) return attributeSources_.front().reference;
  // Otherwise the current cursor is reported, which is also what a null position gets.
  return cur_;
}

void Parser::Fail(const uc* at, const char* message) { throw ParseFailure{DocumentPosition(at), message}; }
void Parser::Fail(const uc* at, const std::string& message) { throw ParseFailure{DocumentPosition(at), message}; }

void Parser::Locate(const uc* at, int& line, int& column) const {
  line = 1;
  column = 1;
  if (!at) return;
  for (const uc* p = begin_; p < at && p < end_; ++p) {
    uc c = *p;
    if (c == '\n' || (c == '\r' && !(p + 1 < end_ && p[1] == '\n'))) {
      ++line;
      column = 1;
    } else if (c != '\r' && (c & 0xC0) != 0x80) {
      ++column;
    }
  }
}

// Bounded by lim_, so a literal is never matched across the end of an entity's replacement text
// into the text around it.
bool Parser::StartsWith(const uc* p, const char* literal) const {
  std::size_t n = std::strlen(literal);
  return static_cast<std::size_t>(lim_ - p) >= n && std::memcmp(p, literal, n) == 0;
}

// Only reached from SkipSpace in an XML 1.1 source that is not replacement text. C2 85 is the
// UTF-8 form of NEL (U+0085) and E2 80 A8 that of LINE SEPARATOR (U+2028). Each sequence is
// checked whole before it is skipped as white space.
void Parser::SkipLineEnds11(const uc*& p) const {
  while (p < lim_) {
    uc c = *p;
    if (Is(c, chars::kSpace)) {
      ++p;
      continue;
    }
    // XML 1.1 turns NEL and LINE SEPARATOR into line feeds before anything else is read.
    if (c == 0xC2 && p + 1 < lim_ && p[1] == 0x85) {
      p += 2;
      continue;
    }
    if (c == 0xE2 && p + 2 < lim_ && p[1] == 0x80 && p[2] == 0xA8) {
      p += 3;
      continue;
    }
    break;
  }
}

void Parser::RequireSpace(const uc*& p, const char* what) {
  if (!SkipSpace(p)) Fail(p, std::string("white space required ") + what);
}

// Returns the end of the longest name at p, or p itself when no name starts there; it never fails.
// A byte sequence that does not decode ends the name instead of raising an error, and the caller
// reports what follows.
const uc* Parser::ScanName(const uc* p) const {
  if (p >= lim_) return p;
  if (*p < 0x80) {
    if (!Is(*p, chars::kNameStart)) return p;
    ++p;
  } else {
    const uc* q = p;
    std::int32_t c = chars::DecodeUtf8(q, lim_);
    if (c < 0 || !chars::IsNameStartCode(c)) return p;
    p = q;
  }
  while (p < lim_ && Is(*p, chars::kNameChar)) ++p;  // ASCII names end here
  // Reached when the ASCII loop stopped, usually at a non-ASCII byte. From here decoding goes on
  // character by character.
  while (p < lim_) {
    if (*p < 0x80) {
      if (!Is(*p, chars::kNameChar)) break;
      ++p;
    } else {
      const uc* q = p;
      std::int32_t c = chars::DecodeUtf8(q, lim_);
      if (c < 0 || !chars::IsNameCode(c)) break;
      p = q;
    }
  }
  return p;
}

// Works like ScanName, but any name character may come first, so "1a" is a whole token. p is
// returned unchanged when there is no token.
const uc* Parser::ScanNmtoken(const uc* p) const {
  while (p < lim_) {
    if (*p < 0x80) {
      if (!Is(*p, chars::kNameChar)) break;
      ++p;
    } else {
      const uc* q = p;
      std::int32_t c = chars::DecodeUtf8(q, lim_);
      if (c < 0 || !chars::IsNameCode(c)) break;
      p = q;
    }
  }
  return p;
}

// Fails at p, with `what` appended to the message, when no name starts there; otherwise returns
// the name's end.
const uc* Parser::RequireName(const uc* p, const char* what) {
  const uc* e = ScanName(p);
  if (e == p) Fail(p, std::string("expected a name ") + what);
  return e;
}

// Maps a name's UTF-8 bytes to one UTF-16 copy in the document's arena, so equal names share a
// string; the key is a view of the source bytes. Hash example for "id": h =
// ((2*31+105)*31+100)*31+100 = 163687, folded as 163687 ^ 639 = 0x27D18, which gives slot 0x18 =
// 24. A colliding name overwrites the slot, which holds one entry.
std::u16string_view Parser::InternName(const uc* begin, const uc* end) {
  std::string_view key(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin));
  // A document uses few names over and over: most are found in a small cache before the map.
  const std::size_t n = key.size();
  std::size_t h = n;
  if (n) h = ((h * 31 + begin[0]) * 31 + end[-1]) * 31 + begin[n / 2];
  NameCacheEntry& slot = nameCache_[(h ^ (h >> 8)) % nameCache_.size()];
  if (slot.key == key) return slot.name;
  auto it = names_.find(key);
  if (it != names_.end()) {
    slot = NameCacheEntry{it->first, it->second};
    return it->second;
  }
  // There is at most one UTF-16 unit per UTF-8 byte, so key.size() units suffice. The names passed
  // here in this file come from ScanName, which stops before any byte sequence that fails to
  // decode.
  char16_t* out = TreeBuilder::ArenaOf(*doc_).AllocateArray<char16_t>(key.size());
  char16_t* o = out;
  for (const uc* p = begin; p < end;) o = chars::PutUtf16(chars::DecodeUtf8(p, end), o);
  std::u16string_view view(out, static_cast<std::size_t>(o - out));
  names_.emplace(key, view);
  slot = NameCacheEntry{key, view};
  return view;
}

// p points at "&#". Example: "&#x41;" reads the hex digits 4 and 1 for 65 and leaves p after the
// ';'. Errors point at the '&'.
std::int32_t Parser::ParseCharRef(const uc*& p) {
  const uc* start = p;
  p += 2;
  bool hex = p < lim_ && *p == 'x';
  if (hex) ++p;
  std::int32_t value = 0;
  int digits = 0;
  while (p < lim_) {
    uc c = *p;
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (hex && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      break;
    value = value * (hex ? 16 : 10) + d;
    // Clamping keeps the next step small: 0x110000 * 16 + 15 still fits in 32 bits. Any number of
    // digits is therefore read without overflow and then refused by IsReferableChar.
    if (value > 0x10FFFF) value = 0x110000;  // stays out of range without overflowing
    ++digits;
    ++p;
  }
  // A ';' must follow at least one digit, so "&#;" fails, and so does "&#x41" at the end of the
  // source.
  if (digits == 0 || p >= lim_ || *p != ';') Fail(start, "malformed character reference");
  ++p;
  if (!chars::IsReferableChar(value, xml11_)) Fail(start, "character reference to a character that is not allowed");
  return value;
}

// p points at '&'. Returns the name without '&' and ';' as a view of the source bytes and moves p
// past the ';'. For "&foo;" the view is "foo".
std::string_view Parser::ParseEntityRefName(const uc*& p) {
  const uc* start = p;
  const uc* e = ScanName(p + 1);
  if (e == p + 1) Fail(start, "'&' must start a reference (write &amp; for an ampersand)");
  if (e >= lim_ || *e != ';') Fail(start, "entity reference not terminated by ';'");
  p = e + 1;
  return {reinterpret_cast<const char*>(start + 1), static_cast<std::size_t>(e - start - 1)};
}

namespace {

// Switching on the length first keeps most names to a single comparison. -1 means the name is not
// one of the five predefined entities.
int PredefinedEntity(std::string_view name) {
  switch (name.size()) {
    case 2:
      if (name == "lt") return '<';
      if (name == "gt") return '>';
      break;
    case 3:
      if (name == "amp") return '&';
      break;
    case 4:
      if (name == "apos") return '\'';
      if (name == "quot") return '"';
      break;
    default:
      break;
  }
  return -1;
}

}  // namespace

// Fails at the character's first byte on bad UTF-8 or on a character the version forbids. Returns
// the position after the one or two units written.
char16_t* Parser::WidenNonAscii(const uc*& p, char16_t* out) {
  const uc* start = p;
  std::int32_t code = chars::DecodeUtf8(p, lim_);
  if (code < 0) Fail(start, "invalid UTF-8");
  if (!chars::IsLiteralChar(code, xml11_)) Fail(start, "character not allowed");
  return chars::PutUtf16(code, out);
}

// Reserving end - begin units is enough because a UTF-8 sequence never yields more units than
// bytes: two or three bytes give one unit, and four bytes give two.
void Parser::WidenRange(const uc* begin, const uc* end, U16Buffer& out) {
  char16_t* const first = out.Reserve(static_cast<std::size_t>(end - begin));  // never more units than bytes
  char16_t* o = first;
  for (const uc* p = begin; p < end;) {
    if (*p < 0x80)
      *o++ = *p++;
    else
      o = WidenNonAscii(p, o);
  }
  out.Commit(static_cast<std::size_t>(o - first));
}

// classes starts as the space class and is ANDed with each copied byte's class, so it stays
// nonzero only while every byte read was white space; a non-ASCII character clears it. nonBlank is
// only ever set, never cleared, so callers carry it across several calls.
const uc* Parser::WidenUntil(const uc* p, std::uint16_t stop, U16Buffer& out, bool& nonBlank) {
  // Widened a chunk at a time, so the buffer grows with the text and not with what is left to read.
  constexpr std::size_t kChunk = 4096;
  std::uint16_t classes = chars::kSpace;
  bool stopped = false;
  while (!stopped && p < lim_) {
    const std::size_t room = std::min(static_cast<std::size_t>(lim_ - p), kChunk);
    // A last character that starts inside the chunk may take three bytes beyond it and two units.
    char16_t* const first = out.Reserve(room + 1);
    char16_t* o = first;
    const uc* const chunkEnd = p + room;
    // One test per plain ASCII byte: a stop and a non-ASCII byte both leave the fast path.
    const std::uint16_t leave = stop | chars::kNonAscii;
    while (p < chunkEnd) {
      const uc b = *p;
      const std::uint16_t cls = chars::kTable[b];
      if (!(cls & leave)) {
        *o++ = b;
        classes &= cls;
        ++p;
        continue;
      }
      // A stop byte is not consumed: the loops end and p is returned pointing at it for the
      // caller.
      if (cls & stop) {
        stopped = true;
        break;
      }
      o = WidenNonAscii(p, o);
      classes = 0;
    }
    out.Commit(static_cast<std::size_t>(o - first));
  }
  if (classes == 0) nonBlank = true;
  return p;
}

// Handles the byte at p that a scan stopped at. Returns true only when it appended a character
// that is not a line end, which callers treat as non-blank text. Outside replacement text, CR LF,
// a lone CR and, in XML 1.1, CR NEL each become one LF, so "a\r\nb" gives "a\nb".
bool Parser::AppendSpecial(const uc*& p, U16Buffer& out) {
  uc c = *p;
  if (c == '\r') {
    ++p;
    if (trusted_) {  // a CR in replacement text came from a character reference: it stays
      out.Push(u'\r');
      return false;
    }
    if (p < lim_ && *p == '\n')
      ++p;
    else if (xml11_ && p + 1 < lim_ && p[0] == 0xC2 && p[1] == 0x85)
      p += 2;
    out.Push(u'\n');
    return false;
  }
  // Replacement text is checked again: a character reference in an entity value becomes a
  // literal character of the text that is parsed where the entity is used.
  const uc* start = p;
  std::int32_t code = chars::DecodeUtf8(p, lim_);
  if (code < 0) Fail(start, "invalid UTF-8");
  if (!chars::IsLiteralChar(code, xml11_)) Fail(start, "character not allowed");
  // In 1.1, NEL and LINE SEPARATOR read from the document are line ends. In replacement text they
  // stay as written, like a CR there.
  if (xml11_ && !trusted_ && (code == 0x85 || code == 0x2028)) {
    out.Push(u'\n');
    return false;
  }
  out.PushCode(code);
  return true;
}

// Collects text up to the first full occurrence of terminator and returns a pointer to it, not
// past it; the caller checks it and skips it. A first terminator byte not followed by the rest is
// kept as text. For "--" in "a-b-->", the lone '-' is pushed and the pointer returned is at "-->".
// Reaching lim_ fails even inside an entity, because entity sources are not popped here. A null
// out means value_.
const uc* Parser::ScanData(const uc* p, const char* terminator, U16Buffer* out, const char* what) {
  const uc* start = p;
  const uc t0 = static_cast<uc>(terminator[0]);
  U16Buffer& o = out ? *out : value_;
  const std::uint16_t stop = xml11_ ? chars::kDataStop : chars::kDataSpecial;
  while (true) {
    const uc* run = p;
    while (p < lim_ && *p != t0 && !Is(*p, stop)) ++p;
    WidenRange(run, p, o);
    if (p >= lim_) Fail(start, std::string("unterminated ") + what);
    if (*p == t0) {
      if (StartsWith(p, terminator)) return p;
      o.Push(t0);
      ++p;
      continue;
    }
    AppendSpecial(p, o);
  }
}

// The bytes EF BB BF are the UTF-8 byte order mark. The declaration is recognised only at the very
// start and only when space or '?' follows "<?xml". So "<?xml-stylesheet ...?>" is read as a
// processing instruction.
void Parser::ParseDocumentLevel() {
  if (end_ - begin_ >= 3 && begin_[0] == 0xEF && begin_[1] == 0xBB && begin_[2] == 0xBF) cur_ += 3;
  if (StartsWith(cur_, "<?xml") && cur_ + 5 < lim_ && (Is(cur_[5], chars::kSpace) || cur_[5] == '?'))
    ParseXmlDeclaration();
  Node* root = doc_->Root();
  while (true) {
    SkipSpace(cur_);
    if (cur_ >= lim_) break;
    if (*cur_ != '<')
      Fail(cur_, seenRoot_ ? "text after the root element" : "text before the root element");
    if (StartsWith(cur_, "<?")) {
      ParsePI(root);
    } else if (StartsWith(cur_, "<!--")) {
      ParseComment(root);
    } else if (StartsWith(cur_, "<!DOCTYPE")) {
      if (seenDoctype_ || seenRoot_) Fail(cur_, "document type declaration not allowed here");
      ParseDoctype();
    } else if (StartsWith(cur_, "<!") || StartsWith(cur_, "</")) {
      Fail(cur_, seenRoot_ ? "markup after the root element" : "markup not allowed before the root element");
    } else {
      if (seenRoot_) Fail(cur_, "more than one root element");
      seenRoot_ = true;
      ParseStartTag();
      // An empty root element such as "<r/>" leaves depth_ at 0, so there is no content to read.
      if (depth_ > 0) ParseContent();
    }
  }
  if (!seenRoot_) Fail(cur_, "no root element");
}

// Runs until the end tag of the root element brings depth_ back to 0. Text is gathered in text_
// across character data, references and ends of entity text. It becomes one text node only when
// markup follows, so "a&amp;b" is one node.
void Parser::ParseContent() {
  while (depth_ > 0) {
    // The end of an entity's text pops back to the text around the reference. Reaching the end of
    // the document itself with an element still open fails, naming the innermost open element.
    if (cur_ >= lim_) {
      if (stack_.empty()) {
        const auto& open = openNames_.back();
        Fail(cur_, "element '" + std::string(open.first, open.second) + "' is not closed");
      }
      PopSource();
      continue;
    }
    uc c = *cur_;
    if (c == '<') {
      // Flushing before any markup keeps the text node ahead of the node the markup creates.
      FlushText();
      if (cur_ + 1 >= lim_) Fail(cur_, "unterminated markup");
      uc n = cur_[1];
      if (n == '/') {
        ParseEndTag();
      } else if (n == '!') {
        if (StartsWith(cur_, "<!--"))
          ParseComment(parent_);
        else if (StartsWith(cur_, "<![CDATA["))
          ParseCData();
        else
          Fail(cur_, "markup declaration not allowed in content");
      } else if (n == '?') {
        ParsePI(parent_);
      } else {
        ParseStartTag();
      }
    } else if (c == '&') {
      ParseContentReference();
    } else if (!SkipIndentation()) {
      ScanText();
    }
  }
}

// Appends characters to text_ up to '<', '&' or the end of the current source, and leaves cur_
// there. Blank text is kept only when something else marks it. "  &amp;" is kept because the
// reference sets textKeep_, while spaces before a tag were already skipped by SkipIndentation. A
// ']' leaves the fast scan so that "]]>" can be refused.
void Parser::ScanText() {
  const uc* p = cur_;
  // XML 1.1 reads some non-ASCII characters as line ends, so there every non-ASCII byte stops a run.
  const std::uint16_t stop = xml11_ ? chars::kTextStop : chars::kTextSpecial;
  bool nonBlank = false;
  while (true) {
    p = WidenUntil(p, stop, text_, nonBlank);
    if (p >= lim_) break;
    uc c = *p;
    if (c == '<' || c == '&') break;
    if (c == ']') {
      if (p + 2 < lim_ && p[1] == ']' && p[2] == '>') Fail(p, "']]>' is not allowed in text");
      text_.Push(u']');
      nonBlank = true;
      ++p;
      continue;
    }
    if (AppendSpecial(p, text_)) nonBlank = true;
  }
  // Text that comes from an entity counts as written by a reference: it is kept even when blank.
  if (nonBlank || (trusted_ && p != cur_)) textKeep_ = true;
  cur_ = p;
}

// Always empties the buffer, so blank text that nothing marked is dropped here.
void Parser::FlushText() {
  if (text_.Size() && textKeep_) TreeBuilder::Append(parent_, doc_->CreateText(text_.View()));
  text_.Clear();
  textKeep_ = false;
}

// Example: 1000 references to an entity of 3 bytes add 1000 * (3 + 16) = 19000 to expanded_. The
// check runs before the entity's text is opened.
void Parser::Account(const Entity& entity, const uc* at) {
  // Every expansion costs its length plus a little, so nests of empty entities count too.
  expanded_ += entity.text.size() + 16;
  if (expanded_ > expansionLimit_) Fail(at, "entity expansion exceeds the limit");
}

// An unknown name fails only when the entity-declared rule applies and declarations are processed;
// otherwise null is returned and the caller drops the reference. inUse, set while an entity's text
// is being read, catches an entity that refers to itself directly or through others.
Entity* Parser::FindGeneralEntity(std::string_view name, const uc* at, bool inAttribute) {
  auto it = entities_.find(std::string(name));
  if (it == entities_.end()) {
    // Where the declaration may sit in an unread external part, an unknown entity is skipped.
    if (EntityDeclaredRuleApplies() && processDeclarations_)
      Fail(at, "undeclared entity '" + std::string(name) + "'");
    return nullptr;
  }
  Entity* e = &it->second;
  if (e->inUse) Fail(at, "recursive entity reference '" + std::string(name) + "'");
  if (e->unparsed) Fail(at, "reference to unparsed entity '" + std::string(name) + "'");
  if (inAttribute && e->external) Fail(at, "reference to external entity in an attribute value");
  return e;
}

// Saves the outer cursor, limit, depth and trusted flag, then makes the entity's text the current
// source. baseDepth lets PopSource and ParseEndTag require that elements opened in the text are
// closed in it.
void Parser::PushSource(Entity* entity, const uc* reference) {
  Account(*entity, reference);
  stack_.push_back(Source{cur_, lim_, reference, entity, depth_, trusted_});
  entity->inUse = true;
  cur_ = reinterpret_cast<const uc*>(entity->text.data());
  lim_ = cur_ + entity->text.size();
  trusted_ = true;
}

// Example: an entity whose text is "<b>", referenced at depth 1, leaves depth_ at 2 when its text
// ends. That does not match baseDepth 1, so it fails. Popping restores the outer cursor, which
// stands after the reference's ';'.
void Parser::PopSource() {
  Source s = stack_.back();
  if (depth_ != s.baseDepth) Fail(cur_, "an element in an entity's replacement text is not closed there");
  s.entity->inUse = false;
  cur_ = s.cur;
  lim_ = s.lim;
  trusted_ = s.trusted;
  stack_.pop_back();
}

// Character and predefined references go straight into text_ and mark it to be kept, so "&#32;"
// yields a text node holding one space. cur_ moves past the ';' before PushSource, so the saved
// position resumes after the reference.
void Parser::ParseContentReference() {
  const uc* at = cur_;
  const uc* p = cur_;
  if (p + 1 < lim_ && p[1] == '#') {
    text_.PushCode(ParseCharRef(p));
    textKeep_ = true;
    cur_ = p;
    return;
  }
  std::string_view name = ParseEntityRefName(p);
  int predefined = PredefinedEntity(name);
  if (predefined >= 0) {
    text_.Push(static_cast<char16_t>(predefined));
    textKeep_ = true;
    cur_ = p;
    return;
  }
  Entity* e = FindGeneralEntity(name, at, false);
  cur_ = p;
  // An external parsed entity is never opened; a non-validating reader may leave it out.
  if (!e || e->external) return;
  PushSource(e, at);
}

// p is at the opening quote and is left after the closing one. Entities opened in the value use
// their own stack, levels, so stack_ stays as it was, and a quote inside entity text does not
// close the value. Tab, LF and CR (with CR LF taken as one) each become a space. A character
// reference is written as is, so "&#10;" stays a line feed. The loop only ends with levels empty,
// and then lim_ and trusted_ are put back.
void Parser::ParseAttValue(const uc*& p, U16Buffer& out) {
  if (p >= lim_ || (*p != '"' && *p != '\'')) Fail(p, "expected a quoted attribute value");
  const uc* start = p;
  const uc quote = *p++;
  out.Clear();
  const uc* outerLim = lim_;
  const bool outerTrusted = trusted_;
  std::vector<Source>& levels = attributeSources_;
  levels.clear();
  const uc* q = p;
  const std::uint16_t stop = xml11_ ? chars::kAttrStop : chars::kAttrSpecial;
  bool nonBlank = false;  // a blank value is kept all the same
  while (true) {
    q = WidenUntil(q, stop, out, nonBlank);
    if (q >= lim_) {
      if (levels.empty()) Fail(start, "unterminated attribute value");
      Source s = levels.back();
      levels.pop_back();
      s.entity->inUse = false;
      q = s.cur;
      lim_ = s.lim;
      trusted_ = s.trusted;
      continue;
    }
    uc c = *q;
    if (c == quote && levels.empty()) {
      ++q;
      break;
    }
    switch (c) {
      case '"':
      case '\'':
        out.Push(c);
        ++q;
        continue;
      case '<':
        Fail(q, "'<' is not allowed in an attribute value");
      case '\t':
      case '\n':
        out.Push(u' ');
        ++q;
        continue;
      case '\r':
        ++q;
        if (!trusted_) {
          if (q < lim_ && *q == '\n')
            ++q;
          else if (xml11_ && q + 1 < lim_ && q[0] == 0xC2 && q[1] == 0x85)
            q += 2;
        }
        out.Push(u' ');
        continue;
      case '&': {
        if (q + 1 < lim_ && q[1] == '#') {
          out.PushCode(ParseCharRef(q));
          continue;
        }
        const uc* at = q;
        std::string_view name = ParseEntityRefName(q);
        int predefined = PredefinedEntity(name);
        if (predefined >= 0) {
          out.Push(static_cast<char16_t>(predefined));
          continue;
        }
        Entity* e = FindGeneralEntity(name, at, true);
        if (!e) continue;
        Account(*e, at);
        // '<' fails in a value, so no element depth is tracked and baseDepth is 0. cur holds q, so
        // reading resumes after the reference's ';'.
        levels.push_back(Source{q, lim_, at, e, 0, trusted_});
        e->inUse = true;
        q = reinterpret_cast<const uc*>(e->text.data());
        lim_ = q + e->text.size();
        trusted_ = true;
        continue;
      }
      default: {
        std::size_t before = out.Size();
        AppendSpecial(q, out);
        // 1.1 line separators became line feeds, and every line end in a value is a space.
        if (out.Size() == before + 1 && out.At(before) == u'\n') out.At(before) = u' ';
        continue;
      }
    }
  }
  lim_ = outerLim;
  trusted_ = outerTrusted;
  p = q;
}

// Keys are the element name's bytes, a NUL and the attribute name's bytes, the form looked up in
// tokenizedAttributes_. Example: "  a   b " becomes "a b". Only spaces collapse; a line feed from
// a character reference is kept.
void Parser::NormaliseTokenized(const uc* elementBegin, const uc* elementEnd) {
  std::string key(reinterpret_cast<const char*>(elementBegin), static_cast<std::size_t>(elementEnd - elementBegin));
  key.push_back('\0');
  const std::size_t base = key.size();
  for (PendingAttribute& a : attributes_) {
    key.resize(base);
    key.append(reinterpret_cast<const char*>(a.nameStart), static_cast<std::size_t>(a.nameEnd - a.nameStart));
    if (!tokenizedAttributes_.count(key)) continue;
    // A declared non-CDATA value loses leading and trailing spaces and runs of spaces.
    std::u16string collapsed;
    for (char16_t c : a.value) {
      if (c == u' ' && (collapsed.empty() || collapsed.back() == u' ')) continue;
      collapsed.push_back(c);
    }
    if (!collapsed.empty() && collapsed.back() == u' ') collapsed.pop_back();
    a.value = doc_->Intern(collapsed);
  }
}

namespace {

// Orders by length, then by UTF-16 units, the order the element's attribute array keeps. Example:
// "id" < "alt" < "src".
bool AttributeNameLess(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

}  // namespace

// cur_ is at '<'. Attributes are collected in attributes_ first, because the element's array needs
// their number and sorted order. Each value is interned at once because value_ is reused for the
// next one. Without white space before a name, "<a x='1'y='2'>" fails at y.
void Parser::ParseStartTag() {
  const uc* tagStart = cur_;
  const uc* nameBegin = cur_ + 1;
  const uc* nameEnd = ScanName(nameBegin);
  if (nameEnd == nameBegin) Fail(nameBegin, "invalid element name");
  const uc* p = nameEnd;
  attributes_.clear();
  bool empty = false;
  while (true) {
    bool space = SkipSpace(p);
    if (p >= lim_) Fail(tagStart, "unterminated start tag");
    if (*p == '>') {
      ++p;
      break;
    }
    if (*p == '/') {
      if (p + 1 < lim_ && p[1] == '>') {
        p += 2;
        empty = true;
        break;
      }
      Fail(p, "expected '>' after '/'");
    }
    if (!space) Fail(p, "white space required before an attribute");
    const uc* an = p;
    const uc* ae = ScanName(p);
    if (ae == an) Fail(p, "invalid attribute name");
    p = ae;
    SkipSpace(p);
    if (p >= lim_ || *p != '=') Fail(p, "expected '=' after the attribute name");
    ++p;
    SkipSpace(p);
    ParseAttValue(p, value_);
    attributes_.push_back(PendingAttribute{InternName(an, ae), doc_->Intern(value_.View()), an, ae});
  }

  Document& doc = *doc_;
  Node* element = TreeBuilder::NewNode(doc, NodeType::Element, InternName(nameBegin, nameEnd));
  if (!attributes_.empty()) {
    auto less = [](const PendingAttribute& a, const PendingAttribute& b) { return AttributeNameLess(a.name, b.name); };
    if (attributes_.size() <= 16) {
      // Insertion sort: elements have few attributes, and it needs no scratch memory.
      for (std::size_t i = 1; i < attributes_.size(); ++i)
        for (std::size_t k = i; k > 0 && less(attributes_[k], attributes_[k - 1]); --k)
          std::swap(attributes_[k], attributes_[k - 1]);
    } else {
      std::sort(attributes_.begin(), attributes_.end(), less);
    }
    // After sorting, equal names are neighbours. The error points at whichever of the two comes
    // later in the source.
    for (std::size_t i = 1; i < attributes_.size(); ++i) {
      if (attributes_[i].name == attributes_[i - 1].name) {
        const uc* later = std::max(attributes_[i].nameStart, attributes_[i - 1].nameStart, std::less<const uc*>());
        Fail(later, "duplicate attribute '" + std::string(reinterpret_cast<const char*>(attributes_[i].nameStart),
                                                          attributes_[i].nameEnd - attributes_[i].nameStart) + "'");
      }
    }
    // Normalised after sorting: each PendingAttribute keeps its own source name range, so the new
    // order does not affect the keys.
    if (!tokenizedAttributes_.empty()) NormaliseTokenized(nameBegin, nameEnd);
    // bit_ceil gives the slot count the node layout expects: 3 attributes get 4 slots, and 5 get
    // 8.
    Node** array = TreeBuilder::ArenaOf(doc).AllocateArray<Node*>(std::bit_ceil(attributes_.size()));
    for (std::size_t i = 0; i < attributes_.size(); ++i) {
      Node* a = TreeBuilder::NewNode(doc, NodeType::Attribute, attributes_[i].name);
      TreeBuilder::SetValue(a, attributes_[i].value);
      TreeBuilder::SetOwner(a, element);
      array[i] = a;
    }
    TreeBuilder::SetAttributes(element, array, static_cast<std::uint32_t>(attributes_.size()));
  }
  // The element joins its parent before descending, so children appended later go under it. An
  // empty element leaves parent_ and depth_ unchanged.
  TreeBuilder::Append(parent_, element);
  cur_ = p;
  if (!empty) {
    openNames_.emplace_back(nameBegin, nameEnd);
    parent_ = element;
    ++depth_;
  }
}

// Only called while depth_ > 0, so openNames_ has an entry. The fast path needs the byte after the
// open name to be ASCII and not a name character. With "item" open, "</items>" matches four bytes,
// but 's' continues the name, so ScanName reads "items" and the mismatch fails. A non-ASCII byte
// after the name also takes the slow path.
void Parser::ParseEndTag() {
  const uc* tagStart = cur_;
  const uc* nameBegin = cur_ + 2;
  const auto& open = openNames_.back();
  const std::size_t openLength = static_cast<std::size_t>(open.second - open.first);
  // Nearly always the end tag repeats the open name: compare it in place instead of scanning it first.
  const uc* nameEnd = nameBegin + openLength;
  const bool repeats = static_cast<std::size_t>(lim_ - nameBegin) >= openLength &&
                       std::memcmp(nameBegin, open.first, openLength) == 0 &&
                       (nameEnd == lim_ || (*nameEnd < 0x80 && !Is(*nameEnd, chars::kNameChar)));
  if (!repeats) {
    nameEnd = ScanName(nameBegin);
    if (nameEnd == nameBegin) Fail(nameBegin, "invalid end tag");
  }
  // Inside an entity, a depth_ equal to its baseDepth means the element being closed was opened
  // before the reference.
  if (!stack_.empty() && depth_ == BaseDepth())
    Fail(tagStart, "an end tag in an entity's replacement text closes an element opened outside it");
  std::size_t len = static_cast<std::size_t>(nameEnd - nameBegin);
  if (!repeats && (len != openLength || std::memcmp(nameBegin, open.first, len) != 0))
    Fail(tagStart, "end tag '" + std::string(nameBegin, nameEnd) + "' does not match start tag '" +
                       std::string(open.first, open.second) + "'");
  const uc* p = nameEnd;
  SkipSpace(p);
  if (p >= lim_ || *p != '>') Fail(p, "expected '>' at the end of the end tag");
  cur_ = p + 1;
  openNames_.pop_back();
  // parent_ is the innermost open element, so its parent is the element that is open next.
  parent_ = parent_->Parent();
  --depth_;
}

// cur_ + 4 skips "<!--". The first "--" must end the comment, so "<!-- a -- b -->" fails there.
// With a null parent the comment is checked but no node is made.
void Parser::ParseComment(Node* parent) {
  value_.Clear();
  const uc* t = ScanData(cur_ + 4, "--", &value_, "comment");
  if (t + 2 >= lim_ || t[2] != '>') Fail(t, "'--' is not allowed inside a comment");
  if (parent) TreeBuilder::Append(parent, doc_->CreateComment(value_.View()));
  cur_ = t + 3;
}

// OR-ing 0x20 lowers ASCII letters, so the targets "XML" and "XmL" are refused too, while
// "xml-stylesheet" passes by its length. "<?pi?>" gets an empty value; otherwise white space must
// follow the target, and that space is not part of the value.
void Parser::ParsePI(Node* parent) {
  const uc* start = cur_;
  const uc* p = cur_ + 2;
  const uc* ne = ScanName(p);
  if (ne == p) Fail(p, "invalid processing instruction target");
  if (ne - p == 3 && (p[0] | 0x20) == 'x' && (p[1] | 0x20) == 'm' && (p[2] | 0x20) == 'l')
    Fail(start, "the target 'xml' is reserved: an XML declaration must come first");
  std::u16string_view target = InternName(p, ne);
  p = ne;
  value_.Clear();
  if (StartsWith(p, "?>")) {
    p += 2;
  } else {
    if (!SkipSpace(p)) Fail(p, "white space required after the processing instruction target");
    p = ScanData(p, "?>", &value_, "processing instruction") + 2;
  }
  if (parent) {
    Node* pi = TreeBuilder::NewNode(*doc_, NodeType::ProcessingInstruction, target);
    TreeBuilder::SetValue(pi, doc_->Intern(value_.View()));
    TreeBuilder::Append(parent, pi);
  }
  cur_ = p;
}

// cur_ + 9 skips "<![CDATA[". ParseContent has already flushed pending text, so the section
// becomes its own node after that text. cur_ + 3 skips "]]>".
void Parser::ParseCData() {
  value_.Clear();
  const uc* t = ScanData(cur_ + 9, "]]>", &value_, "CDATA section");
  TreeBuilder::Append(parent_, doc_->CreateCData(value_.View()));
  cur_ = t + 3;
}

}  // namespace xml::detail
