/*
 * Tests the synchronisation of the local plane layout with that of a remote system. A test builds
 * a box ship, then either lets a `remote_peer` on loopback serve an XML reply or fills the
 * `exchange_state` by hand. `start_synchronisation` turns a reply into remote planes and a table
 * of rows; the test sets `synchronize` on rows, and `synchronise_with_remote` applies them.
 * `serve` must run before the fetch and `wait` before the peer's fields are read. The plane list,
 * the removal list and the ID counter live outside `exchange_state`, so emptying the state gives a
 * fresh fetch over the same layout.
 */
#include "layout/exchange/plane_synchronisation.hpp"

#include <gmock/gmock.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <thread>

#include "brep/model/walks.hpp"
#include "comm/xml/base64.hpp"
#include "layout/exchange/change_log.hpp"
#include "layout/subdivision/detail/contour_tracing.hpp"
#include "layout/subdivision/detail/plane_changes.hpp"
#include "platform/ipc/socket.hpp"
#include "tessovex/tessovex.h"
#include "tests/shared/layout/bench_layouts.hpp"
#include "tests/shared/layout/subdivision_model.hpp"
#include "tests/support/files.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using enum status_type;

// GUID of one of the six planes that close the hull. The ID fills the last digit, so it must have
// one digit: `extreme(5)` ends in 5 and comes back as plane ID 5 in a contour. As the contours
// below use them, 1 and 2 are the ends, 3 and 4 the sides, 5 the bottom and 6 the top.
std::string extreme(int ID) { return "00000000-0000-0000-0000-00000000000" + std::to_string(ID); }

/// One `Physical_plane` of a reply, laid out as the remote system writes it: B in the exchange frame, the contour as
/// pairs of plane GUIDs.
std::string plane_element(std::int32_t ID, const std::string& guid, const std::string& name, double a, double b,
                          double c, double d, const std::string& modified,
                          const std::vector<std::pair<std::string, std::string>>& contour) {
  // `std::to_string` writes a double with six decimals, enough for the whole metres that the
  // callers pass. The ID written here is the remote system's own; a fetch replaces it, so tests
  // find planes by GUID.
  std::string text = "<Physical_plane><Physical_plane_ID>" + std::to_string(ID) + "</Physical_plane_ID><Name>" + name +
                     "</Name><Last_modification_time>" + modified + "</Last_modification_time><Physical_plane_GUID>" +
                     guid + "</Physical_plane_GUID><Plane_equation><Acomponent>" + std::to_string(a) +
                     "</Acomponent><Bcomponent>" + std::to_string(b) + "</Bcomponent><Ccomponent>" + std::to_string(c) +
                     "</Ccomponent><Dcomponent><Reference_value><Distance>" + std::to_string(d) +
                     "</Distance></Reference_value></Dcomponent></Plane_equation>";
  // An empty contour leaves the whole element out instead of writing an empty list.
  if (!contour.empty()) {
    text += "<Boundary_contour_vertices>";
    // Both plane IDs of a corner are written as 0, so the GUIDs alone tell which two planes meet
    // there.
    for (const auto& [first, second] : contour)
      text +=
          "<Boundary_contour_vertex><ID_physical_plane_1>0</ID_physical_plane_1><ID_physical_plane_2>0"
          "</ID_physical_plane_2><GUID_physical_plane_1>" +
          first +
          "</GUID_physical_plane_1>"
          "<GUID_physical_plane_2>" +
          second +
          "</GUID_physical_plane_2><Xcluded>2</Xcluded>"
          "</Boundary_contour_vertex>";
    text += "</Boundary_contour_vertices>";
  }
  return text + "</Physical_plane>";
}

/// A framed message of the text flow: its length as four bytes, least significant first, and the bytes.
std::string frame(std::string_view bytes) {
  const auto n = static_cast<std::uint32_t>(bytes.size());
  // The cast to char keeps the low byte of each shifted value: 1000 is 0x3E8 and gives E8 03 00
  // 00.
  std::string framed{static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                     static_cast<char>(n >> 24)};
  return framed.append(bytes);
}

/// The remote system: on loopback, it answers each exchange with the same reply, and keeps the requests it heard. It
/// sends the reply in messages of 1000 bytes, or cut where `cuts` says.
class remote_peer {
 public:
  // Port 0 lets the system choose a free port, so that tests running side by side do not collide;
  // `port()` tells which one it became.
  explicit remote_peer(std::string reply) : reply_(std::move(reply)), listener_(platform::listener::on_tcp_port(0)) {}
  // Destroying a thread that is still joinable ends the process, so the last exchange is waited
  // for here, also when an assertion has left the test early.
  ~remote_peer() {
    if (thread_.joinable()) thread_.join();
  }

  std::uint16_t port() const { return listener_->tcp_port(); }

  /// Serves the next client.
  void serve() {
    // The previous exchange is joined first, since assigning to a joinable `std::thread`
    // terminates the process. This also lets one peer serve many fetches in turn.
    if (thread_.joinable()) thread_.join();
    thread_ = std::thread([this] {
      std::unique_ptr<platform::socket> client = listener_->accept();
      if (!client) return;
      std::string heard;
      std::string pending;
      for (bool ended = false; !ended;) {
        // One receive may bring part of a message or several at once, so the bytes are gathered in
        // `pending` and taken apart by their length prefixes. An empty result before the end mark
        // ends the exchange without recording a request.
        const std::string bytes = client->receive(65536);
        if (bytes.empty()) return;
        pending += bytes;
        while (pending.size() >= 4) {
          // The casts to unsigned char keep a length byte of 0x80 or more from being sign-extended
          // over the other bytes; the last one is widened to 32 unsigned bits before it moves into
          // the top byte.
          const std::uint32_t n = static_cast<unsigned char>(pending[0]) | static_cast<unsigned char>(pending[1]) << 8 |
                                  static_cast<unsigned char>(pending[2]) << 16 |
                                  static_cast<std::uint32_t>(static_cast<unsigned char>(pending[3])) << 24;
          // The message has not fully arrived: its prefix stays in `pending` and is read again
          // after the next receive.
          if (pending.size() < 4 + n) break;
          const std::string message = pending.substr(4, n);
          pending.erase(0, 4 + n);
          // The two control messages open and close a request. They are kept out of `heard`, which
          // joins the other messages into one text.
          if (message == "ruvo_ipc_textflow#endofmessage")
            ended = true;
          else if (message != "ruvo_ipc_textflow#init")
            heard += message;
        }
      }
      // Written on the peer's thread without a lock; the join in `wait` is what makes it readable
      // from the test.
      requests.push_back(heard);
      // The ends of the messages, ascending. Without cuts a reply of 2500 bytes gets 1000, 2000
      // and then its own size; one of exactly 1000 bytes stays a single message, since the loop
      // stops before the size. Positions in `cuts` must ascend and lie inside the reply, as each
      // piece runs from the previous end.
      std::vector<std::size_t> ends = cuts;
      if (ends.empty())
        for (std::size_t at = 1000; at < reply_.size(); at += 1000) ends.push_back(at);
      ends.push_back(reply_.size());
      std::string messages;
      std::size_t at = 0;
      for (const std::size_t end : ends) {
        messages += frame(reply_.substr(at, end - at));
        at = end;
      }
      // The whole reply goes out in one send, so the client has to find the message borders by the
      // length prefixes and not by what one receive returns.
      client->send(messages);
      client->send(frame("ruvo_ipc_textflow#endofmessage"));
      // Reads on until the client closes. The connection thus stays open while the client is still
      // reading the reply, and `wait` returns after the client is done with it.
      while (!client->receive(4096).empty()) {
      }
    });
  }

