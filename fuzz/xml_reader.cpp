// libFuzzer target: the reader never crashes, and whatever it accepts the writer serialises to
// text that reads back to the same tree (compared through a second serialisation).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "xml/Dom.h"
#include "xml/Reader.h"
#include "xml/Writer.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  xml::ParseResult first = xml::ParseDocument(input);
  if (!first.document) {
    Check(!first.error.empty() && first.line >= 1 && first.column >= 1, "a failure has a message and a position");
    return 0;
  }
  Check(first.document->DocumentElement() != nullptr, "an accepted document has a root element");

  const std::string once = xml::SerializeDocument(*first.document);
  xml::ParseResult second = xml::ParseDocument(once);
  Check(second.document != nullptr, "the writer's output is well-formed");
  Check(xml::SerializeDocument(*second.document) == once, "the tree reads back equal");
  Check(second.document->Version() == first.document->Version(), "the version survives");

  // Import and clone give the same serialisation; text content can be taken of the root.
  xml::Document copy;
  copy.SetVersion(first.document->Version());  // the writer escapes by the version
  xml::Node* imported = copy.ImportNode(first.document->DocumentElement());
  Check(imported && copy.Root()->AppendChild(imported), "a new document takes an imported root");
  Check(xml::SerializeNode(*imported) == xml::SerializeNode(*first.document->DocumentElement()), "import copies");
  (void)imported->TextContent();
  return 0;
}
