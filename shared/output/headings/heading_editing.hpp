#pragma once

// What the page-heading editor needs of the printing of headings.

#include <string>
#include <string_view>

#include "output/headings/page_headings.hpp"

namespace sombrelk {

/// The text an object shows; the chapter-name object shows the job's chapter name when `in_print`.
std::string PRS_heading_object_text(std::string_view title, const PRS_heading_object& object, bool in_print);

/// Prints one heading on a page of its own, as a test. When the heading numbers its pages or names a chapter, the
/// user is asked for the chapter and first page first, and nothing is printed when that is cancelled.
void PRS_test_print_page_heading(const PRS_page_heading& heading);

}  // namespace sombrelk
