#pragma once

// While a journal is installed, every Euler operator adds to it what undoes the operation, in terms of identity
// numbers. Replaying the records from the last to the first, with the journal removed, takes the solids back.
// Edges have no numbers, so this holds only where they are told apart by their ends: not for an edge from a vertex to
// itself, nor for two that run between the same vertices in the same face.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "compat/files/file_stream.hpp"
#include "compat/records/bytes.hpp"
#include "geom/vector.hpp"

namespace sombrelk {

/// What replaying a record does. Those for lines and chains are recorded but cannot be replayed.
enum class journal_opcode : uint8_t {
  MVFS = 0,
  KVFS = 1,
  MEV = 2,
  KEV = 3,
  MEF = 4,
  KEF = 5,
  KEMR = 6,
  MEKR = 7,
  KFMRH = 8,
  MFKRH = 9,
  move_loop = 10,
  make_line = 11,
  make_chain = 12,
  restore_attributes = 14,
  kill_line = 15,
  kill_chain = 16,
  reverse_edge = 22,
};

/// A record of the journal. docs/file-formats.md tells what its arguments mean for each opcode.
struct kind_tagged_record_type {
  journal_opcode opcode = journal_opcode::MVFS;
  int32_t a1 = 0;  ///< the number of the solid
  int32_t a2 = 0;  ///< as a rule the number of a face
  vector_type0 point;
  intptr_t a3 = 0;   ///< as a rule a face's class; stored as 0 when it is too wide to be a number
  std::string name;  ///< stored for `make_line` and `restore_attributes`, in place of the rest
  int32_t b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0, b7 = 0, b8 = 0, b9 = 0;

  static constexpr size_t stored_size = 85;
  void encode(ByteSink& sink) const;
  void decode(ByteSlice& bytes);

  friend bool operator==(const kind_tagged_record_type&, const kind_tagged_record_type&) = default;
};

/// The `a3` of a `restore_attributes` record says where the solid's attribute flag is: in `b1`, or as a pattern of bits
/// in the rounded x of the point.
constexpr intptr_t attribute_in_point = 1;
constexpr intptr_t attribute_in_b1 = 2;
constexpr int attribute_mask = 0b1011;
constexpr int attribute_pattern = 0b1010;

/// Oldest first.
using undo_journal = std::vector<kind_tagged_record_type>;

/// Makes `journal` that of the calling thread; null for none, which is how every thread starts.
void install_journal(undo_journal* journal);
bool journal_active();

/// Does nothing without a journal.
void journal_append(kind_tagged_record_type record);

/// Carries out a record. A number that names nothing is fatal. A solid that it makes is the caller's to delete, and one
/// that it kills must have no `owned_solid`.
void replay_journal_record(const kind_tagged_record_type& record);

void write_journal_record(file_stream& file, const kind_tagged_record_type& record);
void read_journal_record(file_stream& file, kind_tagged_record_type& record);

}  // namespace sombrelk
