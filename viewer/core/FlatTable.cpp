/*
 * Turns the repeated children of one XML node into table rows, with one column for each distinct
 * field path. BuildFlatTableModel picks the row name and how many leading elements to pass over,
 * counts the rows to reserve space, then feeds each row to a single FlatBuilder. Across all rows
 * the builder keeps the key order, the key lookup and the last row that gave each key a field, and
 * it appends cells and cell references to the model's last row. Finish must run after the last
 * AddRow to pad earlier rows and write the headers. A declined row, or a table with nothing nested
 * and nothing skipped, yields no model.
 */
#include "viewer/core/FlatTable.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorin {
namespace {

using xml::Node;
using xml::NodeType;

bool IsElement(const Node* n) { return n->Type() == NodeType::Element; }

bool HasElementChild(const Node* n) {
  for (const Node* c = n->FirstChild(); c != nullptr; c = c->NextSibling()) {
    if (IsElement(c)) return true;
  }
  return false;
}

// Blank text content of an element without element children: its text and CDATA children only.
bool HasBlankDirectText(const Node* n) {
  for (const Node* c = n->FirstChild(); c != nullptr; c = c->NextSibling()) {
    if ((c->Type() == NodeType::Text || c->Type() == NodeType::CData) && !IsBlankText(c->Value())) {
      return false;
    }
  }
  return true;
}

// The chosen row name and the number of leading element children of the parent to pass over before
// the rows begin.
struct RowChoice {
  std::u16string name;
  int skip = 0;
};

// A filter name is taken as it is, with no check. Otherwise skip 0 is tried first, and skips 1 and
// 2 only for the document element: the element children after the skipped ones must all share one
// name. Skip 0 needs one such child and a skip needs two. So <doc><head/><item/><item/></doc>
// fails at 0 and gives item with skip 1, while <doc><head/><item/></doc> gives nothing.
std::optional<RowChoice> DetermineRowElementName(const Node* node, std::u16string_view sameNameFilter) {
  if (!sameNameFilter.empty()) return RowChoice{std::u16string(sameNameFilter), 0};
  const bool isDocumentElement =
      node->Parent() != nullptr && node->Parent()->Type() == NodeType::Document;
  for (int skip = 0; skip <= 2; ++skip) {
    if (skip > 0 && !isDocumentElement) break;
    int index = 0;
    int considered = 0;
    bool shared = true;
    std::u16string_view candidate;
    // The scan stops at the first child with another name. `index` counts every element child, so
    // the skip is by position.
    for (const Node* c = node->FirstChild(); c != nullptr && shared; c = c->NextSibling()) {
      if (!IsElement(c)) continue;
      if (index++ < skip) continue;
      if (considered++ == 0) {
        candidate = c->Name();
      } else if (c->Name() != candidate) {
        shared = false;
      }
    }
    const int needed = skip == 0 ? 1 : 2;
    if (shared && considered >= needed) return RowChoice{std::u16string(candidate), skip};
  }
  return std::nullopt;
}

class FlatBuilder {
 public:
  FlatBuilder(TTableModel& model) : model_(model) {}

  // Collects the fields of one row; false declines the whole table.
  bool AddRow(Node* row, int level) {
    // The row number is taken before the node is appended, so it is this row's index in every
    // model vector. The row starts with one empty cell and one null reference for each key known
    // so far.
    rowIndex_ = static_cast<std::int64_t>(model_.rowNodes.size());
    fieldCount_ = 0;
    model_.rowNodes.push_back(row);
    model_.cells.emplace_back(keys_.size());
    model_.cellRefs.emplace_back(keys_.size(), MakeCellRef(nullptr));
    std::u16string prefix;
    return FlattenElement(row, level, prefix);
  }

  bool nested() const { return nested_; }

  // Every row gets one cell per key, also for the keys first seen after it.
  void Finish() {
    const std::size_t keyCount = keys_.size();
    for (std::size_t r = 0; r < model_.cells.size(); ++r) {
      if (model_.cells[r].size() < keyCount) {
        model_.cells[r].resize(keyCount);
        model_.cellRefs[r].resize(keyCount, MakeCellRef(nullptr));
      }
    }
    model_.columns.reserve(keyCount);
    for (const std::u16string& key : keys_) {
      std::u16string header = key;
      // Only the header text changes. keys_ keeps the separator, so an element named a.b and the
      // path a then b stay separate columns even though both headers read a.b.
      for (char16_t& c : header) {
        if (c == kFlatKeySeparator) c = u'.';
      }
      model_.columns.push_back(std::move(header));
    }
  }

 private:
  // key := prefix joined with the given parts.
  void Join(std::u16string& key, std::u16string_view prefix, std::u16string_view a,
            std::u16string_view b = {}) {
    key.assign(prefix);
    if (!prefix.empty()) key.push_back(kFlatKeySeparator);
    key.append(a);
    key.append(b);
  }

