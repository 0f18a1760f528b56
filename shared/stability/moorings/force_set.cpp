/*
 * Keeps the one set of external forces that the whole program shares, together with the chain
 * tables of the active forces. The set is loaded from a file beside the project when it is first
 * asked about, and can be released and loaded again. Loading and releasing take a lock, while two
 * atomic flags answer the frequent questions without it.
 */
#include "stability/moorings/force_set.hpp"

#include <atomic>
#include <mutex>

#include "base/files/file_names.hpp"
#include "base/files/safe_save.hpp"
#include "base/project/project_name.hpp"
#include "base/text/translation.hpp"
#include "base/threads/critical_section.hpp"
#include "base/user_port.hpp"
#include "compat/files/typed_file.hpp"
#include "compat/records/codec.hpp"

namespace sombrelk {
namespace {

// Must allow the same thread in again: loading on demand holds it while it calls the load, which
// takes it once more and then calls the release, which does so too.
critical_section_type external_forces_lock;
// Every free-trim search asks these two, and so they are read without the lock.
std::atomic<bool> is_loaded;
std::atomic<bool> external_forces_any_active;

std::string force_file_name() { return find_file_ignoring_case(project_name() + ".ekd"); }

std::shared_ptr<const EK_kettingtabel_type> table_of(const EK_kracht_type& force) {
  const std::string file_name = chain_table_file_name(force.tabelnaam);
  auto table = std::make_shared<EK_kettingtabel_type>();
  // Completeness is tested only after a successful reading, so a table that fails gives one
  // message. In either case the force gets an empty table, which yields no force, and not a null
  // pointer.
  if (chain_table_read(file_name, *table) && !chain_table_is_complete(*table)) {
    Y_message(translate_sentence("The chain table $s is incomplete, or its distances do not ascend.", {file_name}),
              message_kind::error);
    *table = {};
  }
  return table;
}

}  // namespace

EK_kracht_type external_force_defaults() {
  EK_kracht_type force;
  force.punt1 = vector_zero();
  force.punt2 = vector_make(100, 100, 0);
  force.reserved_reals.fill(0);
  return force;
}

EK_krachten_set_type& external_force_set() {
  static EK_krachten_set_type set;
  return set;
}

void external_forces_read_file() {
  if (project_name().empty()) return;
  const std::string file_name = force_file_name();
  Bindable<EK_krachten_set_type> file;
  if (!file.reset(file_name)) return;
  if (file.eof()) throw recoverable_error(translate_sentence("The file of external forces $s is empty.", {file_name}));
  // Read apart from the shared set, so a failure or an invalid count leaves that set as it was.
  EK_krachten_set_type read;
  file.read(read);
  if (read.aantal < 0 || read.aantal > max_external_forces) {
    throw recoverable_error(translate_sentence("The number of external forces in $s is not valid.", {file_name}));
  }
  external_force_set() = std::move(read);
}

bool external_forces_write_file() {
  const std::string file_name = force_file_name();
  try {
    save_file(file_name, encoded(external_force_set()));
    return true;
  } catch (const recoverable_error& failure) {
    report_failed_save(file_name, failure);
    return false;
  }
}

void external_forces_load() {
  const std::scoped_lock lock(external_forces_lock);
  // Drops the old tables and clears the flags first. If the reading then throws, the set still
  // counts as not loaded, and the next request tries again.
  external_forces_release();
  external_forces_read_file();
  for (EK_kracht_type& force : external_force_set().forces()) {
    if (!force.actief) continue;
    force.tabel = table_of(force);
    external_forces_any_active = true;
  }
  // Set last, because other threads skip the lock as soon as they see it.
  is_loaded = true;
}

void external_forces_load_if_needed() {
  if (is_loaded) return;
  const std::scoped_lock lock(external_forces_lock);
  // Asked again under the lock, since another thread may have finished loading while this one
  // waited.
  if (!is_loaded) external_forces_load();
}

void external_forces_release() {
  const std::scoped_lock lock(external_forces_lock);
  is_loaded = false;
  external_forces_any_active = false;
  for (EK_kracht_type& force : external_force_set().krachten) force.tabel.reset();
}

bool external_forces_loaded() { return is_loaded; }

bool external_forces_active(bool include) {
  // Answers before anything is loaded, so a calculation without external forces does not touch the
  // file.
  if (!include) return false;
  external_forces_load_if_needed();
  return external_forces_any_active;
}

}  // namespace sombrelk
