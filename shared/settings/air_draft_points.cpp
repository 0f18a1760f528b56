#include "settings/detail/air_draft_points.hpp"

#include "base/text/translation.hpp"
#include "base/user_port.hpp"

namespace sombrelk {

void switch_air_draft_points(std::string_view name, brenvask_punten_type& points) {
  for (auto& point : points.punten.first(points.aantal_brenvask_punten)) {
    if (point.soort_punt != punt_type::air_draft || point.naam != name) continue;
    if (point.fixed)
      Y_message(translate("This is a non-switchable air draft point."), message_kind::informative);
    else
      point.aan = !point.aan;
  }
}

}  // namespace sombrelk
