// Whole exchanges between two processes, over every kind of link and in every framing.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <termios.h>

#include <csignal>
#include <cstdlib>
#include <tuple>

#include "comm/connection/transfer.hpp"
#include "tests/shared/comm/outside.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/files.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using enum ipc_connection_type;
using enum ipc_connection_synchronisatie_type;

/// A pseudo-terminal: `device` is a serial port, and `wire` the far end of its cable.
struct terminal {
  terminal() : wire(posix_openpt(O_RDWR | O_NOCTTY)) {
    // The device can be opened only after unlocking. Its name is copied into a string because
    // ptsname may reuse its buffer for the next terminal.
    unlockpt(wire.number());
    device = ptsname(wire.number());
    port = platform::descriptor(open(device.c_str(), O_RDWR | O_NOCTTY));
    termios state{};
    tcgetattr(port.number(), &state);
    // In its normal mode a terminal echoes input and translates line ends, which would spoil the
    // frames.
    cfmakeraw(&state);
    tcsetattr(port.number(), TCSANOW, &state);
  }

  platform::descriptor wire;
  platform::descriptor port;  ///< keeps the line up while nobody else has it open
  std::string device;
};

// Plays the cable: what comes out of one terminal goes into the other. An end is read only when
// poll reports something there, as reading a silent one would block both directions. The wait has
// no time limit, so normally the process runs until it is killed.
[[noreturn]] void carry_bytes_between(const terminal& first, const terminal& second) {
  pollfd ends[] = {{first.wire.number(), POLLIN, 0}, {second.wire.number(), POLLIN, 0}};
  char block[256];
  while (poll(ends, 2, -1) > 0)
    for (const int from : {0, 1})
      if (const ssize_t count = ends[from].revents ? read(ends[from].fd, block, sizeof block) : 0; count > 0)
        std::ignore = write(ends[1 - from].fd, block, count);
  _exit(1);
}

class Exchange : public testing::TestWithParam<std::tuple<ipc_connection_type, ipc_connection_synchronisatie_type>> {
 protected:
  Exchange() {
    for (auto* link : {&server, &client}) {
      ipc_init_connection(*link, kind);
      link->synchronisatie = framing;
      // The name has a slash and is longer than Linux allows for a file name (255 bytes) or a
      // socket path (108 bytes), so it cannot be used as a file name unchanged.
      link->pipe_name = link->shm_name = "Link/" + std::string(300, 'x');
      link->reconnect = false;
      // Leaves ample room for the long message with its line end and end marks: 2 · 900,002 =
      // 1,800,004 bytes.
      link->shm_in_size = link->shm_out_size = 2 * long_message.size();
    }
    // The prefixes are crossed, so that what one side writes is what the other reads.
    server.shm_in_prefix = client.shm_out_prefix = "A";
    server.shm_out_prefix = client.shm_in_prefix = "B";
    server.input_file_name = client.output_file_name = folder / "messages";
    if (kind == serial_port) lay_cable();
  }

  void lay_cable() {
    // Both terminals are closed here when this function returns, while the child keeps its own
    // copies. The cable process thus holds the line alone, and ending it hangs up both serial
    // ports.
    const terminal first, second;
    server.serial_port.device = first.device;
    client.serial_port.device = second.device;
    cable.emplace([&]() -> int { carry_bytes_between(first, second); });
  }

  /// Opens our end, and lets another process connect and do `action`.
  void start_client(const std::function<bool()>& action) {
    // The child starts before the server opens, so it inherits none of the server's descriptors.
    // It then waits on its input for the port number, which is written only once the server is
    // ready. The exit code is 0 only if connecting and `action` both succeed.
    peer.emplace([&] {
      const bool told = std::scanf("%d%*c", &client.tcp_port) == 1;
      return told && ipc_connect(client) && action() ? 0 : 1;
    });
    // A file pair has nothing to read until the client has written, so the tests open that server
    // themselves or leave it to the first receive.
    if (kind != file_pair) {
      ASSERT_TRUE(ipc_open_server(server));
    }
    peer->write(std::to_string(kind == tcpip ? server.listen_socket->tcp_port() : 0) + "\n");
  }

  /// Receives until `size` bytes of text have come, in however many pieces this link hands them out.
  static std::string receive(ipc_connection_info_type& link, std::size_t size) {
    std::string text;
    while (text.size() < size && !link.link_lost) {
      const std::string piece = ipc_receive(link, size - text.size(), 1 << 20);
      if (piece != ipc_textflow_init) text += piece;
      std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    }
    return text;
  }

  /// A server in line mode swallows its client's first message, so the client waits until that is over.
  bool greet() {
    const bool swallowed = ipc_uses_socket(client) && framing == crlf_lines;
    if (swallowed && !ipc_send_string(client, "!", ipc_line_end::no)) return false;
    if (kind == shared_memory) ipc_disconnect(client);
    // Files carry data one way only, so there is no "go" to wait for.
    return kind == file_pair || receive(client, 2) == "go";
  }

  void welcome() {
    ASSERT_TRUE(ipc_wait_for_client(server));
    ASSERT_TRUE(ipc_send_string(server, "go", ipc_line_end::no));
  }

  // The order of these members matters. `long_message` is built from `kind`, and as destruction
  // runs backwards, the peer and then the cable are stopped before the links and the folder go.
  const ipc_connection_type kind = std::get<0>(GetParam());
  const ipc_connection_synchronisatie_type framing = std::get<1>(GetParam());
  const std::string long_message = "<" + std::string(kind == serial_port ? 9'000 : 900'000, 'm') + ">";
  scripted_user user;
  temporary_folder folder;
  ipc_connection_info_type server;
  ipc_connection_info_type client;
  std::optional<child_process> cable;
  std::optional<child_process> peer;
};

