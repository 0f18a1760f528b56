#include "settings/conversions/detail/old_draught_marks.hpp"

#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "settings/keys/detail/key_groups.hpp"

namespace sombrelk {
namespace {

constexpr double top_of_keel_marks = 100;  // m above the base
constexpr std::int32_t first_converted_id = 11;

/// The translated name of aft, midships or fore.
std::string position_name(merkplaats_oud_type position) {
  constexpr StaticArray<std::string_view, 0, 2> names{"Aftmark", "Midmark", "Foremark"};
  return translate(names[ord(position)]);
}

void make_upright(merklijn_type& line, double x, double bottom, double top) {
  line.aantal_punten = 2;
  line.punten[1] = vector_make(x, 0, bottom);
  line.punten[2] = vector_make(x, 0, top);
}

merk_type& add_mark(diepgangsmerken_type& marks, std::string name) {
  auto& mark = marks.merken[++marks.aantal_diepgangsmerken];
  mark.id_nr = first_converted_id + marks.aantal_diepgangsmerken - 1;
  mark.naam = std::move(name);
  return mark;
}

/// No old mark adds more than one new one, so there is room.
void convert_marks_at(merkplaats_oud_type position, const old_draught_marks& old, diepgangsmerken_type& marks) {
  const bool gathered = position != merkplaats_oud_type::other;
  merk_type* mark = nullptr;
  for (const auto& old_mark : old.marks.first(old.count)) {
    if (old_mark.position != position) continue;
    if (!mark || !gathered || mark->aantal_merklijnen == mark->merklijnen.hi)
      mark = &add_mark(marks, old_mark.line.naam);
    else
      mark->naam = position_name(position);
    mark->type_diepgangsmerk = gathered ? diepgangsmerk_type::aft_mid_or_fore : diepgangsmerk_type::other;
    mark->afdrukken_papier = mark->afdrukken_scherm = old_mark.printed;
    mark->tekenen = old_mark.drawn;
    mark->merklijnen[++mark->aantal_merklijnen] = old_mark.line;
  }
}

struct draught_limit {
  float& draught;
  float& position;
  std::string_view name;
  toetsing_type check;
};

void add_mark_for(const draught_limit& limit, float depth, diepgangsmerken_type& marks) {
  auto& mark = add_mark(marks, translate(limit.name));
  mark.toetsingen[1] = limit.check;
  (limit.check == toetsing_type::minimum ? mark.minimum_diepgang : mark.maximum_diepgang) = limit.draught;
  auto& line = mark.merklijnen[mark.aantal_merklijnen = 1];
  line.naam = translate("line segment 1");
  line.zijde = zijde_type::sb_and_ps;
  make_upright(line, limit.position, 0, depth);
}

}  // namespace

void take_marks_from_keel(const kieldikte_en_helling_type& keel, old_draught_marks& old) {
  old.count = 0;
  const auto add = [&](merkplaats_oud_type position, std::string name, float x, float height) {
    auto& mark = old.marks[++old.count];
    mark.position = position;
    mark.printed = keel.met_merken;
    mark.line.naam = std::move(name);
    mark.line.referentie_hoogte = height;
    make_upright(mark.line, x, height, top_of_keel_marks);
  };
  using enum merkplaats_oud_type;
  add(aft, position_name(aft), keel.plaats_tmerk_achter, keel.hoogte_tmerk_achter);
  add(fore, position_name(fore), keel.plaats_tmerk_voor, keel.hoogte_tmerk_voor);
  if (!keel.naam_tmerk_extra.empty())
    add(other, keel.naam_tmerk_extra, keel.plaats_tmerk_extra, keel.hoogte_tmerk_extra);
}

bool convert_old_draught_marks(const old_draught_marks& old, diepgangsmerken_type& marks) {
  if (old.count == 0 || marks.aantal_diepgangsmerken != 0) return false;
  using enum merkplaats_oud_type;
  for (const auto position : {aft, midships, fore, other}) convert_marks_at(position, old, marks);
  Y_message(translate("The draft marks and the minimum/maximum drafts fore/aft are converted.") + "\r\n" +
                translate("Please check the new definition and given names in Korbast."),
            message_kind::informative);
  return true;
}

bool convert_draught_limits(globale_Ruvoparameters_type& ship, diepgangsmerken_type& marks) {
  const draught_limit limits[] = {
      {ship.min_diepgang_achter, ship.lengte_min_diepgang_achter, "min aft", toetsing_type::minimum},
      {ship.max_diepgang_achter, ship.lengte_max_diepgang_achter, "max aft", toetsing_type::maximum},
      {ship.min_diepgang_voor, ship.lengte_min_diepgang_voor, "min fore", toetsing_type::minimum},
      {ship.max_diepgang_voor, ship.lengte_max_diepgang_voor, "max fore", toetsing_type::maximum},
  };
  bool converted = false;
  for (const auto& limit : limits) {
    if (!is_given(limit.draught) || marks.aantal_diepgangsmerken == marks.merken.hi) continue;
    add_mark_for(limit, ship.gemalde_holte, marks);
    limit.draught = limit.position = 0;
    converted = true;
  }
  return converted;
}

}  // namespace sombrelk
