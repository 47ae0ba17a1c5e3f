#include "viewer/core/TableBuild.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "viewer/core/CellPrefetch.h"
#include "viewer/core/FlatTable.h"
#include "viewer/core/NodeHelpers.h"

namespace quorin {
namespace {

using xml::Node;
using xml::NodeType;

bool IsElement(const Node* n) { return n->Type() == NodeType::Element; }

bool IsCandidate(const Node* n, std::u16string_view sameNameFilter) {
  return IsElement(n) && (sameNameFilter.empty() || n->Name() == sameNameFilter);
}

// Whether every text and CDATA node below `element` is blank; an iterative walk that stops at
// the first visible character.
bool HasBlankTextContent(const Node* element) {
  const Node* n = element->FirstChild();
  while (n != nullptr) {
    if ((n->Type() == NodeType::Text || n->Type() == NodeType::CData) && !IsBlankText(n->Value())) {
      return false;
    }
    if (n->FirstChild() != nullptr) {
      n = n->FirstChild();
      continue;
    }
    while (n != element && n->NextSibling() == nullptr) n = n->Parent();
    if (n == element) break;
    n = n->NextSibling();
  }
  return true;
}

// The column keys in first-seen order, with a look-up by equal key.
class KeyList {
 public:
  // Rows mostly repeat the keys of the rows before them in the same order, so each key is first
  // compared with the one that followed the previous key; only a surprise costs a hash look-up.
  void StartRow() { next_ = 0; }
  void Add(const std::u16string& key) {
    if (next_ < keys_.size() && keys_[next_] == key) {
      ++next_;
      return;
    }
    const auto found = index_.find(key);
    if (found != index_.end()) {
      next_ = found->second + 1;
      return;
    }
    index_.emplace(key, keys_.size());
    keys_.push_back(key);
    next_ = keys_.size();
  }
  std::vector<std::u16string>& keys() { return keys_; }
  void Clear() {
    keys_.clear();
    index_.clear();
    next_ = 0;
  }

 private:
  std::vector<std::u16string> keys_;
  std::unordered_map<std::u16string, std::size_t> index_;
  std::size_t next_ = 0;
};

// The keys of one row: "@" + each attribute; for each child element, its name, or its name +
// ".@" + each attribute when it has attributes and blank text.
void CollectRowKeys(const Node* row, KeyList& keys, std::u16string& key) {
  keys.StartRow();
  for (std::size_t i = 0; i < row->AttributeCount(); ++i) {
    key.assign(u"@");
    key.append(row->AttributeAt(i)->Name());
    keys.Add(key);
  }
  for (const Node* e = row->FirstChild(); e != nullptr; e = e->NextSibling()) {
    if (!IsElement(e)) continue;
    if (e->HasAttributes() && HasBlankTextContent(e)) {
      for (std::size_t i = 0; i < e->AttributeCount(); ++i) {
        key.assign(e->Name());
        key.append(u".@");
        key.append(e->AttributeAt(i)->Name());
        keys.Add(key);
      }
    } else {
      key.assign(e->Name());
      keys.Add(key);
    }
  }
}

// A key parsed once for the whole table: which node of a row its cell comes from.
struct CellRule {
  enum class Form { kAttribute, kChildAttribute, kChild } form;
  std::u16string_view element;    // child name (kChildAttribute, kChild)
  std::u16string_view attribute;  // attribute name (kAttribute, kChildAttribute)
};

CellRule ParseKey(std::u16string_view key) {
  if (!key.empty() && key[0] == u'@') return {CellRule::Form::kAttribute, {}, key.substr(1)};
  const std::size_t split = key.find(u".@");
  if (split != std::u16string_view::npos) {
    return {CellRule::Form::kChildAttribute, key.substr(0, split), key.substr(split + 2)};
  }
  return {CellRule::Form::kChild, key, {}};
}

// The first child node of a row with a given node name. Every cell of the row asks, so in a wide
// table each row is indexed once (an open-addressing table of its first children by name) instead
// of being scanned for each column; with few columns, scanning costs less than indexing, and no
// more than a few passes over the row.
class FirstChildByName {
 public:
  explicit FirstChildByName(std::size_t columns) : indexed_(columns > kScannedColumns) {}

  void Index(const Node* row) {
    row_ = row;
    if (!indexed_) return;
    std::size_t children = 0;
    for (const Node* c = row->FirstChild(); c != nullptr; c = c->NextSibling()) ++children;
    std::size_t capacity = 1;
    while (capacity < 2 * children) capacity *= 2;
    slots_.assign(capacity, nullptr);
    mask_ = capacity - 1;
    // In document order, so a name seen again keeps its first child.
    for (Node* c = row->FirstChild(); c != nullptr; c = c->NextSibling()) {
      Node*& slot = slots_[SlotOf(c->Name())];
      if (slot == nullptr) slot = c;
    }
  }

  Node* Find(std::u16string_view name) const {
    if (indexed_) return slots_[SlotOf(name)];
    for (Node* c = row_->FirstChild(); c != nullptr; c = c->NextSibling()) {
      if (c->Name() == name) return c;
    }
    return nullptr;
  }

