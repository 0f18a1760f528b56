#pragma once

#include <string>
#include <string_view>

#include "output/headings/detail/page_headings.hpp"
#include "output/job/detail/print_job.hpp"

namespace sombrelk {

/// Starts a new page and prints the heading for it: level 1 on the first page of the job, level 2 on the others.
void PRS_print_page_heading(std::string_view title);
/// Prints one heading of the global store.
void PRS_print_heading(PRS_print_kind print_kind, const PRS_page_heading& heading, std::string_view title);
/// The text an object shows; the chapter-name object shows the job's chapter name when `in_print`.
std::string PRS_heading_object_text(std::string_view title, const PRS_heading_object& object, bool in_print);

/// Searches one heading for page-number and chapter-name objects.
bool PRS_heading_page_request(const PRS_page_heading& heading, bool only_printable, int& first_page,
                              std::string& chapter);
/// The same for all headings of the global store.
bool PRS_headings_page_request(int& first_page, std::string& chapter);

}  // namespace sombrelk
