/*
 * Writes the state of a sector table to the diagnostic trace and leaves the table as it was. The
 * three functions outside the anonymous namespace return at once when diagnostics are off, so the
 * helpers format their text without asking again. Sectors and pairs are numbered from 1 in the
 * output, while the table itself uses indices from 0.
 */
#include "brep/boolean/classify/detail/sector_trace.hpp"

#include <fmt/format.h>

#include "brep/boolean/detail/trace_text.hpp"
#include "brep/model/detail/diagnostics.hpp"

namespace sombrelk {
namespace {

void trace_reference(const char* label, const vector_type0& vector, int number) {
  trace_line(label + coordinates_text(vector, 12, 5) + numbers_text(number));
}

// The first ref1 and ref2 lines hold the full offsets from the point to the two far ends; the
// later two hold the directions that are stored in the sector.
void trace_references(const std::vector<sector_type>& sectors, const vector_type0& point) {
  for (int number = 0; const sector_type& sector : sectors) {
    ++number;
    trace_reference("ref1 ", vector_subtract(sector.refp1, point), number);
    trace_reference("ref2 ", vector_subtract(sector.refp2, point), number);
    trace_reference("hoekp", point, number);
    // A bound inside a corner or a face follows no edge and has no vertex to number. The flag has
    // to be tested before the half-edge is followed, because the sectors of a plain face are built
    // without one.
    trace_reference("refp1", sector.refp1, sector.starts_at_edge ? sector.sector->prev->vertex->number : no_number);
    trace_reference("refp2", sector.refp2, sector.ends_at_edge ? sector.sector->next->vertex->number : no_number);
    trace_reference("ref1 ", sector.ref1, number);
    trace_reference("ref2 ", sector.ref2, number);
    trace_reference("ref12 ", sector.ref12, number);
  }
}

void trace_neighbourhood(const char* label, const std::vector<sector_type>& sectors) {
  for (int number = 0; const sector_type& sector : sectors)
    trace_line(label + format_integer(++number, 4) + coordinates_text(sector.refp1, 12, 4) +
               coordinates_text(sector.ref1, 12, 4));
}

// Sector indices 0 and 2 come out as 1 and 3, followed by both sides of A and then both of B.
std::string classes_text(const sector_pair_type& pair) {
  return fmt::format("{:4}{:4}{:4}{:4}{:4}{:4}", pair.sector.a + 1, pair.sector.b + 1, pair.s1.a, pair.s2.a, pair.s1.b,
                     pair.s2.b);
}

void trace_sector_pair(const sector_table& table, int index) {
  const sector_pair_type& pair = table.pairs[index];
  trace_line("testedge s1a,s2a,s1b,s2b" + format_integer(index + 1, 4) + classes_text(pair) +
             flags_text(pair.intersect));
  for (const auto& [own, letter] : {std::pair{operand::A, 'a'}, {operand::B, 'b'}}) {
    const sector_type& sector = table.sectors[own][pair.sector[own]];
    trace_line(
        fmt::format("    1{0}{1} 2{0}{2}", letter, general_text(sector.ref1, 11), general_text(sector.ref2, 11)));
  }
}

}  // namespace

void trace_sectors(const sector_table& table, const vector_type0& point) {
  if (!diagnostics_on()) return;
  trace_references(table.sectors.a, point);
  trace_references(table.sectors.b, point);
  trace_neighbourhood("nba", table.sectors.a);
  trace_neighbourhood("nbb", table.sectors.b);
}

void trace_all_pairs(std::string_view label, const sector_table& table) {
  if (!diagnostics_on()) return;
  const auto text = [](const vector_type0& direction) { return coordinates_text(direction, 7, 2); };
  for (int number = 0; const sector_pair_type& pair : table.pairs) {
    const sector_type& a = table.sectors.a[pair.sector.a];
    const sector_type& b = table.sectors.b[pair.sector.b];
    trace_line(fmt::format("{}{:4}{:4}{}{:>8} 1a{} 2a{} 1b{} 2b{}", label, ++number, table.pairs.size(),
                           classes_text(pair), pair.intersect, text(a.ref1), text(a.ref2), text(b.ref1), text(b.ref2)));
  }
}

void trace_intersecting_pairs(std::string_view heading, const sector_table& table) {
  if (!diagnostics_on()) return;
  // The heading is written even if no pair intersects, so an empty list can be told from a step
  // that was not reached.
  trace_line(heading);
  for (int index = 0; index < std::ssize(table.pairs); ++index)
    if (table.pairs[index].intersect) trace_sector_pair(table, index);
}

}  // namespace sombrelk
