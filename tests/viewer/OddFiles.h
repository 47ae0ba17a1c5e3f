// Small files that are odd in one way each, in every encoding the viewer reads, and what must become
// of an edit of the first row's value: the file's own bytes with only that value replaced, the edit
// refused with the file left alone, or the file declined at open. Nothing in between is allowed: a
// save must never change a byte the edit did not touch.
//
// Each file is put together from pieces in its own encoding, with the odd bytes inserted as they
// stand, so the expected bytes of the edited file are known without the viewer's encoders.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tests/xml/ReferenceUtf.h"

namespace quorin::oddfiles {

// The encoding the generator writes the text pieces in, and whether a byte-order mark comes first.
enum class Form { Utf8, Utf8WithMark, Utf16Le, Utf16LeWithMark, Utf16Be, Utf16BeWithMark, Ansi };

enum class Road {
  SavedExactly,  // the edit is saved, and only the value's bytes differ from the file's
  Refused,       // the viewer is read-only: no edit, and the file keeps its bytes
  Declined,      // the viewer does not open the file
};

inline const char* RoadName(Road road) {
  switch (road) {
    case Road::SavedExactly: return "saved exactly";
    case Road::Refused: return "refused";
    case Road::Declined: return "declined";
  }
  return "?";
}

// Text to write in the file's encoding, or bytes to insert as they stand.
struct Piece {
  bool raw;
  std::u16string_view text;
  std::string_view bytes;
};
inline Piece Text(std::u16string_view text) { return {false, text, {}}; }
inline Piece Raw(std::string_view bytes) { return {true, {}, bytes}; }

// Where a case puts its odd pieces.
enum class Place {
  SecondRowText,       // <i a="2">ODD</i>
  SecondRowAttribute,  // <i a="2" b="ODD"/>
  CommentBeforeRoot,   // <!--ODD--> before <r>, so that the walk to the edited value crosses it
  FileEnd,             // right after </r>
};

struct OddCase {
  const char* name;
  std::vector<Form> forms;
  Road road;
  Place place;
  std::vector<Piece> odd;
  // After "<r>", after the first row, and before "</r>".
  std::array<std::u16string_view, 3> lineEnds{};
  // The encoding the viewer is expected to read the file in, where it is not the form's own.
  std::u16string_view readAs{};
};

struct OddFile {
  std::string name;
  Form form;
  Road road;
  std::u16string readAs;  // "UTF-8", "UTF-16LE", "UTF-16BE" or "ANSI"
  std::string beforeValue;
  std::string value;  // the first row's "1"
  std::string afterValue;
  std::string editedValue;  // "9"

  std::string Bytes() const { return beforeValue + value + afterValue; }
  std::string EditedBytes() const { return beforeValue + editedValue + afterValue; }
};

inline constexpr char16_t kFirstValue[] = u"1";
inline constexpr char16_t kEditedValue[] = u"9";

inline bool IsUtf16(Form form) {
  return form == Form::Utf16Le || form == Form::Utf16LeWithMark || form == Form::Utf16Be ||
         form == Form::Utf16BeWithMark;
}

inline bool HasMark(Form form) {
  return form == Form::Utf8WithMark || form == Form::Utf16LeWithMark || form == Form::Utf16BeWithMark;
}

inline const char* FormName(Form form) {
  switch (form) {
    case Form::Utf8: return "UTF-8";
    case Form::Utf8WithMark: return "UTF-8 with mark";
    case Form::Utf16Le: return "UTF-16LE";
    case Form::Utf16LeWithMark: return "UTF-16LE with mark";
    case Form::Utf16Be: return "UTF-16BE";
    case Form::Utf16BeWithMark: return "UTF-16BE with mark";
    case Form::Ansi: return "ANSI";
  }
  return "?";
}

inline std::u16string_view EncodingOf(Form form) {
  switch (form) {
    case Form::Utf16Le:
    case Form::Utf16LeWithMark: return u"UTF-16LE";
    case Form::Utf16Be:
    case Form::Utf16BeWithMark: return u"UTF-16BE";
    case Form::Ansi: return u"ANSI";
    default: return u"UTF-8";
  }
}

inline std::string_view MarkOf(Form form) {
  switch (form) {
    case Form::Utf8WithMark: return "\xEF\xBB\xBF";
    case Form::Utf16LeWithMark: return "\xFF\xFE";
    case Form::Utf16BeWithMark: return "\xFE\xFF";
    default: return {};
  }
}

namespace detail {

using referenceutf::AppendUtf8;
using referenceutf::IsHighSurrogate;
using referenceutf::IsLowSurrogate;

// Invalid UTF-8 is written with Raw, never by accident from a lone surrogate.
inline void AppendAsUtf8(std::string& out, std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[++i]) - 0xDC00));
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      throw std::logic_error("a lone surrogate in a UTF-8 text piece");
    } else {
      AppendUtf8(out, unit);
    }
  }
}

