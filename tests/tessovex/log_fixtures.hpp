#pragma once

#include <gmock/gmock.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "tessovex/support/guid.hpp"
#include "tessovex/tessovex.h"
#include "tests/support/files.hpp"

namespace tessovex {

using sombrelk::byte_image;
using sombrelk::contents_of;
using sombrelk::hex_bytes;
using sombrelk::make_file;
using sombrelk::temporary_folder;

inline constexpr tessovex_guid sample_id{0x12345678, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};

/// The records of the C interface hold texts that are not const.
inline char16_t* text_field(const char16_t* text) { return const_cast<char16_t*>(text); }

struct codec : std::unique_ptr<tessovex_codec, decltype(&tessovex_delete)> {
  codec() : unique_ptr(tessovex_init(), tessovex_delete) {}
  operator tessovex_codec_handle() const { return get(); }
};

/// What `action` prints on standard output.
template <class Action>
std::string printed_by(Action&& action) {
  testing::internal::CaptureStdout();
  action();
  return testing::internal::GetCapturedStdout();
}

/// An environment variable that is set for a while.
class host_variable {
 public:
  host_variable(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
  ~host_variable() { unsetenv(name_); }

 private:
  const char* name_;
};

/// A disk that is full for any file of more than so many bytes.
class file_size_limit {
 public:
  explicit file_size_limit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_limit_);
    const rlimit limit{bytes, old_limit_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~file_size_limit() {
    setrlimit(RLIMIT_FSIZE, &old_limit_);
    signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_limit_;
  sighandler_t old_handler_ = signal(SIGXFSZ, SIG_IGN);
};

}  // namespace tessovex
