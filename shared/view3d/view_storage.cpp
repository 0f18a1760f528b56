/*
 * Loads and saves the view as a single record. The version number at the head of the file picks
 * the loader; each loader works on a record of its own, ties its objects to the parameter sets,
 * and replaces the caller's view as its last step, so that an error on the way changes nothing. A
 * loader that finds no record answers false, and the defaults are installed, as they are for a
 * version that no loader takes. Saving uses the current layout only.
 */
#include "view3d/detail/view_storage.hpp"

#include <algorithm>
#include <memory>

#include "base/files/file_operations.hpp"
#include "base/files/safe_save.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "compat/files/typed_file.hpp"
#include "compat/records/codec.hpp"
#include "settings/store.hpp"
#include "view3d/detail/format_version.hpp"

namespace sombrelk {
namespace {

/// The only record of the file `name`; none when the file cannot be opened or is empty.
template <class Record>
std::unique_ptr<Record> only_record(const std::string& name) {
  // Records of this size are kept off the stack.
  auto file = std::make_unique<Bindable<Record>>();
  if (!file->reset(name) || file->eof()) return nullptr;
  auto record = std::make_unique<Record>(file->buffer());
  // Has to come before the count serves as a bound for the arrays: 500 passes, 501 is refused. A
  // negative count passes too, and `objects_in_use` makes it 0.
  if (record->object_count > view_object_capacity)
    throw recoverable_error(translate_sentence("The file $s is damaged: $s.",
                                               {name, translate("it has more objects than the view can hold")}));
  return record;
}

/// Objects 0 to `count` - 1, or none for a count that is not positive.
std::size_t objects_in_use(std::int32_t count) { return static_cast<std::size_t>(std::max(count, 0)); }

void carry_scene(const openGL_V1_scene_IO_type& old, openGL_scene_IO_type& scene) {
  scene.text_1 = old.text_1;
  // Places in the new array, from 0: old switch 1 goes to place 3. Places 1, 2 and 8 have no
  // source and keep their values.
  constexpr std::size_t switch_places[] = {0, 3, 4, 5, 6, 7};
  for (std::size_t each = 0; each < old.switches.size(); ++each)
    scene.switches[switch_places[each]] = old.switches[each];
  scene.real_1 = old.real_1;
  scene.real_2 = old.real_2;
  scene.colour_mixing = old.colour_mixing;
  scene.extreme_fraction_excluded = old.extreme_fraction_excluded;
  scene.byte_1 = old.byte_1;
  scene.double_1 = old.double_1;
  scene.double_2 = old.double_2;
  scene.double_3 = old.double_3;
  scene.double_4 = old.double_4;
  scene.integer_2 = old.integer_2;
  scene.lights = old.lights;
  scene.global_ambient = old.global_ambient;
  scene.background = old.background;
}

/// The fields of `old` that have a counterpart in `view`; the others keep what they held.
void carry_version_1(const openGL_V1_instellingen_IO_type& old, openGL_instellingen_IO_type& view) {
  // The old format version is left behind on purpose: a 1 saved with the current layout would send
  // the next load to the wrong record type.
  view.integer_1 = old.integer_1;
  view.integer_2 = old.integer_2;
  std::copy(old.switches.begin(), old.switches.end(), view.switches.begin());
  // The old array has four switches; the fifth is a number elsewhere, brought down to 0 or 1.
  view.switches[4] = old.extra.switch_5 != 0;
  view.real_1 = old.extra.real_1;
  // Skips the first two of the nine old reals, which leaves exactly the seven that `view_reals`
  // holds.
  std::copy(old.reals.begin() + 2, old.reals.end(), view.view_reals.begin());
  carry_scene(old.scene, view.scene);
  view.object_count = old.object_count;
  for (std::size_t object = 0; object < objects_in_use(old.object_count); ++object)
    convert_object_parameters(old.parameters[object], view.parameters[object]);
}

bool load_version_1(const std::string& name, openGL_instellingen_IO_type& view,
                    std::span<const parameter_set_entry> sets) {
  const auto old = only_record<openGL_V1_instellingen_IO_type>(name);
  if (!old) return false;
  // Starts from the caller's view, because version 1 has nothing for some fields, the object
  // settings among them.
  auto loaded = std::make_unique<openGL_instellingen_IO_type>(view);
  carry_version_1(*old, *loaded);
  // The flags in `loaded` came from the caller's view and say nothing about this file, so they are
  // not consulted.
  for (std::size_t object = 0; object < objects_in_use(loaded->object_count); ++object)
    renumber_object(*loaded, object, sets);
  view = std::move(*loaded);
  return true;
}

bool load_version_2(const std::string& name, openGL_instellingen_IO_type& view,
                    std::span<const parameter_set_entry> sets) {
  const auto loaded = only_record<openGL_instellingen_IO_type>(name);
  if (!loaded) return false;
  for (std::size_t object = 0; object < objects_in_use(loaded->object_count); ++object) {
    // The flag is stored with the view. Without this test, sets that map 3 to 7 and 7 to 9 would
    // turn 3012 into 7012 at one load and into 9012 at the next. An object that no set fitted is
    // tried again at each load.
    if (loaded->settings[object].flags[0] == 0) renumber_object(*loaded, object, sets);
  }
  view = std::move(*loaded);
  return true;
}

}  // namespace

void load_view_storage(const std::string& path, openGL_instellingen_IO_type& view,
                       std::span<const parameter_set_entry> parameter_sets) {
  const std::string name = path + ".rnd";
  if (!file_exists(name)) return install_view_defaults(view);
  // No prefix here: the version is the first field of either record.
  const std::int32_t version = read_format_version(name, 0);
  bool loaded = false;
  switch (version) {
    case -1:
      Y_message(translate_sentence("The file $s could not be opened; Default settings will be used.", {name}),
                message_kind::error);
      break;
    case 1:
      loaded = load_version_1(name, view, parameter_sets);
      break;
    case openGL_instellingen_IO_type::current_version:
      loaded = load_version_2(name, view, parameter_sets);
      break;
    default:
      Y_message(
          translate_sentence("The file $s is of a newer format ($s). It will be overwritten with default settings.",
                             {name, std::to_string(version)}),
          message_kind::informative);
  }
  if (!loaded) install_view_defaults(view);
}

void save_view_storage(const std::string& path, const openGL_instellingen_IO_type& view) {
  save_file(path + ".rnd", encoded(view));
}

void install_view_defaults(openGL_instellingen_IO_type& view) {
  static const auto defaults = std::make_unique<const openGL_instellingen_IO_type>();
  // Resets the whole view, so the ship's values have to be written after it. A depth of 10 and a
  // length of 100 give 10, 50 and 12.5.
  view = *defaults;
  const globale_Ruvoparameters_type& ship = Ruvoinstellingen.globale_Ruvoparameters;
  view.view_reals[0] = ship.gemalde_holte;
  view.view_reals[1] = ship.lengte_loodlijnen / 2;
  view.view_reals[3] = 1.25f * ship.gemalde_holte;
}

}  // namespace sombrelk
