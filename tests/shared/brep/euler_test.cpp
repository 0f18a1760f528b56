/*
 * Checks the operators that build and take apart solids, the links and numbers they maintain, and
 * the journal that can undo them. random_modeller draws operators that are allowed in the current
 * state; the tests check the topology after them, or record them with journal_of and replay the
 * records backwards with undo. The installed journal, the installed hook, the solid lists and the
 * numbering are shared by the whole program, so tests install and remove the first two around the
 * work and renumber where exact numbers matter.
 */
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "brep/euler/detail/deletion.hpp"
#include "brep/euler/edits.hpp"
#include "brep/journal/detail/by_number.hpp"
#include "brep/journal/detail/journal.hpp"
#include "brep/model/detail/hooks.hpp"
#include "brep/model/solid_lists.hpp"
#include "brep/shapes/cleanup.hpp"
#include "compat/files/elements.hpp"
#include "solids.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/files.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using Euler = brep_test;
using Journal = brep_test;

/// Applies operators at random. In a `simple` solid no two edges share both ends, so that numbers name each half-edge.
class random_modeller {
 public:
  random_modeller(solid_type* solid, unsigned seed, bool simple) : solid_(solid), random_(seed), simple_(simple) {}

  // Does at most one operation: a draw whose conditions are not met leaves the solid alone. The
  // conditions are the operators' own preconditions, so loosening one makes the tests fail on a
  // forbidden call and not on a wrong operator.
  void step() {
    halfedge_type* h = any_halfedge();
    halfedge_type* mate = mate_halfedge(h);
    face_type* face = face_of(h);
    halfedge_type* in_face = pick(halfedges_of(pick(loops_of(face))));
    face_type* other_face = pick(faces_of(solid_));
    switch (random_() % 10) {
      case 0:
      case 1:
        // Only 16 places are possible, all in one plane, so coinciding vertices and edges without
        // length turn up often and give the clean-up work to do.
        LMEV(h, pick(halfedges_around(h)), vector_make(random_() % 4, random_() % 4, 0));
        break;
      case 2:
      case 3:
        // Both half-edges lie in the same face. Within one loop a new edge splits the face;
        // between two loops it bridges them into one.
        if (!may_connect(h, in_face)) break;
        if (h->loop == in_face->loop)
          LMEF(h, in_face, random_() % 9);
        else
          LMEKR(h, in_face);
        break;
      case 4:
        if (may_contract(h)) LKEV(h, mate);
        break;
      case 5:
        // A lone vertex has a half-edge without an edge, hence the first test. With both sides in
        // one loop, removing the edge leaves two loops.
        if (h->edge && h->loop == mate->loop) LKEMR(h, mate);
        break;
      case 6:
        if (face != face_of(mate)) LKEF(h, mate);
        break;
      case 7:
        // The face that goes must have a single loop, which becomes a further loop of the other
        // face.
        if (other_face != face && !face->loops->next) LKFMRH(other_face, face);
        break;
      case 8:
        if (face->loops->next) LMFKRH(h->loop, 3);
        break;
      default:
        // A face's last loop stays where it is, so no face is left without loops. The other face
        // may be the same one, and then only the order or the role can change.
        if (face->loops->next)
          move_loop_to_face(h->loop, other_face, random_() % 2 ? loop_role::outer : loop_role::inner);
    }
  }

 private:
  // The walk must not be empty, since the remainder of a division by zero is undefined. Every walk
  // used here has an element: even a lone vertex has a face, a loop and a half-edge.
  template <class Walk>
  std::ranges::range_value_t<Walk> pick(const Walk& walk) {
    return *std::next(walk.begin(), random_() % walk.count());
  }

  // Draws a face, then a loop, then a half-edge, so half-edges in short loops come up more often
  // than those in long ones.
  halfedge_type* any_halfedge() { return pick(halfedges_of(pick(loops_of(pick(faces_of(solid_)))))); }

