#pragma once

#include <cstddef>
#include <string>

#include "compat/files/file_stream.hpp"

namespace sombrelk {

/// Which file a file variable is bound to, and how it is to be opened.
struct BindingType {
  std::string name;
  bool opened = false;      ///< the last `update`, or any other opening, succeeded; closing leaves it set
  bool mustExist = false;   ///< for `update`: a missing file is an error, not just a failure to open
  bool forReading = false;  ///< opened for input
  bool lockFile = false;    ///< for `update` and `append`: lock the file, shared when `forReading`, else exclusively
};

/// Fails with a recoverable error unless the `size` bytes of the file `name` are a whole number of elements.
void expect_whole_elements(const std::string& name, std::uint64_t size, std::size_t element_size);

/// A file of `T`s (typed_file.hpp), or with `char` a text file (text_file.hpp).
template <class T>
class Bindable;

/// Opening and closing, which typed files and text files share. Copies share the open file and its position. Every
/// opening starts afresh: nothing that was read ahead from an earlier file is kept, and what was written to it is
/// flushed first.
class file_variable {
 public:
  /// Opens `name` for reading; false when that cannot be done. A size that is no whole number of elements is a
  /// recoverable error.
  bool reset(const std::string& name);

  /// Makes or empties `name`, for writing and reading; false when that cannot be done.
  bool rewrite(const std::string& name);

  /// Empties the open file, keeping its lock. A variable that is not open gets a temporary file.
  void rewrite();

  /// Opens an existing file for reading and writing. `binding().opened` tells whether that worked.
  void update(const BindingType& binding);

  /// Reopens the open file so that every write goes to its end.
  void append();

  /// Goes back to the first element.
  void rewind();

  bool isOpen() const { return stream_.is_open(); }
  const BindingType& binding() const { return binding_; }

 protected:
  explicit file_variable(std::size_t element_size) : element_size_(element_size) {}
  ~file_variable() = default;

  virtual void forget_read_ahead() = 0;

  /// Called when this variable leaves its copies behind with the file that they shared.
  virtual void start_new_file() { forget_read_ahead(); }

  BindingType binding_;
  file_stream stream_;

 private:
  bool open(const std::string& name, open_mode mode);
  void flush_output();
  bool holds_whole_elements() const;

  std::size_t element_size_;
};

}  // namespace sombrelk