 private:
  static constexpr std::size_t kScannedColumns = 16;

  // The slot of the child named `name`, or the empty slot where it belongs.
  std::size_t SlotOf(std::u16string_view name) const {
    std::size_t i = std::hash<std::u16string_view>{}(name) & mask_;
    while (slots_[i] != nullptr && slots_[i]->Name() != name) i = (i + 1) & mask_;
    return i;
  }

  const bool indexed_;
  const Node* row_ = nullptr;
  std::vector<Node*> slots_;  // at most half full
  std::size_t mask_ = 0;
};

void FillCell(const Node* row, const FirstChildByName& children, const CellRule& rule, std::u16string& text,
              TXmlCellRef& ref) {
  Node* source = nullptr;
  switch (rule.form) {
    case CellRule::Form::kAttribute:
      source = row->Attribute(rule.attribute);
      break;
    case CellRule::Form::kChildAttribute: {
      const Node* child = children.Find(rule.element);
      if (child != nullptr && child->HasAttributes()) source = child->Attribute(rule.attribute);
      break;
    }
    case CellRule::Form::kChild:
      source = children.Find(rule.element);
      break;
  }
  if (source == nullptr) return;
  text = source->Type() == NodeType::Attribute ? std::u16string(source->Value())
                                               : CellTextContent(source);
  ref = MakeCellRef(source);
}

void FillKeyValueLayout(const Node* node, TTableModel& model) {
  model.columns = {u"Key", u"Value"};
  auto addRow = [&model](Node* rowNode, std::u16string key, std::u16string value) {
    model.rowNodes.push_back(rowNode);
    model.cells.push_back({std::move(key), std::move(value)});
    model.cellRefs.push_back({MakeCellRef(nullptr), MakeCellRef(rowNode)});
  };
  for (std::size_t i = 0; i < node->AttributeCount(); ++i) {
    Node* a = node->AttributeAt(i);
    addRow(a, u"@" + std::u16string(a->Name()), std::u16string(a->Value()));
  }
  for (Node* c = FirstSignificantChild(node); c != nullptr; c = NextSignificantSibling(c)) {
    addRow(c, GetNodeDisplayName(c), GetNodeTextValue(c));
  }
}

}  // namespace

TTableModel BuildPlainTableModel(const xml::Node* node, std::u16string_view sameNameFilter) {
  TTableModel model;
  // One walk counts the candidates, checks their names and collects the keys, which only a table
  // needs: once the names differ (and no name is given), the walk can stop.
  std::size_t candidates = 0;
  bool oneName = true;
  std::u16string_view firstName;
  KeyList keys;
  std::u16string key;  // reused, so a row costs no allocation
  for (const Node* r = node->FirstChild(); r != nullptr; r = r->NextSibling()) {
    PrefetchNode(r->NextSibling());
    if (!IsCandidate(r, sameNameFilter)) continue;
    if (candidates++ == 0) {
      firstName = r->Name();
    } else if (r->Name() != firstName) {
      oneName = false;
      if (sameNameFilter.empty()) break;
    }
    CollectRowKeys(r, keys, key);
  }
  const bool formsTable = !sameNameFilter.empty() || (candidates >= 2 && oneName);
  if (!formsTable) keys.Clear();

  if (keys.keys().empty()) {
    model.viewMode = sameNameFilter.empty() ? kViewModeSingle : kViewModeSame;
    FillKeyValueLayout(node, model);
    return model;
  }

  model.viewMode = sameNameFilter.empty() ? kViewModeTable : kViewModeSame;
  model.columns = std::move(keys.keys());
  std::vector<CellRule> rules;
  rules.reserve(model.columns.size());
  for (const std::u16string& key : model.columns) rules.push_back(ParseKey(key));

  model.cells.reserve(candidates);
  model.cellRefs.reserve(candidates);
  model.rowNodes.reserve(candidates);
  FirstChildByName children(rules.size());
  for (Node* r = node->FirstChild(); r != nullptr; r = r->NextSibling()) {
    PrefetchNode(r->NextSibling());
    if (!IsCandidate(r, sameNameFilter)) continue;
    model.rowNodes.push_back(r);
    TCellRow& cells = model.cells.emplace_back(rules.size());
    TXmlCellRefRow& refs = model.cellRefs.emplace_back(rules.size(), MakeCellRef(nullptr));
    children.Index(r);
    for (std::size_t k = 0; k < rules.size(); ++k) FillCell(r, children, rules[k], cells[k], refs[k]);
  }
  return model;
}

TTableModel BuildTableModel(const xml::Node* node, int flatLevel, std::u16string_view sameNameFilter) {
  if (flatLevel >= 1) {
    if (std::optional<TTableModel> flat = BuildFlatTableModel(node, flatLevel, sameNameFilter)) {
      return std::move(*flat);
    }
  }
  return BuildPlainTableModel(node, sameNameFilter);
}

}  // namespace quorin