  // Needed before a test reads `requests` or changes `cuts`, as the serving thread uses both.
  void wait() {
    if (thread_.joinable()) thread_.join();
  }

  // One text per finished exchange, in order.
  std::vector<std::string> requests;
  std::vector<std::size_t> cuts;  ///< where one message of the reply ends and the next begins

 private:
  std::string reply_;
  std::unique_ptr<platform::listener> listener_;
  std::thread thread_;
};

// Converts to the C structure of the log library, whose last eight bytes are a plain array and so
// are copied one by one.
tessovex_guid log_GUID(const GUID_type& g) {
  tessovex_guid t{g.data1, g.data2, g.data3, {}};
  std::copy(g.data4.begin(), g.data4.end(), t.data4);
  return t;
}

/// The change log of the remote system as UTF-16 log XML in Base64: one entry per part, each with a text that holds
/// U+0100 after an ASCII letter, whose low byte is a zero.
std::string remote_log(const std::vector<std::pair<std::string, std::string>>& entries) {
  tessovex_codec* log = tessovex_init();
  for (const auto& [id, part] : entries) {
    log_entry_t entry{};
    entry.id = log_GUID(text_to_GUID(id));
    std::u16string text = u"A\u0100 moved";
    // The entry points to the text and the parts, which are locals of this pass; it is added
    // before they go.
    entry.text = text.data();
    tessovex_guid parts[] = {log_GUID(text_to_GUID(part))};
    entry.part_count = 1;
    entry.parts = parts;
    EXPECT_EQ(tessovex_add_entry(log, &entry), TESSOVEX_SUCCESS);
  }
  char16_t probe = 0;
  // The first call has room for a single unit and serves to learn the size that the whole text
  // needs; the second call, with that room, writes it.
  const std::int32_t size = tessovex_write_XML_data(log, 1, &probe);
  std::u16string xml(static_cast<std::size_t>(size), u'\0');
  EXPECT_EQ(tessovex_write_XML_data(log, size, xml.data()), TESSOVEX_SUCCESS);
  tessovex_delete(log);
  std::string bytes;
  for (const char16_t unit : xml) {
    // The buffer may hold a terminator, which is not part of the XML and must not enter the Base64
    // data.
    if (unit == 0) break;
    // Low byte first. The letter A gives 41 00 and U+0100 gives 00 01, so the two in a row hold a
    // pair of zero bytes that is not the end of the text.
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return xml_base64_encode_string(bytes);
}

// Wraps the parts in the two replies that a fetch asks for, the layout and then the change log.
// `planes` holds bare plane elements; `deleted` and `log` bring their own enclosing elements, and
// an empty string leaves that part out.
std::string reply_of(const std::string& planes, const std::string& deleted, const std::string& log) {
  return "<?xml version=\"1.0\"?><XML_replies><XML_reply><Request_type>export_ship_layout</Request_type><Ship_design>"
         "<Physical_planes>" +
         planes + "</Physical_planes>" + deleted +
         "</Ship_design></XML_reply><XML_reply>"
         "<Request_type>export_log_layout</Request_type>" +
         log + "</XML_reply></XML_replies>";
}

class PlaneSynchronisation : public SubdivisionModel {
 protected:
  // The members exist before the body runs, so the folder's path is known here; the change log
  // that a synchronisation writes needs the folder to exist.
  PlaneSynchronisation() { std::filesystem::create_directories(folder.path()); }
  // The address is a setting outside the fixture: without this, the next test would inherit the
  // port of a peer that is gone.
  ~PlaneSynchronisation() override { forget_layout_server_address(); }

  // The status of each row under the GUID of its plane, local if there is one and remote
  // otherwise. A row must have at least one of the two. Comparing the whole map also checks that
  // no unexpected row exists.
  std::map<std::string, status_type> statuses() const {
    std::map<std::string, status_type> found;
    for (const auto& row : state.table) {
      const FV_physical_plane_class* plane = row->local_plane ? row->local_plane : row->remote_plane;
      found[GUID_to_text(plane->GUID)] = row->status;
    }
    return found;
  }

  // Finds a row by the same rule as `statuses`. The reference refers to the row that the table
  // owns, so it ends with the row; a missing row throws and fails the test instead of giving a
  // null to check.
  exchangevlakken_type& row_of(const std::string& guid) {
    for (const auto& row : state.table) {
      const FV_physical_plane_class* plane = row->local_plane ? row->local_plane : row->remote_plane;
      if (GUID_to_text(plane->GUID) == guid) return *row;
    }
    throw std::runtime_error("no row for " + guid);
  }

  // Declared before `project`, which is built from its path and is destroyed first.
  temporary_folder folder;
  scoped_project project{folder / "ship"};
  scripted_user user;
  exchange_state state;
};

// These GUIDs hold digits and no letters, so they equal what `GUID_to_text` returns whatever case
// it uses for hexadecimal letters.
const std::string removed_here = "11111111-0000-0000-0000-000000000001";
const std::string new_here = "22222222-0000-0000-0000-000000000002";
const std::string side_wall = "33333333-0000-0000-0000-000000000003";
const std::string upper_deck = "44444444-0000-0000-0000-000000000004";
const std::string gone_remotely = "55555555-0000-0000-0000-000000000005";

// Builds one layout and one reply that together give a row for each status, applies them, and then
// repeats the fetch to see that nothing is applied twice.
TEST_F(PlaneSynchronisation, ShowsEveryStatusAndAppliesTheChosenRowsOnce) {
  box_ship();
  BSP_assign_free_spaces(nullptr);
  // A plane is given as a, b, c, d with a·x + b·y + c·z + d = 0, so (1, 0, 0, -30) is a bulkhead
  // at x = 30 and (0, 0, 1, -4) a deck at z = 4.
  const std::string aft = GUID_to_text(insert_plane(vector_make(1, 0, 0, -30)).GUID);
  FV_physical_plane_class& fore_plane = insert_plane(vector_make(1, 0, 0, -70));
  const std::string fore = GUID_to_text(fore_plane.GUID);
  const std::string deck = GUID_to_text(insert_plane(vector_make(0, 0, 1, -4)).GUID);
  const std::string middle = GUID_to_text(insert_plane(vector_make(1, 0, 0, -50)).GUID);
  FV_physical_plane_class& doomed = insert_plane(vector_make(1, 0, 0, -90));
  // The GUID that the plane got on insertion is replaced by a fixed one, so that the reply can
  // name it as deleted.
  doomed.GUID = text_to_GUID(gone_remotely);
  // Only the GUID is given, no plane and no time: this is all that tells that the plane was once
  // here and was removed.
  FV_removed_physical_planes.push_back({.GUID = text_to_GUID(removed_here)});
  const std::int32_t fore_ID = fore_plane.ID;

  // The corners of a transverse bulkhead that spans the hull.
  const std::vector<std::pair<std::string, std::string>> box = {
      {extreme(5), extreme(3)}, {extreme(6), extreme(3)}, {extreme(6), extreme(4)}, {extreme(5), extreme(4)}};
  // One time before and one after any change that the test makes, to decide which side of a
  // differing pair is the newer.
  const std::string old_time = "2000-01-01T00:00:00.000Z", future = "2099-01-01T00:00:00.000Z";
  std::string planes;
  // The first three planes are also local. The one at x = 30 agrees; the one at 70 m is at 72
  // remotely but older there, so the local state wins; the deck is at 5 m instead of 4 and newer
  // there, so the remote state wins. The fourth was removed here. The fifth lies at x = 50,
  // exactly on the local plane `middle`, under another GUID.
  planes += plane_element(101, aft, "30.000 m", 1, 0, 0, -30, old_time, box);
  planes += plane_element(102, fore, "70.000 m", 1, 0, 0, -72, old_time, box);
  planes += plane_element(
      103, deck, "deck", 0, 0, 1, -5, future,
      {{extreme(1), extreme(3)}, {extreme(2), extreme(3)}, {extreme(2), extreme(4)}, {extreme(1), extreme(4)}});
  planes += plane_element(104, removed_here, "20.000 m", 1, 0, 0, -20, old_time, box);
  planes += plane_element(105, new_here, "50.000 m", 1, 0, 0, -50, old_time, box);
  // Two new planes, one bounding the other: a centre-line wall in the fore body, up to a new deck at 6 m. The wall
  // names the deck by its GUID, and so by the ID that the deck gets here. In the exchange frame its normal points
  // to port.
  planes += plane_element(106, side_wall, "wall", 0, -1, 0, 0, old_time,
                          {{fore, extreme(5)}, {extreme(2), extreme(5)}, {extreme(2), upper_deck}, {fore, upper_deck}});
  planes += plane_element(107, upper_deck, "upper deck", 0, 0, 1, -6, old_time,
                          {{fore, extreme(3)}, {extreme(2), extreme(3)}, {extreme(2), extreme(4)}, {fore, extreme(4)}});
  // One entry for each of three planes. Which of them are merged later depends on which planes are
  // taken over.
  const std::string log = remote_log({{"AAAAAAAA-0000-0000-0000-000000000001", deck},
                                      {"AAAAAAAA-0000-0000-0000-000000000002", new_here},
                                      {"AAAAAAAA-0000-0000-0000-000000000003", side_wall}});
  // The Base64 text is split over two `log_layout` elements. Half its length need not fall on a
  // group of four characters, so the pieces have to be joined before they are decoded.
  const std::string reply =
      "<?xml version=\"1.0\"?><XML_replies><XML_reply><Request_type>export_ship_layout</Request_type><Ship_design>"
      "<Physical_planes>" +
      planes + "</Physical_planes><Deleted_physical_planes><Deleted_physical_plane>" + gone_remotely +
      "</Deleted_physical_plane></Deleted_physical_planes></Ship_design></XML_reply><XML_reply>"
      "<Request_type>export_log_layout</Request_type><log_layout>" +
      log.substr(0, log.size() / 2) + "</log_layout><log_layout>" + log.substr(log.size() / 2) +
      "</log_layout></XML_reply></XML_replies>";
  remote_peer peer(reply);
  set_layout_server_address({"", peer.port()});

  // The peer must be serving before the fetch, which returns after the reply has been read.
  peer.serve();
  ASSERT_EQ(start_synchronisation(state), remote_fetch_result::fetched);
  peer.wait();
  ASSERT_EQ(peer.requests.size(), 1u);
  EXPECT_THAT(peer.requests[0], HasSubstr("<Request_type>export_ship_layout</Request_type>"));
  // The layout is asked for before the change log, the order in which the reply answers them.
  EXPECT_LT(peer.requests[0].find("export_ship_layout"), peer.requests[0].find("export_log_layout"));
  ASSERT_NE(state.remote.change_log, nullptr);
  EXPECT_EQ(tessovex_get_entry_count(state.remote.change_log.get()), 3);
  // Shows that the text came through the Base64 and UTF-16 steps whole, past its zero bytes.
  const log_entry_t* first = tessovex_get_entry(state.remote.change_log.get(), 0);
  EXPECT_EQ(std::u16string(first->text), u"A\u0100 moved");
  // The remote planes that are local ones have their IDs; the others IDs above every local one.
  EXPECT_EQ(row_of(fore).remote_plane->ID, fore_ID);
  EXPECT_GT(row_of(side_wall).remote_plane->ID, fore_ID + 2);

  EXPECT_EQ(statuses(), (std::map<std::string, status_type>{{aft, unchanged},
                                                            {fore, local_modified},
                                                            {deck, remote_modified},
                                                            {middle, local_new},
                                                            {removed_here, local_removed},
                                                            {new_here, remote_new},
                                                            {side_wall, remote_new},
                                                            {upper_deck, remote_new},
                                                            {gone_remotely, remote_removed}}));
  // Changes of the remote system are proposed, while a plane that is the same, newer here or
  // removed here is not. Taking those over needs the user's own choice.
  EXPECT_FALSE(row_of(aft).proposed);
  EXPECT_FALSE(row_of(fore).proposed);
  EXPECT_TRUE(row_of(deck).proposed);
  EXPECT_FALSE(row_of(removed_here).proposed);
  EXPECT_TRUE(row_of(gone_remotely).proposed);
  // The two planes at x = 50 have different GUIDs and so get a row each; `buddy` links the rows
  // both ways.
  EXPECT_EQ(row_of(middle).buddy, &row_of(new_here));
  EXPECT_EQ(row_of(new_here).buddy, &row_of(middle));

  // Take everything over but the plane that is already here under another GUID.
  for (const auto& row : state.table) row->synchronize = true;
  // Taking this one over would put a second plane on top of `middle`.
  row_of(new_here).synchronize = false;
  const sync_outcome outcome = synchronise_with_remote(state);
  // The reply brought three entries, but the one for the declined plane stays out: those for the
  // deck and the side wall remain.
  EXPECT_EQ(outcome.log_entries_added, 2);
  EXPECT_FALSE(outcome.local_log_unreadable || outcome.local_log_not_written);
  // Taking over `fore` and `removed_here` went against the proposal and still succeeded. `middle`
  // stays a local plane although its row was chosen, and the row of the plane that was removed
  // remotely is gone with the plane.
  EXPECT_EQ(statuses(), (std::map<std::string, status_type>{{aft, unchanged},
                                                            {fore, unchanged},
                                                            {deck, unchanged},
                                                            {middle, local_new},
                                                            {removed_here, unchanged},
                                                            {new_here, remote_new},
                                                            {side_wall, unchanged},
                                                            {upper_deck, unchanged}}));
  EXPECT_FALSE(row_of(new_here).proposed);
  EXPECT_EQ(FV_find_physical_plane_by_GUID(FV_physical_plane_list, text_to_GUID(gone_remotely), false), nullptr);
  FV_physical_plane_class* wall =
      FV_find_physical_plane_by_GUID(FV_physical_plane_list, text_to_GUID(side_wall), false);
  ASSERT_NE(wall, nullptr);
  // The reply gave B = -1 in the exchange frame; the local frame has the opposite y direction, so
  // the normal is now +1.
  EXPECT_NEAR(RV_plane_equation(wall->plane_definition).y, 1, 1e-12);
  const std::int32_t deck_ID = row_of(upper_deck).local_plane->ID;
  // The wall's contour names the deck by this ID, so the plane must keep on insertion the ID that
  // it got in the fetch; with another one the wall's upper corners would point to no plane.
  EXPECT_EQ(deck_ID, row_of(upper_deck).remote_plane->ID);
  // Its corners, and where the lower deck meets its edge at the fore end.
  EXPECT_THAT(contour_names(*wall), testing::IsSupersetOf(std::set<std::pair<std::int32_t, std::int32_t>>{
                                        {2, 5}, {5, fore_ID}, {2, deck_ID}, {fore_ID, deck_ID}}));
  expect_sound_subdivision("synchronised");
  const std::string merged = contents_of(change_log_file_name());

  // A second synchronisation finds nothing new to merge and leaves the change log as it was.
  state = exchange_state{};
  peer.serve();
  ASSERT_EQ(start_synchronisation(state), remote_fetch_result::fetched);
  peer.wait();
  // The decline is still known although the state was emptied, so it is kept with the layout and
  // not in the rows.
  EXPECT_EQ(row_of(new_here).status, remote_new);
  EXPECT_FALSE(row_of(new_here).proposed);
  // Chooses the unchanged rows too: the entries of their planes are in the file already and must
  // not be added again.
  for (const auto& row : state.table) row->synchronize = row->status != remote_new;
  EXPECT_EQ(synchronise_with_remote(state).log_entries_added, 0);
  EXPECT_EQ(contents_of(change_log_file_name()), merged);
}

const std::vector<std::pair<std::string, std::string>> spanning = {
    {extreme(5), extreme(3)}, {extreme(6), extreme(3)}, {extreme(6), extreme(4)}, {extreme(5), extreme(4)}};

/// Whether the leaf lies behind a node of the plane.
bool bounded_by(const BSP_node_type& leaf, const FV_physical_plane_class& plane) {
  // Looks at the ancestors, on whichever side of them the leaf lies. A plane counts when it took
  // part in cutting out the region, which does not by itself prove a shared face.
  for (const BSP_node_type* up = leaf.parent; up; up = up->parent)
    if (up->physical_plane == &plane) return true;
  return false;
}

/// A remote L along the ship: a centre-line wall from the bottom up to a new deck at 6 m, and that deck from the wall
/// to the starboard side. Each ends on the other, so each names the other in two of its corners.
class RemoteL : public PlaneSynchronisation {
 protected:
  /// Fetches the L, with the wall first or the deck, and takes both planes over.
  void take_over_an_L(bool wall_first) {
    // Whichever plane comes first names one that the reader has not met yet, so the corners can be
    // resolved only once both planes are known. The assertions here leave just this function on
    // failure, which is why the callers wrap it in `ASSERT_NO_FATAL_FAILURE`.
    const std::string old_time = "2000-01-01T00:00:00.000Z";
    const std::string wall_element = plane_element(
        201, side_wall, "centre wall", 0, -1, 0, 0, old_time,
        {{extreme(1), extreme(5)}, {extreme(2), extreme(5)}, {extreme(2), upper_deck}, {extreme(1), upper_deck}});
    const std::string deck_element = plane_element(
        202, upper_deck, "deck", 0, 0, 1, -6, old_time,
        {{extreme(1), side_wall}, {extreme(2), side_wall}, {extreme(2), extreme(4)}, {extreme(1), extreme(4)}});
    remote_peer peer(reply_of(wall_first ? wall_element + deck_element : deck_element + wall_element, "", ""));
    set_layout_server_address({"", peer.port()});
    peer.serve();
    ASSERT_EQ(start_synchronisation(state), remote_fetch_result::fetched);
    peer.wait();
    ASSERT_EQ(row_of(side_wall).status, remote_new);
    ASSERT_EQ(row_of(upper_deck).status, remote_new);
    // Applies the choices as the fetch left them: a remote plane that is new here comes with
    // `synchronize` set.
    synchronise_with_remote(state);
    EXPECT_EQ(row_of(side_wall).status, unchanged);
    EXPECT_EQ(row_of(upper_deck).status, unchanged);
  }
};

/// The two planes of an L come in either order: the wall first, or the deck.
class PlaneSynchronisationOfAnL : public RemoteL, public testing::WithParamInterface<bool> {};

TEST_P(PlaneSynchronisationOfAnL, TwoNewPlanesThatBoundEachOtherKeepTheirCornerAndTheirSpace) {
  box_ship();
  BSP_assign_free_spaces(nullptr);
  ASSERT_NO_FATAL_FAILURE(take_over_an_L(GetParam()));
  EXPECT_EQ(statuses(), (std::map<std::string, status_type>{{side_wall, unchanged}, {upper_deck, unchanged}}));
  const FV_physical_plane_class& wall = *row_of(side_wall).local_plane;
  const FV_physical_plane_class& deck = *row_of(upper_deck).local_plane;
  // Run twice, on the layout as taken over and after a regeneration, which must come to the same
  // corners and spaces.
  const auto expect_corners = [&](const std::string& after) {
    SCOPED_TRACE(after);
    EXPECT_EQ(contour_names(wall),
              (std::set<std::pair<std::int32_t, std::int32_t>>{{1, 5}, {2, 5}, {2, deck.ID}, {1, deck.ID}}));
    EXPECT_EQ(contour_names(deck),
              (std::set<std::pair<std::int32_t, std::int32_t>>{{1, wall.ID}, {2, wall.ID}, {2, 4}, {1, 4}}));
    for (const FV_physical_plane_class* plane : {&wall, &deck}) {
      // A corner in another state would still have its name in the contour, so the names alone do
      // not show that it is kept.
      for (const auto& v : plane->boundary_contour_vertices) EXPECT_EQ(v->vertex_state, 2) << plane->name;
    }
    expect_sound_subdivision(after);
    // Three spaces: the one under the deck to starboard of the wall, bounded by both, and two round it.
    const vector_type0 low = ship_extents.minimum, high = ship_extents.maximum;
    // Length times the breadth from the centre line to starboard times the height up to the deck.
    // A hull 100 m long that reaches 10 m to starboard, with its bottom at 0, gives 100 · 10 · 6 =
    // 6000 m³.
    const double under_deck = (high.x - low.x) * high.y * (6 - low.z);
    std::vector<BSP_node_type*> spaces;
    // Leaves without a solid are not spaces and are left out of the count.
    for (BSP_node_type* leaf : leaves())
      if (leaf->space_solid.solid) spaces.push_back(leaf);
    ASSERT_EQ(spaces.size(), 3u);
    const auto under = std::ranges::find_if(spaces, [&](BSP_node_type* leaf) {
      // The space is recognised by its volume, within a millionth, since the order of the leaves
      // depends on which plane was inserted first.
      return std::abs(solid_volume(leaf->space_solid.solid.get()) - under_deck) < 1e-6 * under_deck;
    });
    ASSERT_NE(under, spaces.end());
    EXPECT_TRUE(bounded_by(**under, wall));
    EXPECT_TRUE(bounded_by(**under, deck));
  };
  expect_corners("taken over");
  // The next change of the layout regenerates the subdivision from the contours that the first one left.
  BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::keep, false, nullptr);
  FV_flag_lost_contour_vertices_all();
  expect_corners("regenerated");
}

