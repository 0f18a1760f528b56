#pragma once

#include <vector>

namespace sombrelk {

/// In pixels; `right` and `bottom` lie just outside.
struct screen_rectangle {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct monitor_entry {
  bool is_primary = false;
  screen_rectangle monitor_rect;
  screen_rectangle work_rect;  ///< what the desktop's own bars leave free
};

struct monitor_table {
  std::vector<monitor_entry> monitors;
  int primary_monitor = 0;          ///< counted from 1; 0 when there is none
  screen_rectangle virtual_screen;  ///< encloses all monitors
};

/// The monitors that the user port knows: none in a program without windows.
monitor_table enumerate_monitors();

}  // namespace sombrelk
