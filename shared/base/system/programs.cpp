#include "base/system/detail/programs.hpp"

#include <fmt/format.h>

#include <optional>
#include <system_error>

#include "base/files/file_names.hpp"
#include "base/files/file_operations.hpp"
#include "base/program/external_variables.hpp"
#include "base/program/program_location.hpp"
#include "base/project/project_name.hpp"
#include "base/system/detail/associations.hpp"
#include "base/text/path_text.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "platform/process.hpp"

namespace sombrelk {
namespace {

void inform(std::string_view text) { Y_message(text, message_kind::informative); }

/// By its full name, which no program can take for an option.
process_handle open_file_with(std::vector<std::string> command, const std::string& file) {
  command.push_back(full_path_name(file));
  return start_program(command);
}

std::optional<std::string> find_document(const std::string& file) {
  std::vector<std::string> folders = {program_folder(), program_folder() + "manual", program_folder() + "help",
                                      project_folder(), project_folder() + "manual"};
  if (const auto chosen = read_external_variable_verbatim("RUVOMANUAL")) folders.insert(folders.begin(), *chosen);
  for (auto& folder : folders) {
    ensure_trailing_backslash(folder);
    if (file_exists(folder + file)) return folder + file;
  }
  return file_exists(file) ? std::optional(file) : std::nullopt;
}

}  // namespace

process_handle start_program(const std::vector<std::string>& command) {
  try {
    return platform::start_process(command);
  } catch (const std::system_error&) {
    return {};
  }
}

bool process_is_running(const process_handle& process, std::chrono::milliseconds wait) {
  return process.valid() && process.wait_for(wait) == std::future_status::timeout;
}

process_handle open_with_associated_program(std::string_view extension, const std::string& file) {
  if (const auto command = find_associated_program(extension); !command.empty()) return open_file_with(command, file);
  inform(fmt::format(R"({}"{}"{} "{}"{})", translate("The file "), file,
                     translate(" can not be opened by Ruvo because the extension"), extension,
                     translate(" has no standard program associated with it.")));
  return {};
}

bool show_pdf_document(const std::string& name, pdf_request request) {
  const auto reader = request.open ? find_associated_program(".pdf") : std::vector<std::string>();
  if (request.open && reader.empty()) {
    inform(translate("Adobe Acrobat reader, which is required to read the PDF-files, cannot be found."));
    return false;
  }
  const auto document = find_document(name + ".pdf");
  if (document && request.open) open_file_with(reader, *document);
  if (!document && request.report)
    inform(translate("File ") + split_path(name).name + ".pdf" + translate(" not found"));
  return document.has_value();
}

void open_web_browser() {
  auto browser = find_associated_program(".htm");
  if (browser.empty()) browser = find_associated_program(".html");
  if (browser.empty()) return inform(translate("An internet browser has not been found on this computer system"));
  const auto address = read_external_variable_verbatim("RUVOWEBSITE").value_or("");
  if (address.starts_with("https://") || address.starts_with("http://")) browser.push_back(address);
  start_program(browser);
}

}  // namespace sombrelk
