// A generated document whose text is one long run without a single ASCII byte, as a big text node
// in Chinese or Japanese is.
#pragma once

#include <cstddef>
#include <string>

namespace quorin {

// <doc><t>RUN</t></doc> behind an XML declaration, where RUN is about `runBytes` bytes (never less)
// of CJK ideographs in UTF-8 (3 bytes each) with a 4-byte character now and then.
std::string GenerateNonAsciiRunXml(std::size_t runBytes);

}  // namespace quorin