INSTANTIATE_TEST_SUITE_P(WallFirstOrDeckFirst, PlaneSynchronisationOfAnL, testing::Bool());

/// A local layout under the L, which it crosses: the local planes as equations, and the height of the deck below.
struct layout_under_an_L {
  // Becomes part of the test's name, so it may hold letters and digits but no spaces.
  const char* name;
  std::vector<vector_type0> planes;
  // The highest local deck below 6 m. In the layout with several planes there are decks at 5 m and
  // 2 m, so it is 5.
  double floor;  ///< of the space under the new deck, to starboard of the wall
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the bytes of
// the structure.
void PrintTo(const layout_under_an_L& layout, std::ostream* os) { *os << layout.name; }

class PlaneSynchronisationOfAnLOverALayout : public RemoteL,
                                             public testing::WithParamInterface<std::tuple<layout_under_an_L, bool>> {};

TEST_P(PlaneSynchronisationOfAnLOverALayout, KeepsTheCornersOfBothPlanesAndTheSpaceThatTheyBound) {
  const auto& [layout, wall_first] = GetParam();
  box_ship();
  BSP_assign_free_spaces(nullptr);
  // The local planes come first, so the ship is already cut up when the two planes of the L arrive
  // and have to pass through several spaces.
  for (const vector_type0& plane : layout.planes) insert_plane(plane);
  ASSERT_NO_FATAL_FAILURE(take_over_an_L(wall_first));
  const FV_physical_plane_class& wall = *row_of(side_wall).local_plane;
  const FV_physical_plane_class& deck = *row_of(upper_deck).local_plane;
  // The corners in state 2, with the smaller ID first. The expected pairs are written in that
  // order too: the IDs 1 to 5 of the hull planes lie below those of the wall and the deck.
  const auto wanted_corners = [](const FV_physical_plane_class& plane) {
    std::set<std::pair<std::int32_t, std::int32_t>> names;
    for (const auto& v : plane.boundary_contour_vertices)
      if (v->vertex_state == 2)
        names.insert({std::min(v->plane_ID_1, v->plane_ID_2), std::max(v->plane_ID_1, v->plane_ID_2)});
    return names;
  };
  const auto expect_corners = [&](const std::string& after) {
    SCOPED_TRACE(after);
    // Planes of the layout may meet their edges on the way, but the corners are those of the remote contours.
    EXPECT_THAT(wanted_corners(wall), testing::IsSupersetOf(std::set<std::pair<std::int32_t, std::int32_t>>{
                                          {1, 5}, {2, 5}, {2, deck.ID}, {1, deck.ID}}));
    EXPECT_THAT(wanted_corners(deck), testing::IsSupersetOf(std::set<std::pair<std::int32_t, std::int32_t>>{
                                          {1, wall.ID}, {2, wall.ID}, {2, 4}, {1, 4}}));
    expect_sound_subdivision(after);
    // Under the new deck, to starboard of the wall and above the layout's deck, lie spaces that fill that room: the
    // deck bounds every one, the wall those beside it.
    const vector_type0 low = ship_extents.minimum, high = ship_extents.maximum;
    // With the floor at 5 m the room is one metre high: half the breadth times the length times 1.
    const double room = (high.x - low.x) * high.y * (6 - layout.floor);
    double in_room = 0;
    for (BSP_node_type* leaf : leaves()) {
      if (!leaf->space_solid.solid) continue;
      // The box starts inside out, so the first point sets both bounds on each axis.
      vector_type0 least = vector_make(1e30, 1e30, 1e30, 1), most = vector_make(-1e30, -1e30, -1e30, 1);
      for_each_vertex_point(leaf->space_solid.solid.get(), [&](const vector_type0& p) {
        for (int axis = 0; axis < 3; ++axis) {
          least[axis] = std::min(least[axis], p[axis]);
          most[axis] = std::max(most[axis], p[axis]);
        }
      });
      // Three bounds are enough: the other sides of the room are the hull itself, which no space
      // passes.
      const bool inside = least.y > -1e-6 && least.z > layout.floor - 1e-6 && most.z < 6 + 1e-6;
      if (!inside) continue;
      in_room += solid_volume(leaf->space_solid.solid.get());
      // A space that begins away from the centre line, such as one beyond the local plane at y =
      // 5, has that plane between itself and the wall and needs just the deck.
      EXPECT_TRUE(bounded_by(*leaf, deck) && (least.y > 1e-6 || bounded_by(*leaf, wall)))
          << "a space from " << least.x << " to " << most.x << " m, " << least.y << " to " << most.y << " m";
    }
    // The sum catches what the loop skips: a space that runs through the wall or the deck is not
    // inside, so its part of the room would be lacking here.
    EXPECT_NEAR(in_room, room, 1e-6 * room);
  };
  expect_corners("taken over");
  BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::keep, false, nullptr);
  FV_flag_lost_contour_vertices_all();
  expect_corners("regenerated");
}

