/*
 * Serialises a DOM node and its descendants as UTF-8 XML by walking the tree in pre-order without
 * recursion. Write calls Open on each node, which writes its opening part (all of a node without
 * children). It calls Close on each node the walk climbs back into, so an element's end tag
 * follows its last child. Every string goes through Escaped, which joins surrogate pairs, writes
 * U+FFFD for a lone surrogate, and escapes according to where the text stands. The owner
 * document's version decides between the 1.0 and 1.1 declaration and which characters become
 * references.
 */
#include "xml/Writer.h"

#include <cstdint>
#include <string_view>

#include "xml/Utf.h"

namespace xml {
namespace {

// Hex digits are collected lowest first and appended in reverse, upper case and without leading
// zeros. Example: 0x2028 collects 8,2,0,2 and writes "&#x2028;". Zero still writes one digit, and
// eight digits cover any 32-bit value, so the buffer never fills.
void AppendReference(std::string& out, std::uint32_t c) {
  static const char kHex[] = "0123456789ABCDEF";
  char buf[12];
  int n = 0;
  do {
    buf[n++] = kHex[c & 0xF];
    c >>= 4;
  } while (c);
  out += "&#x";
  while (n) out.push_back(buf[--n]);
  out.push_back(';');
}

enum class Place { Text, Attribute, Raw };

class Writer {
 public:
  Writer(std::string& out, bool xml11) : out_(out), xml11_(xml11) {}

  // Descent happens only into an element or document with a first child, the same test Open uses
  // to choose ">" over "/>", so each ">" gets its end tag. Climbing stops at start, whose end tag
  // comes last; start's siblings are never visited.
  void Write(const Node* start) {
    const Node* n = start;
    while (true) {
      Open(n);
      if (n->FirstChild() && (n->Type() == NodeType::Element || n->Type() == NodeType::Document)) {
        n = n->FirstChild();
        continue;
      }
      while (n != start && !n->NextSibling()) {
        n = n->Parent();
        Close(n);
      }
      if (n == start) break;
      n = n->NextSibling();
    }
  }

 private:
  // Characters the reader would change or refuse are written as references, so that the text
  // reads back to the same value: CR (line-end normalisation), and in attributes the blanks that
  // attribute normalisation turns into spaces.
  bool NeedsReference(std::uint32_t c, Place place) const {
    // Tab and line feed stay literal outside attributes; every other unit below U+0020 becomes a
    // reference. Under XML 1.1 the range 0x7F-0x9F and U+2028 do too.
    if (c < 0x20) return c != 0x09 && c != 0x0A ? true : place == Place::Attribute;
    if (xml11_) return (c >= 0x7F && c <= 0x9F) || c == 0x2028;
    return false;
  }

  void Escaped(std::u16string_view s, Place place) {
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n; ++i) {
      std::uint32_t c = s[i];
      // Example: D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600 and consumes both
      // units. A high surrogate without a low one after it, or a lone low one, becomes U+FFFD.
      if (c >= 0xD800 && c <= 0xDFFF) {
        if (c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
          c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
          ++i;
        } else {
          c = 0xFFFD;
        }
      }
      // Raw skips all escaping. ">" is escaped only in element text, and '"' only in attribute
      // values, which are always written between double quotes.
      if (place != Place::Raw) {
        switch (c) {
          case '&': out_ += "&amp;"; continue;
          case '<': out_ += "&lt;"; continue;
          case '>': if (place == Place::Text) { out_ += "&gt;"; continue; } break;
          case '"': if (place == Place::Attribute) { out_ += "&quot;"; continue; } break;
          default: break;
        }
        if (NeedsReference(c, place)) {
          AppendReference(out_, c);
          continue;
        }
      }
      AppendUtf8(out_, c);
    }
  }

  static bool IsBlank(std::u16string_view s) {
    for (char16_t c : s)
      if (c != 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) return false;
    return true;
  }

