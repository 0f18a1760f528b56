// Stands in for the help viewer: it notes its start and every command line it reads in the file $HELP_LOG.

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  std::ofstream log(std::getenv("HELP_LOG"), std::ios::app);
  log << "started";
  for (int i = 1; i < argc; ++i) log << ' ' << argv[i];
  log << std::endl;
  for (std::string line; std::getline(std::cin, line);) log << line << std::endl;
}
