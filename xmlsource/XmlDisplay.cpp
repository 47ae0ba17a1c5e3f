/*
 * Builds a display copy of a source range in a single walk by DisplayBuilder. Constructs are
 * re-laid out on new indented lines, and blank runs between them are left out. FindMarkupEnd gives
 * each construct's end. The walk fills the display text and both position maps together, so each
 * display position records a source offset and each source offset gets its display position or -1.
 * BuildDisplayText clamps the requested range before the walk.
 */
#include "xmlsource/XmlDisplay.h"

#include <algorithm>
#include <limits>

#include "xmlsource/XmlChars.h"

namespace quorin {
namespace {

class DisplayBuilder {
 public:
  DisplayBuilder(std::u16string_view text, std::size_t fromPos, std::size_t toPos, std::u16string& display,
                 TIntegerArray& displayToSource, TIntegerArray& sourceToDisplay)
      : text_(text), from_(fromPos), to_(toPos), display_(display), d2s_(displayToSource),
        s2d_(sourceToDisplay) {}

  void Run() {
    display_.clear();
    d2s_.clear();
    // Filled in source order as the walk goes: -1 for each left-out offset, else its position.
    s2d_.clear();
    s2d_.reserve(to_ - from_ + 1);
    // Displayed text is about as long as the source range; reserving it keeps growth to a minimum.
    const std::size_t guess = std::max<std::size_t>(1024, to_ - from_);
    display_.reserve(guess);
    d2s_.reserve(guess);
    int depth = 0;
    bool afterText = false;
    std::size_t p = from_;
    while (p < to_) {
      if (text_[p] != u'<') {
        // The search is cut at to_ so a run never passes the range. A run reaches the next "<", so
        // blank and non-blank runs never sit side by side.
        std::size_t e = text_.substr(0, to_).find(u'<', p);
        if (e == std::u16string_view::npos) e = to_;
        if (!IsBlankText(text_.substr(p, e - p))) {
          AppendSourceRange(p, e);
          afterText = true;
        } else {
          s2d_.insert(s2d_.end(), e - p, -1);
        }
        p = e;
        continue;
      }
      const std::size_t e = static_cast<std::size_t>(
          FindMarkupEnd(text_, static_cast<std::int32_t>(p), static_cast<std::int32_t>(to_)));
      const bool isEnd = MarkupStartsWithAt(text_, u"</", static_cast<std::int32_t>(p));
      const bool isDecl = MarkupStartsWithAt(text_, u"<?", static_cast<std::int32_t>(p)) ||
                          MarkupStartsWithAt(text_, u"<!", static_cast<std::int32_t>(p));
      bool selfClosing = false;
      // A tag is self-closing when the last non-blank unit before its final ">" is "/". For "<a
      // />", k steps back from the space to "/".
      if (e >= p + 2) {
        std::size_t k = e - 2;
        while (k > p && IsBlank(text_[k])) --k;
        selfClosing = k > p && text_[k] == u'/';
      }
      // An end tag is lowered before its indent so it lines up with its start tag. Depth stays at
      // zero for an end tag whose start lies before the range.
      if (isEnd && depth > 0) --depth;
      // Markup right after non-blank text stays on that text's line, keeping mixed content as
      // written.
      if (!afterText) AppendLineBreakIndent(p, depth);
      AppendSourceRange(p, e);
      if (!isEnd && !isDecl && !selfClosing) ++depth;
      afterText = false;
      p = e;
    }
    s2d_.push_back(static_cast<std::int32_t>(d2s_.size()));
  }

 private:
  // For the line break and indentation before a construct, shown for the offset of its "<". That
  // offset's own entry in sourceToDisplay is the "<" itself, appended right after.
  void AppendDisplayChar(char16_t c, std::size_t src) {
    // An LF right after a CR gets no display position of its own, so the pair counts as one.
    const bool skipPosition = c == u'\n' && !display_.empty() && display_.back() == u'\r';
    display_ += c;
    if (!skipPosition) d2s_.push_back(static_cast<std::int32_t>(src));
  }

