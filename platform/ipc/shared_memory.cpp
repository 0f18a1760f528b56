#include "platform/ipc/shared_memory.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <new>

#include "platform/detail/system_call.hpp"
#include "platform/ipc/names.hpp"

namespace sombrelk::platform {
namespace {

// Users are counted with file locks, which the kernel drops however a process ends.
enum lock_byte : off_t {
  gate,      ///< locked exclusively while someone comes or goes
  presence,  ///< every user holds a shared lock on it
};

[[noreturn]] void fail(int error) { throw_system_error(error, "Shared memory"); }

struct flock lock_request(lock_byte byte, short type) {
  return {.l_type = type, .l_whence = SEEK_SET, .l_start = byte, .l_len = 1};
}

bool set_lock(const descriptor& file, lock_byte byte, short type) {
  auto request = lock_request(byte, type);
  return uninterrupted([&] { return fcntl(file.number(), F_OFD_SETLKW, &request); }) == 0;
}

struct stat status_of(const descriptor& file) {
  struct stat status {};
  if (fstat(file.number(), &status) != 0) fail(errno);
  return status;
}

descriptor enter_gate(const std::string& system_name) {
  while (true) {
    descriptor file(shm_open(system_name.c_str(), O_RDWR | O_CREAT, S_IRUSR | S_IWUSR));
    if (!file) fail(errno);
    const auto status = status_of(file);
    if (status.st_uid != geteuid() || (status.st_mode & (S_IRWXG | S_IRWXO)) != 0) fail(EACCES);
    if (!set_lock(file, gate, F_WRLCK)) fail(errno);
    // Its last user may have removed it while we waited.
    if (status_of(file).st_nlink > 0) return file;
  }
}

void leave_gate_as_user(const descriptor& file) {
  if (!set_lock(file, presence, F_RDLCK) || !set_lock(file, gate, F_UNLCK)) fail(errno);
}

}  // namespace

shared_memory::shared_memory(std::string_view name)
    : system_name_(shared_memory_name(name)), file_(enter_gate(system_name_)) {}

std::unique_ptr<shared_memory> shared_memory::open_or_create(std::string_view name, std::size_t size,
                                                             const set_up_action& set_up) {
  std::unique_ptr<shared_memory> memory(new shared_memory(name));
  memory->created_here_ = !memory->has_other_users();
  if (memory->created_here_ && ftruncate(memory->file_.number(), 0) != 0) fail(errno);  // what the killed left behind
  memory->map(memory->created_here_ ? size : file_mapping::whole_file);
  if (memory->created_here_ && set_up) set_up(memory->bytes());
  leave_gate_as_user(memory->file_);
  return memory;
}

std::unique_ptr<shared_memory> shared_memory::open_existing(std::string_view name) {
  std::unique_ptr<shared_memory> memory(new shared_memory(name));
  if (!memory->has_other_users()) return nullptr;
  memory->map(file_mapping::whole_file);
  leave_gate_as_user(memory->file_);
  return memory;
}

shared_memory::~shared_memory() {
  if (set_lock(file_, gate, F_WRLCK) && !has_other_users()) shm_unlink(system_name_.c_str());
  // Closing is not enough: a child that is just being started has a copy of the descriptor.
  set_lock(file_, presence, F_UNLCK);
  set_lock(file_, gate, F_UNLCK);
}

bool shared_memory::has_other_users() const {
  auto request = lock_request(presence, F_WRLCK);
  return fcntl(file_.number(), F_OFD_GETLK, &request) != 0 || request.l_type != F_UNLCK;
}

void shared_memory::map(std::size_t size) {
  mapping_ = file_mapping(file_.number(), true, size);
  if (!mapping_) fail(errno);
}

struct named_mutex::shared_state {
  shared_state() {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
  }

  pthread_mutex_t mutex;
  std::atomic<int> users = 0;  ///< who opened it and did not close it: the killed stay counted
};

named_mutex::named_mutex(std::string_view name)
    : memory_(shared_memory::open_or_create("mutex:" + std::string(name), sizeof(shared_state),
                                            [](std::span<char> bytes) { new (bytes.data()) shared_state; })),
      state_(reinterpret_cast<shared_state*>(memory_->bytes().data())) {
  if (memory_->bytes().size() != sizeof(shared_state)) fail(EINVAL);
  ++state_->users;
}

named_mutex::~named_mutex() {
  while (times_locked_ > 0) unlock();
  --state_->users;
}

void named_mutex::lock() {
  int error = pthread_mutex_lock(&state_->mutex);
  if (error == EOWNERDEAD) error = pthread_mutex_consistent(&state_->mutex);
  if (error != 0) fail(error);
  ++times_locked_;
}

void named_mutex::unlock() {
  --times_locked_;
  pthread_mutex_unlock(&state_->mutex);
}

bool named_mutex::notice_killed_peer() {
  int users = state_->users;
  // The exchange fails when someone came, or left in good order, between the two looks.
  return users > 1 && !memory_->has_other_users() && state_->users.compare_exchange_strong(users, 1);
}

}  // namespace sombrelk::platform
