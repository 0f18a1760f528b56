#pragma once

#include <string>
#include <string_view>

// Context help. Each screen pushes the topic that describes it and pops it when it closes. Main thread only.

namespace sombrelk {

/// A topic without ".html" is an anchor in the program's own manual page. Topics without a page of their own are
/// passed over when the manual is opened.
void push_manual_topic(std::string_view topic, bool has_page);
/// Replaces the innermost topic, if there is one.
void set_manual_topic(std::string_view topic);
void pop_manual_topic();

/// The page reference of the innermost topic; empty when there is none.
std::string current_manual_topic();

/// Opens the manual at the innermost topic that has a page.
void open_manual_for_current_topic();
void open_manual_page(std::string_view page);
/// Opens the manual at `topic`, read as `push_manual_topic` reads it.
void open_manual_topic(std::string_view topic);

}  // namespace sombrelk
