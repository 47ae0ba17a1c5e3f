// Deterministic generated XML inputs for benchmarks: a large document that looks like real data and
// a plain table. Both return UTF-8 text that the reader accepts.
#pragma once

#include <cstddef>
#include <string>

namespace quorin {

// A document of about `approxBytes` bytes (never much less): a catalogue of records, nested a few
// levels deep, indented with CR LF line ends, with attributes in both quote styles, text holding
// character and predefined entity references, non-ASCII text, CDATA sections, comments and
// processing instructions. The same size always gives the same text.
std::string GenerateXmlDocument(std::size_t approxBytes);

// A table: <table> holding `rows` <row> elements, each with `columns` child elements <c1>..<cN>
// holding short texts and numbers (LF line ends, two-space indentation).
std::string GenerateXmlTable(std::size_t rows, std::size_t columns = 8);

}  // namespace quorin
