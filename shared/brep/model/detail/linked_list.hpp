#pragma once

// Lists of records that carry their own `next` and `prev`, known by the pointer to their first member.

#include <type_traits>

namespace sombrelk {

/// Puts `record` behind `after`, or at the head when that is null.
template <class Record>
void link_record(Record*& head, Record* record, std::type_identity_t<Record>* after = nullptr) {
  Record*& place = after ? after->next : head;
  record->prev = after;
  record->next = place;
  if (place) place->prev = record;
  place = record;
}

template <class Record>
void unlink_record(Record*& head, Record* record) {
  (record->prev ? record->prev->next : head) = record->next;
  if (record->next) record->next->prev = record->prev;
  record->next = record->prev = nullptr;
}

}  // namespace sombrelk
