/*
 * Sends mail to a real SMTP server on the loopback interface and checks what arrives. The server
 * is a Python child process that stores each message as a file; Python's mail parser then reads
 * that file, so the messages are judged by a reader independent of the code that wrote them. Some
 * messages come from finished print jobs under the mail settings, others from direct calls that
 * open a message, attach a file and close it. Tests that need the server are skipped where its
 * Python module is not installed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "output/mail/detail/smtp.hpp"
#include "tests/shared/output/print_fixture.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/loopback_port.hpp"
#include "ui/backend.hpp"

namespace sombrelk {
namespace {

using testing::HasSubstr;

// The path is tested first, so no process is started where Python is absent; the import then fails
// with a nonzero status if the module is missing.
bool have_aiosmtpd() {
  return std::filesystem::exists("/usr/bin/python3") &&
         platform::run_process({"/usr/bin/python3", "-c", "import aiosmtpd"}).status == 0;
}

/// An SMTP server on the loopback interface that keeps each message it gets in a mail folder. Its ports lie apart
/// from those of the private print servers.
class loopback_mail_server {
  static constexpr int first_port = 14000;
  static constexpr int ports = 6000;

 public:
  explicit loopback_mail_server(const std::string& folder)
      : port_(std::to_string(free_loopback_port(first_port, ports))),
        folder_(folder),
        server_({"/usr/bin/python3", "-m", "aiosmtpd", "-n", "-l", "127.0.0.1:" + port_, "-c",
                 "aiosmtpd.handlers.Mailbox", folder}) {
    // A started process is not yet listening. The script therefore tries to connect up to 100
    // times, with a tenth of a second between failures, before a test sends its first message.
    const auto ready = platform::run_process({"/usr/bin/python3", "-c",
                                              "import socket, time\n"
                                              "for _ in range(100):\n"
                                              "  try:\n"
                                              "    socket.create_connection(('127.0.0.1', " +
                                                  port_ +
                                                  "), 1).close(); break\n"
                                                  "  except OSError: time.sleep(0.1)\n"});
    EXPECT_EQ(ready.status, 0) << ready.output;
  }

  std::string address() const { return "127.0.0.1:" + port_; }

  /// The messages that have arrived, as files.
  std::vector<std::string> messages() const {
    // The mailbox handler writes a Maildir, whose delivered messages lie in "new". A missing
    // folder counts as no messages. The order of the files is unspecified, so a test with more
    // than one message has to sort them itself.
    std::vector<std::string> files;
    if (std::filesystem::exists(folder_ + "/new"))
      for (const auto& entry : std::filesystem::directory_iterator(folder_ + "/new")) files.push_back(entry.path());
    return files;
  }

 private:
  // Members are initialised in the order of their declaration, and the command of server_ uses
  // port_, so port_ has to stay before it.
  std::string port_;
  std::string folder_;
  child_process server_;
};

/// What Python's mail parser finds in a message: its subject, its text parts, and the name and bytes (in hex) of
/// each attachment.
std::string parsed_message(const std::string& file) {
  // Multipart containers are skipped because they only hold the other parts. The transfer encoding
  // is undone before printing, and attachments are printed in hex so that any bytes fit on one
  // line of output.
  const auto result = platform::run_process(
      {"/usr/bin/python3", "-c",
       "import email, sys\n"
       "m = email.message_from_binary_file(open(sys.argv[1], 'rb'))\n"
       "print('Subject:', m['Subject'])\n"
       "for part in m.walk():\n"
       "  if part.get_content_maintype() == 'multipart': continue\n"
       "  if part.get_filename(): print('Attachment:', part.get_filename(), part.get_payload(decode=True).hex())\n"
       "  else: print('Text:', part.get_payload(decode=True).decode())\n",
       file});
  return result.output;
}

// Gives lowercase digits, high half first, as Python's hex() does, so the two can be compared as
// text: the byte 0xC3 becomes "c3".
std::string hex_of(const std::string& bytes) {
  std::string hex;
  for (const char byte : bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    // Without the cast a byte above 0x7F could be negative where char is signed, and the shift
    // would give a negative index.
    hex += digits[static_cast<unsigned char>(byte) >> 4];
    hex += digits[byte & 15];
  }
  return hex;
}

// Settings under which a job of any length is mailed. The server's address is left to each test,
// since its port is known only once the server exists.
class MailedJob : public PrintJob {
 protected:
  MailedJob() {
    auto& mail = Ruvoinstellingen.Emailgegevens;
    mail.email_variant = email_variant_type::after_each_task;
    mail.minimum_printtijd_voordat_een_email_verstuurd_wordt_in_minuut = 0;
    mail.verzendadres = "ruvo@example.org";
    mail.ontvangadres = "naval.architect@example.org";
  }
};

TEST_F(MailedJob, AJobArrivesWithItsOutputFileAttached) {
  if (!have_aiosmtpd()) GTEST_SKIP() << "python3-aiosmtpd is not installed";
  const loopback_mail_server server(folder / "mail");
  Ruvoinstellingen.Emailgegevens.mailserver = server.address();
  send_to(printer_uitvoer_type::xlsx_file, "booklet.xlsx");
  print_page([] { PRS_print_line("Intact stability"); });

  // There is no waiting here: the message must have been delivered by the time print_page returns.
  const auto messages = server.messages();
  ASSERT_EQ(messages.size(), 1);
  const std::string message = parsed_message(messages[0]);
  EXPECT_THAT(message, HasSubstr("Subject: Ruvo module  has finished printing.\n"));
  EXPECT_THAT(message, HasSubstr("Text: User: "));
  EXPECT_THAT(message, HasSubstr("Text: See attached output file booklet.xlsx.\n"));
  // Comparing the hex of the whole file shows that a binary workbook passes through the mail
  // encoding unchanged.
  EXPECT_THAT(message, HasSubstr("Attachment: booklet.xlsx " + hex_of(contents_of(output_file())) + "\n"));
}

TEST_F(MailedJob, TheRulesOfTheSettingsDecideWhetherAJobIsMailed) {
  if (!have_aiosmtpd()) GTEST_SKIP() << "python3-aiosmtpd is not installed";
  const loopback_mail_server server(folder / "mail");
  auto& mail = Ruvoinstellingen.Emailgegevens;
  mail.mailserver = server.address();
  // Two jobs that must not be mailed, each held back by one rule: the first is of the wrong kind,
  // the second has the right variant but takes less than ten minutes.
  mail.email_variant = email_variant_type::after_damage_stability;
  print_page([] { PRS_print_line("not a damage stability job"); });
  mail.email_variant = email_variant_type::after_each_task;
  mail.minimum_printtijd_voordat_een_email_verstuurd_wordt_in_minuut = 10;
  print_page([] { PRS_print_line("too quick"); });
  EXPECT_TRUE(server.messages().empty());

  // With the minimum back at zero the third job is mailed, although it goes to the preview and so
  // has no file to attach.
  mail.minimum_printtijd_voordat_een_email_verstuurd_wordt_in_minuut = 0;
  Y_output_settings().output_choice = 0;
  Y_output_settings().current_printer_name = preview_printer;
  // The preview is then the ASCII copy in a text window: no window system, which other tests may have started.
  window_backend* backend = install_ui_backend(nullptr);
  print_page([] { PRS_print_line("to the preview"); });
  // The backend that was installed before is put back for the tests that follow.
  install_ui_backend(backend);
  ASSERT_EQ(server.messages().size(), 1);
  EXPECT_THAT(parsed_message(server.messages()[0]),
              HasSubstr("Text: There is no attachment, because the output was not send to file.\n"));
}

/// The headers that Python's mail parser reads from a message, decoded, with the name of each attachment.
std::string decoded_headers(const std::string& file) {
  // The default policy decodes encoded words in headers and offers iter_attachments. The
  // attachment's name is printed twice, since a mail carries it both as the file name and as the
  // name parameter of the content type. A date counts as parsed only if it has a time zone.
  const auto result = platform::run_process(
      {"/usr/bin/python3", "-c",
       "import email, email.policy, email.utils, sys\n"
       "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)\n"
       "print('Subject:', m['Subject'])\n"
       "print('Date parsed:', email.utils.parsedate_to_datetime(m['Date']).utcoffset() is not None)\n"
       "print('Message-ID:', m['Message-ID'])\n"
       "for part in m.iter_attachments():\n"
       "  print('Attachment:', part.get_filename(), '/', part.get_param('name'), len(part.get_content()))\n",
       file});
  return result.output;
}

/// The characters of the longest line of a message, without its line end.
std::size_t longest_line(std::string_view text) {
  std::size_t longest = 0;
  for (std::size_t at = 0; at < text.size();) {
    // The last line may lack a newline; find then gives npos, and min turns that into the end of
    // the text.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    // A carriage return before the newline is not counted: for "ab\r\n" the end is 3 and the
    // length 2. The test end > at keeps an empty line from looking at the character before it.
    longest = std::max(longest, end - at - (end > at && text[end - 1] == '\r' ? 1 : 0));
    at = end + 1;
  }
  return longest;
}

TEST_F(MailedJob, AMessageIsDatedAndNamesItsAttachmentInAnyLanguage) {
  if (!have_aiosmtpd()) GTEST_SKIP() << "python3-aiosmtpd is not installed";
  const loopback_mail_server server(folder / "mail");
  Ruvoinstellingen.Emailgegevens.mailserver = server.address();
  // A name longer than a header line, of characters of two and three bytes.
  const std::string name =
      "Stabilit\xC3\xA4tsbericht des Schiffes \xE2\x80\x9EZeeland\xE2\x80\x9C \xE2\x80\x93 Intakt- und "
      "Leckstabilit\xC3\xA4t, Ladefall 12 (Ankunft, 10 % Vorr\xC3\xA4te).rtf";
  send_to(printer_uitvoer_type::rtf_file, name);
  print_page([] { PRS_print_line("Intact stability"); });
  const std::string attached = contents_of(output_file());
  // A subject of its own, that is not ASCII either.
  ASSERT_TRUE(
      smtp_open_message(server.address(), "ruvo@example.org", "naval.architect@example.org",
                        "Stabilit\xC3\xA4t \xE2\x80\x93 r\xC3\xA9sultats du navire \xE2\x80\x9CZee\xE2\x80\x9D, "
                        "longer than one encoded word holds"));
  smtp_attach_file(output_file());
  smtp_close_message();

  const auto messages = server.messages();
  // One message comes from the print job, the other from the direct calls.
  ASSERT_EQ(messages.size(), 2);
  std::vector<std::string> headers;
  for (const auto& message : messages) headers.push_back(decoded_headers(message));
  std::ranges::sort(headers);  // the job's subject comes before the other
  EXPECT_THAT(headers[0], HasSubstr("Subject: Ruvo module  has finished printing.\n"));
  EXPECT_THAT(headers[1], HasSubstr("Subject: Stabilit\xC3\xA4t \xE2\x80\x93 r\xC3\xA9sultats du navire "
                                    "\xE2\x80\x9CZee\xE2\x80\x9D, longer than one encoded word holds\n"));
  std::set<std::string> identities;
  for (const auto& text : headers) {
    EXPECT_THAT(text, HasSubstr("Date parsed: True\n"));
    EXPECT_THAT(text, testing::ContainsRegex("Message-ID: <[^ @]+@example.org>\n"));
    const auto identity = text.find("Message-ID:");
    // Takes the Message-ID line up to its end; equal identities would fall together in the set and
    // leave its size at 1.
    identities.insert(text.substr(identity, text.find('\n', identity) - identity));
    EXPECT_THAT(text, HasSubstr("Attachment: " + name + " / " + name + " " + std::to_string(attached.size()) + "\n"));
  }
  EXPECT_EQ(identities.size(), 2u) << "each message has an identity of its own";
  // Measured on the raw files, since decoding joins folded lines again. The mail standard
  // recommends at most 78 characters a line, without the line end.
  for (const auto& message : messages) EXPECT_LE(longest_line(contents_of(message)), 78u) << contents_of(message);
}

// Nothing here needs encoding for its characters, so only the length of the subject and the name
// forces them to be folded. No job is printed, which leaves one message on the server.
TEST_F(MailedJob, ALongAsciiSubjectAndNameAreFoldedAndReadBackWhole) {
  if (!have_aiosmtpd()) GTEST_SKIP() << "python3-aiosmtpd is not installed";
  const loopback_mail_server server(folder / "mail");
  const std::string name = "Intact and damage stability of the vessel Zeeland, loading condition 12, arrival.txt";
  const std::string subject =
      "Results of the damage stability calculation of the vessel Zeeland for all loading conditions of the booklet";
  const std::string file = folder / name;
  make_file(file, "GM 1.25 m\r\n");
  ASSERT_TRUE(smtp_open_message(server.address(), "ruvo@example.org", "naval.architect@example.org", subject));
  smtp_attach_file(file);
  smtp_close_message();
  ASSERT_EQ(server.messages().size(), 1);
  const std::string message = contents_of(server.messages()[0]);
  // The date line must follow directly, so nothing may be added to the end of the subject.
  EXPECT_THAT(decoded_headers(server.messages()[0]), HasSubstr("Subject: " + subject + "\nDate parsed: True\n"));
  // The 11 is the size of the file: nine characters of text and the two of the line end.
  EXPECT_THAT(decoded_headers(server.messages()[0]), HasSubstr("Attachment: " + name + " / " + name + " 11\n"));
  EXPECT_LE(longest_line(message), 78u) << message;
}

// Each call leaves out one of the three, and opening must then report failure. The calls after
// them run with no message open and must simply return.
TEST(Smtp, NothingIsSentWithoutServerSenderOrRecipient) {
  EXPECT_FALSE(smtp_open_message("", "a@example.org", "b@example.org", "subject"));
  EXPECT_FALSE(smtp_open_message("127.0.0.1:1", "", "b@example.org", "subject"));
  EXPECT_FALSE(smtp_open_message("127.0.0.1:1", "a@example.org", "", "subject"));
  smtp_text_part("ignored");
  smtp_close_message();
}

}  // namespace
}  // namespace sombrelk
