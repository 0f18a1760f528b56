#pragma once

#include <string>
#include <string_view>

#include "output/headings/heading_editing.hpp"
#include "output/headings/page_headings.hpp"
#include "output/job/detail/print_job.hpp"

namespace sombrelk {

/// Starts a new page and prints the heading for it: level 1 on the first page of the job, level 2 on the others.
void PRS_print_page_heading(std::string_view title);
/// Prints one heading of the global store.
void PRS_print_heading(PRS_print_kind print_kind, const PRS_page_heading& heading, std::string_view title);
/// Searches one heading for page-number and chapter-name objects.
bool PRS_heading_page_request(const PRS_page_heading& heading, bool only_printable, int& first_page,
                              std::string& chapter);
/// The same for all headings of the global store.
bool PRS_headings_page_request(int& first_page, std::string& chapter);

/// Asks the user for the chapter name and the first page number of a job when a printable heading holds a page-number
/// or chapter-name object, offering what the headings hold. Without such an object nothing is asked: confirmed, page
/// 0, no chapter. A page text that is no number, or is negative, gives 0 (no numbering); an empty one keeps the
/// headings' value. The caller starts the job only when `confirmed`.
void PRS_ask_chapter_and_page(std::string& chapter, int& first_page, bool& confirmed);

}  // namespace sombrelk
