// The portable half of loading a file: from its bytes to the DOM and to the source text.
#pragma once

#include <memory>
#include <string>

#include "viewer/core/XmlEncoding.h"
#include "xml/Dom.h"

namespace quorin {

// Decodes the file's bytes, fills `info` (`Text` keeps the file's own declaration) and parses a UTF-8
// copy whose declaration names UTF-8. True when the reader built a document; on false `doc` is null
// and `info` holds whatever was learnt before the reader refused the text.
bool ParseXmlFileBytes(std::string bytes, TXmlEncodingInfo& info, std::unique_ptr<xml::Document>& doc);

// The file's bytes decoded to the source text, exactly as `ParseXmlFileBytes` sets `info.Text`.
std::u16string DecodeXmlFileBytes(std::string bytes);

}  // namespace quorin
