/*
 * Keeps one atomic pointer to the window backend; a swap hands back exactly the pointer it
 * replaced.
 */
#include "ui/backend.hpp"

#include <atomic>

namespace sombrelk {
namespace {

std::atomic<window_backend*> installed_backend = nullptr;

}  // namespace

window_backend* ui_backend() { return installed_backend; }

window_backend* install_ui_backend(window_backend* backend) { return installed_backend.exchange(backend); }

}  // namespace sombrelk
