#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace sombrelk {

class catalogue;

/// The user's version of an English text: the text itself when the calling thread's catalogue does not have it.
/// A text that begins with the byte 1 carries its context up to the byte 4.
std::string translate(std::string_view text);

/// The same for a text that means different things in different places, such as the context "menu item".
std::string translate(std::string_view text, std::string_view context);

/// Translates a whole sentence and then puts the names, untranslated and in order, in place of each "$s".
std::string translate_sentence(std::string_view sentence, std::initializer_list<std::string_view> names);

/// Chooses the catalogue of the calling thread; null for none, which is how every thread starts.
void select_catalogue(std::shared_ptr<const catalogue> chosen);
/// The calling thread's catalogue, for handing on to a thread that speaks for it.
std::shared_ptr<const catalogue> selected_catalogue();

}  // namespace sombrelk
