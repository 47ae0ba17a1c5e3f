#include "viewer/core/XmlLoad.h"

#include <utility>

#include "xml/Reader.h"
#include "xml/Utf.h"

namespace quorin {

bool ParseXmlFileBytes(std::string bytes, TXmlEncodingInfo& info, std::unique_ptr<xml::Document>& doc) {
  doc.reset();
  std::string utf8;
  DetectEncodingAndDecode(std::move(bytes), info, utf8);
  info.Text = xml::Utf8ToUtf16(utf8);
  SetDeclEncodingUtf8(utf8);
  // The reader reads the buffer in place: a stream copy of it would only cost memory.
  xml::ParseResult parsed = xml::ParseDocument(utf8);
  doc = std::move(parsed.document);
  return doc != nullptr;
}

std::u16string DecodeXmlFileBytes(std::string bytes) {
  TXmlEncodingInfo info;
  std::string utf8;
  DetectEncodingAndDecode(std::move(bytes), info, utf8);
  return xml::Utf8ToUtf16(utf8);
}

}  // namespace quorin
