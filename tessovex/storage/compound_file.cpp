/*
 * Converts a compound file between its bytes and a tree of `storage` values by way of libgsf.
 * Decoding first counts the directory, then parses on a thread whose stack is sized by that count,
 * and checks what the parser delivered against it. Encoding writes the tree into a memory sink,
 * closes it and copies the bytes out. Either way a `gsf_use` must live for as long as libgsf
 * objects do, as it holds the lock and notes logged warnings. Failures surface as `storage_error`.
 */
#include "tessovex/storage/compound_file.hpp"

#include <gsf/gsf.h>
#include <pthread.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <iterator>
#include <mutex>

#include "tessovex/storage/directory_census.hpp"
#include "tessovex/storage/storage_result.hpp"
#include "tessovex/support/text.hpp"

namespace tessovex {
namespace {

// In UTF-16 units: a directory slot has 64 bytes for the name, which is 32 units with the closing
// zero.
constexpr size_t longest_name = 31;
// The root has depth 0, so up to 64 levels may lie below it. This bounds the recursion of
// `read_storage`.
constexpr int deepest_storage = 64;
constexpr size_t largest_file = 0x7FFF'0000;  // with sectors of 512 bytes a file ends at 2 GiB

// libgsf reads the directory with a recursive call for each slot, and writes it as one long chain.
constexpr size_t basic_stack = 1 << 20;
constexpr size_t stack_per_slot = 1024;

struct drop_reference {
  void operator()(void* object) const { g_object_unref(object); }
};

// Owns one GObject reference. A null from a failed libgsf call may be stored, as `unique_ptr` does
// not run its deleter on null.
template <class Object>
using reference = std::unique_ptr<Object, drop_reference>;

/// The sole use of libgsf by one thread. Much of what goes wrong it only logs, so we listen to that meanwhile.
class gsf_use {
 public:
  gsf_use() {
    const auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING);
    // Handlers apply to the whole process, so `hear` also gets messages of other threads. The
    // thread-local `current` tells ours from theirs.
    for (size_t i = 0; i < std::size(domains); ++i) handlers_[i] = g_log_set_handler(domains[i], levels, hear, nullptr);
    current = this;
  }

  ~gsf_use() {
    // Messages from here on go to the default handler. The lock is still held, as members are
    // destroyed after this body.
    current = nullptr;
    for (size_t i = 0; i < std::size(domains); ++i) g_log_remove_handler(domains[i], handlers_[i]);
  }

  bool warned() const { return warned_; }

 private:
  static void hear(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
    if (current) {
      current->warned_ = true;
    } else {
      g_log_default_handler(domain, level, message, nullptr);  // about another thread's work
    }
  }

  static constexpr const char* domains[] = {"libgsf", "libgsf:msole", "GLib", "GLib-GObject", ""};
  static inline std::mutex mutex;
  static inline thread_local gsf_use* current = nullptr;

  // Taken before the constructor's body runs, so handlers are swapped only under the lock.
  std::lock_guard<std::mutex> lock_{mutex};
  guint handlers_[std::size(domains)];
  bool warned_ = false;
};

/// Runs `work` on a thread of its own, waits for it, and passes on what it throws.
void run_with_stack(size_t stack_size, const std::function<void()>& work) {
  // Can stay on the caller's stack, since the thread is joined before this function returns.
  struct job {
    const std::function<void()>& work;
    std::exception_ptr thrown;
  } ours{work};
  const auto run = [](void* argument) -> void* {
    auto& [work, thrown] = *static_cast<job*>(argument);
    // An exception that left the thread's start function would end the program, so it is carried
    // over and thrown again after the join.
    try {
      work();
    } catch (...) {
      thrown = std::current_exception();
    }
    return nullptr;
  };

  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_t thread;
  const bool started =
      pthread_attr_setstacksize(&attributes, stack_size) == 0 && pthread_create(&thread, &attributes, run, &ours) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) throw storage_error(STG_E_INSUFFICIENTMEMORY);
  pthread_join(thread, nullptr);
  if (ours.thrown) std::rethrow_exception(ours.thrown);
}

// Reading.

void expect_sound(bool condition) {
  if (!condition) throw storage_error(STG_E_DOCFILECORRUPT);
}

/// What a sound file still has to give.
struct still_to_read {
  size_t elements;  ///< exactly
  size_t bytes;     ///< at most, as streams share no sectors
};

// The size is checked before the buffer is allocated, so a false size cannot claim more memory
// than the file has bytes. In a file of 1536 bytes, a stream of 1000 leaves 536, and a second one
// of 600 is refused. A negative size becomes huge in the cast and fails too.
std::shared_ptr<stream_contents> read_stream(GsfInput* input, still_to_read& left) {
  const auto size = static_cast<size_t>(gsf_input_size(input));
  expect_sound(size <= left.bytes);
  left.bytes -= size;
  auto stream = std::make_shared<stream_contents>();
  stream->bytes.resize(size);
  expect_sound(size == 0 || gsf_input_read(input, size, reinterpret_cast<guint8*>(stream->bytes.data())));
  return stream;
}