// Windows-1252 agrees with Latin-1 outside 80..9F; text pieces keep to that part.
inline void AppendAsAnsi(std::string& out, std::u16string_view text) {
  for (char16_t unit : text) {
    if (unit >= 0x100 || (unit >= 0x80 && unit < 0xA0)) throw std::logic_error("an ANSI text piece beyond Latin-1");
    out += static_cast<char>(unit);
  }
}

inline void AppendAsUtf16(std::string& out, std::u16string_view text, bool littleEndian) {
  for (char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>(unit >> 8);
    out += littleEndian ? low : high;
    out += littleEndian ? high : low;
  }
}

inline void AppendText(std::string& out, std::u16string_view text, Form form) {
  if (IsUtf16(form)) {
    AppendAsUtf16(out, text, form == Form::Utf16Le || form == Form::Utf16LeWithMark);
  } else if (form == Form::Ansi) {
    AppendAsAnsi(out, text);
  } else {
    AppendAsUtf8(out, text);
  }
}

inline void AppendPieces(std::string& out, const std::vector<Piece>& pieces, Form form) {
  for (const Piece& piece : pieces) {
    if (piece.raw) {
      out += piece.bytes;
    } else {
      AppendText(out, piece.text, form);
    }
  }
}

// The odd pieces wrapped as their place asks; empty when they go elsewhere.
inline std::vector<Piece> AtPlace(const OddCase& c, Place place) {
  if (c.place != place) return {};
  std::vector<Piece> pieces;
  switch (place) {
    case Place::SecondRowText: pieces.push_back(Text(u"<i a=\"2\">")); break;
    case Place::SecondRowAttribute: pieces.push_back(Text(u"<i a=\"2\" b=\"")); break;
    case Place::CommentBeforeRoot: pieces.push_back(Text(u"<!--")); break;
    case Place::FileEnd: break;
  }
  pieces.insert(pieces.end(), c.odd.begin(), c.odd.end());
  switch (place) {
    case Place::SecondRowText: pieces.push_back(Text(u"</i>")); break;
    case Place::SecondRowAttribute: pieces.push_back(Text(u"\"/>")); break;
    case Place::CommentBeforeRoot: pieces.push_back(Text(u"-->")); break;
    case Place::FileEnd: break;
  }
  return pieces;
}

// mark, [comment], <r>, line end, <i a="VALUE"/>, line end, second row, line end, </r>, [odd end]
inline OddFile MakeFile(const OddCase& c, Form form) {
  OddFile file;
  file.name = std::string(c.name) + ", " + FormName(form);
  file.form = form;
  file.road = c.road;
  file.readAs = c.readAs.empty() ? EncodingOf(form) : c.readAs;

  file.beforeValue = MarkOf(form);
  AppendPieces(file.beforeValue, AtPlace(c, Place::CommentBeforeRoot), form);
  AppendText(file.beforeValue, u"<r>", form);
  AppendText(file.beforeValue, c.lineEnds[0], form);
  AppendText(file.beforeValue, u"<i a=\"", form);

  AppendText(file.value, kFirstValue, form);
  AppendText(file.editedValue, kEditedValue, form);

  AppendText(file.afterValue, u"\"/>", form);
  AppendText(file.afterValue, c.lineEnds[1], form);
  std::vector<Piece> secondRow = AtPlace(c, Place::SecondRowText);
  if (secondRow.empty()) secondRow = AtPlace(c, Place::SecondRowAttribute);
  if (secondRow.empty()) secondRow = {Text(u"<i a=\"2\"/>")};
  AppendPieces(file.afterValue, secondRow, form);
  AppendText(file.afterValue, c.lineEnds[2], form);
  AppendText(file.afterValue, u"</r>", form);
  AppendPieces(file.afterValue, AtPlace(c, Place::FileEnd), form);
  return file;
}

}  // namespace detail

inline const std::vector<Form> kUnicodeForms = {Form::Utf8,           Form::Utf8WithMark, Form::Utf16Le,
                                                Form::Utf16LeWithMark, Form::Utf16Be,      Form::Utf16BeWithMark};
inline const std::vector<Form> kEveryForm = {Form::Utf8,           Form::Utf8WithMark, Form::Utf16Le,
                                             Form::Utf16LeWithMark, Form::Utf16Be,      Form::Utf16BeWithMark,
                                             Form::Ansi};
// With and without the mark: a file without one starts "<\0" or "\0<".
inline const std::vector<Form> kUtf16Forms = {Form::Utf16Le, Form::Utf16LeWithMark, Form::Utf16Be,
                                              Form::Utf16BeWithMark};