INSTANTIATE_TEST_SUITE_P(
    DeckBelowOrSeveralPlanes, PlaneSynchronisationOfAnLOverALayout,
    testing::Combine(testing::Values(layout_under_an_L{"DeckBelow", {vector_make(0, 0, 1, -5)}, 5},
                                     layout_under_an_L{"SeveralPlanes",
                                                       {vector_make(1, 0, 0, -30), vector_make(0, 0, 1, -5),
                                                        vector_make(1, 0, 0, -70), vector_make(0, 0, 1, -2),
                                                        vector_make(0, 1, 0, -5)},
                                                       5}),
                     testing::Bool()),
    [](const auto& info) {
      // Gives names such as `DeckBelowWallFirst`; the two values make each combination unique.
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "WallFirst" : "DeckFirst");
    });

TEST_F(PlaneSynchronisation, AMalformedOrCutReplyIsRefusedWhole) {
  box_ship();
  // Reading a reply gives IDs to new planes, so the counter would show a refused reply that left a
  // trace.
  const std::int32_t highest = FV_last_plane_ID;
  // A complete plane ahead of the fault, so that a reader which keeps what it has read so far
  // would be found out.
  const std::string plane =
      plane_element(105, new_here, "50.000 m", 1, 0, 0, -50, "2000-01-01T00:00:00.000Z", spanning);
  const std::string whole = reply_of(plane + plane_element(9, side_wall, "wall", 1, 0, 0, -60, "", spanning), "", "");
  // The first reply has an unknown element after a good plane. The second loses its last 40
  // characters: the two closing tags take 26, and the other 14 cut into the end tag of the second
  // `Request_type`. The planes are complete by then, and must still not be kept.
  for (const std::string& reply :
       {reply_of(plane + "<Bulkhead>1</Bulkhead>", "", ""), whole.substr(0, whole.size() - 40)}) {
    remote_peer peer(reply);
    set_layout_server_address({"127.0.0.1", peer.port()});
    peer.serve();
    EXPECT_EQ(start_synchronisation(state), remote_fetch_result::malformed_reply);
    peer.wait();
    EXPECT_TRUE(state.remote.planes.empty());
    EXPECT_TRUE(state.table.empty());
    EXPECT_EQ(FV_last_plane_ID, highest);
  }
}

