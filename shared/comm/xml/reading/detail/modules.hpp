#pragma once

// Some elements belong to another program of the family. The reader starts it, and hands it their content over shared
// memory inside a request to import and save.

#include <list>
#include <optional>
#include <string>
#include <string_view>

#include "comm/connection/connection.hpp"
#include "comm/xml/dictionary.hpp"
#include "platform/process.hpp"

namespace sombrelk {

/// A module that has been started. One that is destroyed before it is closed is stopped without having seen anything.
struct actieve_Ruvo_modules_type {
  const xmldoorstuur_type* record = nullptr;
  ipc_connection_info_type link;
  std::optional<platform::started_program> process;
  std::string label;    ///< what messages call it
  bool failed = false;  ///< it did not start, or a line did not reach it
};

/// The modules of one document. Their failures are reported on the console.
class xml_modules {
 public:
  /// Makes the record's module the one that is forwarded to, and starts it if it does not run.
  void xml_start_module_process(xmldoorstuur_type& record);

  /// Sends a line to that module.
  void xml_forward_text(std::string_view text);

  /// Has every module save what it got, and waits until each has ended.
  void close_all();

 private:
  std::list<actieve_Ruvo_modules_type> running_;
  actieve_Ruvo_modules_type* active_ = nullptr;
};

}  // namespace sombrelk
