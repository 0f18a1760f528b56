#pragma once

// Every screen of the library with data in it, as a user would meet it, for the tests that look at what the windows
// show and for the pictures of them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screens/table/table_model.hpp"

namespace sombrelk {

struct window_info_type;

class screen_gallery {
 public:
  struct entry {
    std::string name;  ///< of its picture
    table_screen_model* screen;
    std::function<void()> finish = {};  ///< what lets the screen end when the user leaves it, for one that waits
  };

  /// Fills the data of every screen, in a project folder of its own that lives as long as the gallery.
  screen_gallery();
  screen_gallery(const screen_gallery&) = delete;
  screen_gallery& operator=(const screen_gallery&) = delete;
  ~screen_gallery();

  const std::vector<entry>& screens() const;

 private:
  struct parts;
  std::unique_ptr<parts> parts_;
};

/// Runs `screen` in a table window of its own, framed as the library frames its tables; `look` runs in the table's
/// loop once the window shows the screen, with the frame and the table's window, and an Escape leaves it after.
void show_screen(const screen_gallery::entry& entry,
                 const std::function<void(window_info_type& frame, window_info_type& table)>& look);

/// Serves the window system's pending events until it has nothing left to do.
void settle_windows();

}  // namespace sombrelk
