/*
 * Adapts the global settings record to the interface through which the base services read
 * settings. Each method reads `Ruvoinstellingen` at the moment of the call and keeps nothing, so a
 * refresh shows up in the next call without installing the view again.
 */
#include "settings/view.hpp"

#include "base/settings_view.hpp"
#include "settings/loading.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

class record_view final : public settings_view {
 public:
  void refresh() override { refresh_settings(); }

  std::string project_description() const override { return Ruvoinstellingen.globale_Ruvoparameters.projectnaam; }
  std::string language_code() const override { return Ruvoinstellingen.algemeen.ISO639_uitvoertaalcode; }
  float ship_length() const override { return Ruvoinstellingen.globale_Ruvoparameters.lengte_loodlijnen; }

  std::vector<weight_group_view> weight_groups() const override {
    const auto& groups = Ruvoinstellingen.gewichtsgroepgegevens;
    std::vector<weight_group_view> views;
    // Places count from 1 to the number in use; with a count of 0 the result is an empty vector.
    for (int place = 1; place <= groups.aantal_gewichtsgroepen; ++place)
      views.push_back({groups.gewichtsgroepen[place].nummer, groups.gewichtsgroepen[place].naam});
    return views;
  }

  frame_spacing_view frame_spacing() const override {
    const auto& frames = Ruvoinstellingen.bouwspanten;
    const auto changes = frames.wissel_bouwspanten.first(frames.aantal_wissel_bouwspanten);
    // The changes divide the ship into stretches, so there is one spacing more than there are
    // changes: 3 changes give 4 spacings, and no changes still give 1.
    const auto spacings = frames.bouwspant_afstand.first(frames.aantal_wissel_bouwspanten + 1);
    return {.present = frames.bouwspantinformatie_aanwezig,
            .scale_in_metres = frames.maatstreep_in_meters,
            .in_use = frames.gebruik_van_bouwspanten,
            .change_frames = {changes.begin(), changes.end()},
            .spacings = {spacings.begin(), spacings.end()},
            .aftmost_frame = frames.achterste_bouwspant,
            .foremost_frame = frames.voorste_bouwspant,
            .frame_zero_position = frames.bouwspant_dx};
  }

  mail_view mail() const override {
    const auto& mail = Ruvoinstellingen.Emailgegevens;
    return {.sender = mail.verzendadres, .recipient = mail.ontvangadres, .server = mail.mailserver};
  }

  bool prefers_triangulated_hull() const override {
    return Ruvoinstellingen.algemeen.vormrepresentatie_file == vormrepresentatie_file_type::triangulated_surface;
  }

  output_view output() const override {
    return {Ruvoinstellingen.uitvoermedium.uitvoer_naar_file, Ruvoinstellingen.uitvoermedium.uitvoerfile_naam};
  }
};

}  // namespace

void install_program_settings_view() {
  // Static because the base services are handed its address, which has to stay valid after this
  // function returns.
  static record_view view;
  install_settings_view(&view);
}

}  // namespace sombrelk