/// What a fetch brought, told by GUID, in a text that two fetches of one reply give alike.
std::string fetched_text(const exchange_state& state) {
  std::string text;
  // Planes of the reply are told by GUID, since their IDs are given out on each fetch; a corner
  // plane that is not among them falls back to its number.
  const auto guid_of = [&](std::int32_t ID) {
    const FV_physical_plane_class* plane = FV_find_physical_plane_by_ID(state.remote.planes, ID, true);
    return plane ? GUID_to_text(plane->GUID) : "ID " + std::to_string(ID);
  };
  for (const auto& plane : state.remote.planes) {
    const vector_type0 e = RV_plane_equation(plane->plane_definition);
    // The format writes each double in the shortest form that reads back to the same value, so
    // equal texts mean equal equations.
    text += GUID_to_text(plane->GUID) + " " + plane->name + fmt::format(" {} {} {} {} ", e.x, e.y, e.z, e.w);
    for (const auto& v : plane->boundary_contour_vertices)
      text += "(" + guid_of(v->plane_ID_1) + " " + guid_of(v->plane_ID_2) + ")";
    text += "\n";
  }
  for (const auto& removed : state.remote.removed_planes) text += "removed " + GUID_to_text(removed.GUID) + "\n";
  if (tessovex_codec* log = state.remote.change_log.get()) {
    for (std::int32_t i = 0; i < tessovex_get_entry_count(log); ++i) {
      const log_entry_t* entry = tessovex_get_entry(log, i);
      // The first group of the entry's GUID and the length of its text, enough to show an entry
      // that was lost or cut short.
      text +=
          "log " + std::to_string(entry->id.data1) + " " + std::to_string(std::u16string(entry->text).size()) + "\n";
    }
  }
  for (const auto& row : state.table) text += std::string(status_display_name(row->status)) + "\n";
  return text;
}

