/*
 * Implements the node tree and its document. Each node is placement-constructed in the document's
 * arena, and its strings are either interned into that arena or static literals, so nothing is
 * freed one by one. Children form a list whose next links end in null and whose previous links
 * wrap around, so the first child's previous link is the last child. Attributes sit in a sorted
 * array whose capacity is kept at a power of two. Tree edits accept only nodes of the same
 * document, while ImportNode deep-copies a subtree from any document into this one.
 */
#include "xml/Dom.h"

#include <bit>
#include <limits>
#include <new>
#include <stdexcept>

#include "xml/Arena.h"

namespace xml {
namespace {

// Static literals shared by every node of these kinds; ImportNode reuses them across documents
// without interning.
constexpr std::u16string_view kTextName = u"#text";
constexpr std::u16string_view kCDataName = u"#cdata-section";
constexpr std::u16string_view kCommentName = u"#comment";
constexpr std::u16string_view kDocumentName = u"#document";
constexpr std::u16string_view kDefaultVersion = u"1.0";

// Value lengths and attribute counts share a 32-bit field, so anything longer throws length_error
// instead of being truncated.
std::uint32_t CheckedLength(std::size_t size) {
  if (size > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("xml: string too long");
  return static_cast<std::uint32_t>(size);
}

// Attribute order: shorter names first, equal lengths by UTF-16 code units.
int CompareAttributeNames(std::u16string_view a, std::u16string_view b) {
  // For example, "id" sorts before "class" (2 < 5), and "ab" before "ac"; every binary search on
  // attributes depends on this order.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool CanHaveChildren(NodeType type) { return type == NodeType::Element || type == NodeType::Document; }

bool HasValue(NodeType type) {
  switch (type) {
    case NodeType::Attribute:
    case NodeType::Text:
    case NodeType::CData:
    case NodeType::Comment:
    case NodeType::ProcessingInstruction:
      return true;
    default:
      return false;
  }
}

}  // namespace

static_assert(sizeof(void*) != 8 || sizeof(Node) == 64, "nodes are meant to stay small");

void Node::SetName(std::u16string_view name) {
  // Names of 2^24 units or more throw length_error.
  if (name.size() >= (std::size_t{1} << 24)) throw std::length_error("xml: name too long");
  nameLength_ = static_cast<std::uint32_t>(name.size());
  name_ = name.data();
}

// Stores the view without copying, so the text must live as long as the document. count_ is also
// the attribute count of an element, which is why elements never receive a value view.
void Node::SetValueView(std::u16string_view value) {
  count_ = CheckedLength(value.size());
  value_ = value.data();
}

void Node::SetValue(std::u16string_view value) {
  // Ignored for elements, documents and document types, which protects an element's attribute
  // count in count_.
  if (!HasValue(Type())) return;
  SetValueView(document_->Intern(value));
}

std::u16string Node::TextContent() const {
  if (Type() == NodeType::Document || Type() == NodeType::DocumentType) return {};
  if (Type() != NodeType::Element) return std::u16string(Value());
  // Pre-order walk along the links; no recursion on depth.
  auto forEachText = [this](auto&& visit) {
    const Node* n = firstChild_;
    while (n) {
      // Visits Text and CData nodes, descends first, then climbs until some ancestor below this
      // node has a next sibling.
      if (n->Type() == NodeType::Text || n->Type() == NodeType::CData) visit(n->Value());
      if (n->firstChild_) {
        n = n->firstChild_;
        continue;
      }
      while (n != this && !n->nextSibling_) n = n->parent_;
      if (n == this) break;
      n = n->nextSibling_;
    }
  };
  // Sized first: the text of a large subtree would otherwise be copied again at every growth.
  std::size_t length = 0;
  forEachText([&length](std::u16string_view text) { length += text.size(); });
  std::u16string out;
  out.reserve(length);
  forEachText([&out](std::u16string_view text) { out.append(text); });
  return out;
}

// Constant time through the wrapped previous link of the first child.
Node* Node::LastChild() const { return firstChild_ ? firstChild_->prevSiblingCyclic_ : nullptr; }

Node* Node::PreviousSibling() const {
  // The first child's wrapped link points at the last child, so the first child reports no
  // previous sibling; attributes have a parent but are not in the sibling list.
  if (!parent_ || Type() == NodeType::Attribute || parent_->firstChild_ == this) return nullptr;
  return prevSiblingCyclic_;
}

Node* Node::AttributeAt(std::size_t index) const {
  // The index is in name order, not in the order the attributes appeared in the source.
  return index < AttributeCount() ? attributes_[index] : nullptr;
}

namespace {

// Index of the first attribute not ordered before `name`.
std::size_t LowerBound(Node* const* attributes, std::size_t count, std::u16string_view name) {
  // With the names "a", "id" and "href" stored in that order, searching for "id" ends at 1, and
  // searching for "x" ends at 1 as well.
  std::size_t lo = 0, hi = count;
  while (lo < hi) {
    std::size_t mid = lo + (hi - lo) / 2;
    if (CompareAttributeNames(attributes[mid]->Name(), name) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

}  // namespace

Node* Node::Attribute(std::u16string_view name) const {
  const std::size_t count = AttributeCount();
  if (count == 0) return nullptr;
  std::size_t i = LowerBound(attributes_, count, name);
  return i < count && attributes_[i]->Name() == name ? attributes_[i] : nullptr;
}

Node* Node::SetAttribute(std::u16string_view name, std::u16string_view value) {
  if (Type() != NodeType::Element) return nullptr;
  // An existing name keeps its node and only has its value replaced.
  std::size_t i = LowerBound(attributes_, count_, name);
  if (i < count_ && attributes_[i]->Name() == name) {
    attributes_[i]->SetValue(value);
    return attributes_[i];
  }
  Node* attr = document_->NewNode(NodeType::Attribute);
  attr->SetName(document_->Intern(name));
  attr->SetValueView(document_->Intern(value));
  attr->parent_ = this;
  // The array has at least the next power of two of count_ slots, so it is full only when
  // count_ is zero or a power of two.
  if ((count_ & (count_ - 1)) == 0) {
    // With four attributes the array is full and grows to eight slots; with five, the eight slots
    // still have room. The old array stays in the arena.
    Node** grown = document_->arena_->AllocateArray<Node*>(count_ ? std::size_t{count_} * 2 : 2);
    for (std::size_t k = 0; k < count_; ++k) grown[k] = attributes_[k];
    attributes_ = grown;
  }
  // Shifts the tail right by one so the array stays sorted.
  for (std::size_t k = count_; k > i; --k) attributes_[k] = attributes_[k - 1];
  attributes_[i] = attr;
  ++count_;
  return attr;
}

bool Node::RemoveAttribute(std::u16string_view name) {
  const std::size_t count = AttributeCount();
  if (count == 0) return false;
  std::size_t i = LowerBound(attributes_, count, name);
  if (i >= count || attributes_[i]->Name() != name) return false;
  // The array never shrinks, so capacity stays at or above the next power of two after a removal.
  attributes_[i]->parent_ = nullptr;
  for (std::size_t k = i + 1; k < count; ++k) attributes_[k - 1] = attributes_[k];
  --count_;
  return true;
}

Node* Node::InsertBefore(Node* child, Node* reference) {
  // The child must belong to this document, this node must be an element or the document, and a
  // reference must be a non-attribute child of this node.
  if (!child || child->document_ != document_ || !CanHaveChildren(Type())) return nullptr;
  if (child->Type() == NodeType::Attribute || child->Type() == NodeType::Document) return nullptr;
  if (reference && (reference->parent_ != this || reference->Type() == NodeType::Attribute)) return nullptr;
  // Refuses to insert this node or one of its ancestors, which would create a cycle.
  for (const Node* p = this; p; p = p->parent_)
    if (p == child) return nullptr;
  if (child == reference) return child;

  // Detaching first also makes a move within the same parent work; the reference stays linked
  // because it differs from the child.
  if (child->parent_) child->parent_->RemoveChild(child);

  if (!reference) {
    LinkLast(child);
  } else {
    // When the reference is the first child, its wrapped previous link is the last child, whose
    // next link must stay null, so firstChild_ is updated instead.
    child->parent_ = this;
    Node* prev = reference->prevSiblingCyclic_;
    child->nextSibling_ = reference;
    child->prevSiblingCyclic_ = prev;
    reference->prevSiblingCyclic_ = child;
    if (firstChild_ == reference)
      firstChild_ = child;
    else
      prev->nextSibling_ = child;
  }
  return child;
}

void Node::LinkLast(Node* child) {
  // Neither checks nor detaches the child; callers pass nodes that are not linked anywhere.
  child->parent_ = this;
  child->nextSibling_ = nullptr;
  Node* first = firstChild_;
  if (!first) {
    firstChild_ = child;
    child->prevSiblingCyclic_ = child;
  } else {
    Node* last = first->prevSiblingCyclic_;
    last->nextSibling_ = child;
    child->prevSiblingCyclic_ = last;
    first->prevSiblingCyclic_ = child;
  }
}

Node* Node::AppendChild(Node* child) { return InsertBefore(child, nullptr); }

Node* Node::RemoveChild(Node* child) {
  if (!child || child->parent_ != this || child->Type() == NodeType::Attribute) return nullptr;
  Node* next = child->nextSibling_;
  Node* prev = child->prevSiblingCyclic_;
  // For children A, B, C: removing A gives B the wrapped link to C, and removing C sets B's next
  // link to null and A's wrapped link to B.
  if (firstChild_ == child) {
    firstChild_ = next;
    if (next) next->prevSiblingCyclic_ = prev;  // prev of the first child is the last child
  } else {
    prev->nextSibling_ = next;
    if (next)
      next->prevSiblingCyclic_ = prev;
    else
      firstChild_->prevSiblingCyclic_ = prev;
  }
  // Clears the links so the node can be inserted again; its memory stays in the arena.
  child->parent_ = nullptr;
  child->nextSibling_ = nullptr;
  child->prevSiblingCyclic_ = nullptr;
  return child;
}

Document::Document() : arena_(std::make_unique<Arena>()), root_(this, NodeType::Document), version_(kDefaultVersion) {
  root_.SetName(kDocumentName);
}

Document::~Document() = default;  // nodes are trivially destructible; the arena frees them in bulk

Node* Document::DocumentElement() const {
  // Skips comments, processing instructions and the document type that may come before the root
  // element.
  for (Node* n = root_.firstChild_; n; n = n->nextSibling_)
    if (n->Type() == NodeType::Element) return n;
  return nullptr;
}

void Document::SetVersion(std::u16string_view version) {
  // The default version reuses the literal and allocates nothing.
  version_ = version == kDefaultVersion ? kDefaultVersion : Intern(version);
}

Node* Document::NewNode(NodeType type) {
  // Placement new in the arena; no destructor of a node is ever run.
  void* memory = arena_->Allocate(sizeof(Node), alignof(Node));
  return new (memory) Node(this, type);
}

std::u16string_view Document::Intern(std::u16string_view text) { return arena_->Copy(text); }

Node* Document::CreateElement(std::u16string_view name) {
  Node* n = NewNode(NodeType::Element);
  n->SetName(Intern(name));
  return n;
}

Node* Document::CreateText(std::u16string_view value) {
  Node* n = NewNode(NodeType::Text);
  n->SetName(kTextName);
  n->SetValueView(Intern(value));
  return n;
}

Node* Document::CreateCData(std::u16string_view value) {
  Node* n = NewNode(NodeType::CData);
  n->SetName(kCDataName);
  n->SetValueView(Intern(value));
  return n;
}

Node* Document::CreateComment(std::u16string_view value) {
  Node* n = NewNode(NodeType::Comment);
  n->SetName(kCommentName);
  n->SetValueView(Intern(value));
  return n;
}

Node* Document::CreateProcessingInstruction(std::u16string_view target, std::u16string_view data) {
  Node* n = NewNode(NodeType::ProcessingInstruction);
  n->SetName(Intern(target));
  n->SetValueView(Intern(data));
  return n;
}

Node* Document::CreateDocumentType(std::u16string_view rootName) {
  Node* n = NewNode(NodeType::DocumentType);
  n->SetName(Intern(rootName));
  return n;
}

namespace {

bool IsFixedName(NodeType type) {
  return type == NodeType::Text || type == NodeType::CData || type == NodeType::Comment;
}

}  // namespace

// Returns an unattached deep copy. Within the same document the strings are shared because they
// live as long as the arena; otherwise they are interned here.
Node* Document::ImportNode(const Node* source) {
  if (!source || source->Type() == NodeType::Document) return nullptr;
  const bool same = source->document_ == this;
  auto copyString = [&](std::u16string_view s) { return same ? s : Intern(s); };
  auto copyOne = [&](const Node* s) {
    Node* n = NewNode(s->Type());
    n->SetName(IsFixedName(s->Type()) ? s->Name() : copyString(s->Name()));  // fixed names are literals
    if (s->Type() != NodeType::Element) n->SetValueView(copyString(s->Value()));
    if (const std::size_t count = s->AttributeCount()) {
      // Matches SetAttribute's capacity rule; for example, three attributes get four slots, so the
      // next SetAttribute at count three needs no growth.
      n->attributes_ = arena_->AllocateArray<Node*>(std::bit_ceil(count));
      for (std::size_t i = 0; i < count; ++i) {
        const Node* a = s->attributes_[i];
        Node* c = NewNode(NodeType::Attribute);
        c->SetName(copyString(a->Name()));
        c->SetValueView(copyString(a->Value()));
        c->parent_ = n;
        n->attributes_[i] = c;
      }
      n->count_ = static_cast<std::uint32_t>(count);
    }
    return n;
  };

  Node* top = copyOne(source);
  const Node* s = source->firstChild_;
  Node* parentCopy = top;  // always the copy of s's parent
  // Pre-order walk without recursion; parentCopy follows the copies' parent links, which LinkLast
  // has set, and so climbs in step with s.
  while (s) {
    Node* c = copyOne(s);
    parentCopy->LinkLast(c);
    if (s->firstChild_) {
      parentCopy = c;
      s = s->firstChild_;
      continue;
    }
    while (s != source && !s->nextSibling_) {
      s = s->parent_;
      parentCopy = parentCopy->parent_;
    }
    if (s == source) break;
    s = s->nextSibling_;
  }
  return top;
}

}  // namespace xml
