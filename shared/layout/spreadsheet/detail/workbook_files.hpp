#pragma once

// The spreadsheet link that the library ships: it reads ".xls" workbooks itself, as a program that had them open
// would serve them. A cell "R<row>C<column>" of the used range is its text followed by CR LF, as the program shows
// it; one outside that range is an empty text. "[SAVE()]" does nothing, since nothing is ever changed, and
// "[QUIT()]" closes the conversation's workbook.

#include <memory>

#include "layout/spreadsheet/spreadsheet_link.hpp"

namespace sombrelk {

std::unique_ptr<spreadsheet_link> make_workbook_file_link();

}  // namespace sombrelk
