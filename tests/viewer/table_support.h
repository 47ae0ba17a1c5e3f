// Helpers of the table tests: an inline XML text as a document, a node found by a simple path,
// and the model written out as text so that a whole table is one comparison.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "viewer/core/TableModel.h"
#include "xml/Reader.h"
#include "xml/Utf.h"

namespace quorin::table_test {

inline std::unique_ptr<xml::Document> Parse(std::string_view text) {
  xml::ParseResult result = xml::ParseDocument(text);
  EXPECT_TRUE(result.document) << result.error;
  return std::move(result.document);
}

// The document element, then the element children named by each part of a '/'-separated path
// (a part "name[2]" takes the second child of that name).
inline xml::Node* Find(xml::Document& doc, std::string_view path = {}) {
  xml::Node* node = doc.DocumentElement();
  while (node != nullptr && !path.empty()) {
    const std::size_t slash = path.find('/');
    std::string part(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    int wanted = 1;
    if (const std::size_t bracket = part.find('['); bracket != std::string::npos) {
      wanted = std::stoi(part.substr(bracket + 1));
      part.resize(bracket);
    }
    const std::u16string name = xml::Utf8ToUtf16(part);
    xml::Node* found = nullptr;
    for (xml::Node* c = node->FirstChild(); c != nullptr && found == nullptr; c = c->NextSibling()) {
      if (c->Type() == xml::NodeType::Element && c->Name() == name && --wanted == 0) found = c;
    }
    node = found;
  }
  return node;
}

inline std::string Utf8(std::u16string_view text) { return xml::Utf16ToUtf8(text); }

inline char KindLetter(TXmlCellKind kind) {
  switch (kind) {
    case TXmlCellKind::ckNone: return '-';
    case TXmlCellKind::ckAttribute: return 'A';
    case TXmlCellKind::ckText: return 'T';
    case TXmlCellKind::ckComment: return 'C';
    case TXmlCellKind::ckCData: return 'D';
    case TXmlCellKind::ckProcessingInstruction: return 'P';
    case TXmlCellKind::ckElementText: return 'E';
  }
  return '?';
}

// "MODE: col|col / cell[kind]|cell[kind] / ...". Each kind letter: - none, A attribute, T text,
// C comment, D CDATA, P processing instruction, E element text.
inline std::string Describe(const TTableModel& model) {
  std::string out = Utf8(model.viewMode) + ":";
  for (std::size_t c = 0; c < model.columns.size(); ++c) {
    out += c == 0 ? " " : "|";
    out += Utf8(model.columns[c]);
  }
  for (std::size_t r = 0; r < model.cells.size(); ++r) {
    out += " /";
    for (std::size_t c = 0; c < model.cells[r].size(); ++c) {
      out += c == 0 ? " " : "|";
      out += Utf8(model.cells[r][c]);
      out += '[';
      out += KindLetter(model.cellRefs[r][c].Kind);
      out += ']';
    }
  }
  return out;
}

// Checks the model's invariants: parallel arrays, one cell per column, references consistent.
inline void ExpectConsistent(const TTableModel& model) {
  ASSERT_EQ(model.cells.size(), model.cellRefs.size());
  ASSERT_EQ(model.cells.size(), model.rowNodes.size());
  for (std::size_t r = 0; r < model.cells.size(); ++r) {
    EXPECT_EQ(model.cells[r].size(), model.columns.size());
    ASSERT_EQ(model.cellRefs[r].size(), model.columns.size());
    EXPECT_NE(model.rowNodes[r], nullptr);
    for (const TXmlCellRef& ref : model.cellRefs[r]) {
      EXPECT_EQ(ref.Kind == TXmlCellKind::ckNone, ref.Node == nullptr);
    }
  }
}

}  // namespace quorin::table_test
