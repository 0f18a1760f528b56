/*
 * Lets programs that work on the same path share data and know of each other. ruvoipc_attach turns
 * the path into a name, opens a small control block under it and lists this process there; the
 * data lies in a second block, whose name carries its size. ruvoipc_publish writes the data and
 * raises a version number, and ruvoipc_read_if_changed hands the data on when that number has
 * passed the one last seen. A named mutex, held through locked_control, guards these steps. While
 * sharing is off, nothing is published, read or compared.
 */
#include "comm/shared_memory/registry.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>
#include <string>
#include <system_error>

#include "base/files/file_names.hpp"
#include "base/text/path_text.hpp"
#include "compat/errors.hpp"
#include "platform/ipc/shared_memory.hpp"
#include "platform/process.hpp"
#include "platform/this_process.hpp"

namespace sombrelk {
namespace {

constexpr std::int32_t most_processes = 20;
constexpr std::int32_t least_capacity = 16384;

struct process_entry {
  std::uint32_t id = 0;
  std::int32_t value = 0;
  std::uint8_t flag = 0;
  std::array<std::uint8_t, 3> padding{};
};

/// As it lies in the shared memory, where it starts as zeros.
struct control_block {
  std::int32_t version;
  std::int32_t data_size;
  std::int32_t capacity;
  std::int32_t count;
  std::array<process_entry, most_processes> entries;

  // The count comes out of shared memory, so it is held between 0 and 20 before it bounds
  // anything: a count of 99 gives all 20 entries and -1 gives none.
  std::span<process_entry> processes() { return std::span(entries).first(std::clamp(count, 0, most_processes)); }

  template <class Predicate>
  void remove_if(Predicate unwanted) {
    // The entries that stay move up in order; what lies beyond the new count is stale until enter
    // overwrites it whole.
    const auto listed = processes();
    count = static_cast<std::int32_t>(std::ranges::remove_if(listed, unwanted).begin() - listed.begin());
  }
};
// Four numbers of 4 bytes and 20 entries of 12 make 16 + 240 = 256. Programs that share a registry
// must agree on this layout.
static_assert(sizeof(control_block) == 256);

std::atomic<bool> sharing = false;

bool is_own(const process_entry& entry) { return entry.id == platform::process_id(); }
bool has_ended(const process_entry& entry) { return !is_own(entry) && !platform::process_is_running(entry.id); }

/// From the full path: programs in two folders may each have a file of the same name.
std::string registry_name(std::string_view path) {
  // Separators of either kind become a percent sign: /data/plan gives %data%plan.
  std::string name = full_path_name(expand_file_name(path));
  std::ranges::replace_if(
      name, [](char c) { return c == '\\' || c == '/'; }, '%');
  return name;
}

}  // namespace

struct ruvoipc_shared_block_type::attachment {
  // Leaves the lock held, so that ruvoipc_attach can enter this process before another gets in;
  // the locked_control there lets go. The size check allows control() to treat the bytes as a
  // control_block.
  explicit attachment(const std::string& name) : name(name), mutex(name + "_mtx") {
    lock();
    control_memory = platform::shared_memory::open_or_create(name, sizeof(control_block));
    if (control_memory->bytes().size() < sizeof(control_block))
      throw std::system_error(std::make_error_code(std::errc::invalid_argument));
  }

  ~attachment() {
    lock();
    control().remove_if(is_own);
    // While the lock is held, so that a newcomer does not join a registry that is about to go.
    data_memory.reset();
    control_memory.reset();
  }

  control_block& control() { return *reinterpret_cast<control_block*>(control_memory->bytes().data()); }

  void lock() {
    if (!locked) mutex.lock();
    locked = true;
  }

  void unlock() {
    if (locked) mutex.unlock();
    locked = false;
  }