  // A comment may not hold "--" or end with "-"; a PI's data may not hold "?>". Such values
  // (only possible through SetValue) are split with a space so the output stays well-formed.
  void Guarded(std::u16string_view s, char16_t first, char16_t second) {
    std::u16string copy;
    copy.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
      copy.push_back(s[i]);
      // Example: the comment "a---" becomes "a- - -" and then gets a trailing space; PI data
      // "x?>y" becomes "x? >y".
      if (s[i] == first && i + 1 < s.size() && s[i + 1] == second) copy.push_back(u' ');
    }
    if (first == u'-' && !copy.empty() && copy.back() == u'-') copy.push_back(u' ');
    Escaped(copy, Place::Raw);
  }

  void Open(const Node* n) {
    switch (n->Type()) {
      case NodeType::Document:
        out_ += xml11_ ? "<?xml version=\"1.1\"?>\n" : "<?xml version=\"1.0\"?>\n";
        break;
      case NodeType::DocumentType:
        out_ += "<!DOCTYPE ";
        Escaped(n->Name(), Place::Raw);
        out_ += ">";
        break;
      case NodeType::Element:
        out_ += '<';
        Escaped(n->Name(), Place::Raw);
        for (std::size_t i = 0; i < n->AttributeCount(); ++i) {
          const Node* a = n->AttributeAt(i);
          out_ += ' ';
          Escaped(a->Name(), Place::Raw);
          out_ += "=\"";
          Escaped(a->Value(), Place::Attribute);
          out_ += '"';
        }
        out_ += n->FirstChild() ? ">" : "/>";
        break;
      case NodeType::Text: {
        std::u16string_view v = n->Value();
        // Blank text would be dropped when read back; its first character as a reference keeps it.
        if (!v.empty() && IsBlank(v)) {
          // Example: "  \n" is written as "&#x20; \n".
          AppendReference(out_, v[0]);
          v.remove_prefix(1);
        }
        Escaped(v, Place::Text);
        break;
      }
      case NodeType::CData: {
        std::u16string_view v = n->Value();
        out_ += "<![CDATA[";
        // "]]>" cannot stand inside a section: end it after "]]" and start a new one for ">".
        std::size_t pos;
        while ((pos = v.find(u"]]>")) != std::u16string_view::npos) {
          // Example: "a]]>b" gives "<![CDATA[a]]]]><![CDATA[>b]]>". Each later occurrence repeats
          // this on the rest.
          Escaped(v.substr(0, pos + 2), Place::Raw);
          out_ += "]]><![CDATA[";
          v.remove_prefix(pos + 2);
        }
        Escaped(v, Place::Raw);
        out_ += "]]>";
        break;
      }
      case NodeType::Comment:
        out_ += "<!--";
        Guarded(n->Value(), u'-', u'-');
        out_ += "-->";
        break;
      case NodeType::ProcessingInstruction:
        out_ += "<?";
        Escaped(n->Name(), Place::Raw);
        if (!n->Value().empty()) {
          out_ += ' ';
          Guarded(n->Value(), u'?', u'>');
        }
        out_ += "?>";
        break;
      case NodeType::Attribute:
        Escaped(n->Name(), Place::Raw);
        out_ += "=\"";
        Escaped(n->Value(), Place::Attribute);
        out_ += '"';
        break;
    }
  }

  void Close(const Node* n) {
    if (n->Type() != NodeType::Element) return;
    out_ += "</";
    Escaped(n->Name(), Place::Raw);
    out_ += '>';
  }

  std::string& out_;
  bool xml11_;
};

}  // namespace

std::string SerializeNode(const Node& node) {
  std::string out;
  const Document* doc = node.OwnerDocument();
  // A node with no owner document is written as XML 1.0.
  Writer(out, doc && doc->Version() == u"1.1").Write(&node);
  return out;
}

std::string SerializeDocument(const Document& document) { return SerializeNode(*document.Root()); }

}  // namespace xml
