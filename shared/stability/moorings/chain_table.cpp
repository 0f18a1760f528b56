/*
 * Reads the forces of a mooring chain from a text file and interpolates in them. The file is a
 * series of numbered tags, each followed by its data, up to an end tag. Reading, checking for
 * completeness and looking up are separate steps, and the lookup relies on ascending distances
 * without testing them. Distances and forces are numbered from 1, and only the part within the two
 * counts is in use.
 */
#include "stability/moorings/chain_table.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "base/files/file_names.hpp"
#include "base/numbers/arithmetic.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "compat/files/text_file.hpp"

namespace sombrelk {
namespace {

constexpr std::int32_t known_version = 1;

// These numbers stand in the files themselves, so changing one makes existing tables unreadable.
enum class item_tag : std::int32_t {
  type_of_force = 10,
  length_difference = 20,
  height_difference = 30,
  horizontal_count = 110,
  horizontal_distances = 115,
  vertical_count = 120,
  vertical_distances = 125,
  horizontal_forces = 200,
  vertical_forces = 300,
  end = 1000,
};

// Two distances make one interval, the least that can be interpolated in. The search for an
// interval also needs them.
bool has_grid(const EK_kettingtabel_type& table) {
  return table.aantal_horizontaal >= 2 && table.aantal_verticaal >= 2;
}

/// The number, from 1, of the distance at which the interval for `distance` begins.
std::int64_t interval_of(double distance, std::span<const float> grid) {
  // The first and last distance are left out of the search, so the result runs from 1 to one less
  // than the count. In 10, 20, 30 a distance of 25 gives 2, while 5 gives 1 and 99 gives 2, the
  // outer intervals.
  return std::upper_bound(grid.begin() + 1, grid.end() - 1, distance) - grid.begin();
}

bool is_ascending(std::span<const float> grid) {
  // The test for finite values comes first, because a NaN compares false with everything and could
  // slip through the test of the order.
  return std::ranges::all_of(grid, is_finite) && std::ranges::is_sorted(grid);
}

std::int32_t read_count(text_file& file) {
  std::int32_t count = 0;
  file.readln(count);
  // The counts later select parts of arrays that hold 40 distances, so a larger one must not get
  // through.
  if (count < 0 || count > max_chain_distances) {
    throw recoverable_error(translate("A chain table holds at most 40 distances in each direction."));
  }
  return count;
}

void read_distances(text_file& file, std::span<float> distances) {
  for (float& distance : distances) file.read(distance);
  file.next_line();
}

// The file has one row for each vertical distance, with the horizontal distances along it, while
// the array takes the horizontal number first.
void read_forces(text_file& file, std::int32_t columns, std::int32_t rows, EK_kettingtabel_type::forces& forces) {
  file.next_line();
  for (std::int32_t row = 1; row <= rows; ++row) {
    for (std::int32_t column = 1; column <= columns; ++column) file.read(forces(column, row));
    file.next_line();
  }
}

/// A file that ends before its end tag fails where the next tag is looked for. An unknown tag is passed over.
void read_items(text_file& file, EK_kettingtabel_type& table) {
  for (;;) {
    std::int32_t tag = 0;
    file.read(tag);
    // Any number can be held by this enumeration, and one without a case falls through to the next
    // reading of a tag.
    switch (item_tag{tag}) {
      case item_tag::type_of_force:
        file.readln(table.soort);
        break;
      case item_tag::length_difference:
        file.readln(table.lengteverschil);
        break;
      case item_tag::height_difference:
        file.readln(table.hoogteverschil);
        break;
      case item_tag::horizontal_count:
        table.aantal_horizontaal = read_count(file);
        break;
      case item_tag::horizontal_distances:
        // Takes as many distances as the count read so far, so the count has to come earlier in
        // the file. The same holds for the vertical distances and both blocks of forces.
        read_distances(file, table.horizontale_afstanden.first(table.aantal_horizontaal));
        break;
      case item_tag::vertical_count:
        table.aantal_verticaal = read_count(file);
        break;
      case item_tag::vertical_distances:
        read_distances(file, table.verticale_afstanden.first(table.aantal_verticaal));
        break;
      case item_tag::horizontal_forces:
        read_forces(file, table.aantal_horizontaal, table.aantal_verticaal, table.horizontale_kracht);
        break;
      case item_tag::vertical_forces:
        read_forces(file, table.aantal_horizontaal, table.aantal_verticaal, table.verticale_kracht);
        break;
      case item_tag::end:
        return;
    }
  }
}

bool refuse(const std::string& reason) {
  Y_message(reason, message_kind::error);
  return false;
}

}  // namespace

chain_force chain_table_lookup(const EK_kettingtabel_type& table, double horizontal, double vertical) {
  if (!has_grid(table)) return {};
  const auto& across = table.horizontale_afstanden;
  const auto& up = table.verticale_afstanden;
  const std::int64_t i = interval_of(horizontal, across.first(table.aantal_horizontaal));
  const std::int64_t j = interval_of(vertical, up.first(table.aantal_verticaal));
  // Interpolates along the two rows around the vertical distance, then between them. If the rows
  // give 3 and 7 and the distance lies halfway, the force is 5.
  const auto look_up = [&](const EK_kettingtabel_type::forces& force) {
    const auto in_row = [&](std::int64_t row) {
      return interpolate(across[i], force(i, row), across[i + 1], force(i + 1, row), horizontal);
    };
    // Far beyond the table the extended line can grow past the largest real, and is cut off there.
    return std::clamp(interpolate(up[j], in_row(j), up[j + 1], in_row(j + 1), vertical), -largest_real, largest_real);
  };
  return {look_up(table.horizontale_kracht), look_up(table.verticale_kracht)};
}

bool chain_table_is_complete(const EK_kettingtabel_type& table) {
  for (std::int32_t i = 1; i <= table.aantal_horizontaal; ++i) {
    for (std::int32_t j = 1; j <= table.aantal_verticaal; ++j) {
      // Forces that were not read are still NaN, which is how a gap in the table shows.
      if (!is_finite(table.horizontale_kracht(i, j)) || !is_finite(table.verticale_kracht(i, j))) return false;
    }
  }
  return has_grid(table) && is_finite(table.lengteverschil) && is_finite(table.hoogteverschil) &&
         is_ascending(table.horizontale_afstanden.first(table.aantal_horizontaal)) &&
         is_ascending(table.verticale_afstanden.first(table.aantal_verticaal));
}

std::string chain_table_file_name(std::string_view tabelnaam) {
  return find_file_ignoring_case(expand_file_name('&' + std::string(tabelnaam)));
}

bool chain_table_read(const std::string& file_name, EK_kettingtabel_type& table) {
  try {
    text_file file;
    if (!file.reset(file_name)) return refuse(translate("file ") + file_name + translate("can not be opened"));
    // Everything is read into a copy, so an error halfway leaves the caller's table whole. Items
    // that the file lacks keep the values they had.
    EK_kettingtabel_type read = table;
    file.readln(read.versie);
    if (read.versie != known_version) {
      table.versie = read.versie;
      return refuse(translate("Wrong version of file with external force") + file_name);
    }
    read_items(file, read);
    table = std::move(read);
    return true;
  } catch (const recoverable_error& fault) {
    return refuse(translate_sentence("The chain table $s can not be read. $s", {file_name, fault.what()}));
  }
}

}  // namespace sombrelk
