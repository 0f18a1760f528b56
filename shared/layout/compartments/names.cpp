#include "layout/compartments/detail/names.hpp"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/project/frame_positions.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/text_editing.hpp"
#include "base/text/translation.hpp"
#include "base/threads/parallel_for.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/planes/detail/change_stamps.hpp"

namespace sombrelk {

namespace {

/// The room of a stored compartment name.
constexpr std::size_t name_capacity = 50;
/// Extents whose y product is below this (m²) cross the centre line.
constexpr double crossing_centre_line = -0.0001;

std::string folded(std::string_view text, bool keep_spaces) {
  std::string result = to_upper(text);
  if (!keep_spaces) remove_spaces(result);
  return result;
}

/// What the second name says of the sides; nothing, as yet.
struct side_texts {
  std::string crossing;
  std::string starboard;
  std::string port;
};

const side_texts second_name_sides;

/// The key of a compartment's name, kept with the name it was made of: a layout of thousands of compartments asks for
/// every key each time one of them is named. A compartment that went and one that took its address are told apart by
/// the name; each thread keeps its own.
const std::string& name_key_of(const CP_compartment_class& compartment) {
  struct known_key {
    std::string name;
    std::string key;
  };
  thread_local std::unordered_map<const CP_compartment_class*, known_key> keys;
  if (keys.size() > 4 * static_cast<std::size_t>(CP_number_of_compartments()) + 64) keys.clear();
  known_key& known = keys[&compartment];
  if (known.name != compartment.name || known.key.empty()) {
    known.name = compartment.name;
    known.key = RV_name_key(compartment.name);
  }
  return known.key;
}

/// Whether the key of the compartment's name is `key`. The key of a name ends in the letters of its last characters of
/// ASCII, in upper case and without spaces: names that differ there, as numbered names do, are told apart from the end
/// without making their keys.
bool has_name_key(const CP_compartment_class& compartment, std::string_view key) {
  const std::string& name = compartment.name;
  std::size_t k = key.size();
  for (std::size_t i = name.size(); i-- > 0;) {
    const char c = name[i];
    if (static_cast<unsigned char>(c) >= 0x80) return name_key_of(compartment) == key;
    if (c == ' ') continue;
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (k == 0 || key[k - 1] != upper) return false;
    --k;
  }
  return k == 0;
}

/// The keys of the names of all listed compartments, counted, while a `CP_name_index` lives on this thread.
struct key_hash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

/// The keys of the listed compartments' names, counted. They are kept from one outermost `CP_name_index` to the next
/// and checked against the list when the next begins: a compartment whose name still has the key it was counted by
/// costs one look-up, and only the others are counted again. A compartment keeps its count by its key alone, not by a
/// copy of its name: a name changed to one of the same key leaves the counts as they are.
struct name_counts {
  std::unordered_map<std::string, std::int32_t, key_hash, std::equal_to<>> holders;  ///< key: how many
  struct counted {
    const std::string* key = nullptr;  ///< in `holders`, which keeps it while it counts
    std::uint32_t seen = 0;            ///< the check that last found it listed
  };
  std::unordered_map<const CP_compartment_class*, counted> key_of;
  std::uint32_t check = 0;
};

struct listed_names {
  std::int32_t scopes = 0;
  name_counts counts;

  void add(const CP_compartment_class& compartment) {
    const auto [at, fresh] = counts.key_of.try_emplace(&compartment);
    if (!fresh) return;
    count(at->second, compartment.name);
  }
  /// Counts the compartment, if it is counted, by its name as it is now, whose key is `key`.
  void renamed(const CP_compartment_class& compartment, std::string key) {
    const auto at = counts.key_of.find(&compartment);
    if (at == counts.key_of.end()) return;
    uncount(at->second);
    count_by_key(at->second, std::move(key));
  }
  void drop(const CP_compartment_class& compartment) {
    const auto at = counts.key_of.find(&compartment);
    if (at == counts.key_of.end()) return;
    uncount(at->second);
    counts.key_of.erase(at);
  }
  bool used_elsewhere(const std::string& key, const CP_compartment_class* except) const {
    const auto counted = counts.holders.find(std::string_view(key));
    if (counted == counts.holders.end()) return false;
    std::int32_t n = counted->second;
    if (const auto own = counts.key_of.find(except); own != counts.key_of.end() && *own->second.key == key) --n;
    return n > 0;
  }

  /// Brings the counts up to the list as it is: what changed since the last index was not noted. The compartments
  /// still listed under the keys they were counted by, most of them, are found side by side; the others are counted
  /// again here, in the list's order.
  void check_against_list() {
    const std::uint32_t check = ++counts.check;
    const std::int32_t n = CP_number_of_compartments();
    std::vector<char> recount(static_cast<std::size_t>(n), 0);
    std::atomic<std::size_t> listed_now = 0;
    constexpr std::int32_t block = 256;
    auto& key_of = counts.key_of;
    parallel_for(static_cast<std::size_t>((n + block - 1) / block), [&](std::size_t b) {
      const auto first = static_cast<std::int32_t>(b) * block;
      std::size_t listed_here = 0;
      for (std::int32_t i = first; i < std::min(n, first + block); ++i) {
        const CP_compartment_class* c = CP_compartment(i + 1);
        if (!c) continue;
        ++listed_here;
        const auto at = key_of.find(c);
        if (at == key_of.end() || !has_name_key(*c, *at->second.key)) {
          recount[static_cast<std::size_t>(i)] = 1;
        } else {
          // A compartment listed twice is marked twice, with the same value.
          std::atomic_ref<std::uint32_t>(at->second.seen).store(check, std::memory_order_relaxed);
        }
      }
      listed_now += listed_here;
    });
    for (std::int32_t i = 1; i <= n; ++i) {
      if (!recount[static_cast<std::size_t>(i - 1)]) continue;
      const CP_compartment_class* c = CP_compartment(i);
      auto [at, fresh] = counts.key_of.try_emplace(c);
      name_counts::counted& entry = at->second;
      if (fresh) {
        count(entry, c->name);
      } else if (!has_name_key(*c, *entry.key)) {
        uncount(entry);
        count(entry, c->name);
      }
      entry.seen = check;
    }
    if (counts.key_of.size() == listed_now.load()) return;
    std::erase_if(counts.key_of, [&](auto& item) {
      if (item.second.seen == check) return false;
      uncount(item.second);
      return true;
    });
  }