  // With the size in the name, growth means a new block beside the old one: first #16384, then
  // perhaps #40000.
  std::string data_name(std::int32_t size) const { return name + '#' + std::to_string(size); }
  bool holds_data_block_of(std::int32_t size) const { return data_memory && std::ssize(data_memory->bytes()) == size; }

  /// Opens the data block of the last publication, which also keeps it from going when its publisher leaves.
  bool hold_published_data() {
    const std::int32_t capacity = control().capacity;
    if (capacity > 0 && !holds_data_block_of(capacity))
      data_memory = platform::shared_memory::open_existing(data_name(capacity));
    return holds_data_block_of(capacity);
  }

  bool enter(std::int32_t value) {
    control_block& list = control();
    // An attachment that has entered renews its value in place. If its entry has gone from the
    // list, it enters again below.
    if (const auto own = std::ranges::find_if(list.processes(), is_own); entered && own != list.processes().end()) {
      own->value = value;
      return true;
    }
    // Ended processes are cleared out here only when all 20 places are taken; if none comes free,
    // this process is not registered.
    if (list.processes().size() == most_processes) list.remove_if(has_ended);
    const std::size_t place = list.processes().size();
    if (place == most_processes) return false;
    list.entries[place] = {.id = platform::process_id(), .value = value};
    list.count = static_cast<std::int32_t>(place + 1);
    entered = true;
    return true;
  }

  std::string name;
  platform::named_mutex mutex;
  std::unique_ptr<platform::shared_memory> control_memory;
  std::unique_ptr<platform::shared_memory> data_memory;
  std::int32_t version = 0;  ///< the last that this process published or read
  bool locked = false;
  bool entered = false;
};

namespace {

/// The control block, under the lock for as long as this lives.
class locked_control {
 public:
  explicit locked_control(ruvoipc_shared_block_type& block) : registry_(*block.attached) { registry_.lock(); }
  locked_control(const locked_control&) = delete;
  ~locked_control() { registry_.unlock(); }

  control_block* operator->() const { return &registry_.control(); }