storage read_storage(GsfInfile* input, int depth, still_to_read& left) {
  expect_sound(depth <= deepest_storage);
  storage result;
  gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(input), result.class_id.data());

  const int count = gsf_infile_num_children(input);
  // Elements are deducted level by level from one shared count, so a tree that yields more than
  // the census found stops here.
  expect_sound(count >= 0 && static_cast<size_t>(count) <= left.elements);
  left.elements -= count;
  for (int i = 0; i < count; ++i) {
    const reference<GsfInput> child(gsf_infile_child_by_index(input, i));
    expect_sound(child && gsf_input_name(child.get()));
    // Keys compare by `element_order`, so two names that differ only in case collide, and the file
    // counts as damaged.
    const auto [place, is_new] = result.elements.try_emplace(utf8_to_utf16(gsf_input_name(child.get())));
    auto& [name, element] = *place;
    expect_sound(is_new && !name.empty() && name.size() <= longest_name);

    // A stream may be a `GsfInfile` as well; its negative number of children is what sets it apart
    // from an empty storage.
    if (GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0) {
      element.inner_storage = std::make_shared<storage>(read_storage(GSF_INFILE(child.get()), depth + 1, left));
    } else {
      element.stream = read_stream(child.get(), left);
    }
  }
  return result;
}

storage read_root(std::string_view image, size_t element_count) {
  // Declared first and so destroyed last: the objects below are released while the lock is held.
  const gsf_use use;
  // FALSE leaves the bytes with the caller, so `image` must outlive `input`.
  const reference<GsfInput> input(
      gsf_input_memory_new(reinterpret_cast<const guint8*>(image.data()), image.size(), FALSE));
  const reference<GsfInfile> file(gsf_infile_msole_new(input.get(), nullptr));
  expect_sound(file && !use.warned());

  still_to_read left{.elements = element_count, .bytes = image.size()};
  storage root = read_storage(file.get(), 0, left);
  // Elements left over were counted but not reached through the tree. With 5 counted and 3 read, 2
  // remain and the file is refused.
  expect_sound(left.elements == 0 && !use.warned());
  return root;
}

// Writing.

/// Gives whether all went well. It goes on regardless, as libgsf wants everything closed that was opened.
bool write_and_close(GsfOutfile* output, const storage& contents) {
  bool written = gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(output), contents.class_id.data());
  // Backwards, each name goes to the front of libgsf's sorted list without a search.
  for (auto place = contents.elements.rbegin(); place != contents.elements.rend(); ++place) {
    const auto& [name, element] = *place;
    const reference<GsfOutput> child(gsf_outfile_new_child(output, utf16_to_utf8(name).c_str(), !element.stream));
    if (!child) {
      written = false;
    } else if (element.stream) {
      const std::string& bytes = element.stream->bytes;
      // `&=` does not short-circuit, so the close below runs even after a failed write.
      written &= gsf_output_write(child.get(), bytes.size(), reinterpret_cast<const guint8*>(bytes.data())) != FALSE;
      written &= gsf_output_close(child.get()) != FALSE;
    } else {
      written &= write_and_close(GSF_OUTFILE(child.get()), *element.inner_storage);
    }
  }
  // The close stands before `&&` so that it happens whatever `written` says.
  return gsf_output_close(GSF_OUTPUT(output)) && written;
}

}  // namespace

// "b" comes before "AA" because it is shorter, and "Data" equals "DATA". Map lookups inherit this,
// so names are found in any case.
bool element_order::operator()(std::u16string_view a, std::u16string_view b) const {
  if (a.size() != b.size()) return a.size() < b.size();
  return std::ranges::lexicographical_compare(a, b, {}, g_unichar_toupper, g_unichar_toupper);
}

// libgsf takes names in UTF-8, so a name must survive the trip there and back. One with an
// unpaired surrogate has no UTF-8 form.
bool is_element_name(std::u16string_view name) {
  return !name.empty() && name.size() <= longest_name && name.find_first_of(u"/\\:!") == name.npos &&
         utf8_to_utf16(utf16_to_utf8(name)) == name;
}

storage decode_compound_file(std::string_view image) {
  const directory_census census = count_directory(image);
  storage root;
  // A directory of 4096 slots gets 1 MiB + 4096 * 1 KiB = 5 MiB of stack.
  run_with_stack(basic_stack + census.slots * stack_per_slot, [&] { root = read_root(image, census.elements); });
  return root;
}

std::string encode_compound_file(const storage& root) {
  const gsf_use use;
  const reference<GsfOutput> sink(gsf_output_memory_new());
  const reference<GsfOutfile> file(gsf_outfile_msole_new(sink.get()));
  if (!file || !write_and_close(file.get(), root) || use.warned()) throw storage_error(STG_E_CANTSAVE);

  const auto size = static_cast<size_t>(gsf_output_size(sink.get()));
  if (size > largest_file) throw storage_error(STG_E_DOCFILETOOLARGE);
  // The bytes belong to `sink`, so they are copied into the string before it is released.
  return {reinterpret_cast<const char*>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()))), size};
}

}  // namespace tessovex
