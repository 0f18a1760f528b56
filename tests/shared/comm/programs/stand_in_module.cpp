// Plays a module of the family. It adds the lines of its request to the file that DIVORORA names, and answers.

#include <cstdlib>
#include <fstream>
#include <string>

#include "comm/connection/transfer.hpp"

int main(int argc, char** argv) {
  using namespace sombrelk;
  const std::string option = "-xmlruvointernalserver=";
  const std::string argument = argc == 2 ? argv[1] : "";
  if (!argument.starts_with(option) || argument.size() != option.size() + 32) return 1;

  ipc_connection_info_type link;
  ipc_init_connection(link, ipc_connection_type::shared_memory);
  link.shm_name = argument.substr(option.size());
  link.shm_in_prefix = "B";
  link.shm_out_prefix = "A";
  if (!ipc_connect(link) || !ipc_wait_for_client(link)) return 1;

  std::ofstream log(std::getenv("DIVORORA"), std::ios::app);
  while (!ipc_end_of_input(link)) log << ipc_receive_string(link, 1000) << '\n';
  ipc_disconnect(link);
}