  // Each half-edge round the vertex starts there, so the start of its successor is the vertex at
  // the other end.
  static bool leads_to(halfedge_type* h, const vertex_type* vertex) {
    return std::ranges::any_of(halfedges_around(h), [&](auto* out) { return out->next->vertex == vertex; });
  }

  // Refuses, in a simple solid, an edge from a vertex to itself and a second edge between two
  // vertices.
  bool may_connect(halfedge_type* a, const halfedge_type* b) const {
    return !simple_ || (a->vertex != b->vertex && !leads_to(a, b->vertex));
  }

  // Contracting makes one vertex of two, so there must be two. In a simple solid they may not
  // share a neighbour either: contracting AB in a triangle ABC would leave two edges to C, and the
  // numbers of their ends could no longer tell these apart.
  bool may_contract(halfedge_type* h) const {
    if (h->vertex == h->next->vertex) return false;
    if (!simple_) return true;
    return std::ranges::none_of(halfedges_around(h),
                                [&](auto* out) { return leads_to(h->next, out->next->vertex) && out != h; });
  }

  solid_type* solid_;
  std::mt19937 random_;
  bool simple_;
};

/// Records what `work` does.
template <class Work>
undo_journal journal_of(Work work) {
  undo_journal journal;
  install_journal(&journal);
  work();
  install_journal(nullptr);
  return journal;
}

// Goes from last to first, because a record names elements as they were just after its own
// operation.
void undo(const undo_journal& journal) {
  for (const auto& record : journal | std::views::reverse) replay_journal_record(record);
}

// Runs with `simple` off, so loops and double edges occur too. The check after each step points at
// the operator that broke a link; after the clean-up no edge may run from a vertex to itself.
TEST_F(Euler, AnySequenceOfOperatorsLeavesTheLinksValid) {
  for (unsigned seed = 0; seed < 60; ++seed) {
    const owned_solid solid = MVFS(vector_zero());
    random_modeller modeller(solid.get(), seed, false);
    for (int step = 0; step < 150; ++step) {
      modeller.step();
      ASSERT_EQ(topology_defect(solid.get()), std::nullopt) << "seed " << seed << ", step " << step;
    }
    check_coinciding_opposite_faces(solid.get());
    ASSERT_EQ(topology_defect(solid.get()), std::nullopt) << "seed " << seed << ", after the clean-up";
    for (const edge_type* edge : edges_of(solid.get())) ASSERT_NE(edge->he1->vertex, edge->he2->vertex) << seed;
  }
}

TEST_F(Euler, ASolidIsNamedAndMarkedByItsKind) {
  // The flag turns 8 into 11 for a hull, but the 4 of projection lines stays as it is. A given
  // name replaces "Hull", and a kind outside the known ones gets an empty name.
  const struct {
    solid_seed seed;
    const char* name;
    int32_t properties;
  } cases[] = {
      {{.properties_flag = true}, "Hull", 11},
      {{.name = "tank"}, "tank", 8},
      {{.kind = solid_kind::sectional_area_curve}, "SAC", 4},
      {{.kind = solid_kind::projection_lines, .properties_flag = true}, "Projection lines", 4},
      {{.kind = solid_kind{3}}, "", 4},
  };
  for (const auto& [seed, name, properties] : cases) {
    const owned_solid solid = MVFS(vector_zero(), seed);
    EXPECT_EQ(solid->name, name);
    EXPECT_EQ(solid->properties, properties);
  }
}

