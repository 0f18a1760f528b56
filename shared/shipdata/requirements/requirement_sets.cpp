/*
 * Adds to and views the lists of sets, sub-sets and trims, each of which keeps its length in a
 * separate count field. The views cover just the counted elements, so a count must not exceed what
 * its list holds.
 */
#include "shipdata/requirements/detail/requirement_sets.hpp"

namespace sombrelk {
namespace {

// The raised count is itself the index, so a list with count 0 gets its first element at 1.
template <class Element>
Element& add_to(dynamic_array<Element>& list, std::int32_t& count) {
  list.put(++count, {});
  return list[count];
}

}  // namespace

std::span<const stabiliteitseisverzameling_type> stabiliteitseisverzameling_type::subsets() const {
  return subeisen.first(aantal_subeisen);
}

std::span<const extern_maxkg_per_trim_type> stabiliteitseisverzameling_type::trims() const {
  return extern_maxkg_per_trim.first(extern_maxkg_aantal_trimmen);
}

stabiliteitseisverzameling_type& stabiliteitseisverzameling_type::add_subset() {
  return add_to(subeisen, aantal_subeisen);
}

extern_maxkg_per_trim_type& stabiliteitseisverzameling_type::add_trim() {
  return add_to(extern_maxkg_per_trim, extern_maxkg_aantal_trimmen);
}

std::span<const stabiliteitseisverzameling_type> vrmfile_stabeis_type::sets() const {
  return stabiliteitseisverzamelingen.first(aantal_stabiliteitseisverzamelingen);
}

stabiliteitseisverzameling_type& vrmfile_stabeis_type::add_set() {
  return add_to(stabiliteitseisverzamelingen, aantal_stabiliteitseisverzamelingen);
}

}  // namespace sombrelk
