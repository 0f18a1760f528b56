#include "compat/files/binding.hpp"

#include <fmt/format.h>

#include "compat/errors.hpp"

namespace sombrelk {

void expect_whole_elements(const std::string& name, std::uint64_t size, std::size_t element_size) {
  if (size % element_size != 0)
    throw recoverable_error(
        fmt::format("Binding error: the size of {} is not a multiple of {} bytes.", name, element_size));
}

bool file_variable::open(const std::string& name, open_mode mode) {
  flush_output();
  binding_.name = name;
  try {
    stream_ = file_stream(name, mode);
  } catch (const io_error&) {
    return false;
  }
  start_new_file();
  return true;
}

/// Left to the old file's closing, a failure would go unseen, and the bytes could land in a file that was just emptied.
void file_variable::flush_output() {
  if (stream_.is_writable()) stream_.flush();
}

bool file_variable::holds_whole_elements() const { return stream_.size() % element_size_ == 0; }

bool file_variable::reset(const std::string& name) {
  if (!open(name, open_mode::read)) return false;
  expect_whole_elements(name, stream_.size(), element_size_);
  binding_.forReading = binding_.opened = true;
  return true;
}

bool file_variable::rewrite(const std::string& name) {
  if (!open(name, open_mode::create)) return false;
  binding_.forReading = false;
  binding_.opened = true;
  return true;
}

void file_variable::rewrite() {
  if (!isOpen() || !binding_.opened)
    stream_ = file_stream::temporary();
  else if (stream_.is_writable())
    stream_.truncate();
  else
    stream_.reopen(stream_.name(), open_mode::create);
  binding_.opened = true;
  forget_read_ahead();
}

void file_variable::update(const BindingType& binding) {
  if (binding.mustExist && !path_exists(binding.name)) throw recoverable_error("Enforcement failed");
  flush_output();
  binding_ = binding;
  stream_ = {};  // first, or a lock that this variable still holds would be waited for
  start_new_file();
  try {
    stream_ = file_stream(binding_.name, open_mode::update);
    // The size is looked at under the lock: until then a writer may be halfway through an element.
    if (binding_.lockFile)
      stream_.lock(binding_.forReading ? platform::lock_kind::shared : platform::lock_kind::exclusive);
    binding_.opened = !binding_.forReading || holds_whole_elements();
  } catch (const io_error&) {
    binding_.opened = false;
  }
  if (!binding_.opened) stream_ = {};
}

void file_variable::append() {
  stream_.reopen(binding_.name, open_mode::append);
  if (binding_.lockFile) stream_.lock(platform::lock_kind::exclusive);
  forget_read_ahead();
  if (!holds_whole_elements())
    throw recoverable_error(
        fmt::format("Binding error: the size of {} is not a multiple of {}.", binding_.name, element_size_));
  binding_.forReading = false;
  binding_.opened = true;
}

void file_variable::rewind() {
  forget_read_ahead();
  stream_.seek(0);
}

}  // namespace sombrelk