  // [first, end): the source code units, each shown with its own offset (what AppendDisplayChar
  // does for each, in one go).
  void AppendSourceRange(std::size_t first, std::size_t end) {
    char16_t last = display_.empty() ? u'\0' : display_.back();
    for (std::size_t i = first; i < end; ++i) {
      const char16_t c = text_[i];
      // Example: source "a\r\nb" at offsets 0-3 appends displayToSource 0, 1, 3 and
      // sourceToDisplay 0, 1, 1, 2, so the LF shares the CR's position. A CR ending an earlier
      // range pairs the same way with an LF starting this one.
      if (!(c == u'\n' && last == u'\r')) d2s_.push_back(static_cast<std::int32_t>(i));
      s2d_.push_back(static_cast<std::int32_t>(d2s_.size()) - 1);
      last = c;
    }
    display_.append(text_.substr(first, end - first));
  }

  void AppendLineBreakIndent(std::size_t offset, int depth) {
    if (!display_.empty()) {
      AppendDisplayChar(u'\r', offset);
      AppendDisplayChar(u'\n', offset);
    }
    for (int i = 0; i < depth; ++i) {
      AppendDisplayChar(u' ', offset);
      AppendDisplayChar(u' ', offset);
    }
  }

  std::u16string_view text_;
  std::size_t from_;
  std::size_t to_;
  std::u16string& display_;
  TIntegerArray& d2s_;
  TIntegerArray& s2d_;
};

std::size_t Find(std::u16string_view text, std::u16string_view what, std::size_t from, std::size_t limit) {
  const std::size_t at = text.substr(0, limit).find(what, from);
  return at;
}

}  // namespace

bool MarkupStartsWithAt(std::u16string_view text, std::u16string_view literal, std::int32_t offset) {
  if (offset < 0) return false;
  const std::size_t at = static_cast<std::size_t>(offset);
  // The length tests come first, so compare never reads past the text.
  return at <= text.size() && text.size() - at >= literal.size() &&
         text.compare(at, literal.size(), literal) == 0;
}

std::int32_t FindMarkupEnd(std::u16string_view text, std::int32_t offset, std::int32_t limit) {
  const std::size_t lim = static_cast<std::size_t>(
      std::clamp<std::int64_t>(limit, 0, static_cast<std::int64_t>(text.size())));
  // The limit is clamped into [0, size]. An offset outside [0, limit) gets that clamped limit
  // back.
  if (offset < 0 || static_cast<std::size_t>(offset) >= lim) return static_cast<std::int32_t>(lim);
  const std::size_t p = static_cast<std::size_t>(offset);
  std::u16string_view terminator;
  if (MarkupStartsWithAt(text, u"<!--", offset)) terminator = u"-->";
  else if (MarkupStartsWithAt(text, u"<![CDATA[", offset)) terminator = u"]]>";
  else if (MarkupStartsWithAt(text, u"<?", offset)) terminator = u"?>";
  if (!terminator.empty()) {
    // Sought from the "<" itself, so "<!-->" ends right after its ">".
    const std::size_t at = Find(text, terminator, p, lim);
    return static_cast<std::int32_t>(at == std::u16string_view::npos ? lim : at + terminator.size());
  }
  return static_cast<std::int32_t>(MarkupDeclarationEnd(text, p, lim));
}

void BuildDisplayText(std::u16string_view text, std::int32_t fromPos, std::int32_t toPos,
                      std::u16string& displayText, TIntegerArray& displayToSource,
                      TIntegerArray& sourceToDisplay) {
  // Offsets are 32-bit: only that much of a longer text can be shown.
  const std::size_t n =
      std::min(text.size(), static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()));
  std::size_t from = fromPos < 0 ? 0 : static_cast<std::size_t>(fromPos);
  std::size_t to = toPos < 0 ? 0 : static_cast<std::size_t>(toPos);
  // Example: with 100 units, from 10 and to 5 give the empty range [10, 10), whose sourceToDisplay
  // holds the single entry 0. From 150 gives [100, 100).
  if (to > n) to = n;
  if (to < from) to = from;
  if (from > n) from = to = n;
  // The view is cut to n so every offset the builder casts to 32 bits fits.
  DisplayBuilder(text.substr(0, n), from, to, displayText, displayToSource, sourceToDisplay).Run();
}

}  // namespace quorin
