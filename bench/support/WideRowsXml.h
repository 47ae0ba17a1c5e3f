// A generated table whose rows are wide rather than many: few rows, each with many distinct child
// names, so that the table has one column per name.
#pragma once

#include <cstddef>
#include <string>

namespace quorin {

// <table> holding `rows` <row> elements, each with the children <f1>..<fN> (N = `names`) in that
// order, each holding a short number. UTF-8, LF line ends.
std::string GenerateWideRowsXml(std::size_t rows, std::size_t names);

}  // namespace quorin
