#include "viewer/core/XmlLoad.h"

#include <utility>

#include "xml/Reader.h"
#include "xml/Utf.h"

namespace quorin {

bool ParseXmlFileBytes(std::string bytes, TXmlEncodingInfo& info, std::unique_ptr<xml::Document>& doc,
                       std::string* text) {
  doc.reset();
  std::string utf8;
  DetectEncodingAndDecode(std::move(bytes), info, utf8);
  if (text == nullptr) info.Text = xml::Utf8ToUtf16(utf8);
  std::size_t at = 0;
  std::size_t length = 0;
  const bool rewrite = FindDeclEncodingValue(utf8, at, length);
  const std::string declared = rewrite ? utf8.substr(at, length) : std::string();
  if (rewrite) utf8.replace(at, length, "UTF-8");
  // The reader reads the buffer in place: a stream copy of it would only cost memory.
  xml::ParseResult parsed = xml::ParseDocument(utf8);
  doc = std::move(parsed.document);
  if (text != nullptr) {
    if (rewrite) utf8.replace(at, 5, declared);  // the file's own declaration again
    *text = std::move(utf8);
  }
  return doc != nullptr;
}

}  // namespace quorin