 private:
  void count(name_counts::counted& entry, const std::string& name) { count_by_key(entry, RV_name_key(name)); }
  void count_by_key(name_counts::counted& entry, std::string key) {
    auto counted = counts.holders.find(std::string_view(key));
    if (counted == counts.holders.end()) counted = counts.holders.emplace(std::move(key), 0).first;
    ++counted->second;
    entry.key = &counted->first;
  }
  void uncount(const name_counts::counted& entry) {
    const auto counted = counts.holders.find(std::string_view(*entry.key));
    if (--counted->second == 0) counts.holders.erase(counted);
  }
};

thread_local listed_names listed;

}  // namespace

CP_name_index::CP_name_index() {
  if (listed.scopes++ > 0) return;
  listed.check_against_list();
}

CP_name_index::~CP_name_index() { --listed.scopes; }

void CP_note_compartment_listed(const CP_compartment_class& compartment) {
  if (listed.scopes > 0) listed.add(compartment);
}

void CP_note_compartment_unlisted(const CP_compartment_class& compartment) {
  if (listed.scopes > 0) listed.drop(compartment);
}

namespace {

bool key_used_elsewhere(const std::string& key, const CP_compartment_class* except) {
  if (listed.scopes > 0) return listed.used_elsewhere(key, except);
  const std::int32_t n = CP_number_of_compartments();
  for (std::int32_t i = 1; i <= n; ++i) {
    const CP_compartment_class* c = CP_compartment(i);
    if (c && c != except && has_name_key(*c, key)) return true;
  }
  return false;
}

}  // namespace

bool CP_name_used_elsewhere(std::string_view name, const CP_compartment_class* except) {
  return key_used_elsewhere(RV_name_key(name), except);
}

bool CP_rename_compartment(CP_compartment_class& compartment, std::string_view new_name, const name_report& report,
                           bool strict) {
  const std::string name(strip_right(new_name));
  if (strict && CP_name_used_elsewhere(name, &compartment)) {
    if (report) {
      report(0, translate("The name \"") + name +
                    translate("\" is, possibly with difference in spaces, already used elsewhere. To keep things "
                              "organized this is not allowed."));
    }
    return true;
  }
  if (name == compartment.name) return false;
  make_unique_name(name, name_capacity, [&](const std::string& candidate) {
    std::string key = RV_name_key(candidate);
    if (key_used_elsewhere(key, &compartment)) return false;
    compartment.name = candidate;
    if (listed.scopes > 0) {
      // The key of the candidate is that of the name, unless the name could not hold it whole.
      listed.renamed(compartment, compartment.name == candidate ? std::move(key) : RV_name_key(compartment.name));
    }
    compartment.modification_time = next_change_stamp();
    return true;
  });
  return true;
}

void CP_give_unique_name(CP_compartment_class& compartment, std::string_view name) {
  make_unique_name(std::string(name), name_capacity, [&](const std::string& candidate) {
    return CP_rename_compartment(compartment, candidate, {}, false);
  });
}

CP_compartment_class* CP_find_compartment_by_name(std::string_view name) {
  const std::string wanted = folded(name, false);
  if (wanted.empty()) return nullptr;
  for (std::int32_t i = 1; i <= CP_number_of_compartments(); ++i) {
    CP_compartment_class* c = CP_compartment(i);
    if (c && folded(c->name, false) == wanted) return c;
  }
  return nullptr;
}

CP_compartment_class* CP_find_compartment_by_abbreviation(std::string_view abbreviation) {
  if (abbreviation.empty()) return nullptr;
  const std::string wanted = folded(abbreviation, true);
  CP_compartment_class* found = nullptr;
  CP_for_each_compartment([&](CP_compartment_class& c) {
    if (folded(c.abbreviation, true) == wanted) found = &c;
  });
  return found;
}

std::string CP_automatic_second_name(CP_compartment_class& compartment) {
  const compartment_extent extent = CP_compartment_extents(compartment, false);
  if (!extent.found) return {};
  const frame_conversion<std::string> a = position_text(extent.minimum.x);
  const frame_conversion<std::string> b = position_text(extent.maximum.x);
  std::string text = a.ok ? a.value + "~" + b.value : a.value + " ~ " + b.value;
  text += " / ";
  if (extent.minimum.y * extent.maximum.y < crossing_centre_line) {
    text += second_name_sides.crossing;
  } else if (extent.maximum.y > 0) {
    text += second_name_sides.starboard;
  } else {
    text += second_name_sides.port;
  }
  return text;
}

void CP_apply_automatic_second_name(CP_compartment_class& compartment) {
  if (CP_automatic_second_names_on()) {
    compartment.second_name = CP_automatic_second_name(compartment);
  }
}

void CP_apply_automatic_second_names() {
  // Called after each compartment that a plane splits off: without automatic second names, no walk of the list.
  if (!CP_automatic_second_names_on()) return;
  CP_for_each_compartment(CP_apply_automatic_second_name);
}

}  // namespace sombrelk
