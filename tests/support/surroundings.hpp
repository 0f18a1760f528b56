#pragma once

// What a test changes in the world around the library. Each is put back when the object goes.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "base/program/external_variables.hpp"
#include "base/threads/processors.hpp"

namespace sombrelk {

/// An environment variable, which `read_external_variable` sees at once. "TZ" changes the time zone.
class scoped_variable {
 public:
  scoped_variable(std::string name, const std::string& value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_value_ = old;
    set(value);
  }
  scoped_variable(const scoped_variable&) = delete;
  ~scoped_variable() { set(old_value_); }

 private:
  void set(const std::optional<std::string>& value) {
    value ? setenv(name_.c_str(), value->c_str(), 1) : unsetenv(name_.c_str());
    tzset();
    forget_external_variables();
  }

  std::string name_;
  std::optional<std::string> old_value_;
};

/// A limit on worker threads: 1 makes everything serial, 0 lifts the limit.
class scoped_worker_limit {
 public:
  explicit scoped_worker_limit(int limit) { set_maximum_processors_setting(limit); }
  scoped_worker_limit(const scoped_worker_limit&) = delete;
  ~scoped_worker_limit() { set_maximum_processors_setting(old_limit_); }

 private:
  int old_limit_ = maximum_processors_setting();
};

}  // namespace sombrelk
