/*
 * Runs a program or a function in a forked child with its input and output on pipes, so that a
 * test can write to it, read its lines, signal it and collect its exit status. id_ holds the child
 * until wait takes its status and is 0 afterwards, when send_signal and the destructor do nothing.
 */
#include "tests/support/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace sombrelk {
namespace {

int execute(std::vector<std::string> arguments, std::vector<std::string> environment) {
  // putenv keeps the pointer itself, so the strings have to live until execvp; as parameters
  // passed by value they do.
  for (auto& setting : environment) putenv(setting.data());
  std::vector<char*> pointers;
  for (auto& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  execvp(pointers[0], pointers.data());
  return 127;
}

}  // namespace

child_process::child_process(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
    : child_process([&] { return execute(arguments, environment); }) {}

child_process::child_process(const std::function<int()>& body) {
  int to_child[2];
  int from_child[2];
  if (pipe2(to_child, O_CLOEXEC) != 0 || pipe2(from_child, O_CLOEXEC) != 0) throw std::runtime_error("no pipes");
  const platform::descriptor childs_input(to_child[0]);
  const platform::descriptor childs_output(from_child[1]);
  input_ = platform::descriptor(to_child[1]);
  output_ = platform::descriptor(from_child[0]);

  // Text still buffered at the fork would be written by both processes.
  std::fflush(nullptr);
  id_ = fork();
  if (id_ < 0) throw std::runtime_error("cannot fork");
  if (id_ > 0) return;

  prctl(PR_SET_PDEATHSIG, SIGKILL);
  dup2(childs_input.number(), STDIN_FILENO);
  dup2(childs_output.number(), STDOUT_FILENO);
  dup2(childs_output.number(), STDERR_FILENO);
  input_ = {};
  output_ = {};
  const int status = [&]() noexcept { return body(); }();  // an error must not unwind into the copy of the test
  std::fflush(nullptr);
  _exit(status);
}

child_process::~child_process() {
  if (id_ == 0) return;
  send_signal(SIGKILL);
  wait();
}

void child_process::write(std::string_view text) {
  if (::write(input_.number(), text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    throw std::runtime_error("cannot write to the child");
}

std::optional<std::string> child_process::read_line(std::chrono::milliseconds patience) {
  std::string line;
  pollfd waiting{output_.number(), POLLIN, 0};
  // Reads one byte at a time so that nothing after the newline is taken from the pipe. The
  // patience holds for each byte, not for the whole line.
  for (char next = 0; poll(&waiting, 1, static_cast<int>(patience.count())) > 0 && read(waiting.fd, &next, 1) == 1;) {
    if (next == '\n') return line;
    line += next;
  }
  return line.empty() ? std::nullopt : std::optional(line);
}

void child_process::send_signal(int number) {
  // kill with 0 would signal the whole process group of the test.
  if (id_ != 0) kill(id_, number);
}

int child_process::wait() {
  if (id_ == 0) throw std::logic_error("the child has been waited for");
  // Ends the child's input first, since a child that reads until then might otherwise never exit.
  input_ = {};
  int status = 0;
  waitpid(std::exchange(id_, 0), &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace sombrelk