TEST_F(Euler, ANameReadsAsItWasSetWhateverItsLength) {
  const owned_solid solid = MVFS(vector_zero());
  // Up to 23 characters stay in the record.
  const std::string names[] = {"",
                               "Bspsplit pos level=21",
                               std::string(23, 'x'),
                               std::string(24, 'y'),
                               "a name much longer than a cell's",
                               std::string(22, 'z')};
  // The lengths 23 and 24 lie on either side of the limit, and each name is set over the previous
  // one, so the text moves into the record, out of it and back.
  for (const std::string& name : names) {
    solid->name = name;
    EXPECT_EQ(solid->name, name);
    EXPECT_EQ(std::string(solid->name.c_str()), name);
    // The copy must own its text: the original is overwritten before the copy is read.
    const record_name copy = solid->name;
    solid->name = "other";
    EXPECT_EQ("[" + copy + "]", "[" + name + "]");
    solid->name = copy;
    EXPECT_EQ(solid->name.size(), name.size());
  }
}

TEST_F(Euler, AFaceThatFillsAHoleTakesOverTheOuterLoopRoundIt) {
  const owned_solid solid = prism(rectangle(0, 0, 3, 3), 1);
  face_type* top = face_looking(solid, 1);
  const loop_type* rim = top->outer_loop();
  face_type* island = draw_island(top, rectangle(1, 1, 2, 2), 1);
  island->state_code = 1;
  // The edge lies between the island and `top`. The island survives, although its own outer loop
  // was just the square; unless it took over the 3 by 3 rim, the remains of the square would count
  // as its boundary.
  LKEF(island->outer_loop()->first_halfedge, mate_halfedge(island->outer_loop()->first_halfedge));
  EXPECT_EQ(island->outer_loop(), rim);
  EXPECT_EQ(island->state_code, fresh_face_state);
  EXPECT_TRUE(is_valid_with_volume(solid, 9));
}

// The list order and the outer role are separate: the outer loop may stand anywhere, so each
// insertion or removal before it must leave the role with the same loop. `loops` holds the
// expected order and is updated by hand after each step.
TEST_F(Euler, TheOuterLoopStaysItselfWhileLoopsComeAndGoBeforeAndBehindIt) {
  const owned_solid solid = create_solid();
  face_type* face = new_face(solid.get());
  std::vector<loop_type*> loops;  // in the face's order
  const auto expect_order = [&](const loop_type* outer, const char* step) {
    EXPECT_TRUE(std::ranges::equal(loops_of(face), loops)) << step;
    EXPECT_EQ(face->outer_loop(), outer) << step;
  };
  loop_type* first = new_loop(face);
  loops = {first};
  expect_order(first, "the first loop is the outer one");
  loop_type* second = new_loop(face);
  loop_type* third = new_loop(face);
  loops = {first, third, second};
  expect_order(first, "inner loops go second");
  // Changes the role and not the order, which puts the outer loop last and lets the next steps
  // work before it.
  make_outer_loop(second);
  expect_order(second, "the last loop made the outer one");
  loop_type* fourth = new_loop(face);
  loops = {first, fourth, third, second};
  expect_order(second, "an inner loop put before it");
  unlink_loop(third);
  loops = {first, fourth, second};
  expect_order(second, "a loop before it taken out");
  link_loop(third, face, loop_role::inner);
  unlink_loop(second);
  loops = {first, third, fourth};
  expect_order(first, "the outer loop taken out: the first takes its role");
  link_loop(second, face, loop_role::outer);
  loops = {second, first, third, fourth};
  expect_order(second, "an outer loop goes first");
  // Unlinking takes a loop out of the face but does not free it, so each is released here.
  for (loop_type* loop : {second, first, third, fourth}) {
    unlink_loop(loop);
    release_record(loop);
  }
  loops = {};
  expect_order(nullptr, "no loop left");
}

TEST_F(Euler, InASolidOfOneFaceKillingAnEdgeKillsItsStart) {
  const owned_solid solid = MVFS(vector_zero());
  halfedge_type* h = solid->vertices->halfedge;
  // From here `h` starts at the new vertex (1, 0, 0), so that is the one to go and the origin must
  // remain.
  h = LMEV(h, h, vector_make(1, 0, 0))->halfedge;
  LKEF(h, mate_halfedge(h));
  EXPECT_EQ(solid->vertices->point, vector_zero());
  EXPECT_EQ(topology_defect(solid.get()), std::nullopt);
}

