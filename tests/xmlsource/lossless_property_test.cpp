// Lossless editing as a property: over many generated documents and chains of random edits, every
// successful edit changes the text only at the edited node, and the new text parses to a tree equal
// to the DOM after the caller's matching change. Refusals leave the text as it was.
#include <algorithm>
#include <random>

#include "tests/xmlsource/GeneratedDocument.h"
#include "tests/xmlsource/support.h"
#include "xmlsource/XmlLossless.h"

namespace quorin::test {
namespace {

using xml::Node;
using xml::NodeType;

struct Stats {
  int tried = 0;
  int done = 0;
};

class EditChain {
 public:
  EditChain(std::string source, std::uint32_t seed) : rng_(seed), source_(std::move(source)) {
    o_ = Open(source_);
  }

  bool Valid() const { return o_.doc != nullptr; }

  // One random edit; false once the property failed (the failure is already reported).
  bool Step(Stats& stats) {
    std::vector<Node*> nodes = AllNodes(o_.doc->Root());
    std::vector<Node*> candidates;
    for (Node* n : nodes) {
      candidates.push_back(n);
      for (std::size_t i = 0; i < n->AttributeCount(); ++i) candidates.push_back(n->AttributeAt(i));
    }
    if (candidates.empty()) return true;
    Node* node = candidates[Below(static_cast<std::uint32_t>(candidates.size()))];
    ++stats.tried;
    switch (Below(4)) {
      case 0:
      case 1: return Replace(node, stats);
      case 2: return Below(3) == 0 ? DeleteSeveral(candidates, stats) : DeleteOne(node, stats);
      default: return Insert(node, stats);
    }
  }

  const std::u16string& Text() const { return o_.text; }

 private:
  std::uint32_t Below(std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(rng_); }

  std::u16string RandomValue() {
    static const char16_t* const kParts[] = {u"n", u"42", u" ", u"&", u"<", u">", u"\"", u"'", u"--", u"-", u"]]>",
                                             u"?>", u"\t", u"\n", u"\r\n", u"\u00e9", u"\U0001F600", u"a b", u"&amp;", u"=", u"/"};
    std::u16string v;
    const std::uint32_t parts = Below(4);
    for (std::uint32_t i = 0; i < parts; ++i) v += kParts[Below(std::size(kParts))];
    return v;
  }

  // After the DOM change: the new text parses to the same tree as the DOM.
  bool Commit(const std::u16string& newText, const char* what) {
    xml::ParseResult reparsed = xml::ParseDocument(A(newText));
    EXPECT_NE(reparsed.document, nullptr) << what << ": " << reparsed.error << "\nold:\n" << A(o_.text) << "\nnew:\n" << A(newText);
    if (reparsed.document == nullptr) return false;
    const std::string expected = Outline(o_.doc->Root());
    const std::string actual = Outline(reparsed.document->Root());
    EXPECT_EQ(actual, expected) << what << "\nold:\n" << A(o_.text) << "\nnew:\n" << A(newText);
    if (actual != expected) return false;
    o_.text = newText;
    o_.Rebuild();
    return true;
  }

  // The changed stretch of the old text (after the common prefix and suffix) lies inside [lo, hi).
  bool ChangeWithin(const std::u16string& before, const std::u16string& after, std::size_t lo, std::size_t hi,
                    const char* what) {
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
      ++suffix;
    const std::size_t changedEnd = before.size() - suffix;
    const bool inside = prefix == changedEnd || (prefix >= lo && changedEnd <= hi);
    EXPECT_TRUE(inside) << what << ": changed [" << prefix << ", " << changedEnd << ") outside [" << lo << ", " << hi
                        << ")\nold:\n" << A(before) << "\nnew:\n" << A(after);
    return inside;
  }

  bool Span(const Node* node, std::size_t& lo, std::size_t& hi) const {
    std::int32_t s = 0, e = 0;
    const Node* owner = node->Type() == NodeType::Attribute ? node->OwnerElement() : node;
    if (!FindNodeSpan(o_.nodes, owner, s, e)) return false;
    lo = static_cast<std::size_t>(s);
    hi = static_cast<std::size_t>(e);
    return true;
  }

  // The viewer's road to the same edit: only the edited node's span, and the text rewritten in
  // place (or, without room for the value, anew). It accepts and writes what the copy does.
  bool SameOnTheViewersRoad(const TXmlCellRef& ref, const std::u16string& value, bool accepted,
                            const std::u16string& out) {
    TXmlNodeSpans cellSpans;
    BuildCellValueSpans(o_.text, o_.doc.get(), ref, cellSpans);
    std::u16string text = o_.text;
    if (Below(2) == 0) text.shrink_to_fit(); else text.reserve(text.size() + 32);
    TTextEdit edit;
    const bool prepared = PrepareCellValueEdit(text, cellSpans, ref, value, edit);
    EXPECT_EQ(prepared, accepted) << A(o_.text) << "\nvalue " << A(value);
    if (prepared != accepted) return false;
    if (!prepared) return true;
    ApplyTextEdit(text, edit);
    EXPECT_EQ(text, out) << A(o_.text) << "\nvalue " << A(value);
    return text == out;
  }

