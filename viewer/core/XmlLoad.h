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
//
// With `text`, `info.Text` stays empty and the same text is handed out there as UTF-8 instead, half
// its size, for a caller that reads the source text again and needs this copy only when that fails.
bool ParseXmlFileBytes(std::string bytes, TXmlEncodingInfo& info, std::unique_ptr<xml::Document>& doc,
                       std::string* text = nullptr);

}  // namespace quorin
