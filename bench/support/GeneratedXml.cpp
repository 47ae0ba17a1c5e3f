/*
 * Generates two deterministic XML texts from a seeded shift-and-xor Rng: a catalogue of records
 * written by AppendRecord until a byte target is reached, and a table of rows with numbered cell
 * elements. Every random choice, from word picks to optional comments, CDATA and processing
 * instructions, draws from one Rng in a fixed order, so the same arguments give the same text byte
 * for byte. Small appenders for words, numbers and CR LF indentation write straight into the
 * output string.
 */
#include "bench/support/GeneratedXml.h"

#include <cstdint>
#include <string_view>

namespace quorin {
namespace {

// Small fixed-seed generator so every run builds the same text.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  // Shifts the 64-bit state left, right and left again, then returns bits 11 to 42 of the new
  // state.
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<std::uint32_t>(state_ >> 11);
  }
  // Yields a value in [0, n) by modulo; n == 0 returns 0 without drawing, so the state does not
  // advance.
  std::size_t Below(std::size_t n) { return n == 0 ? 0 : Next() % n; }

 private:
  std::uint64_t state_;
};

// The non-ASCII words put multi-byte UTF-8 sequences into the text; each pick is uniform over the
// array through Below(std::size(kWords)).
constexpr std::string_view kWords[] = {
    "alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel", "india", "juliet",
    "kilo", "lima", "mike", "november", "oscar", "papa", "quebec", "romeo", "sierra", "tango",
    "Zürich", "Ærø", "Ελλάδα", "Москва", "東京", "naïve", "café", "façade"};

constexpr std::string_view kCities[] = {"Berlin", "Paris", "Oslo", "Kraków", "Lisboa", "Wien",
                                        "São Paulo", "Québec"};

void AppendWords(std::string& out, Rng& rng, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (i != 0) out += ' ';
    out += kWords[rng.Below(std::size(kWords))];
  }
}

void AppendNumber(std::string& out, std::uint64_t value) { out += std::to_string(value); }

// Every line break is CR LF followed by two spaces per depth, so Indent(out, 3) adds eight bytes.
void Indent(std::string& out, int depth) {
  out += "\r\n";
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

// One record of the catalogue; about 1.5 KB.
void AppendRecord(std::string& out, Rng& rng, std::uint64_t id) {
  Indent(out, 1);
  out += "<record id=\"";
  AppendNumber(out, id);
  out += "\" kind='";
  // The kind comes from the id and not from the Rng: ids 1, 2 and 3 give disc, map and book.
  out += (id % 3 == 0) ? "book" : (id % 3 == 1) ? "disc" : "map";
  out += "' status=\"";
  out += (rng.Below(4) == 0) ? "draft" : "final";
  out += "\">";

  Indent(out, 2);
  out += "<title lang='en'>";
  AppendWords(out, rng, 2 + rng.Below(4));
  out += "</title>";

  Indent(out, 2);
  out += "<price currency=\"EUR\">";
  AppendNumber(out, rng.Below(1000));
  out += '.';
  AppendNumber(out, 10 + rng.Below(90));
  out += "</price>";

  Indent(out, 2);
  out += "<author>";
  Indent(out, 3);
  out += "<name first=\"";
  AppendWords(out, rng, 1);
  out += "\" last='";
  AppendWords(out, rng, 1);
  out += "'/>";
  Indent(out, 3);
  out += "<city>";
  out += kCities[rng.Below(std::size(kCities))];
  out += "</city>";
  Indent(out, 2);
  out += "</author>";

  Indent(out, 2);
  out += "<description>";
  AppendWords(out, rng, 6 + rng.Below(10));
  out += " &amp; ";
  AppendWords(out, rng, 3);
  // Each description holds predefined, decimal and hexadecimal character references.
  out += " &lt;tag&gt; &#169; &#x20AC; ";
  AppendWords(out, rng, 4 + rng.Below(8));
  out += "</description>";

  // Each optional part costs one draw whether or not it is written; adding or reordering any rng
  // call in this function changes every later choice in the document.
  if (rng.Below(3) == 0) {
    Indent(out, 2);
    out += "<!-- reviewed by ";
    AppendWords(out, rng, 2);
    out += " -->";
  }
  if (rng.Below(4) == 0) {
    Indent(out, 2);
    out += "<script><![CDATA[if (a < b && c > d) { run(\"";
    AppendWords(out, rng, 2);
    out += "\"); }]]></script>";
  }
  if (rng.Below(8) == 0) {
    Indent(out, 2);
    out += "<?render mode=\"fast\" ";
    AppendWords(out, rng, 1);
    out += "?>";
  }

  Indent(out, 2);
  out += "<tags>";
  const std::size_t tags = 1 + rng.Below(4);
  for (std::size_t t = 0; t < tags; ++t) {
    Indent(out, 3);
    out += "<tag weight=\"";
    AppendNumber(out, rng.Below(100));
    out += "\">";
    AppendWords(out, rng, 1);
    out += "</tag>";
  }
  Indent(out, 2);
  out += "</tags>";

  Indent(out, 2);
  out += "<history>";
  const std::size_t events = rng.Below(4);
  for (std::size_t e = 0; e < events; ++e) {
    Indent(out, 3);
    out += "<event date='20";
    AppendNumber(out, 10 + rng.Below(15));
    out += "-0";
    AppendNumber(out, 1 + rng.Below(9));
    out += "-1";
    AppendNumber(out, rng.Below(10));
    out += "'>";
    Indent(out, 4);
    out += "<note>";
    AppendWords(out, rng, 3 + rng.Below(5));
    out += "</note>";
    Indent(out, 3);
    out += "</event>";
  }
  Indent(out, 2);
  out += "</history>";

  Indent(out, 1);
  out += "</record>";
}

}  // namespace

std::string GenerateXmlDocument(std::size_t approxBytes) {
  std::string out;
  out.reserve(approxBytes + 4096);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  out += "<!-- generated catalogue -->\r\n";
  out += "<catalogue version='2' xmlns:x=\"urn:example:x\">";
  Rng rng(0x9E3779B97F4A7C15ull);
  std::uint64_t id = 1;
  do {
    AppendRecord(out, rng, id++);
  } while (out.size() + 16 < approxBytes);
  out += "\r\n</catalogue>\r\n";
  return out;
}

std::string GenerateXmlTable(std::size_t rows, std::size_t columns) {
  std::string out;
  out.reserve(rows * (columns * 24 + 16) + 64);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<table>";
  Rng rng(0xC0FFEEull);
  for (std::size_t r = 0; r < rows; ++r) {
    out += "\n  <row>";
    for (std::size_t c = 1; c <= columns; ++c) {
      out += "<c";
      AppendNumber(out, c);
      out += '>';
      // Odd columns hold integers below 100000, and c3 and c7 (c % 4 == 3) add an unpadded
      // fraction below 100, e.g. 4821.7; even columns hold one or two words.
      if (c % 2 == 1) {
        AppendNumber(out, rng.Below(100000));
        if (c % 4 == 3) {
          out += '.';
          AppendNumber(out, rng.Below(100));
        }
      } else {
        AppendWords(out, rng, 1 + rng.Below(2));
      }
      out += "</c";
      AppendNumber(out, c);
      out += '>';
    }
    out += "</row>";
  }
  out += "\n</table>\n";
  return out;
}

}  // namespace quorin
