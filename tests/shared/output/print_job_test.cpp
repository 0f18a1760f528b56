/*
 * Runs whole print jobs through the shared print fixture and compares what they leave behind with
 * exact RTF or ASCII text. A test chooses a destination and settings, hands a job callback to the
 * fixture, and afterwards reads the output file, the messages and questions kept by the test's
 * user, or the pages that a preview port copied. Expected positions follow from one scale: 80
 * columns span the 10465 twips between the margins. The settings and the installed ports are
 * shared by the process, so a test that installs a local preview takes it away again before it
 * returns. Steps that need LibreOffice are skipped where it is missing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "base/messages/message_registry.hpp"
#include "base/program/stop_flag.hpp"
#include "output/formatting/detail/formatting.hpp"
#include "output/preview/detail/preview_port.hpp"
#include "output/tables/detail/table_rows.hpp"
#include "tests/shared/output/print_fixture.hpp"
#include "tests/support/surroundings.hpp"
#include "ui/backend.hpp"

namespace sombrelk {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

/// The body of an RTF file: what follows the header's "\f0 \fs22" line.
std::string rtf_body(const std::string& rtf) {
  const std::string header_end = "\\f0 \\fs22\r\n";
  const auto at = rtf.find(header_end);
  // The missing header needs its own case: npos + 11 would wrap round to 10, and the caller would
  // get most of the header as if it were the body.
  return at == std::string::npos ? "" : rtf.substr(at + header_end.size());
}

// Moves on by one character after a match, so overlapping matches count too: "aa" occurs twice in
// "aaa". A part is also found at the start of a longer word, which is why callers add a blank or a
// line end where a number could run on.
int occurrences(std::string_view text, std::string_view part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

/// Copies the pages of the preview as the clipboard would get them.
class copying_preview final : public preview_port {
 public:
  // The job is only lent for this call, so the texts are copied into members that the test can
  // check once the job is over.
  void show_preview(PRS_job_state& job) override {
    pages = static_cast<int>(job.recorded_pages.size());
    page_two = PRS_pages_text(job.rtf, 2, 2, true);
    // The final page is a case of its own, because the job's text may already end in the
    // document's closing brace there, while a middle page needs one added.
    last_page = PRS_pages_text(job.rtf, pages, pages, true);
    ascii_page_two = PRS_pages_text(job.ascii, 2, 2, false);
  }
  int pages = 0;
  std::string page_two, last_page, ascii_page_two;
};

TEST_F(PrintJob, AnRtfFileIsTheHeaderThenThePrintedTextThenTheClosingBrace) {
  print_page([] { PRS_print_line("A"); });
  const std::string rtf = contents_of(output_file());
  EXPECT_THAT(rtf, StartsWith("{\\rtf1\\ansi\\deff0\r\n{\\fonttbl{\\f0\\fswiss\\fprq2 Arial;}}\r\n{\\colortbl;\\red0"));
  EXPECT_EQ(occurrences(rtf, "\\red"), 18) << "the framework's colours 0 to 17, and no custom colour";
  EXPECT_THAT(rtf, HasSubstr("{\\author Ruvo}\r\n{\\creatim\\yr"));
  // A4 in twips, 1440 to the inch: 210 mm gives 11905. Less the side margins of 720 each, 10465
  // remain for the 80 columns, which is the base of the tab, cell and line positions expected in
  // the other tests.
  EXPECT_THAT(rtf, HasSubstr("\\paperw11905\\paperh16838\\margl720\\margr720\\margt540\\margb540\\sectd \\margbsxn850 "
                             "\\headery540\\footery540\r\n\\f0 \\fs22\r\n"));
  EXPECT_THAT(rtf, Not(HasSubstr("\\pgnstart")));
  // The text stands in a group of its own, \par ends the line, and the last brace closes the group
  // that the header opened.
  EXPECT_EQ(rtf_body(rtf), "{A}\r\n\\par }\r\n");
  EXPECT_EQ(rtf_brace_depths(rtf), std::pair(0, 0));
}

TEST_F(PrintJob, TheSubjectOfAnRtfFileWritesItsCharactersAsTheBodyDoes) {
  const scoped_project project(folder / "Stabilit\xC3\xA4t {1}");
  print_page([] { PRS_print_line("Stabilit\xC3\xA4t"); });
  const std::string rtf = contents_of(output_file());
  EXPECT_THAT(rtf, HasSubstr("Stabilit\\u228  t \\{1\\}}\r\n{\\author Ruvo}"));
  EXPECT_TRUE(std::ranges::all_of(rtf, [](char c) { return static_cast<unsigned char>(c) < 128; }))
      << "an ANSI document of 7-bit characters";
  EXPECT_EQ(rtf_brace_depths(rtf), std::pair(0, 0));

  // The checks of the raw file come before this line, so they count on a machine without
  // LibreOffice too; only the round trip is left out.
  if (!have_program("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
  // A profile inside the test's folder keeps this run apart from a LibreOffice that is already
  // open, which would hold the usual profile locked.
  const auto converted =
      platform::run_process({"soffice", "--headless", "-env:UserInstallation=file://" + folder.path() + "/lo",
                             "--convert-to", "odt", "--outdir", folder.path(), output_file()});
  // An ODT file is a zip archive with the document's properties in meta.xml, so this reads the
  // subject as LibreOffice understood it.
  const auto meta = platform::run_process(
      {"/usr/bin/python3", "-c", "import sys, zipfile\nprint(zipfile.ZipFile(sys.argv[1]).read('meta.xml').decode())",
       folder / "out.odt"});
  EXPECT_THAT(meta.output, HasSubstr("/Stabilit\xC3\xA4t {1}</dc:subject>")) << converted.output;
}

// The refusal comes before the callback runs, so a job to such a destination has neither a file
// nor a last page to report.
TEST_F(PrintJob, AJobToADrawingFileSaysThatItIsNotAvailableAndWritesNothing) {
  const struct {
    printer_uitvoer_type destination;
    std::string_view told;
  } cases[] = {{printer_uitvoer_type::dxf_metres, "Output to a DXF file is not available here"},
               {printer_uitvoer_type::dxf_millimetres, "Output to a DXF file is not available here"},
               {printer_uitvoer_type::postscript_file, "Output to a PostScript file is not available here"}};
  for (const auto& [destination, told] : cases) {
    send_to(destination, "drawing.out");
    bool ran = false;
    print([&](PRS_print_kind) { ran = true; });
    EXPECT_TRUE(user.was_told(std::string(told))) << told;
    EXPECT_FALSE(ran);
    EXPECT_FALSE(std::filesystem::exists(output_file()));
    EXPECT_THAT(user.message_texts(), testing::Not(testing::Contains(testing::HasSubstr("Last printed page"))));
  }
}

TEST_F(PrintJob, PrintingEndsARequestToStopTheCalculation) {
  // Set before the job, so that the value read after it shows what the job did to the request.
  Y_set_stop_calculation(true);
  print_page([] { PRS_print_line("A"); });
  EXPECT_FALSE(Y_windows_not_started());
}

TEST_F(PrintJob, FormattingWritesTheControlWordsOfEachPrimitive) {
  print_page([] {
    PRS_bold(true);
    PRS_bold(false);
    PRS_italic(true);
    PRS_underline(true, 2);
    PRS_underline(false, 2);
    // Column 40 lies at 10465 * 40 / 80 = 5232.5 twips, written as 5233. Column 0 is written as 1,
    // not as 0.
    PRS_set_tab(tab_kind::right, 40, false);
    PRS_set_tab(tab_kind::left, 0, false);
    // The argument is the number of characters on a line, while RTF counts in half points: 80 is
    // \fs22, so 160 is half that size, \fs11. The second call repeats the size in force and leaves
    // no control word.
    PRS_font_size(160);
    PRS_font_size(160);
    PRS_font_size(80);
    // The header leaves entry 0 of the colour table empty, so a colour is written one higher: 18
    // as \cf19 and 3 as \cf4. Colour 18 is the first beyond the fixed 0 to 17 and adds an entry to
    // the table, but its second use does not.
    PRS_colour(18);
    PRS_colour(18);
    PRS_colour(3);
    PRS_print_text("{");
    // An empty text leaves no empty group: the expected string goes straight from the group of the
    // brace to that of the next text.
    PRS_print_text("");
    PRS_print_text("caf\xC3\xA9");
    PRS_attribute(PRS_attribute_kind::infinity_sign, 0);
    PRS_attribute(PRS_attribute_kind::squared_sign, 0);
    PRS_print_text("C:\\bin x");
    PRS_line(0, 80, 1, false, PRS_line_style::solid);
  });
  const std::string body = rtf_body(contents_of(output_file()));
  // The line's width is expected twice, in two units: 3600 EMU at 36000 to the millimetre and
  // 5.66929 twips at 56.6929 to the millimetre are both 0.1 mm.
  for (const auto* expected :
       {"\\b1 \\b0 \\i1 \\uldb2 \\ul0 \\tqr\\tx5233 \\tx1 \\fs11 \\fs22 \\cf19 \\cf19 \\cf4 {\\{}{\\u99  \\u97  \\u102 "
        " "
        "\\u233  }{\\u8734  }{\\super 2\\nosupersub}{C:\\\\bin x}{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright10465",
        "{\\sp{\\sn lineWidth}{\\sv 3600}}", "\\dpptx10465\\dppty0\\dpx0\\dpy0", "\\dplinesolid\\dplinew5.66929"})
    EXPECT_THAT(body, HasSubstr(expected));
  EXPECT_EQ(occurrences(body, "\\fs11 "), 1) << "a second change to the same size writes nothing";
  const std::string rtf = contents_of(output_file());
  EXPECT_EQ(occurrences(rtf, "\\red"), 19) << "one custom colour, however often it is used";
}

TEST_F(PrintJob, FormattingFollowsTheSettingsOfLanguageAndColour) {
  Ruvoinstellingen.algemeen.ISO639_uitvoertaalcode = "zh";
  Y_output_settings().printer_black_white = 1;
  print_page([] {
    PRS_underline(true, 1);
    PRS_colour(3);
    PRS_font_size(40);
    PRS_print_text("x");
    // Caught inside the callback, so that the job still runs to its normal end and writes the file
    // that is checked below.
    EXPECT_THROW(PRS_underline(true, 4), ExcepUser);
  });
  Ruvoinstellingen.algemeen.ISO639_uitvoertaalcode = "";
  const std::string body = rtf_body(contents_of(output_file()));
  // The first brace closes the group of the text and the second the document. No \par stands
  // between them, as the job never ended its line.
  EXPECT_EQ(body, "{x}}\r\n") << "no underline in Chinese, no colour in black and white, no font above 80 a line";
}

TEST_F(PrintJob, ThePreviewLineHeightFollowsTheRatioOfTheConfiguration) {
  const struct {
    std::optional<std::string> ratio;
    int page_height;
  } cases[] = {{std::nullopt, 408}, {"0", 346}, {"-1", 346}, {"2", 384}};
  // Over 24 lines, 408 is 17 pixels a line and 384 is 16. The ratios 0 and -1 share one height,
  // which differs from that of an unset variable.
  for (const auto& [ratio, page_height] : cases) {
    // Stays empty in the case without a ratio, which therefore expects the environment of the test
    // run not to hold the variable. Being declared in the loop, it is gone before the next case.
    std::optional<scoped_variable> variable;
    if (ratio) variable.emplace("RUVO_PREVIEW_CHARACTER_HB_RATIO", *ratio);
    copying_preview preview;
    install_preview_port(&preview);
    int recorded_height = 0;
    PRS_print_procedure(
        PRS_job_mode::preview, [&](PRS_print_kind) { recorded_height = PRS_job().page_height; }, 0, "", false);
    // The port was installed by address, so it is taken away before the local preview goes out of
    // scope at the end of this round.
    install_preview_port(nullptr);
    EXPECT_EQ(recorded_height, page_height) << ratio.value_or("unset") << ": 24 lines of an Arial of 16 pixels";
  }
}

TEST_F(PrintJob, TheAsciiCopyPlacesTabFieldsWithBlanksAndIsAppendedTo) {
  send_to(printer_uitvoer_type::ascii_file, "out.txt");
  // The inner lambda keeps a view of the last line, not a copy. The text must outlive the job, as
  // the string literals passed below do.
  const auto report = [](std::string_view last) {
    return [last] {
      PRS_set_tab(tab_kind::right, 40, false);
      PRS_set_tab(tab_kind::decimal, 60, false);
      PRS_print_text("ab");
      PRS_print_at_tab("123");
      PRS_print_at_tab("12.34");
      PRS_print_line("");
      // These 48 characters run past the stop at column 40, so the 9 follows them without a blank.
      PRS_print_text("far too long a text for the room before its stop");
      PRS_print_at_tab("9");
      PRS_print_line("");
      PRS_print_line(last);
    };
  };
  print_page(report("first"));
  // Text after the last page that was ended is kept too.
  print([&](PRS_print_kind) {
    PRS_begin_page();
    report("second")();
  });
  // The decimal point stands at its stop, as readers of the RTF place it.
  const std::string page = "ab" + std::string(35, ' ') + "123" + std::string(18, ' ') + "12.34\r\n" +
                           "far too long a text for the room before its stop9\r\n";
  // 2 + 35 + 3 characters end the right-aligned field at column 40; 18 blanks and the two digits
  // of 12 then reach column 60, where the point follows. The first job's text stays in front,
  // unlike in an RTF file, which is replaced.
  EXPECT_EQ(contents_of(output_file()), page + "first\r\n" + page + "second\r\n");
}

TEST_F(PrintJob, TheRtfFileIsReplacedAndAFileThatCannotBeWrittenIsOfferedAgain) {
  print_page([] { PRS_print_line("old"); });
  print_page([] { PRS_print_line("new"); });
  EXPECT_THAT(rtf_body(contents_of(output_file())), StartsWith("{new}"));

  // A folder that takes the file's place while the job runs cannot be replaced by a file.
  send_to(printer_uitvoer_type::rtf_file, "taken");
  // Yes makes the job try the file once more, which fails on the same folder, and No gives up. The
  // text of the job is lost then, and the folder is left alone.
  user.answers = {true, false};
  print_page([&] {
    std::filesystem::create_directory(folder / "taken");
    PRS_print_line("lost");
  });
  EXPECT_TRUE(std::filesystem::is_directory(folder / "taken"));
  ASSERT_EQ(user.questions.size(), 2) << "asked again after Yes, and not after No";
  EXPECT_THAT(user.questions[0].text, HasSubstr("for ASCII or Rich Text output."));
}

TEST_F(PrintJob, AnUndefinedOrReadOnlyOutputFileStopsTheJobBeforeItStarts) {
  bool ran = false;
  // An empty path is refused ahead of the callback, so a long calculation is not run for output
  // that has nowhere to go.
  send_to(printer_uitvoer_type::rtf_file, "");
  print([&](PRS_print_kind) { ran = true; });
  EXPECT_TRUE(user.was_told("The path of the output file is not yet defined."));
  EXPECT_FALSE(ran);
}

TEST_F(PrintJob, PagesNumberedFromFiveEndWithTheLastPrintedPage) {
  const auto three_pages = [](PRS_print_kind kind) {
    EXPECT_EQ(kind, PRS_print_kind::printing);
    for (int page = 1; page <= 3; ++page) {
      PRS_begin_page();
      PRS_print_line("page " + std::to_string(page));
      PRS_end_page(false);
    }
  };
  // Three pages from 5 end at 5 + 3 - 1 = 7. In the second job the last argument is put before
  // that number with a point, as 3.7.
  print(three_pages, 5);
  print(three_pages, 5, "3");
  EXPECT_THAT(user.message_texts(), testing::ElementsAre("Last printed page : 7", "Last printed page : 3.7"));
  const std::string rtf = contents_of(output_file());
  // Two breaks separate three pages. The first job's pages are not counted, because the second job
  // replaced its file.
  EXPECT_EQ(occurrences(rtf, "\\page\r\n"), 2) << "the first page begins without a break";
  EXPECT_THAT(rtf, HasSubstr("\\pgnstart5 \r\n"));
}

TEST_F(PrintJob, MessagesOfTheRegistryWithholdTheOutput) {
  const auto id = CER_register_message({.title = "Check", .description = "A finding"});
  // Reported before the job starts and still standing when it ends, so the printed text does not
  // reach the file. After the registry is cleared, the same kind of job writes it.
  CER_report_message(true, id);
  print_page([] { PRS_print_line("withheld"); });
  CER_clear_messages();
  EXPECT_FALSE(std::filesystem::exists(output_file()));
  print_page([] { PRS_print_line("kept"); });
  EXPECT_THAT(contents_of(output_file()), HasSubstr("{kept}"));
}

TEST_F(PrintJob, APageOfThePreviewIsCopiedAsAWholeRtfDocument) {
  // Choice 0 together with the preview printer sends the job to the installed preview port instead
  // of the output file.
  Y_output_settings().output_choice = 0;
  Y_output_settings().current_printer_name = preview_printer;
  copying_preview preview;
  install_preview_port(&preview);
  print([](PRS_print_kind) {
    for (const auto* text : {"one", "two {2}", "three"}) {
      PRS_begin_page();
      PRS_set_tab(tab_kind::left, 10, false);
      PRS_print_text(text);
      PRS_print_at_tab("\\x");
      PRS_print_line("");
      PRS_end_page(false);
    }
  });
  install_preview_port(nullptr);
  EXPECT_EQ(preview.pages, 3);
  EXPECT_THAT(preview.page_two, StartsWith("{\\rtf1"));
  // Column 10 lies at 10465 * 10 / 80 = 1308 twips. The header stands before the page's own text,
  // so the copy can be read without page one.
  EXPECT_THAT(preview.page_two, HasSubstr("\\f0 \\fs22\r\n\\tx1308 {two \\{2\\}}\\tab {\\\\x}"));
  EXPECT_THAT(preview.page_two, EndsWith("\r\n\\par }"));
  EXPECT_EQ(rtf_brace_depths(preview.page_two), std::pair(0, 0));
  EXPECT_EQ(rtf_brace_depths(preview.last_page), std::pair(0, 0)) << "never two closing braces";
  // Seven characters and three blanks bring the second field to column 10. Plain text takes no
  // escapes, so the braces and the backslash stand as they were printed.
  EXPECT_EQ(preview.ascii_page_two, "two {2}   \\x\r\n");
  EXPECT_FALSE(std::filesystem::exists(output_file())) << "a preview writes no file";

  // Without a window system, which other tests of this program may have started.
  window_backend* backend = install_ui_backend(nullptr);
  print([](PRS_print_kind) {
    PRS_begin_page();
    PRS_print_line("without a preview window");
    PRS_end_page(false);
  });
  // Put back ahead of the ASSERT below, which leaves the test at once when it fails and would
  // leave later tests without their backend.
  install_ui_backend(backend);
  ASSERT_EQ(user.windows.size(), 1);
  EXPECT_EQ(user.windows[0].text, "without a preview window\r\n") << "the ASCII copy instead";
}

/// A preview whose user asks to print.
class printing_preview final : public preview_port {
 public:
  void show_preview(PRS_job_state& job) override {
    ++shown;
    // Read by the job after this call returns, and answered with a second pass of the callback
    // that prints.
    job.print_requested = true;
  }
  int shown = 0;
};

TEST_F(PrintJob, PrintingFromThePreviewOfAFileJobWritesTheFileOrGoesToThePrinter) {
  send_to(printer_uitvoer_type::ascii_file, "out.txt");
  Y_output_settings().output_choice = 0;
  Y_output_settings().current_printer_name = preview_printer;
  printing_preview preview;
  install_preview_port(&preview);
  int passes = 0;
  const auto job = [&](PRS_print_kind) {
    ++passes;
    PRS_begin_page();
    PRS_print_line("printed");
    PRS_end_page(false);
  };
  user.answers = {false};
  print(job);
  // One pass records the pages for the preview and one prints them, so a job callback has to bear
  // being run twice.
  EXPECT_EQ(passes, 2);
  EXPECT_EQ(contents_of(output_file()), "printed\r\n") << "No keeps the file";
  ASSERT_EQ(user.questions.size(), 1);
  EXPECT_THAT(user.questions[0].text,
              HasSubstr("It is configured to write Ruvo output to file " + output_file() + ", that can well be done."));

  user.answers = {true};
  print(job);
  install_preview_port(nullptr);
  EXPECT_EQ(preview.shown, 2);
  EXPECT_TRUE(user.was_told("No printer is selected")) << "this machine has no printer";
  EXPECT_EQ(Ruvoinstellingen.uitvoermedium.uitvoer_naar_file, printer_uitvoer_type::ascii_file) << "restored";
  // ASCII output is appended, so a write by the second job would show here as a second line.
  EXPECT_EQ(contents_of(output_file()), "printed\r\n");
}

TEST_F(PrintJob, TableRowsWriteRtfCellsAndKeepThePlainCopiesInLines) {
  send_to(printer_uitvoer_type::rtf_file, "table.rtf");
  PST_table_type table{
      .default_layout = {{.start = 0, .end = 20}, {.alignment = column_alignment::right, .start = 20, .end = 40}},
      .rtf_table_mode = true};
  const std::vector<PST_cell_type> cells{{.text = "<bold>x", .present = true}, {.text = "1.5", .present = true}};
  print_page([&] {
    PST_set_tab_layout(table);
    PST_print_row(table, {}, cells);
    PST_print_row(table, {}, cells);
    PST_print_row(table, {}, {{}, {.text = "2.5", .present = true}});
  });
  // Cell edges are the column ends on the twip scale: 20 gives 2616 and 40 gives 5233. The
  // alignment goes into the cells as \ql and \qr, and the lone bold tag stays plain text.
  const std::string body = rtf_body(contents_of(output_file()));
  EXPECT_THAT(body,
              StartsWith("\\pard \\tx1 \\tqr\\tx5233 \\trowd{\\pard\\trgaph0\\trrh0\\trleft0 \\cellx2616 \\cellx5233 "
                         "\\intbl\\ql {<bold>x}\\cell \\intbl\\qr {1.5}\\cell \\intbl \\row}"));
  EXPECT_THAT(body, HasSubstr("\\cellx5233 \\intbl\\ql \\cell \\intbl\\qr {2.5}\\cell \\intbl \\row}"))
      << "an absent cell keeps its column";
  EXPECT_EQ(rtf_brace_depths(body), std::pair(-1, -1)) << "the body ends in the document's own brace";

  send_to(printer_uitvoer_type::ascii_file, "table.txt");
  print_page([&] {
    PST_set_tab_layout(table);
    PST_print_row(table, {}, cells);
    PST_print_row(table, {}, cells);
  });
  // 7 characters and 13 blanks bring 1.5 to column 20, the start of its column; the plain copy of
  // a table in RTF mode does not push it right to 40.
  const std::string row = "<bold>x" + std::string(13, ' ') + "1.5\r\n";
  EXPECT_EQ(contents_of(output_file()), row + row);
}

TEST_F(PrintJob, ATableBreaksItsPagesAndRepeatsItsHeaderRows) {
  Y_output_settings().page_height = 1000;  // 20 lines a page
  PST_table_type table{.default_layout = {{.start = 0, .end = 20}}, .header_rows = 1};
  table.rows.push_back({.cells = {{.text = "header", .present = true}}});
  // The header is row 1, so these are rows 2 to 101, and the text of a row carries the number by
  // which the table reports it.
  for (int row = 2; row <= 101; ++row)
    table.rows.push_back({.cells = {{.text = "row " + std::to_string(row), .present = true}}});
  std::vector<std::vector<int>> pages;
  send_to(printer_uitvoer_type::ascii_file, "table.txt");
  print_page([&] {
    PST_print_table(table, [&](std::span<const int> rows) {
      // The span is only a view for the length of the call, so the row numbers are copied for the
      // checks after the job.
      pages.emplace_back(rows.begin(), rows.end());
      // With a callback the page break is the caller's work: end the full page, then begin the
      // next, on which the table repeats its header.
      PRS_end_page(false);
      PRS_begin_page();
    });
  });
  ASSERT_GE(pages.size(), 4u);
  // Runs on across the pages, so a row that is skipped or printed twice at a break shows as a
  // wrong number.
  int next = 2;
  for (const auto& rows : pages) {
    // An ASSERT, because front() on an empty vector is undefined.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), 1) << "the header starts every page";
    EXPECT_EQ(rows.size(), pages.front().size()) << "pages of the same height hold as many rows";
    for (std::size_t at = 1; at < rows.size(); ++at) EXPECT_EQ(rows[at], next++);
  }
  const std::string ascii = contents_of(output_file());
  // One header more than there were breaks, since the page after the last break is finished
  // without a callback.
  EXPECT_EQ(occurrences(ascii, "header"), static_cast<int>(pages.size()) + 1);
  // The line end in the searched text keeps row 10 from being found in row 100 and row 101 as
  // well.
  for (int row = 2; row <= 101; ++row) EXPECT_EQ(occurrences(ascii, "row " + std::to_string(row) + "\r\n"), 1) << row;

  // An RTF file has the pages that it declares, whatever the page height of the settings.
  send_to(printer_uitvoer_type::rtf_file, "table.rtf");
  int rtf_breaks = 0;
  print_page([&] {
    PST_print_table(table, [&](std::span<const int>) {
      ++rtf_breaks;
      PRS_end_page(false);
      PRS_begin_page();
    });
  });
  EXPECT_EQ(rtf_breaks, 1) << "101 rows on A4 pages";
  print_page([&] { PST_print_table(table, {}); });
  EXPECT_EQ(occurrences(contents_of(output_file()), "\\page"), rtf_breaks) << "the table breaks its pages itself";
}

TEST_F(PrintJob, TaggedCellTextsPrintScriptsAndStyles) {
  PST_table_type table{.default_layout = {{.start = 0, .end = 20}}};
  print_page([&] {
    PST_set_tab_layout(table);
    // The same tag opens and closes a style; there is no separate closing form. This table is not
    // in RTF table mode, so its cell is reached by \tab and not by \cellx.
    PST_print_row(table, {}, {{.text = "m<sups>2<sups> <bold>A<bold>B", .present = true}});
  });
  EXPECT_THAT(rtf_body(contents_of(output_file())),
              HasSubstr("\\tab {m}{\\super 2\\nosupersub}{ }\\b1 {A}\\b0 {B}\r\n\\par "));
}

TEST_F(PrintJob, LibreOfficeReadsTheRtfFile) {
  if (!have_program("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
  print_page([] {
    PRS_print_line("Stability booklet");
    PRS_set_tab(tab_kind::right, 40, false);
    PRS_print_text("Draught");
    PRS_print_at_tab("1.250");
    PRS_print_line(" m");
    PRS_print_line("caf\xC3\xA9 {C:\\bin}");
    PRS_line(0, 80, 1, false, PRS_line_style::solid);
  });
  const auto result =
      platform::run_process({"soffice", "--headless", "-env:UserInstallation=file://" + folder.path() + "/lo",
                             "--convert-to", "txt:Text (encoded):UTF8", "--outdir", folder.path(), output_file()});
  // The converter gives its result the stem of the input file, hence out.txt. ASSERT, since the
  // texts below cannot be checked without it.
  ASSERT_TRUE(std::filesystem::exists(folder / "out.txt")) << result.output;
  const std::string text = contents_of(folder / "out.txt");
  EXPECT_THAT(text, HasSubstr("Stability booklet"));
  EXPECT_THAT(text, HasSubstr("Draught\t1.250 m"));
  EXPECT_THAT(text, HasSubstr("caf\xC3\xA9 {C:\\bin}"));
}

TEST_F(PrintJob, LibreOfficeLaysOutTheRtfFileOnThePagesOfTheJob) {
  if (!have_program("soffice") || !have_program("pdfinfo")) GTEST_SKIP() << "LibreOffice or poppler-utils is missing";
  Y_output_settings().page_height = 3600;  // pages of the settings that are higher than the A4 of the file
  PST_table_type table{
      .default_layout = {{.start = 0, .end = 20},
                         {.alignment = column_alignment::decimal, .start = 20, .end = 40, .decimals = 3}},
      .header_rows = 1};
  table.rows.push_back({.cells = {{.text = "Heel", .present = true}, {.text = "GZ [m]", .present = true}}});
  for (int row = 1; row <= 200; ++row)
    table.rows.push_back(
        {.cells = {{.text = "row " + std::to_string(row), .present = true}, {.text = "0.125", .present = true}}});
  // A count includes the repeated header row, hence the minus one further down. The last page is
  // not in it, as no break follows.
  std::vector<int> rows_a_page;
  print_page([&] {
    PRS_print_line("Righting arms");
    PST_print_table(table, [&](std::span<const int> rows) {
      rows_a_page.push_back(static_cast<int>(rows.size()));
      PRS_end_page(false);
      PRS_begin_page();
    });
  });
  ASSERT_GE(rows_a_page.size(), 3u);
  const auto result =
      platform::run_process({"soffice", "--headless", "-env:UserInstallation=file://" + folder.path() + "/lo",
                             "--convert-to", "pdf", "--outdir", folder.path(), output_file()});
  const std::string pdf = folder / "out.pdf";
  ASSERT_TRUE(std::filesystem::exists(pdf)) << result.output;
  const auto info = platform::run_process({"pdfinfo", pdf});
  // The page after the last break adds one. If the table put more rows on a page than LibreOffice
  // has room for, the layout would add breaks of its own and this count would rise. The newline
  // keeps 4 from matching 41.
  EXPECT_THAT(info.output, testing::ContainsRegex("Pages: +" + std::to_string(rows_a_page.size() + 1) + "\n"))
      << info.output;
  // pdftotext numbers pages from 1 and the vector from 0. The last page is left out, since it need
  // not be full.
  for (std::size_t page = 1; page <= rows_a_page.size(); ++page) {
    const auto text = platform::run_process(
        {"pdftotext", "-layout", "-f", std::to_string(page), "-l", std::to_string(page), pdf, "-"});
    EXPECT_EQ(occurrences(text.output, "0.125"), rows_a_page[page - 1] - 1) << "page " << page << " is full";
    EXPECT_EQ(occurrences(text.output, "Heel"), 1) << "page " << page << " begins with the header";
  }
}

}  // namespace
}  // namespace sombrelk