TEST_F(Euler, ARecordThatIsStillInUseCannotBeDeleted) {
  scripted_user user;
  const owned_solid solid = unit_box();
  // The number appears in the message, so it is fixed here.
  solid->faces->number = 5;
  EXPECT_EQ(program_error_of([&] { DEL_FACE(solid->faces, solid.get()); }), "DEL_FACE  5: Pointers <> NIL");
  EXPECT_EQ(program_error_of([&] { DEL_LOOP(solid->faces->loops); }), "DEL_LOOP: Pointer <> NIL");
  EXPECT_EQ(program_error_of([&] { DEL_EDGE(solid->edges, solid.get(), nullptr); }), "DEL_EDGE: Pointers <> NIL");
  EXPECT_EQ(user.messages.size(), 3);
  EXPECT_TRUE(is_valid(solid));
}

TEST_F(Euler, TheValidityCheckSeesEachKindOfDamageAndTheSolidCanStillBeDeleted) {
  const std::pair<void (*)(solid_type*), const char*> cases[] = {
      {[](solid_type* s) { std::swap(s->edges->he2, s->edges->next->he2); }, "that its edge does not know"},
      {[](solid_type* s) { s->edges->he1->prev = s->edges->he1; }, "broken ring"},
      {[](solid_type* s) { s->edges->he1->vertex = s->edges->he2->vertex; }, "between the same vertices"},
      {[](solid_type* s) { s->vertices->halfedge = s->vertices->next->halfedge; }, "wrong half-edge"},
      {[](solid_type* s) { s->faces->outer_loop_place = -1; }, "no outer loop"},
      {[](solid_type* s) { new_edge(s); }, "lacks a side"},
      {[](solid_type* s) { new_vertex(s); }, "no half-edge"},
      {[](solid_type* s) { s->vertices->point.z -= 1e-4; }, "not flat"},
      {[](solid_type* s) {
         // The strut ends where it starts, so the face stays flat; cutting its edge leaves the
         // stray vertex as a loop of its own.
         halfedge_type* h = s->faces->outer_loop()->first_halfedge;
         const vertex_type* stray = LMEV(h, h, start_point(h));
         LKEMR(mate_halfedge(stray->halfedge), stray->halfedge);
       },
       "loop of one vertex"},
      {[](solid_type* s) {
         // Its top brought down on to its bottom, all but: closed, flat and a body no longer.
         for (vertex_type* v : vertices_of(s))
           if (v->point.z == 1) v->point.z = 1e-13;
       },
       "encloses no volume"},
  };
  // Each case gets a fresh box, so that one damage cannot hide another. The damaged box is deleted
  // at the end of each round, which must work in spite of its broken links.
  for (const auto& [damage, complaint] : cases) {
    const owned_solid solid = unit_box();
    damage(solid.get());
    EXPECT_NE(solid_defect(solid.get()).value_or("").find(complaint), std::string::npos) << complaint;
  }
}

TEST_F(Euler, NumbersAreNeverGivenTwiceNorNegative) {
  number_counter counter = 7;
  // Starting at 7: -1 takes 7 and moves the counter to 8; the request for 3 is granted and leaves
  // it at 8; -1 takes 8; the request for 12 moves it past 12, so the last -1 takes 13.
  for (const auto& [requested, given] : {std::pair{-1, 7}, {3, 3}, {-1, 8}, {12, 12}, {-1, 13}})
    EXPECT_EQ(next_number(requested, counter), given);
  // After the largest number the counter goes on at 0, not at a negative number.
  counter = INT32_MAX;
  EXPECT_EQ(next_number(no_number, counter), INT32_MAX);
  EXPECT_EQ(next_number(no_number, counter), 0);
}

