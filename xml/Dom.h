// The document object model: a tree of nodes owned by one Document.
//
// Every node, name and value lives in the document's arena; a node removed from the tree stays
// valid (detached) until its document is destroyed, so node pointers can be compared for identity
// and kept in tables without ownership. Nothing here recurses on the tree's depth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace xml {

// Standard DOM node type numbers.
enum class NodeType : std::uint8_t {
  Element = 1,
  Attribute = 2,
  Text = 3,
  CData = 4,
  ProcessingInstruction = 7,
  Comment = 8,
  Document = 9,
  DocumentType = 10,
};

class Arena;
class Document;

class Node {
 public:
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  NodeType Type() const { return static_cast<NodeType>(type_); }
  int TypeNumber() const { return static_cast<int>(type_); }

  // Element: tag name; attribute: its name; PI: target; document type: root name;
  // text "#text", CDATA "#cdata-section", comment "#comment", document "#document".
  std::u16string_view Name() const { return {name_, nameLength_}; }
  // Attribute, text, CDATA, comment: the value; PI: the data after the target; others: empty.
  std::u16string_view Value() const {
    return Type() == NodeType::Element ? std::u16string_view() : std::u16string_view(value_, count_);
  }
  // Ignored for elements, documents and document types (their value is always empty).
  void SetValue(std::u16string_view value);

  // Concatenated values of all text and CDATA descendants (the value itself for text-like nodes,
  // attributes and PIs; empty for a document and a document type).
  std::u16string TextContent() const;

  Document* OwnerDocument() const { return document_; }
  Node* Parent() const { return parent_; }
  Node* FirstChild() const { return firstChild_; }
  Node* LastChild() const;
  Node* NextSibling() const { return nextSibling_; }
  Node* PreviousSibling() const;
  bool HasChildNodes() const { return firstChild_ != nullptr; }

  // Attributes of an element, sorted by name: shorter names first, equal lengths by UTF-16 units.
  std::size_t AttributeCount() const { return Type() == NodeType::Element ? count_ : 0; }
  Node* AttributeAt(std::size_t index) const;  // null when out of range
  Node* Attribute(std::u16string_view name) const;
  bool HasAttributes() const { return AttributeCount() != 0; }
  // Sets (adding when missing) an attribute of an element; returns it, null for a non-element.
  Node* SetAttribute(std::u16string_view name, std::u16string_view value);
  // Removes the named attribute; false when there is none. The attribute node stays valid.
  bool RemoveAttribute(std::u16string_view name);
  // The element an attribute belongs to (null for other nodes and removed attributes).
  Node* OwnerElement() const { return Type() == NodeType::Attribute ? parent_ : nullptr; }

  // Tree changes. `child` must belong to the same document and must not be an attribute, this node
  // or one of its ancestors; it is first detached from its current parent. Return `child`, or null
  // when the change is not allowed (and then nothing changed).
  Node* AppendChild(Node* child);
  Node* InsertBefore(Node* child, Node* reference);  // reference null: append
  Node* RemoveChild(Node* child);

 private:
  friend class Document;
  friend class TreeBuilder;
  Node(Document* document, NodeType type) : document_(document), type_(static_cast<std::uint8_t>(type)) {}

  Document* document_;
  Node* parent_ = nullptr;  // owner element for an attribute
  Node* firstChild_ = nullptr;
  Node* nextSibling_ = nullptr;
  Node* prevSiblingCyclic_ = nullptr;  // first child's points to the last child
  // A node is 64 bytes on 64-bit, which matters at millions of nodes: strings are pointer and
  // length, and an element (which has no value) keeps its attribute array where others keep the
  // value. The array holds at least the next power of two of count_ slots.
  const char16_t* name_ = nullptr;
  union {
    const char16_t* value_ = nullptr;  // all but elements
    Node** attributes_;                // elements
  };
  std::uint32_t nameLength_ : 24 = 0;
  std::uint32_t type_ : 8;
  std::uint32_t count_ = 0;  // the value's length, or an element's number of attributes

  void SetName(std::u16string_view name);
  void SetValueView(std::u16string_view value);
  void LinkLast(Node* child);  // appends a detached child without the checks of AppendChild
};

// A document owns all its nodes and strings. It is its own root node (type 9).
class Document {
 public:
  Document();
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  Node* Root() { return &root_; }
  const Node* Root() const { return &root_; }
  Node* DocumentElement() const;  // the first element child, or null

  // "1.0" or "1.1", as the XML declaration said ("1.0" without one).
  std::u16string_view Version() const { return version_; }
  void SetVersion(std::u16string_view version);

  // New detached nodes of this document.
  Node* CreateElement(std::u16string_view name);
  Node* CreateText(std::u16string_view value);
  Node* CreateCData(std::u16string_view value);
  Node* CreateComment(std::u16string_view value);
  Node* CreateProcessingInstruction(std::u16string_view target, std::u16string_view data);
  Node* CreateDocumentType(std::u16string_view rootName);

  // A deep copy of `node` (of this or another document) owned by this document, detached.
  // Attributes are copied as detached attribute nodes. Null for a document node.
  Node* ImportNode(const Node* node);
  Node* CloneNode(const Node* node) { return ImportNode(node); }

  // Copies a string into the arena; the view stays valid for the document's lifetime.
  std::u16string_view Intern(std::u16string_view text);

 private:
  friend class Node;
  friend class TreeBuilder;
  Node* NewNode(NodeType type);

  std::unique_ptr<Arena> arena_;
  Node root_;
  std::u16string_view version_;
};

}  // namespace xml