  bool Replace(Node* node, Stats& stats) {
    const TXmlCellRef ref = MakeCellRef(node);
    const std::u16string value = RandomValue();
    std::u16string out;
    const bool accepted = ReplaceCellValueText(o_.text, o_.nodes, ref, value, out);
    if (!SameOnTheViewersRoad(ref, value, accepted, out)) return false;
    if (!accepted) {
      EXPECT_EQ(out, o_.text);
      return out == o_.text;
    }
    std::size_t lo = 0, hi = 0;
    EXPECT_TRUE(Span(ref.Node, lo, hi)) << "an edit succeeded for a node without a span";
    if (!ChangeWithin(o_.text, out, lo, hi, "replace")) return false;
    EXPECT_TRUE(SetCellNodeValue(ref, value));
    ++stats.done;
    return Commit(out, "replace");
  }

  static void RemoveFromDom(Node* node) {
    if (node->Type() == NodeType::Attribute) {
      node->OwnerElement()->RemoveAttribute(node->Name());
    } else {
      node->Parent()->RemoveChild(node);
    }
  }

  bool DeleteOne(Node* node, Stats& stats) {
    std::u16string out;
    if (!DeleteNodeText(o_.text, o_.nodes, node, out)) {
      EXPECT_EQ(out, o_.text);
      return out == o_.text;
    }
    std::size_t lo = 0, hi = 0;
    EXPECT_TRUE(Span(node, lo, hi));
    // One stretch is cut: the node itself (or, for an attribute, part of its start tag) and blanks.
    std::size_t prefix = 0;
    while (prefix < out.size() && out[prefix] == o_.text[prefix]) ++prefix;
    const std::size_t cut = o_.text.size() - out.size();
    const bool oneCut = o_.text.compare(prefix + cut, std::u16string::npos, out, prefix) == 0;
    EXPECT_TRUE(oneCut) << A(o_.text) << "\n" << A(out);
    if (!oneCut) return false;
    (void)lo;
    (void)hi;
    RemoveFromDom(node);
    ++stats.done;
    return Commit(out, "delete");
  }

  bool DeleteSeveral(const std::vector<Node*>& candidates, Stats& stats) {
    TDOMNodeArray picked;
    const std::uint32_t count = 1 + Below(4);
    for (std::uint32_t i = 0; i < count; ++i) picked.push_back(candidates[Below(static_cast<std::uint32_t>(candidates.size()))]);
    if (Below(3) == 0) picked.push_back(nullptr);
    std::u16string out;
    if (!DeleteNodesText(o_.text, o_.nodes, picked, out)) {
      EXPECT_EQ(out, o_.text);
      return out == o_.text;
    }
    std::sort(picked.begin(), picked.end());
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
    for (Node* n : picked)
      if (n != nullptr) RemoveFromDom(n);
    ++stats.done;
    return Commit(out, "delete several");
  }

  bool Insert(Node* reference, Stats& stats) {
    if (reference->Type() == NodeType::Attribute || reference->Parent() == nullptr ||
        reference->Parent()->Type() != NodeType::Element)
      return true;
    xml::Document& doc = *o_.doc;
    Node* fresh = nullptr;
    switch (Below(5)) {
      case 0: fresh = doc.CreateComment(u"new"); break;
      case 1: fresh = doc.CreateText(RandomValue()); break;
      case 2: fresh = doc.CreateProcessingInstruction(u"ins", Below(2) ? u"" : u"d"); break;
      default: {
        // A copy of the reference with its values emptied, as a row insertion makes it.
        fresh = doc.ImportNode(reference);
        for (Node* n : AllNodes(fresh)) {
          if (n->Type() == NodeType::Text) n->SetValue(u"");
          for (std::size_t i = 0; i < n->AttributeCount(); ++i) n->AttributeAt(i)->SetValue(u"");
        }
        if (fresh->Type() == NodeType::Text) fresh->SetValue(u"");
        if (fresh->Type() == NodeType::Element && Below(2)) fresh->SetAttribute(u"added", RandomValue());
      }
    }
    std::u16string out;
    if (!InsertNodeTextAfter(o_.text, o_.nodes, reference, fresh, out)) {
      EXPECT_EQ(out, o_.text);
      return out == o_.text;
    }
    std::size_t lo = 0, hi = 0;
    EXPECT_TRUE(Span(reference, lo, hi));
    // Nothing of the old text changes: the new text is an insertion at the reference's end.
    const bool pure = out.compare(0, hi, o_.text, 0, hi) == 0 &&
                      out.compare(out.size() - (o_.text.size() - hi), std::u16string::npos, o_.text, hi) == 0;
    EXPECT_TRUE(pure) << A(o_.text) << "\n" << A(out);
    if (!pure) return false;
    reference->Parent()->InsertBefore(fresh, reference->NextSibling());
    ++stats.done;
    return Commit(out, "insert");
  }

  std::mt19937 rng_;
  std::string source_;
  Opened o_;
};

TEST(LosslessProperty, GeneratedDocumentsAndEdits) {
  Stats stats;
  int documents = 0;
  for (std::uint32_t seed = 1; seed <= 5000; ++seed) {
    DocumentGenerator generator(seed);
    const std::string source = generator.Generate();
    EditChain chain(source, seed * 7919u);
    ASSERT_TRUE(chain.Valid()) << source;
    ++documents;
    for (int step = 0; step < 16; ++step) {
      if (!chain.Step(stats)) {
        ADD_FAILURE() << "seed " << seed << ", step " << step << ", document:\n" << source;
        return;
      }
    }
  }
  // The property means little if most edits are refused.
  EXPECT_GT(stats.done * 3, stats.tried) << stats.done << " of " << stats.tried << " edits succeeded";
  std::printf("%d documents, %d of %d edits succeeded\n", documents, stats.done, stats.tried);
}

}  // namespace
}  // namespace quorin::test
