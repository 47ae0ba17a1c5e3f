// Random well-formed documents of the kind the lossless edits meet: nested elements with
// attributes in both quote styles, text with references, CDATA, comments, processing instructions,
// LF or CR LF line ends, indentation or none, mixed content, XML 1.1 line ends, and internal
// entities whose replacement holds text or markup. The same seed gives the same document.
#pragma once

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace quorin::test {

// Every choice is drawn from one mt19937, so the order of the Below calls fixes the output: adding
// or moving a draw changes what each seed produces.
class DocumentGenerator {
 public:
  explicit DocumentGenerator(std::uint32_t seed) : rng_(seed) {}

  // Clears out_ and draws the document-wide styles first; the generator can be reused, and each
  // call continues the same random sequence.
  std::string Generate() {
    out_.clear();
    crlf_ = Chance(3);
    // Indentation is a tab one time in four, otherwise one to four spaces; four documents in five
    // are indented at all.
    indent_ = Chance(4) ? "\t" : std::string(Below(4) + 1, ' ');
    pretty_ = !Chance(5);
    xml11_ = Chance(8);
    entities_ = Chance(4);
    // 1.1 documents always carry the declaration; others do so half the time, in either quote
    // style.
    if (xml11_) out_ += "<?xml version=\"1.1\" encoding=\"UTF-8\"?>" + Eol();
    else if (Chance(2)) out_ += std::string("<?xml version=") + (Chance(2) ? "'1.0'" : "\"1.0\"") + "?>" + Eol();
    if (entities_)
      out_ += "<!DOCTYPE root [" + Eol() + "  <!ENTITY txt \"plain words\">" + Eol() +
              "  <!ENTITY mix 'one<b k=\"v\">two</b><!--ec-->three'>" + Eol() + "  <!-- it's \"fine\" -->" + Eol() + "]>" + Eol();
    if (Chance(3)) out_ += "<!--head-->" + Eol();
    if (Chance(4)) out_ += "<?style type=\"x\"?>" + Eol();
    Element("root", 0);
    if (Chance(3)) {
      out_ += Eol();
      out_ += "<!-- tail -->";
    }
    if (Chance(2)) out_ += Eol();
    return out_;
  }

 private:
  bool Chance(int oneIn) { return Below(static_cast<std::uint32_t>(oneIn)) == 0; }
  // Gives 0 to n - 1 inclusive, so Chance(k) is true one time in k; n must be at least 1.
  std::uint32_t Below(std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(rng_); }
  template <typename T, std::size_t N>
  const T& Pick(const T (&items)[N]) { return items[Below(N)]; }

  std::string Eol() const { return crlf_ ? "\r\n" : "\n"; }
  std::string Break(int depth) const {
    // Empty when not pretty-printing, so such documents get no whitespace between non-mixed
    // children.
    if (!pretty_) return "";
    std::string s = Eol();
    for (int i = 0; i < depth; ++i) s += indent_;
    return s;
  }

  std::string AttrValue(char quote) {
    static const char* const kParts[] = {"1", "v", "a b", "&amp;", "&lt;", "&gt;", ">", "&#65;", "&#x263A;", "caf\xc3\xa9", "=", "/", " y='9'", "&#10;", "&#9;"};
    std::string v;
    const std::uint32_t parts = Below(4);
    for (std::uint32_t i = 0; i < parts; ++i) v += Pick(kParts);
    if (Chance(3)) v += quote == '"' ? "'" : "\"";
    else if (Chance(3)) v += quote == '"' ? "&quot;" : "&apos;";
    // The generated parts never hold the quote itself.
    std::string safe;
    // Each delimiting quote, such as those in the part " y='9'" when the value is single-quoted,
    // becomes a reference so the value cannot end early.
    for (char c : v) {
      if (c == quote) safe += quote == '"' ? "&quot;" : "&apos;";
      else safe += c;
    }
    return safe;
  }

  std::string TextValue() {
    static const char* const kParts[] = {"x", "5", "hello world", "&amp;", "&lt;", "&gt;", ">", "&#65;", "&#xE9;", "\xe2\x82\xac", "  ", "a\nb", "'\"", "&#10;", "&#32;"};
    std::string v;
    const std::uint32_t parts = 1 + Below(3);
    for (std::uint32_t i = 0; i < parts; ++i) v += Pick(kParts);
    // In CR LF documents the LF of "a\nb" becomes CR LF, so the file keeps one line-end style.
    if (crlf_) {
      std::string converted;
      for (char c : v) converted += c == '\n' ? std::string("\r\n") : std::string(1, c);
      v = converted;
    }
    // NEL is added only in 1.1 documents, and entity references only when the internal subset has
    // declared them.
    if (xml11_ && Chance(3)) v += "\xc2\x85";
    if (entities_ && Chance(4)) v += Chance(2) ? "&txt;" : "&mix;";
    return v;
  }

  void Attributes() {
    static const char* const kNames[] = {"id", "k", "x", "y", "name", "b"};
    bool used[std::size(kNames)] = {};
    const std::uint32_t count = Below(4);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint32_t which = Below(std::size(kNames));
      // A name drawn twice is skipped, not redrawn, so an element may get fewer attributes than
      // count but never a duplicate.
      if (used[which]) continue;
      used[which] = true;
      const char quote = Chance(2) ? '"' : '\'';
      out_ += Chance(6) ? "\n   " : " ";
      out_ += kNames[which];
      out_ += Chance(6) ? " = " : "=";
      out_ += quote + AttrValue(quote) + quote;
    }
  }

  // Nested elements, written with an explicit stack so any depth would do.
  void Element(const std::string& rootName, int) {
    struct Open { std::string name; int depth; int children; bool mixed; };
    std::vector<Open> stack;
    // A non-root element becomes an empty-element tag one time in five and is not pushed.
    // Otherwise it is pushed with 0 to 4 planned children, or none at depth 4 and deeper, so
    // nesting stops at depth 4.
    auto start = [&](const std::string& name, int depth) {
      out_ += "<" + name;
      Attributes();
      if (Chance(5) && depth > 0) {
        out_ += Chance(2) ? "/>" : " />";
        return;
      }
      out_ += ">";
      // One open element in four is mixed: no breaks or indentation go between its children or
      // before its end tag.
      stack.push_back({name, depth, static_cast<int>(Below(depth >= 4 ? 1 : 5)), Chance(4)});
    };
    start(rootName, 0);
    static const char* const kNames[] = {"row", "a", "b", "item", "v", "x"};
    while (!stack.empty()) {
      Open& top = stack.back();
      // children counts down once per written child; when none are left the element is closed.
      if (top.children-- <= 0) {
        // Copied first: pop_back would leave top dangling.
        const Open done = top;
        stack.pop_back();
        if (!done.mixed) out_ += Break(done.depth);
        out_ += "</" + done.name + ">";
        continue;
      }
      const int depth = top.depth + 1;
      // top is not used past this point, since start in the switch may push onto stack and
      // invalidate it.
      const bool mixed = top.mixed;
      if (!mixed) out_ += Break(depth);
      // Of nine outcomes, two give a text-only element and three a nested element (the default);
      // comment, CDATA, PI and bare text take one each.
      switch (Below(9)) {
        case 0: out_ += "<!--" + std::string(Chance(2) ? " note " : "c-d") + "-->"; break;
        case 1: out_ += "<![CDATA[" + std::string(Chance(2) ? "a<b&c" : "") + "]]>"; break;
        case 2: out_ += std::string("<?pi") + (Chance(2) ? " data 'q'" : "") + "?>"; break;
        case 3:
        case 4: {
          // An element holding one text: the usual table cell.
          const std::string name = Pick(kNames);
          out_ += "<" + name;
          Attributes();
          out_ += '>';
          if (Chance(4)) out_ += Break(depth + 1);
          out_ += TextValue();
          out_ += "</" + name + ">";
          break;
        }
        case 5:
          // Text among other children: mixed content.
          out_ += TextValue();
          break;
        default: start(Pick(kNames), depth); break;
      }
    }
  }

  std::mt19937 rng_;
  std::string out_;
  bool crlf_ = false;
  bool pretty_ = true;
  bool xml11_ = false;
  bool entities_ = false;
  std::string indent_;
};

}  // namespace quorin::test
