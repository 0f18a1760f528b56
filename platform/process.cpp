/*
 * Starts programs, feeds or reads them, and collects their status. Each start goes through
 * `started_program`, which owns one child. Until `wait` has collected the status the system keeps
 * the child's id, so the destructor's `kill` cannot reach a stranger; afterwards the stored status
 * answers instead of the id. The functions around it differ in what they connect to the child and
 * in who waits for it.
 */
#include "platform/process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <memory>
#include <thread>

#include "platform/detail/system_call.hpp"
#include "platform/this_process.hpp"

namespace sombrelk::platform {
namespace {

// The pointers lead into `texts`, which must outlive their use. The closing null ends the list for
// the system.
std::vector<char*> pointers_to(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (const auto& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

std::vector<std::string> environment_with(const std::vector<std::string>& variables) {
  auto environment = variables;
  for (const auto& ours : process_environment()) {
    // The name keeps its "=", so a given "LANG=C" replaces our "LANG=de" but leaves "LANGUAGE=de"
    // in place.
    const auto name = ours.substr(0, ours.find('=') + 1);
    if (std::ranges::none_of(variables, [&](const std::string& variable) { return variable.starts_with(name); }))
      environment.push_back(ours);
  }
  return environment;
}

pid_t spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            const descriptor& output, const descriptor& input) {
  if (arguments.empty()) throw_system_error(EINVAL, "No program to start");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input) posix_spawn_file_actions_adddup2(&actions, input.number(), STDIN_FILENO);
  if (output) {
    posix_spawn_file_actions_adddup2(&actions, output.number(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output.number(), STDERR_FILENO);
  }
  pid_t child = 0;
  const int error = posix_spawnp(&child, arguments[0].c_str(), &actions, nullptr, pointers_to(arguments).data(),
                                 pointers_to(environment).data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw_system_error(error, "Cannot start " + arguments[0]);
  return child;
}

int wait_for_exit(pid_t child) {
  int status = 0;
  if (uninterrupted([&] { return waitpid(child, &status, 0); }) < 0) return -1;
  // Exit code 3 gives 3, and an end by SIGKILL, signal 9, gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string read_to_end(const descriptor& input) {
  std::string text;
  char block[4096];
  while (true) {
    const ssize_t count = uninterrupted([&] { return read(input.number(), block, sizeof block); });
    if (count <= 0) return text;
    text.append(block, count);
  }
}

}  // namespace

started_program::started_program(const std::vector<std::string>& arguments, const std::vector<std::string>& variables,
                                 const descriptor& output, const descriptor& input)
    : id_(spawn(arguments, environment_with(variables), output, input)) {}

program_with_input::program_with_input(const std::vector<std::string>& arguments) {
  // A socket rather than a pipe, so that a write to a program that has ended fails without a signal.
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
    throw std::system_error(last_error(), "Cannot make a socket pair");
  // This closes our copy of the program's end when the constructor returns. Were it kept open,
  // writes would not fail once the program has ended.
  descriptor for_program(ends[1]);
  to_program_ = descriptor(ends[0]);
  shutdown(to_program_.number(), SHUT_RD);
  program_ = std::make_unique<started_program>(arguments, std::vector<std::string>{}, descriptor{}, for_program);
}

bool program_with_input::write(std::string_view bytes, deadline limit) {
  while (!bytes.empty()) {
    if (!wait_until_ready(to_program_, POLLOUT, limit)) return false;
    // The socket itself blocks, so without MSG_DONTWAIT a large send could outlast `limit`. This
    // takes what fits now, and the loop waits for room for the rest.
    const ssize_t sent = send(to_program_.number(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

started_program::~started_program() {
  if (!has_ended()) kill(id_, SIGKILL);
  wait();
}

bool started_program::has_ended() const {
  siginfo_t end{};
  // WNOWAIT leaves the status for `wait` to collect. `si_pid` stays 0 while the program runs, and
  // a failing `waitid` counts as an end.
  return status_ || waitid(P_PID, id_, &end, WEXITED | WNOHANG | WNOWAIT) != 0 || end.si_pid != 0;
}

int started_program::wait() {
  if (!status_) status_ = wait_for_exit(id_);
  return *status_;
}

process_result run_process(const std::vector<std::string>& arguments) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::system_error(last_error(), "Cannot make a pipe");
  const descriptor from_child(ends[0]);
  // Our writing end is a temporary, closed when this statement ends; otherwise `read_to_end` would
  // never see the end.
  started_program program(arguments, {}, descriptor(ends[1]));
  // Reading comes before waiting: a program that fills the pipe stops until somebody reads, and so
  // would never exit.
  auto output = read_to_end(from_child);
  return {program.wait(), std::move(output)};
}

std::shared_future<int> start_process(const std::vector<std::string>& arguments) {
  // A thread collects the status, so that the program leaves no entry behind when nobody asks after it.
  std::packaged_task<int()> wait([program = std::make_unique<started_program>(arguments)] { return program->wait(); });
  auto status = wait.get_future().share();
  std::thread(std::move(wait)).detach();
  return status;
}

bool process_is_running(std::uint32_t id) {
  // The file reads "id (name) state ...", and the name may hold anything.
  std::string status;
  std::getline(std::ifstream("/proc/" + std::to_string(id) + "/stat"), status, '\0');
  // The last ") " is the one after the name: in "7 (a) Z) S 1" it leads to the state S, where the
  // first would give Z. A missing file leaves the text empty and gives false.
  const auto end_of_name = status.rfind(") ");
  return end_of_name != std::string::npos && status[end_of_name + 2] != 'Z' && status[end_of_name + 2] != 'X';
}

}  // namespace sombrelk::platform