  bool FlattenElement(const Node* element, int level, const std::u16string& prefix) {
    std::u16string key;
    for (std::size_t i = 0; i < element->AttributeCount(); ++i) {
      Node* a = element->AttributeAt(i);
      Join(key, prefix, u"@", a->Name());
      if (!AddFlatField(key, a)) return false;
    }
    for (Node* c = element->FirstChild(); c != nullptr; c = c->NextSibling()) {
      if (!IsElement(c)) continue;
      const bool hasAttributes = c->HasAttributes();
      const bool hasElementChild = HasElementChild(c);
      // An attribute-only leaf is read in one of two ways. As a k and v pair it gives one field
      // named by the value of k. With nothing but blanks as text it gives one field per attribute
      // under its own name. With other text it falls through to the rules below.
      if (hasAttributes && !hasElementChild) {
        Node* k = c->Attribute(u"k");
        Node* v = c->Attribute(u"v");
        if (k != nullptr && v != nullptr && !k->Value().empty()) {
          // A k and v pair alone marks the table as nested, because its key need not contain the
          // separator.
          nested_ = true;
          Join(key, prefix, k->Value());
          if (!AddFlatField(key, v)) return false;
          continue;
        }
        if (HasBlankDirectText(c)) {
          for (std::size_t i = 0; i < c->AttributeCount(); ++i) {
            Node* a = c->AttributeAt(i);
            Join(key, prefix, c->Name());
            key.push_back(kFlatKeySeparator);
            key.push_back(u'@');
            key.append(a->Name());
            if (!AddFlatField(key, a)) return false;
          }
          continue;
        }
      }
      // Below the last level, an element with attributes or element children becomes the prefix of
      // its own fields, one level lower.
      if (level >= 2 && (hasAttributes || hasElementChild)) {
        // Recursion is bounded by the flat level, never by the document's depth.
        Join(key, prefix, c->Name());
        if (!FlattenElement(c, level - 1, key)) return false;
        continue;
      }
      // At the last level an element with element children cannot become one cell, so the whole
      // table is declined.
      if (hasElementChild) return false;
      // A leaf field holds the element's text content under prefix plus name. The attributes of an
      // element that reaches this point are not read.
      Join(key, prefix, c->Name());
      if (!AddFlatField(key, c)) return false;
    }
    // fieldCount_ counts the fields of the whole row since AddRow, so a nested call fails only
    // while the row still has none. A row that gives no field at all declines the table.
    return fieldCount_ > 0;
  }

  bool AddFlatField(const std::u16string& key, Node* node) {
    std::size_t index;
    const auto found = keyIndex_.find(key);
    if (found != keyIndex_.end()) {
      index = found->second;
      // A key given twice in one row declines the table, for example by two sibling leaves of one
      // name. keyRow_ starts at -1, so a new key never matches.
      if (keyRow_[index] == rowIndex_) return false;
    } else {
      index = keys_.size();
      keys_.push_back(key);
      keyIndex_.emplace(key, index);
      keyRow_.push_back(-1);
      // A key containing the separator comes from a nested prefix or from a child's attribute, and
      // it marks the table as worth showing.
      if (key.find(kFlatKeySeparator) != std::u16string::npos) nested_ = true;
    }
    keyRow_[index] = rowIndex_;
    ++fieldCount_;
    TCellRow& cells = model_.cells.back();
    TXmlCellRefRow& refs = model_.cellRefs.back();
    // The row was sized for the keys known when it began, so a key first seen in this row lies
    // beyond that size. Example: with keys a and b known, this row adds c at index 2, and its
    // cells grow from 2 to 3.
    if (cells.size() <= index) {
      cells.resize(index + 1);
      refs.resize(index + 1, MakeCellRef(nullptr));
    }
    cells[index] = node->Type() == NodeType::Attribute ? std::u16string(node->Value())
                                                       : CellTextContent(node);
    refs[index] = MakeCellRef(node);
    return true;
  }

  TTableModel& model_;
  std::vector<std::u16string> keys_;  // first-seen order: the column order
  std::unordered_map<std::u16string, std::size_t> keyIndex_;
  std::vector<std::int64_t> keyRow_;  // the row that last gave each key a field
  std::int64_t rowIndex_ = -1;
  std::size_t fieldCount_ = 0;
  bool nested_ = false;
};

}  // namespace

std::optional<TTableModel> BuildFlatTableModel(const xml::Node* node, int level,
                                               std::u16string_view sameNameFilter) {
  // A missing node or a level below 1 gives no table.
  if (node == nullptr || level < 1) return std::nullopt;
  const std::optional<RowChoice> choice = DetermineRowElementName(node, sameNameFilter);
  if (!choice) return std::nullopt;

  std::size_t rowCount = 0;
  int index = 0;
  // This uses the same selection as the building loop below. It runs first only to reserve the
  // model's vectors and to decline when there is no row.
  for (const Node* c = node->FirstChild(); c != nullptr; c = c->NextSibling()) {
    if (!IsElement(c)) continue;
    if (index++ >= choice->skip && c->Name() == choice->name) ++rowCount;
  }
  if (rowCount == 0) return std::nullopt;

  TTableModel model;
  model.cells.reserve(rowCount);
  model.cellRefs.reserve(rowCount);
  model.rowNodes.reserve(rowCount);
  FlatBuilder builder(model);
  index = 0;
  for (Node* c = node->FirstChild(); c != nullptr; c = c->NextSibling()) {
    if (!IsElement(c)) continue;
    if (index++ < choice->skip || c->Name() != choice->name) continue;
    // A declined row ends the build, and the partly filled model is discarded with it.
    if (!builder.AddRow(c, level)) return std::nullopt;
  }
  // With no nested key, no k and v pair and nothing skipped, the TABLE view would show the same,
  // so no table is returned.
  if (!builder.nested() && choice->skip == 0) return std::nullopt;
  builder.Finish();
  model.viewMode = kViewModeFlat;
  model.flatActive = true;
  return model;
}

}  // namespace quorin
