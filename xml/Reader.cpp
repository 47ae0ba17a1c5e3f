/*
 * Runs a Parser over the bytes and turns its outcome into a ParseResult: the document, or an error
 * message, with line and column when a ParseFailure gives the position.
 */
#include "xml/Reader.h"

#include <new>
#include <stdexcept>

#include "xml/Parser.h"

namespace xml {

ParseResult ParseDocument(std::string_view utf8) {
  ParseResult result;
  detail::Parser parser(utf8);
  try {
    result.document = parser.Run();
  } catch (const detail::ParseFailure& failure) {
    result.error = failure.message;
    parser.Locate(failure.at, result.line, result.column);
  } catch (const std::bad_alloc&) {
    result.error = "out of memory";
  } catch (const std::length_error&) {
    result.error = "document too large";
  }
  return result;
}

}  // namespace xml
