#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/types/output_medium.hpp"

namespace sombrelk {

/// The frame spacing of the ship.
struct frame_spacing_view {
  bool present = false;               ///< the ship has frame-spacing information
  bool scale_in_metres = false;       ///< scale marks are given in metres, not in frames
  bool in_use = false;                ///< the user works with frame numbers
  std::vector<double> change_frames;  ///< the frame numbers at which the spacing changes, from aft to fore
  std::vector<double> spacings;       ///< metres: the one aft of each change, and last the one forward of them all
  int32_t aftmost_frame = 0;
  int32_t foremost_frame = 0;
  float frame_zero_position = 0;  ///< metres
};

struct weight_group_view {
  int32_t number = 0;
  std::string name;
};

struct mail_view {
  std::string sender;
  std::string recipient;
  std::string server;
};

struct output_view {
  printer_uitvoer_type medium = printer_uitvoer_type::ascii_file;
  std::string file_name;  ///< may begin with '&'
};

/// The few program settings that the base services read. The settings library installs a view of its record; this
/// class itself answers as if no ship were open. Only `refresh` loads anything.
class settings_view {
 public:
  virtual ~settings_view() = default;

  /// Reads the settings of the current ship, unless that has been done.
  virtual void refresh() {}

  virtual std::string project_description() const { return {}; }
  /// Two letters such as "en"; empty until a language is chosen.
  virtual std::string language_code() const { return {}; }
  /// The length between perpendiculars, in metres.
  virtual float ship_length() const { return 0; }
  virtual std::vector<weight_group_view> weight_groups() const { return {}; }
  virtual frame_spacing_view frame_spacing() const { return {}; }
  virtual mail_view mail() const { return {}; }
  /// Whether the user prefers the triangulated hull form (".tri") to the frames.
  virtual bool prefers_triangulated_hull() const { return false; }
  virtual output_view output() const { return {}; }
};

/// Makes `view` the current one (null: the empty view) and gives the one it replaces. The caller keeps it alive.
settings_view* install_settings_view(settings_view* view);
settings_view& current_settings_view();

}  // namespace sombrelk
