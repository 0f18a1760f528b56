#pragma once

// The choices within a requirement set. The programs that judge a ship give them their meanings: here the members are
// kept by position, and only those that a reader must recognise have a name.

#include <cstdint>

namespace sombrelk {

/// Which intermediate results are shown.
enum class tussenresultaten_type : std::uint8_t {};
constexpr tussenresultaten_type last_member(tussenresultaten_type) { return tussenresultaten_type{2}; }

/// The regulation that a set belongs to.
enum class voorschrift_type : std::uint8_t {};
constexpr voorschrift_type last_member(voorschrift_type) { return voorschrift_type{96}; }

/// The kind of criterion.
enum class stabiliteitseis_type : std::uint8_t {};
constexpr stabiliteitseis_type last_member(stabiliteitseis_type) { return stabiliteitseis_type{28}; }

/// The influence of waves.
enum class golf_type : std::uint8_t {};
constexpr golf_type last_member(golf_type) { return golf_type{3}; }

/// How a heeling lever varies with the heel. The squared and cubed cosine are older forms of a power of it.
enum class windarm_functie_type : std::uint8_t { cosine_power = 3, cosine_squared, cosine_cubed };
constexpr windarm_functie_type last_member(windarm_functie_type) { return windarm_functie_type{7}; }

/// What joins a modifier to its parameter.
enum class real_functie_operator : std::uint8_t {};
constexpr real_functie_operator last_member(real_functie_operator) { return real_functie_operator{3}; }

/// The quantity that a modifier stands for.
enum class real_functie_type : std::uint8_t {};
constexpr real_functie_type last_member(real_functie_type) { return real_functie_type{30}; }

/// How the distance from the margin line to the water is taken.
enum class grenslijnpunten_afstand_type : std::uint8_t {};
constexpr grenslijnpunten_afstand_type last_member(grenslijnpunten_afstand_type) {
  return grenslijnpunten_afstand_type{1};
}

/// How emergency exits count.
enum class verrekening_nooduitgangen_type : std::uint8_t {};
constexpr verrekening_nooduitgangen_type last_member(verrekening_nooduitgangen_type) {
  return verrekening_nooduitgangen_type{1};
}

/// How the towing force varies with the heel.
enum class sleepkracht_functie_type : std::uint8_t {};
constexpr sleepkracht_functie_type last_member(sleepkracht_functie_type) { return sleepkracht_functie_type{8}; }

/// The lever of the towing force.
enum class sleepkracht_arm_type : std::uint8_t {};
constexpr sleepkracht_arm_type last_member(sleepkracht_arm_type) { return sleepkracht_arm_type{4}; }

/// The method by which a requirement is calculated.
enum class berekenings_wijze_stabiliteitseis_type : std::uint8_t {};
constexpr berekenings_wijze_stabiliteitseis_type last_member(berekenings_wijze_stabiliteitseis_type) {
  return berekenings_wijze_stabiliteitseis_type{1};
}

}  // namespace sombrelk
