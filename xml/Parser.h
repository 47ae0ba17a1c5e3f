// The reader's internals: one cursor loop over the document and the replacement texts of the
// entities it references (kept on an explicit stack, so neither depth nor entity nesting recurses).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "xml/CharClass.h"
#include "xml/Dom.h"

namespace xml::detail {

using uc = unsigned char;

struct ParseFailure {
  const uc* at;  // a position in the document
  std::string message;
};

// A growable UTF-16 buffer without the zero-filling of std::u16string::resize.
class U16Buffer {
 public:
  void Clear() { size_ = 0; }
  std::size_t Size() const { return size_; }
  std::u16string_view View() const { return {data_.get(), size_}; }
  char16_t* Reserve(std::size_t extra) {
    if (size_ + extra > capacity_) Grow(size_ + extra);
    return data_.get() + size_;
  }
  void Commit(std::size_t count) { size_ += count; }
  char16_t& At(std::size_t index) { return data_[index]; }
  void Push(char16_t c) {
    if (size_ == capacity_) Grow(size_ + 1);
    data_[size_++] = c;
  }
  void PushCode(std::int32_t c) {
    char16_t* const at = Reserve(2);
    Commit(static_cast<std::size_t>(chars::PutUtf16(c, at) - at));
  }

 private:
  void Grow(std::size_t need) {
    std::size_t cap = capacity_ ? capacity_ * 2 : 256;
    while (cap < need) cap *= 2;
    std::unique_ptr<char16_t[]> grown(new char16_t[cap]);
    if (size_) std::memcpy(grown.get(), data_.get(), size_ * sizeof(char16_t));
    data_ = std::move(grown);
    capacity_ = cap;
  }
  std::unique_ptr<char16_t[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

struct Entity {
  std::string text;  // replacement text (UTF-8, line ends already normalised) of an internal entity
  bool external = false;
  bool unparsed = false;
  bool inUse = false;  // being expanded: a reference now would be recursion
};

class Parser {
 public:
  explicit Parser(std::string_view utf8);
  std::unique_ptr<Document> Run();
  void Locate(const uc* at, int& line, int& column) const;

 private:
  struct Source {
    const uc* cur;        // where the outer source continues
    const uc* lim;
    const uc* reference;  // the "&" or "%" that opened this entity
    Entity* entity;
    std::size_t baseDepth;
    bool trusted;
  };
  struct PendingAttribute {
    std::u16string_view name;
    std::u16string_view value;
    const uc* nameStart;
    const uc* nameEnd;
  };

  [[noreturn]] void Fail(const uc* at, const char* message);
  [[noreturn]] void Fail(const uc* at, const std::string& message);
  const uc* DocumentPosition(const uc* at) const;

  // Lexical helpers over the current source [cur_, lim_).
  bool StartsWith(const uc* p, const char* literal) const;
  bool SkipSpace(const uc*& p) const {
    const uc* start = p;
    while (p < lim_ && chars::Is(*p, chars::kSpace)) ++p;
    if (xml11_ && !trusted_) SkipLineEnds11(p);
    return p != start;
  }
  void SkipLineEnds11(const uc*& p) const;  // white space with XML 1.1's NEL and LINE SEPARATOR
  void RequireSpace(const uc*& p, const char* what);
  const uc* ScanName(const uc* p) const;
  const uc* ScanNmtoken(const uc* p) const;
  const uc* RequireName(const uc* p, const char* what);
  std::u16string_view InternName(const uc* begin, const uc* end);
  std::int32_t ParseCharRef(const uc*& p);
  std::string_view ParseEntityRefName(const uc*& p);
  std::int32_t DecodeLiteral(const uc*& p);
  bool AppendSpecial(const uc*& p, U16Buffer& out);
  // Widening UTF-8 to UTF-16: ASCII is copied, and each non-ASCII character is decoded and checked
  // where it stands. WidenNonAscii writes the character at p to out and returns the next unit.
  char16_t* WidenNonAscii(const uc*& p, char16_t* out);
  void WidenRange(const uc* begin, const uc* end, U16Buffer& out);  // a run without stop bytes
  // Up to the first byte of the class `stop` or the end; sets nonBlank when it read more than white space.
  const uc* WidenUntil(const uc* p, std::uint16_t stop, U16Buffer& out, bool& nonBlank);
  const uc* ScanData(const uc* p, const char* terminator, U16Buffer* out, const char* what);

  // Content.
  void ParseDocumentLevel();
  void ParseContent();
  // Indentation between tags is most of a document's text, and it is dropped: it is skipped unread
  // when nothing is pending and a tag follows it. False when it is text to scan.
  bool SkipIndentation() {
    if (trusted_ || text_.Size() != 0) return false;
    const uc* p = cur_;
    while (p < lim_ && chars::Is(*p, chars::kSpace)) ++p;
    if (p == lim_ || *p != '<') return false;
    cur_ = p;
    return true;
  }
  void ScanText();
  void FlushText();
  void ParseContentReference();
  void ParseStartTag();
  void ParseEndTag();
  void ParseComment(Node* parent);
  void ParsePI(Node* parent);
  void ParseCData();
  void ParseAttValue(const uc*& p, U16Buffer& out);
  Entity* FindGeneralEntity(std::string_view name, const uc* at, bool inAttribute);
  void Account(const Entity& entity, const uc* at);
  void PushSource(Entity* entity, const uc* reference);
  void PopSource();
  std::size_t BaseDepth() const { return stack_.empty() ? 0 : stack_.back().baseDepth; }
  void NormaliseTokenized(const uc* elementBegin, const uc* elementEnd);

  // Prolog and internal subset.
  void ParseXmlDeclaration();
  void ParseDoctype();
  void ParseInternalSubset();
  void ParseElementDecl();
  void ParseAttlistDecl();
  void ParseEntityDecl();
  void ParseNotationDecl();
  void ParseExternalId(const uc*& p, bool publicIdAlone);
  void ParseSystemLiteral(const uc*& p);
  void ParsePubidLiteral(const uc*& p);
  void ParseEntityValue(const uc*& p, std::string& out);
  void ParseDeclSepReference();
  bool EntityDeclaredRuleApplies() const { return standalone_ || (!hasExternalSubset_ && !hadParamRef_); }

  const uc* begin_;
  const uc* end_;
  const uc* cur_;
  const uc* lim_;
  bool trusted_ = false;  // the current source is replacement text: its line ends are already normalised
  std::vector<Source> stack_;

  std::unique_ptr<Document> doc_;
  Node* parent_ = nullptr;
  std::size_t depth_ = 0;
  std::vector<std::pair<const uc*, const uc*>> openNames_;

  bool xml11_ = false;
  bool standalone_ = false;
  bool hasExternalSubset_ = false;
  bool hadParamRef_ = false;
  bool processDeclarations_ = true;
  bool seenRoot_ = false;
  bool seenDoctype_ = false;

  std::unordered_map<std::string, Entity> entities_;
  std::unordered_map<std::string, Entity> paramEntities_;
  std::unordered_set<std::string> declaredAttributes_;   // element NUL attribute: first declaration binds
  std::unordered_set<std::string> tokenizedAttributes_;  // of those, the ones not of type CDATA
  std::unordered_map<std::string_view, std::u16string_view> names_;
  struct NameCacheEntry {
    std::string_view key;
    std::u16string_view name;
  };
  std::array<NameCacheEntry, 256> nameCache_{};

  U16Buffer text_;
  bool textKeep_ = false;
  U16Buffer value_;
  std::vector<PendingAttribute> attributes_;
  std::vector<Source> attributeSources_;

  std::uint64_t expanded_ = 0;
  std::uint64_t expansionLimit_ = 0;
};

}  // namespace xml::detail