 private:
  ruvoipc_shared_block_type::attachment& registry_;
};

}  // namespace

ruvoipc_shared_block_type::ruvoipc_shared_block_type() = default;
ruvoipc_shared_block_type::ruvoipc_shared_block_type(ruvoipc_shared_block_type&&) noexcept = default;
ruvoipc_shared_block_type& ruvoipc_shared_block_type::operator=(ruvoipc_shared_block_type&&) noexcept = default;
ruvoipc_shared_block_type::~ruvoipc_shared_block_type() = default;

void ruvoipc_set_sharing(bool on) { sharing = on; }

bool ruvoipc_enabled(const ruvoipc_shared_block_type& block) { return sharing && block.attached; }

ruvoipc_attach_result ruvoipc_attach(ruvoipc_shared_block_type& block, std::string_view path, std::int32_t value) {
  if (!sharing) return {};
  const std::string name = registry_name(path);
  try {
    // The same path again keeps the attachment and renews the value; another path first gives up
    // the old attachment.
    const bool is_new = !block.attached || block.attached->name != name;
    if (is_new) {
      ruvoipc_detach(block);
      block.attached = std::make_unique<ruvoipc_shared_block_type::attachment>(name);
    }
    const locked_control control(block);
    auto& registry = *block.attached;
    registry.hold_published_data();
    // A full list gives registered as false but leaves the block attached, so this process can
    // still publish and read.
    return {.registered = registry.enter(value), .created = is_new && registry.control_memory->created_here()};
  } catch (const std::system_error&) {
    ruvoipc_detach(block);
    return {};
  }
}

void ruvoipc_detach(ruvoipc_shared_block_type& block) { block.attached.reset(); }

void ruvoipc_lock(ruvoipc_shared_block_type& block) {
  if (ruvoipc_enabled(block)) block.attached->lock();
}

void ruvoipc_unlock(ruvoipc_shared_block_type& block) {
  if (block.attached) block.attached->unlock();  // also when sharing was switched off meanwhile
}

void ruvoipc_publish(ruvoipc_shared_block_type& block, std::size_t size,
                     const std::function<void(std::span<char>)>& writer) {
  if (!ruvoipc_enabled(block)) return;
  const locked_control control(block);
  auto& registry = *block.attached;
  // Half the limit, so that doubling the size below cannot overflow.
  if (size > std::numeric_limits<std::int32_t>::max() / 2) throw recoverable_error("Too much data to share");
  const auto data_size = static_cast<std::int32_t>(size);
  // An empty publication still asks for one byte, so a capacity of 0 never fits. With a capacity
  // of 16384, 20000 bytes lead to a block of 40000, and a later 30000 stays in it.
  const bool fits = control->capacity >= std::max(data_size, 1);
  const std::int32_t capacity = fits ? control->capacity : std::max(least_capacity, 2 * data_size);

  try {
    if (!registry.holds_data_block_of(capacity))
      registry.data_memory = platform::shared_memory::open_or_create(registry.data_name(capacity), capacity);
  } catch (const std::system_error& error) {
    throw io_error("Cannot share " + registry.name, error.code());
  }
  if (!registry.holds_data_block_of(capacity)) throw recoverable_error("Damaged shared block " + registry.name);

  // Should the writer fail or this process be killed, nobody reads half of a publication.
  control->data_size = -1;
  writer(registry.data_memory->bytes().first(size));
  control->capacity = capacity;
  control->data_size = data_size;
  // Taking over the new number keeps this process from reading back its own publication.
  registry.version = ++control->version;
}

bool ruvoipc_read_if_changed(ruvoipc_shared_block_type& block, const std::function<void(std::string_view)>& reader) {
  if (!ruvoipc_enabled(block)) return false;
  const locked_control control(block);
  auto& registry = *block.attached;
  const std::int32_t version = control->version;
  const std::int32_t size = control->data_size;
  try {
    if (version <= registry.version || !registry.hold_published_data()) return false;
  } catch (const std::system_error& error) {
    throw io_error("Cannot read shared " + registry.name, error.code());
  }
  const auto data = registry.data_memory->bytes();
  // A size of -1 marks a publication that was not finished; it is passed over without noting its
  // version.
  if (size < 0 || size > std::ssize(data)) return false;
  reader({data.data(), static_cast<std::size_t>(size)});
  // Noted only after the reader has returned: if it throws, the same publication is offered again
  // at the next call.
  registry.version = version;
  return true;
}

std::int32_t ruvoipc_count_live_processes(ruvoipc_shared_block_type& block) {
  if (!ruvoipc_enabled(block)) return 0;
  const locked_control control(block);
  // A process that was killed never took itself off the list, so the ended ones go before the
  // count. This process counts too if it is registered.
  control->remove_if(has_ended);
  return control->count;
}

void ruvoipc_set_own_flag(ruvoipc_shared_block_type& block, bool flag) {
  if (!ruvoipc_enabled(block)) return;
  const locked_control control(block);
  for (process_entry& entry : control->processes())
    if (is_own(entry)) entry.flag = flag;
}

ruvoipc_comparison ruvoipc_compare_with_others(ruvoipc_shared_block_type& block) {
  if (!ruvoipc_enabled(block)) return {};
  const locked_control control(block);
  std::int32_t own_value = 0;
  for (const process_entry& entry : control->processes())
    if (is_own(entry)) own_value = entry.value;

  ruvoipc_comparison result;
  for (const process_entry& entry : control->processes()) {
    // Others take part only with their flag set. With an own value of 5 and flagged others at 5
    // and 7, same and other_higher become true.
    if (is_own(entry) || entry.flag == 0) continue;
    result.same |= entry.value == own_value;
    result.other_higher |= entry.value > own_value;
    result.other_lower |= entry.value < own_value;
  }
  return result;
}

}  // namespace sombrelk
