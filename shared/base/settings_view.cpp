#include "base/settings_view.hpp"

#include <atomic>

namespace sombrelk {
namespace {

settings_view empty_view;
std::atomic<settings_view*> installed_view = nullptr;

}  // namespace

settings_view* install_settings_view(settings_view* view) { return installed_view.exchange(view); }

settings_view& current_settings_view() {
  settings_view* const view = installed_view;
  return view ? *view : empty_view;
}

}  // namespace sombrelk
