/*
 * Starts other programs and passes them lines of XML over shared memory, one process and one
 * connection for each forwarding record. Starting a module opens the list of requests, asks for an
 * import and opens the design; the forwarded lines follow; closing ends the design, adds the
 * remaining requests and the save, and waits for the process. The first failure marks the module,
 * after which nothing more is sent to it.
 */
#include "comm/xml/reading/detail/modules.hpp"

#include <algorithm>
#include <system_error>

#include "base/files/file_names.hpp"
#include "base/project/project_name.hpp"
#include "base/system/console.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/text_editing.hpp"
#include "base/text/translation.hpp"
#include "base/types/guid.hpp"
#include "comm/connection/transfer.hpp"
#include "comm/xml/detail/conventions.hpp"

namespace sombrelk {
namespace {

using module_process = actieve_Ruvo_modules_type;

// The request block is 100 times the larger: a module begins to read only when it is closed, so
// all its lines must fit there together.
constexpr std::int32_t reply_block_size = 100'000;
constexpr std::int32_t request_block_size = 10'000'000;
constexpr std::string_view requests_tag = "XML_requests";
constexpr std::string_view design_tag = "Ship_design";

// The label must be set by now, as it fills the $s of the sentence.
void fail(module_process& module, std::string_view sentence) {
  module.failed = true;
  console_writeln(translate_sentence(sentence, {module.label}));
}

/// After a line that did not fit nothing is sent: the module would save a design with a hole in it.
void send_line(module_process& module, std::string_view line) {
  if (!module.failed && !ipc_send_string(module.link, line, ipc_line_end::yes))
    fail(module, "The data for $s does not fit in the shared memory.");
}

void xml_forward_request(module_process& module, const std::string& type,
                         const std::optional<std::string>& parameters = {}) {
  send_line(module, xml_start_tag("XML_request"));
  send_line(module, xml_element("Request_type", type));
  if (parameters) send_line(module, xml_element("Request_parameters", *parameters));
  send_line(module, xml_end_tag("XML_request"));
}

/// Here a program may also go without its ".exe".
std::string executable_of(const std::string& module_name) {
  const std::string with_suffix = locate_file(module_name + ".exe");
  const std::string without = locate_file(module_name);
  // If neither exists, the name with the suffix is returned, and the message about the failed
  // start shows that one.
  return path_exists(with_suffix) || !path_exists(without) ? with_suffix : without;
}

void connect(module_process& module) {
  ipc_connection_info_type& link = module.link;
  ipc_init_connection(link, ipc_connection_type::shared_memory);
  // A fresh name for each module keeps modules that run side by side out of each other's memory.
  // The process learns it from its command line.
  link.shm_name = GUID_to_text(create_GUID());
  remove_characters(link.shm_name, "-");
  link.shm_in_prefix = "A";
  link.shm_out_prefix = "B";
  link.shm_in_size = reply_block_size;
  link.shm_out_size = request_block_size;
  if (!ipc_connect(link) || !link.connected)
    fail(module, "Shared memory connection as part of $s could not be established.");
}

void start(module_process& module) {
  const std::string executable = executable_of(module.record->module_name);
  module.label = translate("Ruvo module ") + executable;
  // Comes before the launch, so that the memory is set up when the process looks for it.
  connect(module);
  try {
    module.process.emplace(
        std::vector{platform::native_path(executable).string(), "-xmlruvointernalserver=" + module.link.shm_name},
        std::vector{"DIVORORA=" + project_name()});
  } catch (const std::system_error&) {
    fail(module, "$s not found.");
  }
  send_line(module, xml_start_tag(requests_tag));
  xml_forward_request(module, "import_" + module.record->exchange_name);
  // The design and the list of requests stay open here; xml_close_module_process sends both end
  // tags.
  send_line(module, xml_start_tag(design_tag));
}

void xml_close_module_process(module_process& module) {
  const xmldoorstuur_type& record = *module.record;
  send_line(module, xml_end_tag(design_tag));
  // Entries count from 1: a request_count of 2 sends entries 1 and 2, and entry 0 is not used.
  for (std::int32_t i = 1; i <= record.request_count; ++i)
    xml_forward_request(module, record.request_types[i], record.request_parameters[i]);
  xml_forward_request(module, "save_" + record.exchange_name);
  send_line(module, ipc_textflow_kill_server);
  send_line(module, ipc_textflow_end_of_message);
  send_line(module, xml_end_tag(requests_tag));
  // Also guards the code below, since process is empty when the program could not be started.
  if (module.failed) return;

  // The watchdog sets the module reading, so it goes last: a quick module would miss the order to stop.
  ipc_disconnect(module.link);
  if (ipc_wait_for_client(module.link, [&] { return module.process->has_ended(); }))
    module.process->wait();
  else
    fail(module, "$s has ended without an answer.");
}

}  // namespace

void xml_modules::xml_start_module_process(xmldoorstuur_type& record) {
  record.module_name = to_lower(strip_text(record.module_name));
  // Closing waits for the earlier module to end, so it has finished before this one starts. A null
  // close_first matches nothing, because each running module has a record.
  if (const auto earlier = std::ranges::find(running_, record.close_first, &module_process::record);
      earlier != running_.end()) {
    xml_close_module_process(*earlier);
    running_.erase(earlier);
  }
  // A later element with the same record continues in the same process and the same design.
  if (const auto own = std::ranges::find(running_, &record, &module_process::record); own != running_.end()) {
    active_ = &*own;
    return;
  }
  // In a list, active_ stays valid when other modules are added or erased.
  active_ = &running_.emplace_back();
  active_->record = &record;
  start(*active_);
}

// Needs an active module, so xml_start_module_process must have been called first, and close_all
// not since.
void xml_modules::xml_forward_text(std::string_view text) { send_line(*active_, text); }

void xml_modules::close_all() {
  active_ = nullptr;
  // In order of starting, each one waited for before the next is closed.
  for (; !running_.empty(); running_.pop_front()) xml_close_module_process(running_.front());
}

}  // namespace sombrelk
