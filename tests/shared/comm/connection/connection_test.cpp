/*
 * Drives links of several kinds from one end and checks what the other end sees, down to the bytes
 * on the wire or in the file. The other end is a plain socket, a second link in the same process,
 * or a child process. Links are initialised first and then filled in, after which connecting,
 * sending, receiving and closing are checked through both their results and the flags left in the
 * link. In text flow framing each text is preceded by its length in four bytes, lowest byte first,
 * and control strings travel as ordinary frames.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "comm/connection/transfer.hpp"
#include "tests/shared/comm/outside.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/files.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using namespace std::string_literals;
using enum ipc_connection_type;
using enum ipc_connection_synchronisatie_type;

// 0x16 is 22, the length of the control string behind it. The `s` suffix is needed, as a plain
// literal would end at the first zero byte.
const std::string init_frame = "\x16\0\0\0ruvo_ipc_textflow#init"s;
const std::string closing_frames = "\x1C\0\0\0ruvo_ipc_textflow#killserver\x1E\0\0\0ruvo_ipc_textflow#endofmessage"s;

ipc_connection_info_type link_of(ipc_connection_type kind) {
  ipc_connection_info_type link;
  ipc_init_connection(link, kind);
  return link;
}

class TcpClient : public testing::Test {
 protected:
  TcpClient() { link.tcp_port = server.port(); }

  plain_socket connect(ipc_connection_synchronisatie_type framing) {
    link.synchronisatie = framing;
    // Without this a broken connection could be quietly replaced by a new one, and the test would
    // be watching the wrong socket.
    link.reconnect = false;
    EXPECT_TRUE(ipc_connect(link));
    return server.accept();
  }

  plain_socket server = plain_socket::listening();
  ipc_connection_info_type link = link_of(tcpip);
};

TEST_F(TcpClient, PutsEachFramingOnTheWire) {
  const std::string controls = "ruvo_ipc_textflow#killserverruvo_ipc_textflow#endofmessage";
  // The same calls give three results. Raw sends "ab" without a line end and nothing for the empty
  // string; lines end both with \r\n, so the empty one becomes a bare \r\n; text flow announces
  // itself first and sends no frame for the empty string.
  for (const auto& [framing, wire] : {std::pair{raw_stream, "ab" + controls},
                                      {crlf_lines, "ab\r\n\r\n" + controls},
                                      {textflow, init_frame + "\2\0\0\0ab"s + closing_frames}}) {
    const auto peer = connect(framing);
    ipc_send_string(link, "ab", ipc_line_end::yes);
    ipc_send_string(link, "", ipc_line_end::yes);
    ipc_send_end_of_message(link, ipc_server_fate::stops);
    ipc_close(link);
    EXPECT_EQ(peer.receive(), wire);
  }
}

TEST_F(TcpClient, TakesOutControlStringsAndLosesNothingOfALongMessage) {
  const auto peer = connect(textflow);
  peer.send(init_frame + "\x2A\0\0\0"s + std::string(40, 'a') + "bc" + closing_frames);
  // The frame holds 0x2A = 42 characters and the limit is 40, so its last two come with the next
  // call. The empty results at both ends stand for the init and killserver frames; the end of the
  // message takes one more call.
  for (const auto& message : {""s, std::string(40, 'a'), "bc"s, ""s}) EXPECT_EQ(ipc_receive_message(link, 40), message);
  EXPECT_TRUE(link.kill_server && !ipc_end_of_input(link));
  EXPECT_EQ(ipc_receive_message(link, 40), "");
  EXPECT_TRUE(ipc_end_of_input(link) && !link.link_lost);
}

TEST_F(TcpClient, ANegativeOrHugeLengthEndsTheInputForGood) {
  for (const char* length : {"FF FF FF FF", "00 00 00 80", "FF FF FF 7F"}) {
    const auto peer = connect(textflow);
    // As signed 32-bit numbers the lengths are -1, the lowest value and the highest value. The
    // sound frame behind them must not be read, since after a bad length nobody knows where a
    // frame starts.
    peer.send(hex_bytes(length) + "\1\0\0\0x"s);
    EXPECT_EQ(ipc_receive_string(link, 100) + ipc_receive_string(link, 100), "");
    EXPECT_TRUE(link.link_lost && ipc_end_of_input(link)) << length;
  }
}

TEST_F(TcpClient, OpensNoListenerWhenItSendsAfterClosing) {
  connect(raw_stream);
  ipc_close(link);
  // Port 0 lets the system pick any free port, so a mistaken attempt to listen would succeed and
  // show up in `listen_socket`.
  link.tcp_port = 0;
  link.reconnect = true;
  EXPECT_FALSE(ipc_send_string(link, "late", ipc_line_end::no));
  EXPECT_EQ(ipc_receive_string(link, 10), "");
  EXPECT_TRUE(!link.open && !link.listen_socket);
}

TEST_F(TcpClient, TakesWhatIsNoAddressForThisComputer) {
  for (const char* address : {"", "0.0.0.0", "::1", "somewhere"}) {
    link.tcp_address = address;
    link.tcp_host_name = " ";
    connect(raw_stream);
    EXPECT_EQ(link.tcp_address, address);
  }
  link.tcp_host_name = "no..host";  // refused without asking a name server
  connect(raw_stream);
  EXPECT_EQ(link.tcp_address, "127.0.0.1");
}

TEST_F(TcpClient, ReusesAKeptConnectionAndReconnectsWhenThatBreaks) {
  link.keep_open = true;
  ASSERT_TRUE(ipc_connect(link));
  auto first = server.accept();
  ipc_close(link);
  EXPECT_GT(ipc_find_open_tcp_connection("", link.tcp_port), 0);

  // The kept connection must be taken up again: "one" arrives at the first peer, and nobody new
  // knocks at the server. This test avoids the fixture's connect(), which would switch
  // reconnecting off.
  ASSERT_TRUE(ipc_connect(link) && ipc_send_string(link, "one", ipc_line_end::no));
  EXPECT_EQ(first.receive(3), "one");
  EXPECT_FALSE(server.has_visitor());

  first.abort();
  while (!link.socket->has_failed()) continue;
  // The preceding loop waits until our side has noticed the break. Sent any earlier, "two" might
  // vanish into the dead connection and still be reported as sent.
  EXPECT_TRUE(ipc_send_string(link, "two", ipc_line_end::no));
  EXPECT_EQ(server.accept().receive(3), "two");
}

TEST(TcpServer, DropsClientsThatDoNotSpeakTextFlow) {
  auto link = link_of(tcpip);
  link.synchronisatie = textflow;
  ASSERT_TRUE(ipc_open_server(link));
  EXPECT_FALSE(ipc_open_server(link));
  const auto port = link.listen_socket->tcp_port();
  const auto stranger = plain_socket::connected_to(port);
  // Read as a frame length, the four bytes "GET " would announce 542,393,671 characters. The
  // stranger is first in the queue, so the server has to drop it before it can reach the real
  // client.
  stranger.send("GET / HTTP/1.0\r\n\r\n");
  const auto client = plain_socket::connected_to(port);
  client.send(init_frame + "\2\0\0\0hi"s);

  ASSERT_TRUE(ipc_wait_for_client(link));
  EXPECT_EQ(ipc_receive_message(link, 100), "hi");
  EXPECT_EQ(stranger.receive(), "");

  scripted_user user;
  ipc_disconnect(link);
  EXPECT_FALSE(ipc_send_string(link, "to nobody", ipc_line_end::no));
  EXPECT_THAT(user.message_texts(), testing::ElementsAre("Zie IPC, noot 27a", "Zie IPC, noot 27b"));
}

TEST(Pipe, HasOneServerInAPrivateFolderAndOutlivesAKilledOne) {
  auto server = link_of(named_pipe);
  server.pipe_name = "pipe";
  server.synchronisatie = crlf_lines;
  auto client = server;
  EXPECT_FALSE(ipc_connect(client));
  {
    // The child dies at the end of this block without closing its server, and whatever it leaves
    // behind must not keep the next server from opening.
    child_process earlier([&] {
      if (ipc_open_server(server)) say_ready_and_wait();
      return 0;
    });
    ASSERT_EQ(earlier.read_line(), "ready");
    EXPECT_FALSE(ipc_open_server(server));
  }
  ASSERT_TRUE(ipc_open_server(server) && ipc_connect(client));
  const auto folder = std::filesystem::path(*platform::pipe_socket_file("pipe")).parent_path();
  EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all);

  for (const char* message : {"hello", "one", "three"}) ipc_send_string(client, message, ipc_line_end::no);
  ASSERT_TRUE(ipc_wait_for_client(server));
  // In line mode the server swallows the first message, "hello". The limit of 4 then breaks
  // "three" into two pieces.
  for (const char* piece : {"one", "thre", "e"}) EXPECT_EQ(ipc_receive_string(server, 4), piece);

  scripted_user user;
  client.pipe_host = "elsewhere";
  EXPECT_FALSE(ipc_connect(client));
  EXPECT_TRUE(user.was_told("elsewhere"));
  ipc_close(server);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(SharedMemoryLink, CarriesALineASendAndSurvivesAReadThatComesTooEarly) {
  auto reader = link_of(shared_memory);
  reader.shm_in_prefix = "A";
  auto writer = link_of(shared_memory);
  writer.shm_out_prefix = "A";
  ASSERT_TRUE(ipc_connect(reader));
  EXPECT_TRUE(reader.synchronisatie == raw_stream && !reader.connected && !ipc_connect(reader));

  EXPECT_EQ(ipc_receive_string(reader, 100), "");
  ASSERT_TRUE(ipc_send_string(writer, "line", ipc_line_end::yes));
  // The text starts at byte 128 of the shared file, and is followed by a zero, the end mark 0x1A
  // and another zero.
  EXPECT_EQ(contents_of(shared_memory_file("A")).substr(128, 7), "line\0\x1A\0"s);
  EXPECT_EQ(ipc_receive_string(reader, 100), "line");
  EXPECT_TRUE(ipc_end_of_input(reader));
}

TEST(FilePair, EndsItsLastLineAndCutsALineThatIsTooLong) {
  const temporary_folder folder;
  auto writer = link_of(file_pair);
  auto reader = writer;
  writer.output_file_name = reader.input_file_name = folder / "lines";
  EXPECT_FALSE(ipc_open_server(reader) || ipc_end_of_input(reader));

  ipc_send_string(writer, "first line", ipc_line_end::yes);
  ipc_send_string(writer, "last", ipc_line_end::no);
  ipc_send_end_of_message(writer, ipc_server_fate::stops);
  EXPECT_TRUE(writer.connected && !writer.open && ipc_close(writer));
  EXPECT_EQ(contents_of(folder / "lines"), "first line\r\nlast\r\n");

  // With a limit of 5 the rest of "first line" is dropped, not handed out by the next call. "last"
  // had no line end of its own; ending the message added it.
  for (const char* line : {"first", "last", ""}) EXPECT_EQ(ipc_receive_string(reader, 5), line);
  EXPECT_TRUE(ipc_end_of_input(reader));

  writer.output_file_name = "/dev/full";
  // /dev/full refuses all data, but a buffered write may find out only on closing, so either call
  // may be the one that fails.
  EXPECT_FALSE(ipc_send_string(writer, "no room", ipc_line_end::yes) && ipc_close(writer));
}

}  // namespace
}  // namespace sombrelk