TEST_F(PlaneSynchronisation, AReplyCutIntoMessagesAnywhereReadsAsTheWholeOne) {
  box_ship();
  FV_physical_plane_class& local = insert_plane(vector_make(1, 0, 0, -30));
  const std::string here = GUID_to_text(local.GUID);
  const std::string old_time = "2000-01-01T00:00:00.000Z";
  // Markup of every kind that a message may cut through: the declaration, a comment, end tags, a name in CDATA.
  std::string planes = plane_element(101, here, "<![CDATA[30<m]]>", 1, 0, 0, -31, old_time, spanning);
  planes += "<!--wall-->" + plane_element(102, side_wall, "wall", 1, 0, 0, -60, old_time,
                                          {{extreme(5), here}, {extreme(6), here}, {extreme(6), extreme(4)}});
  const std::string deleted = "<Deleted_physical_planes><Deleted_physical_plane>" + gone_remotely +
                              "</Deleted_physical_plane></Deleted_physical_planes>";
  const std::int32_t highest = FV_last_plane_ID;
  const auto fetch = [&](remote_peer& peer) {
    // State and ID counter go back to the same start before each fetch; otherwise the new plane's
    // ID would climb with every pass and the fetches would not be comparable.
    state = exchange_state{};
    FV_last_plane_ID = highest;
    set_layout_server_address({"", peer.port()});
    peer.serve();
    const remote_fetch_result result = start_synchronisation(state);
    peer.wait();
    return result == remote_fetch_result::fetched ? fetched_text(state) : "not fetched";
  };

  // Cut once, at every position.
  const std::string reply = reply_of(planes, deleted, "");
  remote_peer peer(reply);
  const std::string whole = fetch(peer);
  // Without these checks the comparison below could succeed on two texts that both lack the part
  // in question.
  ASSERT_THAT(whole, HasSubstr("30<m"));
  ASSERT_THAT(whole, HasSubstr("removed " + gone_remotely));
  // The pair that differs at x = 30 and 31, and the new wall. The deleted plane does not exist
  // here, so it gives no row.
  ASSERT_EQ(state.table.size(), 2u);
  // Runs from 1 to one below the size, so both messages hold at least one byte.
  for (std::size_t cut = 1; cut < reply.size(); ++cut) {
    peer.cuts = {cut};
    ASSERT_EQ(fetch(peer), whole) << "cut after " << reply.substr(0, cut);
  }

  // With the change log, one character at a time.
  const std::string log = remote_log({{"AAAAAAAA-0000-0000-0000-000000000001", side_wall}});
  const std::string with_log = reply_of(planes, deleted, "<log_layout>" + log + "</log_layout>");
  remote_peer logging_peer(with_log);
  const std::string whole_with_log = fetch(logging_peer);
  ASSERT_THAT(whole_with_log, HasSubstr("log "));
  // With a cut at each inner position, every message carries a single byte.
  for (std::size_t cut = 1; cut < with_log.size(); ++cut) logging_peer.cuts.push_back(cut);
  EXPECT_EQ(fetch(logging_peer), whole_with_log);
}

TEST_F(PlaneSynchronisation, AnUnreadableLocalLogIsNeitherMergedNorOverwritten) {
  box_ship();
  const std::string log = remote_log({{"AAAAAAAA-0000-0000-0000-000000000009", new_here}});
  remote_peer peer(
      reply_of(plane_element(105, new_here, "50.000 m", 1, 0, 0, -50, "2000-01-01T00:00:00.000Z", spanning), "",
               "<log_layout>" + log + "</log_layout>"));
  set_layout_server_address({"", peer.port()});
  // Puts a file in place of the local change log that cannot be read as one.
  make_file(change_log_file_name(), "<not a log");
  peer.serve();
  ASSERT_EQ(start_synchronisation(state), remote_fetch_result::fetched);
  peer.wait();
  ASSERT_EQ(state.table.size(), 1u);
  EXPECT_TRUE(state.table[0]->synchronize);
  const sync_outcome outcome = synchronise_with_remote(state);
  // The unreadable log stops the merge but not the planes: the file keeps its bytes, no entry is
  // added, and the remote plane is taken over all the same.
  EXPECT_TRUE(outcome.local_log_unreadable);
  EXPECT_EQ(outcome.log_entries_added, 0);
  EXPECT_EQ(contents_of(change_log_file_name()), "<not a log");
  EXPECT_EQ(state.table[0]->status, unchanged);
}

TEST_F(PlaneSynchronisation, ARemoteRemovalDeclinedAfterThePlaneCameBackIsNotProposedAgain) {
  box_ship();
  // Removed here, and still there remotely.
  FV_removed_physical_planes.push_back({.GUID = text_to_GUID(removed_here)});
  const std::string old_time = "2000-01-01T00:00:00.000Z";
  remote_peer keeping(reply_of(plane_element(104, removed_here, "20.000 m", 1, 0, 0, -20, old_time, spanning), "", ""));
  set_layout_server_address({"", keeping.port()});
  keeping.serve();
  ASSERT_EQ(start_synchronisation(state), remote_fetch_result::fetched);
  keeping.wait();
  ASSERT_EQ(statuses(), (std::map<std::string, status_type>{{removed_here, local_removed}}));
  // A plane that was removed here is not proposed, so the row has to be chosen by hand to bring
  // the plane back.
  row_of(removed_here).synchronize = true;
  synchronise_with_remote(state);
  ASSERT_EQ(row_of(removed_here).status, unchanged);

  // Then the remote system removes it, and the user keeps it.
  remote_peer removing(reply_of("",
                                "<Deleted_physical_planes><Deleted_physical_plane>" + removed_here +
                                    "</Deleted_physical_plane></Deleted_physical_planes>",
                                ""));
  set_layout_server_address({"", removing.port()});
  // The second pass starts from an empty state, so what it knows of the first decline must come
  // from the list of removed planes.
  for (const char* fetch : {"first", "after the decline"}) {
    SCOPED_TRACE(fetch);
    state = exchange_state{};
    removing.serve();
    ASSERT_EQ(start_synchronisation(state), remote_fetch_result::fetched);
    removing.wait();
    ASSERT_EQ(statuses(), (std::map<std::string, status_type>{{removed_here, remote_removed}}));
    row_of(removed_here).synchronize = false;
    synchronise_with_remote(state);
    EXPECT_FALSE(row_of(removed_here).proposed);
    EXPECT_FALSE(row_of(removed_here).synchronize);
  }
  EXPECT_NE(FV_find_physical_plane_by_GUID(FV_physical_plane_list, text_to_GUID(removed_here), false), nullptr);
  // The removal here, and one decline that the second refreshed.
  ASSERT_EQ(FV_removed_physical_planes.size(), 2u);
  EXPECT_TRUE(time_stamp_is_unset(FV_removed_physical_planes[0].time));
  EXPECT_FALSE(time_stamp_is_unset(FV_removed_physical_planes[1].time));
}

