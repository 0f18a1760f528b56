/*
 * Chooses the link for new conversations: the installed one if there is one, otherwise the
 * workbook file reader, which is built when first needed and then shared for the rest of the run.
 */
#include "layout/spreadsheet/spreadsheet_link.hpp"

#include <atomic>

#include "layout/spreadsheet/detail/workbook_files.hpp"

namespace sombrelk {
namespace {

std::atomic<spreadsheet_link*> installed_link = nullptr;

spreadsheet_link& workbook_files() {
  static const std::unique_ptr<spreadsheet_link> link = make_workbook_file_link();
  return *link;
}

}  // namespace

spreadsheet_link* install_spreadsheet_link(spreadsheet_link* link) { return installed_link.exchange(link); }

spreadsheet_link& current_spreadsheet_link() {
  spreadsheet_link* link = installed_link.load();
  return link ? *link : workbook_files();
}

}  // namespace sombrelk