TEST_F(Euler, RenumberingFollowsTheMainList) {
  const owned_solid older = unit_box(), newer = unit_box();
  const owned_solid aside = create_solid(solid_list::secondary, 77);
  // A new solid goes to the front of the main list, so `newer` comes first and gets 1. Its 6 faces
  // and 8 vertices use up the numbers before the 7 and 9 of `older`. The solid in the secondary
  // list keeps 77.
  renumber_solids(1);
  EXPECT_EQ(std::tuple(newer->number, newer->faces->number, newer->vertices->number), std::tuple(1, 1, 1));
  EXPECT_EQ(std::tuple(older->number, older->faces->number, older->vertices->number), std::tuple(2, 7, 9));
  EXPECT_EQ(FIND_SOLID(77), aside.get());
  // Null as the second solid means the end of the list. Moving `aside` before `older` does not
  // bring it into the main list, where position 0 remains `older` and position 2 is empty.
  move_solid_before(newer.get(), nullptr);
  move_solid_before(aside.get(), older.get());
  EXPECT_EQ(solid_at_position(0), older.get());
  EXPECT_EQ(solid_at_position(2), nullptr);
}

TEST_F(Euler, HooksHearOfEveryRecordThatGoes) {
  // Each kind of record adds its own power of ten: one solid, six faces and six lines make 1606.
  // The cube is a temporary that goes at the end of its statement, while the hook is installed;
  // the later box is not heard.
  struct counter : extension_hook_type {
    void solid_released(solid_type*) override { heard += 1000; }
    void face_deleted(face_type*) override { heard += 100; }
    void line_deleted(line_type*) override { heard += 1; }
    int heard = 0;
  } hook;
  install_extension_hook(&hook);
  make_unit_cube_solid({}, line_recording::on);
  install_extension_hook(nullptr);
  unit_box();
  EXPECT_EQ(hook.heard, 1606);
}

TEST_F(Journal, UndoesAnySequenceOfOperatorsAfterAJourneyThroughItsBytes) {
  for (unsigned seed = 0; seed < 100; ++seed) {
    const owned_solid solid = seed % 2 ? tube() : MVFS(vector_zero());
    // Records refer to elements by number, so the numbers must be unique before recording starts.
    renumber_solids(1);
    const auto before = description(solid.get());
    random_modeller modeller(solid.get(), seed, true);
    undo_journal journal = journal_of([&] {
      for (int step = 0; step < 200; ++step) modeller.step();
    });
    for (auto& record : journal) {
      // Each record is replaced by what its bytes give back, so the undo works only if everything
      // it needs is stored.
      const std::string bytes = encoded(record);
      ByteSlice slice(bytes);
      record = decoded<kind_tagged_record_type>(slice);
    }
    ASSERT_EQ(program_error_of([&] { undo(journal); }), "no error") << "seed " << seed;
    ASSERT_EQ(topology_defect(solid.get()), std::nullopt) << "seed " << seed;
    ASSERT_EQ(description(solid.get()), before) << "seed " << seed;
  }
}

TEST_F(Journal, BringsADeletedSolidBackToItsPlaceAndTakesANewOneAway) {
  reset_numbering(1);
  const owned_solid older = unit_box();
  owned_solid solid = tube();
  const owned_solid newer = unit_box();
  solid->name = "pipe";
  solid->tag_char = 'p';
  solid->attribute_flag = true;
  solid->properties = 0x41;
  const int32_t number = solid->number;
  const auto before = description(solid.get());

  // The deletion is recorded and then undone. The solid comes back under its old number but
  // belongs to nobody, so `solid` takes it over on the next line. Its properties return as 0x43,
  // with bit 0x02 set beside the 0x41 given above.
  undo(journal_of([&] { solid.reset(); }));
  solid.reset(FIND_SOLID(number));
  EXPECT_EQ(description(solid.get()), before);
  EXPECT_EQ(std::tuple(solid->name, solid->tag_char, solid->attribute_flag, solid->properties),
            std::tuple("pipe", 'p', true, 0x43));
  EXPECT_EQ(position_in_solid_list(solid.get()), 1);

  // Releasing keeps the box alive when the lambda ends. Otherwise its deletion would be recorded
  // too, and undoing would not show that a new solid is taken away.
  undo(journal_of([] { unit_box().release(); }));
  EXPECT_EQ(solid_at_position(0), newer.get());
}