TEST_F(PlaneSynchronisation, ALogEntryThatTheReplyHoldsTwiceIsMergedOnce) {
  box_ship();
  // The two GUIDs differ in nothing but the last byte, 7 and 8.
  const std::string twice = "AAAAAAAA-0000-0000-0000-000000000007", once = "AAAAAAAA-0000-0000-0000-000000000008";
  const std::string log = remote_log({{twice, new_here}, {once, new_here}, {twice, new_here}});
  remote_peer peer(
      reply_of(plane_element(105, new_here, "50.000 m", 1, 0, 0, -50, "2000-01-01T00:00:00.000Z", spanning), "",
               "<log_layout>" + log + "</log_layout>"));
  set_layout_server_address({"", peer.port()});
  peer.serve();
  ASSERT_EQ(start_synchronisation(state), remote_fetch_result::fetched);
  peer.wait();
  ASSERT_EQ(tessovex_get_entry_count(state.remote.change_log.get()), 3);
  ASSERT_TRUE(row_of(new_here).synchronize);
  // Three entries came in, all for the plane that is taken over, so the repeated GUID is the sole
  // reason for the lower count.
  EXPECT_EQ(synchronise_with_remote(state).log_entries_added, 2);
  const change_log_reading merged = read_change_log_file();
  ASSERT_TRUE(merged.read);
  std::vector<std::uint32_t> ids;
  for (std::int32_t i = 0; i < tessovex_get_entry_count(merged.log.get()); ++i)
    ids.push_back(tessovex_get_entry(merged.log.get(), i)->id.data1);
  // The first group is the same in both entries and shows just their number; the last byte, read
  // below, shows that they are the two different ones.
  EXPECT_THAT(ids, ElementsAre(0xAAAAAAAA, 0xAAAAAAAA));
  std::set<std::uint16_t> last_parts;
  for (std::int32_t i = 0; i < tessovex_get_entry_count(merged.log.get()); ++i)
    last_parts.insert(tessovex_get_entry(merged.log.get(), i)->id.data4[7]);
  EXPECT_EQ(last_parts, (std::set<std::uint16_t>{7, 8}));
}

/// What the user answers when a removal leaves a compartment without spaces.
class PlaneSynchronisationRemoval : public PlaneSynchronisation, public testing::WithParamInterface<bool> {};

TEST_P(PlaneSynchronisationRemoval, AsksBeforeACompartmentThatLostItsSpacesGoes) {
  box_ship();
  BSP_assign_free_spaces(nullptr);
  FV_physical_plane_class& doomed = insert_plane(vector_make(1, 0, 0, -50));
  doomed.GUID = text_to_GUID(gone_remotely);
  // The plane at x = 50 parts the ship into two compartments, one of which must lose its space
  // when the plane goes.
  ASSERT_EQ(CP_number_of_compartments(), 2);
  remote_peer peer(reply_of("",
                            "<Deleted_physical_planes><Deleted_physical_plane>" + gone_remotely +
                                "</Deleted_physical_plane></Deleted_physical_planes>",
                            ""));
  set_layout_server_address({"", peer.port()});
  peer.serve();
  ASSERT_EQ(start_synchronisation(state), remote_fetch_result::fetched);
  peer.wait();
  ASSERT_TRUE(row_of(gone_remotely).synchronize);
  // The answer is queued before the synchronisation, which asks its question while it runs.
  user.answers.push_back(GetParam());
  synchronise_with_remote(state);
  // With the plane gone on both sides there is nothing left to show a row for.
  EXPECT_TRUE(state.table.empty());
  ASSERT_EQ(user.questions.size(), 1u);
  EXPECT_THAT(user.questions[0].text, HasSubstr("subcompartments are lost completely"));
  // One compartment has the whole ship; the other has no space left, and goes only when the user says so.
  EXPECT_EQ(CP_number_of_compartments(), GetParam() ? 1 : 2);
  expect_sound_subdivision("removed");
}

INSTANTIATE_TEST_SUITE_P(YesOrNo, PlaneSynchronisationRemoval, testing::Bool());

/// The remote plane in what a fetch brought and a row for the local one in the table, which is then built from both.
void pair_with_remote(exchange_state& state, FV_physical_plane_class& local,
                      std::unique_ptr<FV_physical_plane_class> remote) {
  state.remote.planes.push_back(std::move(remote));
  auto row = std::make_unique<exchangevlakken_type>();
  row->local_plane = &local;
  state.table.push_back(std::move(row));
  build_sync_table(state, true);
}

TEST_F(PlaneSynchronisation, ADeclinedRowIsProposedAgainOnlyAfterTheRemotePlaneChanges) {
  box_ship();
  FV_physical_plane_class& local = insert_plane(vector_make(1, 0, 0, -30));
  // The remote plane has the local one's GUID and ID, as a fetch leaves it, and lies elsewhere.
  std::unique_ptr<FV_physical_plane_class> remote = FV_new_physical_plane(false);
  FV_set_plane_definition(*remote, RV_make_plane_equation(vector_make(1, 0, 0, -31)));
  remote->GUID = local.GUID;
  remote->ID = local.ID;
  remote->name = local.name;
  remote->last_modification_time = local.last_modification_time;  // at the same time: the remote state wins
  FV_physical_plane_class& theirs = *remote;
  pair_with_remote(state, local, std::move(remote));
  ASSERT_EQ(state.table.size(), 1u);
  exchangevlakken_type& pair = *state.table[0];
  EXPECT_EQ(pair.status, remote_modified);
  EXPECT_TRUE(pair.proposed);

  // The decline leaves the local plane where it is and notes a remote time stamp in it. The status
  // still tells of the difference; just the proposal is withdrawn, and a rebuilt table does not
  // bring it back.
  pair.synchronize = false;
  synchronise_with_remote(state);
  EXPECT_FALSE(time_stamp_is_unset(local.remote_time_stamp));
  EXPECT_NEAR(RV_plane_equation(local.plane_definition).w, -30, 1e-9);
  EXPECT_EQ(pair.status, remote_modified);
  EXPECT_FALSE(pair.proposed);
  build_sync_table(state, false);
  EXPECT_FALSE(pair.proposed);
  // Ticks of `FILETIME` are 100 ns, so this puts the remote change one second after the one that
  // was declined.
  theirs.last_modification_time = FILETIME::from_ticks(local.remote_time_stamp.ticks() + 10'000'000);
  build_sync_table(state, false);
  EXPECT_TRUE(pair.proposed);
  EXPECT_TRUE(pair.synchronize);
}

