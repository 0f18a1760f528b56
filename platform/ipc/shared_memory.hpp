#pragma once

// Named memory and named mutexes that the programs of one user share. Each exists for as long as some process has it
// open: the last one to leave removes it, and what killed processes left behind counts as absent.

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/descriptor.hpp"
#include "platform/files/file_mapping.hpp"

namespace sombrelk::platform {

class shared_memory {
 public:
  using set_up_action = std::function<void(std::span<char>)>;

  /// Opens the memory `name`. If there is none it is made of `size` zeros, which `set_up` may fill in before any other
  /// process sees them. Throws `std::system_error`.
  static std::unique_ptr<shared_memory> open_or_create(std::string_view name, std::size_t size,
                                                       const set_up_action& set_up = {});

  /// Null when there is none. Throws `std::system_error`.
  static std::unique_ptr<shared_memory> open_existing(std::string_view name);

  shared_memory(const shared_memory&) = delete;
  ~shared_memory();

  /// All of it, in the size that its maker chose.
  std::span<char> bytes() const { return mapping_.bytes(); }
  bool created_here() const { return created_here_; }
  bool has_other_users() const;

 private:
  /// Returns with the others kept from opening and closing it.
  explicit shared_memory(std::string_view name);
  void map(std::size_t size);

  std::string system_name_;
  descriptor file_;
  file_mapping mapping_;
  bool created_here_ = false;
};

/// A mutex between processes. Its owner may lock it again, and an owner that dies releases it.
class named_mutex {
 public:
  /// Throws `std::system_error`.
  explicit named_mutex(std::string_view name);
  named_mutex(const named_mutex&) = delete;
  ~named_mutex();

  void lock();
  void unlock();

  /// True, once, when nobody else has the mutex open and some process died with it open.
  bool notice_killed_peer();

 private:
  struct shared_state;

  std::unique_ptr<shared_memory> memory_;
  shared_state* state_;
  int times_locked_ = 0;
};

}  // namespace sombrelk::platform