// Every file that goes to ANSI carries a byte that is no UTF-8, or it would be read as UTF-8:
// "café" is that in the ANSI form and plain UTF-8 elsewhere.
inline std::vector<OddCase> OddCases() {
  return {
      // Controls: nothing odd.
      {"plain", kEveryForm, Road::SavedExactly, Place::SecondRowText, {Text(u"caf\u00E9")}},
      {"plain, beyond any code page", kUnicodeForms, Road::SavedExactly, Place::SecondRowText,
       {Text(u"\u4E2D \U0001F600")}},

      // Line ends the reader normalises and the text keeps.
      {"CR-only line ends", kEveryForm, Road::SavedExactly, Place::SecondRowText,
       {Text(u"caf\u00E9\rtwo\r")}, {u"\r", u"\r", u"\r"}},
      {"mixed CR, LF and CRLF line ends", kEveryForm, Road::SavedExactly, Place::SecondRowText,
       {Text(u"caf\u00E9\r\nb\nc\rd\n\re")}, {u"\r\n", u"\n", u"\r"}},
      {"line ends in an attribute value", kEveryForm, Road::SavedExactly, Place::SecondRowAttribute,
       {Text(u"caf\u00E9\ry\r\nz\n")}, {u"\n", u"\r", u"\r\n"}},

      // UTF-16 code units the reader sees as U+FFFD.
      {"unpaired high surrogate in a text", kUtf16Forms, Road::SavedExactly, Place::SecondRowText,
       {Text(u"x\xD800y")}},
      {"unpaired low surrogate in a text", kUtf16Forms, Road::SavedExactly, Place::SecondRowText,
       {Text(u"\xDC00y")}},
      {"low surrogate before a high one", kUtf16Forms, Road::SavedExactly, Place::SecondRowText,
       {Text(u"\xDC00\xD800")}},
      {"unpaired high surrogate in an attribute value", kUtf16Forms, Road::SavedExactly,
       Place::SecondRowAttribute, {Text(u"\xD800")}},
      {"unpaired low surrogate in an attribute value", kUtf16Forms, Road::SavedExactly,
       Place::SecondRowAttribute, {Text(u"x\xDC00")}},
      {"unpaired surrogates in a comment before the root", kUtf16Forms, Road::SavedExactly,
       Place::CommentBeforeRoot, {Text(u"\xD800 \xDC00")}},
      {"odd last byte", kUtf16Forms, Road::Refused, Place::FileEnd, {Raw("x")}},

      // Behind the mark a file goes to the reader as UTF-8 without the bit-pattern test, and the reader
      // declines what is no UTF-8.
      {"FF behind the mark", {Form::Utf8WithMark}, Road::Declined, Place::SecondRowText, {Raw("\xFF")}},
      {"cut-off sequence behind the mark", {Form::Utf8WithMark}, Road::Declined, Place::SecondRowText,
       {Raw("\xE2\x82")}},
      {"overlong C0 AF behind the mark", {Form::Utf8WithMark}, Road::Declined, Place::SecondRowText,
       {Raw("\xC0\xAF")}},
      {"encoded surrogate behind the mark", {Form::Utf8WithMark}, Road::Declined, Place::SecondRowText,
       {Raw("\xED\xA0\x80")}},
      {"FF in an attribute value behind the mark", {Form::Utf8WithMark}, Road::Declined,
       Place::SecondRowAttribute, {Raw("\xFF")}},

      // Without the mark, what passes the bit-pattern test goes to the reader as UTF-8 and is declined
      // there; the rest is read as ANSI, where every windows-1252 byte encodes back to itself.
      {"overlong C0 AF", {Form::Utf8}, Road::Declined, Place::SecondRowText, {Raw("\xC0\xAF")}},
      {"encoded surrogate", {Form::Utf8}, Road::Declined, Place::SecondRowText, {Raw("\xED\xA0\x80")}},
      {"lead byte F5", {Form::Utf8}, Road::Declined, Place::SecondRowText, {Raw("\xF5\x80\x80\x80")}},
      {"FF", {Form::Utf8}, Road::SavedExactly, Place::SecondRowText, {Raw("\xFF")}, {}, u"ANSI"},
      {"cut-off sequence", {Form::Utf8}, Road::SavedExactly, Place::SecondRowText, {Raw("\xE2\x82")}, {},
       u"ANSI"},

      // The bytes windows-1252 leaves undefined, read as the C1 controls of the same value.
      {"undefined windows-1252 bytes in a text", {Form::Ansi}, Road::SavedExactly, Place::SecondRowText,
       {Raw("\x81\x8D\x8F\x90\x9D")}},
      {"undefined windows-1252 bytes in an attribute value", {Form::Ansi}, Road::SavedExactly,
       Place::SecondRowAttribute, {Raw("\x81\x8D\x8F\x90\x9D")}},
      {"undefined windows-1252 bytes in a comment before the root", {Form::Ansi}, Road::SavedExactly,
       Place::CommentBeforeRoot, {Raw("\x81 \x9D")}},
  };
}

// Every case in every form it names.
inline std::vector<OddFile> OddFiles() {
  std::vector<OddFile> files;
  for (const OddCase& c : OddCases()) {
    for (Form form : c.forms) files.push_back(detail::MakeFile(c, form));
  }
  return files;
}

}  // namespace quorin::oddfiles
