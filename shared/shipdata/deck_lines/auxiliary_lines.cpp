#include "shipdata/deck_lines/auxiliary_lines.hpp"

namespace sombrelk {

vrmfile_auxlijnen_type& ship_auxiliary_lines() {
  static vrmfile_auxlijnen_type lines;
  return lines;
}

}  // namespace sombrelk