TEST_P(Exchange, CarriesShortAndLongMessages) {
  start_client([&] {
    // The client closes only after "bye", which the server sends once it has read everything.
    // Closing earlier could cut off text that is still on its way.
    return greet() && ipc_send_string(client, "short", ipc_line_end::yes) &&
           ipc_send_string(client, long_message, ipc_line_end::yes) &&
           (kind == file_pair || receive(client, 3) == "bye") && ipc_close(client);
  });
  if (kind == file_pair) {
    // The file must be complete before it is read, so here the client has to finish first.
    ASSERT_EQ(peer->wait(), 0);
    ASSERT_TRUE(ipc_open_server(server));
  } else {
    welcome();
  }
  // Compared inside EXPECT_TRUE so that a failure does not print 900,000 characters twice.
  EXPECT_TRUE(receive(server, 5 + long_message.size()) == "short" + long_message);
  if (kind != file_pair) {
    EXPECT_TRUE(ipc_send_string(server, "bye", ipc_line_end::no));
    EXPECT_EQ(peer->wait(), 0);
  }
  EXPECT_THAT(user.messages, testing::IsEmpty());
}

TEST_P(Exchange, AKilledPeerIsAFailureAndNoHang) {
  start_client([&] {
    if (greet()) say_ready_and_wait();
    return false;
  });
  if (kind != file_pair) welcome();
  ASSERT_EQ(peer->read_line(), "ready");
  peer.reset();
  // With the peer dead, the cable process still holds both terminals open, so a serial server
  // would notice nothing until this ends too.
  cable.reset();

  // For shared memory the loss is checked only through waiting for a client, which must fail and
  // not wait for ever.
  if (kind == shared_memory) {
    EXPECT_FALSE(ipc_wait_for_client(server));
    return;
  }
  EXPECT_EQ(receive(server, 1), "");
  EXPECT_TRUE(server.link_lost && server.end_of_message);
  // Only a serial link reports its loss as a serial error. The loop that follows allows a few
  // sends to succeed, since the system may still buffer them, but sooner or later one must fail.
  EXPECT_EQ(server.serial_error, kind == serial_port);
  while (ipc_send_string(server, long_message, ipc_line_end::yes)) continue;
}

std::string case_name(const testing::TestParamInfo<Exchange::ParamType>& info) {
  // Both lists are indexed by the value of the enumerator, so they must keep the order of the
  // enums; the empty first entry is there because the link kinds used start at 1. Test names may
  // not contain spaces or punctuation.
  const std::string kinds[] = {"", "Pipe", "Tcp", "Serial", "SharedMemory", "Files"};
  const std::string framings[] = {"Raw", "Lines", "TextFlow"};
  return kinds[static_cast<int>(std::get<0>(info.param))] + framings[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Every, Exchange,
                         testing::Combine(testing::Values(named_pipe, tcpip, serial_port, shared_memory, file_pair),
                                          testing::Values(raw_stream, crlf_lines, textflow)),
                         case_name);

TEST(SerialPort, IsSetUpAsAskedAndKeepsAFrameThatPausesHalfWay) {
  const terminal far;
  ipc_connection_info_type link;
  ipc_init_connection(link, serial_port);
  link.serial_port.device = far.device;
  link.baud_rate = 19200;
  link.stop_bits = platform::serial_stop_bits::two;
  link.synchronisatie = textflow;
  // Opening a serial server twice is allowed, unlike a TCP one, whose second opening is refused.
  ASSERT_TRUE(ipc_open_server(link) && ipc_open_server(link));
  termios state{};
  tcgetattr(far.port.number(), &state);
  EXPECT_TRUE(cfgetospeed(&state) == B19200 && (state.c_cflag & CSTOPB));

  EXPECT_TRUE(serial_read_byte(link.serial_port).no_data);
  // The frame announces four characters but brings only two. The six bytes must be kept in
  // `partial_frame` while receiving returns nothing, and the two bytes sent later complete the
  // text "ab\r\n". ipc_receive_text adds the final \n itself.
  ASSERT_EQ(write(far.wire.number(), "\4\0\0\0ab", 6), 6);
  while (link.partial_frame.size() < 6) ASSERT_EQ(ipc_receive_string(link, 9), "");
  ASSERT_EQ(write(far.wire.number(), "\r\n", 2), 2);
  EXPECT_EQ(ipc_receive_text(link), "ab\r\n\n");
}

TEST(SerialPort, SaysWhichStepOfOpeningFailed) {
  const terminal far;
  scripted_user user;
  const temporary_folder folder;
  make_file(folder / "file", "");
  const auto open = [](const std::string& device, platform::serial_settings settings) {
    SER_serial_connection_type port{.device = device};
    return serial_open_port(port, 1000, settings, serial_failures::in_message_box);
  };
  EXPECT_FALSE(open("", {}));
  // An ordinary file opens well enough but is no terminal, so asking for its settings fails with
  // error 25, ENOTTY on Linux.
  EXPECT_FALSE(open(folder / "file", {}));
  // 12345 is no baud rate the system knows, which is reported as error 22, EINVAL.
  EXPECT_FALSE(open(far.device, {.baud_rate = 12345}));
  // An unknown way of handshaking is reported to the user, yet the port still opens.
  EXPECT_TRUE(open(far.device, {.handshaking = platform::serial_handshaking{9}}));
  EXPECT_THAT(user.message_texts(),
              testing::ElementsAre("Error opening serial port \"/dev/ttyS999\" error=2", "Getcomstate failed, error=25",
                                   "Setcomstate failed, error=22", "Gekozen handshaking type niet geimplementeerd"));
}

}  // namespace
}  // namespace sombrelk
