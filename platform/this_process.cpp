#include "platform/this_process.hpp"

#include <malloc.h>
#include <pwd.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

namespace sombrelk::platform {
namespace {

std::vector<std::string> read_arguments() {
  std::vector<std::string> arguments;
  std::ifstream command_line("/proc/self/cmdline", std::ios::binary);
  for (std::string argument; std::getline(command_line, argument, '\0');) arguments.push_back(argument);
  if (arguments.empty()) arguments.emplace_back();
  return arguments;
}

/// The thread that gives the freed heap back while the rest goes on. A jthread, so that one still running when the
/// process ends is waited for.
std::mutex giving_back_mutex;
std::jthread giving_back;

}  // namespace

std::uint32_t process_id() { return static_cast<std::uint32_t>(getpid()); }

const std::vector<std::string>& process_arguments() {
  static const auto arguments = read_arguments();
  return arguments;
}

std::vector<std::string> process_environment() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry && *entry; ++entry) entries.emplace_back(*entry);
  return entries;
}

environment_watch::environment_watch(std::string name) : name_(std::move(name)) {}

bool environment_watch::unchanged(char* const* list) const {
  if (seen_.empty() || list != list_) return false;
  if (!list) return true;
  // The C library adds an entry at the end, growing the list in place or moving it, and takes one out by moving those
  // after it down inside the list. The entries are compared up to the first that differs or the end of the list, so
  // that a list shorter than the one seen is not read past its end.
  for (std::size_t k = 0;; ++k) {
    if (list[k] != seen_[k]) return false;
    if (!list[k]) return true;
  }
}

const char* environment_watch::value() {
  char** const list = environ;
  if (unchanged(list)) return value_;
  std::size_t count = 0;
  while (list && list[count]) ++count;
  seen_.assign(list, list + count);
  seen_.push_back(nullptr);
  list_ = list;
  value_ = std::getenv(name_.c_str());
  return value_;
}

std::filesystem::path program_file() {
  std::error_code error;
  const auto file = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::absolute(process_arguments()[0], error) : file;
}

std::string host_name() {
  char name[HOST_NAME_MAX + 1] = {};
  return gethostname(name, HOST_NAME_MAX) == 0 ? name : "";
}

std::string login_name() {
  passwd entry{};
  passwd* found = nullptr;
  char texts[16384];
  getpwuid_r(geteuid(), &entry, texts, sizeof texts, &found);
  return found ? found->pw_name : "";
}

bool debugger_is_attached() {
  std::ifstream status("/proc/self/status");
  int tracer = 0;
  for (std::string word; status >> word;)
    if (word == "TracerPid:") return status >> tracer && tracer != 0;
  return false;
}

int available_processors() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return CPU_COUNT(&allowed);
  return std::max(1, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
}

std::size_t heap_in_use() {
  const auto heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
}

void keep_freed_heap(std::size_t bytes) {
  const int limit = static_cast<int>(std::min<std::size_t>(bytes, INT_MAX));
  mallopt(M_TRIM_THRESHOLD, limit);
  mallopt(M_MMAP_THRESHOLD, limit);
}

double resident_megabytes() {
  std::ifstream statm("/proc/self/statm");
  double pages = 0;
  double resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

void give_freed_heap_back() { malloc_trim(0); }

void start_giving_freed_heap_back() {
  const std::lock_guard lock(giving_back_mutex);
  if (giving_back.joinable()) giving_back.join();
  giving_back = std::jthread([] { malloc_trim(0); });
}

void wait_for_freed_heap_given_back() {
  const std::lock_guard lock(giving_back_mutex);
  if (giving_back.joinable()) giving_back.join();
}

std::size_t raise_descriptor_limit() {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  const rlimit raised{limit.rlim_max, limit.rlim_max};
  return setrlimit(RLIMIT_NOFILE, &raised) == 0 ? raised.rlim_cur : limit.rlim_cur;
}

}  // namespace sombrelk::platform
