#include "platform/process.hpp"

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/descriptor.hpp"

namespace sombrelk::platform {
namespace {

std::vector<std::string> read_arguments() {
  std::vector<std::string> arguments;
  std::ifstream command_line("/proc/self/cmdline", std::ios::binary);
  for (std::string argument; std::getline(command_line, argument, '\0');) arguments.push_back(argument);
  if (arguments.empty()) arguments.emplace_back();
  return arguments;
}

std::vector<char*> pointers_to(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (const auto& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

std::vector<std::string> environment_with(const std::vector<std::string>& variables) {
  auto environment = variables;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view ours = *entry;
    const auto name = ours.substr(0, ours.find('=') + 1);
    if (std::ranges::none_of(variables, [&](const std::string& variable) { return variable.starts_with(name); }))
      environment.emplace_back(ours);
  }
  return environment;
}

/// Without an `output`, the child writes where we do.
pid_t spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& variables,
            const descriptor& output) {
  if (arguments.empty()) throw std::system_error(EINVAL, std::generic_category(), "No program to start");
  const auto environment = environment_with(variables);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output) {
    posix_spawn_file_actions_adddup2(&actions, output.number(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output.number(), STDERR_FILENO);
  }
  pid_t child = 0;
  const int error = posix_spawnp(&child, arguments[0].c_str(), &actions, nullptr, pointers_to(arguments).data(),
                                 pointers_to(environment).data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::system_error(error, std::generic_category(), "Cannot start " + arguments[0]);
  return child;
}

std::string read_to_end(const descriptor& input) {
  std::string text;
  char block[4096];
  while (true) {
    const ssize_t count = read(input.number(), block, sizeof block);
    if (count > 0)
      text.append(block, count);
    else if (count == 0 || errno != EINTR)
      return text;
  }
}

int wait_for_exit(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "Cannot wait for a program");
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

const std::vector<std::string>& process_arguments() {
  static const auto arguments = read_arguments();
  return arguments;
}

std::vector<std::string> process_environment() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry && *entry; ++entry) entries.emplace_back(*entry);
  return entries;
}

std::filesystem::path program_file() {
  std::error_code error;
  const auto file = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::absolute(process_arguments()[0], error) : file;
}

std::uint32_t process_id() { return static_cast<std::uint32_t>(getpid()); }

bool process_is_running(std::uint32_t id) {
  // The file reads "id (name) state ...", and the name may hold anything.
  std::string status;
  std::getline(std::ifstream("/proc/" + std::to_string(id) + "/stat"), status, '\0');
  const auto end_of_name = status.rfind(") ");
  return end_of_name != std::string::npos && status[end_of_name + 2] != 'Z' && status[end_of_name + 2] != 'X';
}

std::size_t heap_in_use() {
  const auto heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
}

process_result run_process(const std::vector<std::string>& arguments) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "Cannot make a pipe");
  const descriptor from_child(ends[0]);
  const pid_t child = spawn(arguments, {}, descriptor(ends[1]));
  auto output = read_to_end(from_child);
  return {wait_for_exit(child), std::move(output)};
}

std::shared_future<int> start_process(const std::vector<std::string>& arguments) {
  // A thread collects the status, so that the program leaves no entry behind when nobody asks after it.
  std::packaged_task<int()> wait([child = spawn(arguments, {}, {})] { return wait_for_exit(child); });
  auto status = wait.get_future().share();
  std::thread(std::move(wait)).detach();
  return status;
}

started_program::started_program(const std::vector<std::string>& arguments, const std::vector<std::string>& variables)
    : id_(spawn(arguments, variables, {})) {}

started_program::~started_program() {
  if (!has_ended()) kill(id_, SIGKILL);
  wait();
}

bool started_program::has_ended() const {
  siginfo_t end{};
  return id_ == 0 || waitid(P_PID, id_, &end, WEXITED | WNOHANG | WNOWAIT) != 0 || end.si_pid != 0;
}

void started_program::wait() {
  while (id_ != 0 && waitpid(id_, nullptr, 0) < 0 && errno == EINTR) continue;
  id_ = 0;
}

}  // namespace sombrelk::platform