TEST_F(Journal, RecordsTakeEightyFiveBytes) {
  const kind_tagged_record_type numbers{
      journal_opcode::KEV, 1, 2, {3, 4, 5, 6}, 7, "", 11, 12, 13, 14, 15, 16, 17, 18, 19};
  const kind_tagged_record_type named{.opcode = journal_opcode::make_line, .name = "WL"};
  byte_image image(170);
  // Byte 4 holds the opcode, followed by two integers, four doubles from 13 and an integer at 45.
  // The rest, from 49 to 85, holds nine integers in this record.
  image.put<uint8_t>(4, 3).put(5, 1).put(9, 2).put(13, 3.0).put(21, 4.0).put(29, 5.0).put(37, 6.0).put(45, 7);
  for (int i = 0; i < 9; ++i) image.put(49 + 4 * i, 11 + i);
  // The second record starts at 85. Its name occupies the place where the first has its nine
  // integers.
  image.put<uint8_t>(85 + 4, 11).put_long_string(85 + 49, "WL");

  const temporary_folder folder;
  {
    file_stream file(folder / "journal", open_mode::create);
    write_journal_record(file, numbers);
    write_journal_record(file, named);
  }
  EXPECT_EQ(contents_of(folder / "journal"), image.bytes());
  file_stream file(folder / "journal", open_mode::read);
  for (const auto& expected : {numbers, named}) {
    kind_tagged_record_type record;
    read_journal_record(file, record);
    EXPECT_EQ(record, expected);
  }
}

TEST_F(Journal, NumbersThatNameNothingAreFatalAndChangeNothing) {
  scripted_user user;
  const owned_solid solid = unit_box();
  renumber_solids(1);  // face 1 runs through the vertices 8, 6, 5 and 7
  // Half-edges are named by direction: face 1 runs from 8 to 6, so 6 to 8 is not found there. For
  // KEMR the edge from 8 to 6 exists, but its other side lies in another face and so in another
  // loop.
  const std::pair<kind_tagged_record_type, const char*> cases[] = {
      {{journal_opcode::KVFS, 9}, "FIND_SOLID: Solid    9 not found"},
      {{journal_opcode::KEF, 1, 12}, "FIND_FACE: Face  12 not found"},
      {{.opcode = journal_opcode::KEV, .a1 = 1, .a2 = 1, .b1 = 6, .b2 = 8},
       "find_halfedge_between_2_vertices: halfedge not found   0      6      8      1"},
      {{.opcode = journal_opcode::KEMR, .a1 = 1, .a2 = 1, .b1 = 8, .b2 = 6}, "MKEMR: Loops are unequal !"},
      {{.opcode = journal_opcode::MEKR, .a1 = 1, .a2 = 1, .b1 = 8, .b3 = 8}, "MEKR: Vertices V1 and V2 are equal !"},
      {{.opcode = journal_opcode::MEKR, .a1 = 1, .a2 = 1, .b1 = 8, .b2 = 6, .b3 = 5, .b4 = 7},
       "MEKR: V1 en V3 belong to the same loop !"},
      {{journal_opcode::move_loop, 1, 1}, "Empty loops not yet impl."},
      {{journal_opcode::kill_line}, "no error"},
  };
  for (const auto& test : cases) EXPECT_EQ(program_error_of([&] { replay_journal_record(test.first); }), test.second);
  // The last case, kill_line, raises no program error and only tells the user, so its message is
  // the latest one.
  EXPECT_EQ(user.messages.back().text, "Eulerop not implemented, ord(opcode)=15");
  EXPECT_TRUE(is_valid_with_volume(solid, 1));
}

}  // namespace
}  // namespace sombrelk
