// Prints the languages that it finds, in the remembered language or else in the one on the command line.

#include "base/system/console.hpp"
#include "base/system/interaction_language.hpp"

int main(int argc, char** argv) {
  using namespace sombrelk;
  init_interaction_language();
  if (argc > 1) set_interaction_language(argv[1]);
  for (const auto& code : interaction_language_codes()) console_write(language_name(code) + ';');
}
