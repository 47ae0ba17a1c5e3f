// Reading a viewed file into the DOM and the source text, and writing an edited text back safely.
// Sizes are in bytes; a size limit of 0 or less means no limit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "viewer/core/XmlEncoding.h"
#include "xml/Dom.h"

namespace quorin {

// Reads and parses the file. False, with no document, when it cannot be opened or read whole, is
// larger than `sizeLimit` or is not well-formed; `info` then holds what was learnt before that.
// With `text`, the decoded text goes there as UTF-8 instead of into `info.Text` (ParseXmlFileBytes).
bool LoadXmlDocument(const std::u16string& fileName, std::int64_t sizeLimit,
                     std::unique_ptr<xml::Document>& doc, TXmlEncodingInfo& info, std::string* text = nullptr);

// Reads the file and decodes it to the source text. False, with an empty text, when it cannot be
// opened or read whole or is larger than `sizeLimit`.
bool LoadSourceText(const std::u16string& fileName, std::int64_t sizeLimit, std::u16string& text);

// The same, and tells whether the text, saved unchanged as `saveAs` says (the record the document
// was loaded with), would give exactly the file's bytes again; false as well when the text was not
// read.
bool LoadSourceText(const std::u16string& fileName, std::int64_t sizeLimit, const TXmlEncodingInfo& saveAs,
                    std::u16string& text, bool& encodesBackExactly);

// Writes `text` in the encoding and mark state of `info` to a temporary file beside the file, checks
// that it parses and puts it in the file's place. True when the file now holds the text; on false the
// file keeps its content and no temporary file is left behind.
bool SaveTextToFile(const std::u16string& fileName, const std::u16string& text, const TXmlEncodingInfo& info);

// The file's size, or -1 when it cannot be found.
std::int64_t GetFileSize64(const std::u16string& fileName);

}  // namespace quorin
