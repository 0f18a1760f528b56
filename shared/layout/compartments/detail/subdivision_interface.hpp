#pragma once

// What the compartment library asks of the space subdivision, which lies above it. There is always an instance: the
// defaults below until the subdivision installs its own when a layout starts.

#include <memory>
#include <span>
#include <vector>

#include "layout/planes/extended_reals.hpp"

namespace sombrelk {

class CP_subcompartment_class;

class BSP_functies_class {
 public:
  virtual ~BSP_functies_class() = default;

  /// Gives up every leaf that the subcompartment owns. By default: nothing.
  virtual void release_subcompartment_leaves(CP_subcompartment_class& subcompartment);

  /// Turns a shape derived from the physical planes into a frustum of the same space, releasing the leaf too when
  /// `release_leaf` is set; false when no single frustum describes the space, and then the kind stays. Any other shape
  /// gives true and stays. By default: true, and nothing changes.
  virtual bool convert_shape_to_coordinates(CP_subcompartment_class& subcompartment, bool release_leaf);

  /// The solid store that begins the space record of the subcompartment's space (the leaf it owns, else the leaf of
  /// its signature, else that which holds its identification point); null when there is none. By default: null.
  virtual RV_solid_en_tijd_opslag_type* space_of_subcompartment(const CP_subcompartment_class& subcompartment);

  /// What `space_of_subcompartment` gives for each of the subcompartments, asked one after the other in their order,
  /// for a walk that reads the spaces of many and changes nothing meanwhile. By default: each asked in turn.
  virtual std::vector<RV_solid_en_tijd_opslag_type*> spaces_of_subcompartments(
      std::span<const CP_subcompartment_class* const> subcompartments);

  /// While what it gives lives, the spaces of many subcompartments are found quickly, for walks over all of them
  /// that change no more than which spaces they own. By default: nothing.
  virtual std::shared_ptr<void> quick_space_lookups();
};

/// The installed instance: the defaults until one is installed.
BSP_functies_class& BSP_functions();

/// Installs the subdivision's own instance for the rest of the run, in place of any other.
void BSP_install_functions(std::unique_ptr<BSP_functies_class> functions);

/// Installs the defaults unless an instance is installed, and reads "NOHULL" once.
void BSP_install_default_functions();

/// "NOHULL" was "1": shapes that do not come from a file get no body.
bool NOHULL_flag();

}  // namespace sombrelk
