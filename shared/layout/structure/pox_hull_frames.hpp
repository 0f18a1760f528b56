#pragma once

// The hull of the structural-data file, by its frames. The structural program takes a hull section only on a whole
// frame of the ship's numbering, so every frame of the hull form is tested first; a hull that is not made of frames is
// cut at the whole frames, into sections of its shell alone. One walk over the parts of the hull model writes the item
// records of the frames, another their contour points, and a third cuts the shell or the deck into standard plates.
// The first accepted frame and the latest set the range to which every frame field of the file is clamped.

#include <cstdint>

#include "hull/models/model.hpp"
#include "layout/structure/structural_data.hpp"
#include "settings/record/side.hpp"

namespace sombrelk {

class POX_writer;

enum class ordinate_pass_mode : std::uint8_t {
  items = 1,     ///< two records of "pmhfo_t" for each accepted frame; each refused frame becomes a message
  contours = 2,  ///< the section points of each accepted frame in "pmfrko_t"
  plates = 3,    ///< the standard plates of the shell or the deck in "pmqld1_t"
};

/// What one walk over the hull's parts keeps.
struct POX_ordinate_pass {
  POX_writer& writer;
  ordinate_pass_mode mode = ordinate_pass_mode::items;
  std::int32_t counter = 0;                    ///< accepted frames; the index of the contour points
  const poseidon_plate_type* plate = nullptr;  ///< the standard plate of the shell or the deck, for the plates
};

/// One simple part of the hull model; a composed part does nothing.
void POX_frame_ordinate_pass(POX_ordinate_pass& pass, zijde_type side, const integ_model& part);

/// `POX_frame_ordinate_pass` on every simple part of the current hull model.
void POX_walk_hull_frames(POX_ordinate_pass& pass);

/// The shell or the deck cut into `plate`s along the hull, in the plates mode; a plate without length or breadth
/// cannot be laid and becomes a message.
void POX_write_standard_plates(POX_writer& writer, const poseidon_plate_type& plate);

}  // namespace sombrelk