TEST_F(PlaneSynchronisation, ARemotePlaneAtASlightAngleToADeckThatItMeetsIsRefusedAndASteeperOneCutExactly) {
  const struct {
    const char* name;
    double angle;
    bool new_plane;  // else the remote state of the local plane at z = 8
  } cases[] = {
      {"new at 1e-6 rad", 1e-6, true},
      {"turned to 1e-6 rad", 1e-6, false},
      {"new at 1e-2 rad", 1e-2, true},
      {"turned to 1e-2 rad", 1e-2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one test body, so each clears the layout and the state that the previous one
    // left.
    clear_subdivision();
    state = exchange_state{};
    box_ship();
    insert_plane(vector_make(0, 0, 1, -4));
    FV_physical_plane_class& local = insert_plane(vector_make(0, 0, 1, -8));
    // Through the line x = 50 on the deck, turned about y.
    const double s = std::sin(c.angle);
    const double k = std::cos(c.angle);
    std::unique_ptr<FV_physical_plane_class> remote = FV_new_physical_plane(false);
    FV_set_plane_definition(*remote, RV_make_plane_equation(vector_make(s, 0, k, -50 * s - 4 * k)));
    remote->GUID = c.new_plane ? text_to_GUID(new_here) : local.GUID;
    remote->ID = c.new_plane ? 20 : local.ID;
    remote->name = c.new_plane ? "Raked deck" : local.name;
    remote->boundary_contour_vertices = FV_copy_boundary_contour_vertices(local.boundary_contour_vertices);
    remote->last_modification_time = local.last_modification_time;
    state.remote.planes.push_back(std::move(remote));
    // A row is needed when the remote plane belongs to the local one. For a new plane the table is
    // built from the remote plane alone, so both cases end with a single row.
    if (!c.new_plane) {
      auto row = std::make_unique<exchangevlakken_type>();
      row->local_plane = &local;
      state.table.push_back(std::move(row));
    }
    build_sync_table(state, true);
    ASSERT_EQ(state.table.size(), 1u);
    ASSERT_TRUE(state.table[0]->synchronize);
    const auto leaf_volumes = [] {
      std::vector<double> found;
      for (BSP_node_type* leaf : leaves())
        if (leaf->space_solid.solid) found.push_back(solid_volume(leaf->space_solid.solid.get()));
      return found;
    };
    const std::vector<double> before = leaf_volumes();
    user.messages.clear();
    synchronise_with_remote(state);

    std::vector<double> found = leaf_volumes();
    if (c.angle < least_angle_between_planes) {
      EXPECT_TRUE(user.was_told("cannot be cut exactly")) << testing::PrintToString(user.message_texts());
      // Eight planes are the six of the hull and the two decks: the refused plane was not added,
      // or the local one not turned.
      EXPECT_EQ(FV_number_of_physical_planes(), 8);
      EXPECT_NEAR(RV_plane_equation(local.plane_definition).w, -8, 1e-12);
      // Compared exactly and in order, since a refusal must leave each space untouched and not
      // merely rebuild it alike.
      EXPECT_EQ(found, before);
      continue;
    }
    EXPECT_FALSE(user.was_told("cannot be cut exactly"));
    EXPECT_EQ(FV_number_of_physical_planes(), c.new_plane ? 9 : 8);
    // The two wedges between the deck and the raked plane hold 20 · 50² / 2 · tan(angle) m³ each.
    const double wedge = 25000 * std::tan(c.angle);
    // At 1e-2 rad a wedge holds about 250 m³. The deck at 4 m parts the ship into 8000 and 12000
    // m³, and the raked plane, at most half a metre off the deck, takes one wedge from each.
    std::vector<double> expected{wedge, wedge, 8000 - wedge, 12000 - wedge};
    if (c.new_plane) {  // the plane at z = 8 cuts the space above both in two
      // The 2 m above the plane at z = 8 times 100 by 20 m. In the turned case that plane has
      // itself become the raked one, so the cut is absent.
      const double above_8 = 4000;
      expected.back() -= above_8;
      expected.push_back(above_8);
    }
    // The order of the leaves follows the tree, so the volumes are compared by size.
    std::ranges::sort(expected);
    std::ranges::sort(found);
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) EXPECT_NEAR(found[i], expected[i], 1e-9 * expected[i]) << i;
  }
}

TEST_F(PlaneSynchronisation, ARemoteMoveWhoseContourSearchGivesUpLeavesThePlaneAndItsRowAsTheyWere) {
  box_ship();
  insert_plane(vector_make(0, 0, 1, -4));
  FV_physical_plane_class& local = insert_plane(vector_make(0, 0, 1, -8));
  // The remote deck lies at z = 2, past the one at z = 4: the move regenerates the subdivision.
  std::unique_ptr<FV_physical_plane_class> remote = FV_new_physical_plane(false);
  FV_set_plane_definition(*remote, RV_make_plane_equation(vector_make(0, 0, 1, -2)));
  remote->GUID = local.GUID;
  remote->ID = local.ID;
  // Another name as well as another place, to show that a move which fails does not take over the
  // name either.
  remote->name = "Moved deck";
  remote->boundary_contour_vertices = FV_copy_boundary_contour_vertices(local.boundary_contour_vertices);
  remote->last_modification_time = local.last_modification_time;
  pair_with_remote(state, local, std::move(remote));
  ASSERT_EQ(state.table.size(), 1u);
  ASSERT_TRUE(state.table[0]->synchronize);
  const std::string name(local.name);
  const std::string before = subdivision_record();
  user.messages.clear();
  const std::uint64_t work_limit = FV_contour_search_work_limit;
  // A limit this low makes the search for contours give up. It is a global value, so it is put
  // back right after the call, ahead of the checks.
  FV_contour_search_work_limit = 1;
  synchronise_with_remote(state);
  FV_contour_search_work_limit = work_limit;
  EXPECT_TRUE(user.was_told("was not moved")) << testing::PrintToString(user.message_texts());
  EXPECT_EQ(std::string(local.name), name);
  EXPECT_NEAR(RV_plane_equation(local.plane_definition).w, -8, 1e-12);
  // The record covers the whole subdivision, so a regeneration that was begun and not fully undone
  // would show here.
  EXPECT_EQ(subdivision_record(), before);
}

TEST_F(PlaneSynchronisation, WithoutAServerTellsWhereItLooked) {
  box_ship();
  std::uint16_t closed_port = 0;
  {
    // Takes a free port and releases it at the end of the block, which gives a number that nothing
    // listens on.
    const auto probe = platform::listener::on_tcp_port(0);
    closed_port = probe->tcp_port();
  }
  set_layout_server_address({"", closed_port});
  EXPECT_EQ(start_synchronisation(state), remote_fetch_result::no_connection);
  // The one message names the port, so the user can see which setting was tried.
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text,
            "According to Ruvo' TCP/IP setting, with port number " + std::to_string(closed_port));
  EXPECT_TRUE(state.table.empty());
}

}  // namespace
}  // namespace sombrelk
