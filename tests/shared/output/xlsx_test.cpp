/*
 * Checks the path from a report's RTF to an xlsx workbook at three levels. The RtfToSheet tests
 * feed hand-written RTF to convert_rtf_to_sheet and compare the sheet XML as text, line ends and
 * indentation included, against cells built by inline_cell and number_cell. The picture tests
 * check the bitmap-to-metafile step and the arithmetic that anchors a picture to rows and columns.
 * The XlsxJob tests print a real job to out.xlsx and read it back with Python or LibreOffice; they
 * skip, wholly or in their last part, where those programs are missing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <regex>
#include <span>
#include <sstream>
#include <string>

#include "output/formatting/detail/formatting.hpp"
#include "output/pictures/detail/emf.hpp"
#include "output/pictures/detail/picture_placement.hpp"
#include "output/tables/detail/table_rows.hpp"
#include "output/xlsx/detail/package.hpp"
#include "tests/shared/output/print_fixture.hpp"

namespace sombrelk {
namespace {

using testing::HasSubstr;
using testing::Not;

/// The lines of a cell, at the depth of a row's children.
std::string inline_cell(std::string_view reference, std::string_view text) {
  // The text goes in unescaped, so an expectation with markup characters must pass them as
  // entities, such as "a&lt;b &amp; c". Because the closing line end is included, two results
  // joined together match only cells that directly follow each other.
  return "      <c r=\"" + std::string(reference) + "\" t=\"inlineStr\">\r\n        <is>\r\n          <t>" +
         std::string(text) + "</t>\r\n        </is>\r\n      </c>\r\n";
}

// The value is the text of the RTF, not a reformatted number: "1.250" stays "1.250" and "+7" keeps
// its sign. Style 1 goes to numbers with a fraction or an exponent, so "1.5" and "-2.5e3" have it
// and "12" and "+7" do not.
std::string number_cell(std::string_view reference, std::string_view value, bool decimal) {
  return "      <c r=\"" + std::string(reference) + "\"" + (decimal ? " s=\"1\"" : "") + ">\r\n        <v>" +
         std::string(value) + "</v>\r\n      </c>\r\n";
}

// Converts without row marks, so no line counts as a title or a repeated header.
std::string sheet_of(std::string_view rtf) { return convert_rtf_to_sheet(rtf).sheet_data; }

// Three lines come before the row, hence row 4. Its spans "1:2" follow the two tab stops, \tx100
// and \tx200, and not the three cells A4 to C4 that are written. The first row has no stops and
// gets "1:1".
TEST(RtfToSheet, TheExampleRowOfTheConversion) {
  // The superscript is a group of its own after "m", yet no tab parts them, so both belong to C4
  // and that cell turns into rich text runs.
  const std::string sheet = sheet_of(
      "{a}\r\n\\par {b}\r\n\\par {c}\r\n\\par \\pard \\tx100 \\tqr\\tx200 {Draught}\\tab {1.250}\\tab "
      "{m}{\\super 3\\nosupersub}\r\n\\par }\r\n");
  EXPECT_THAT(sheet, HasSubstr("    <row r=\"4\" spans=\"1:2\">\r\n" + inline_cell("A4", "Draught") +
                               number_cell("B4", "1.250", true) +
                               "      <c r=\"C4\" t=\"inlineStr\">\r\n"
                               "        <is>\r\n"
                               "          <r>\r\n"
                               "            <t>m</t>\r\n"
                               "          </r>\r\n"
                               "          <r>\r\n"
                               "            <rPr>\r\n"
                               "              <vertAlign val=\"superscript\"/>\r\n"
                               "              <sz val=\"10\"/>\r\n"
                               "              <rFont val=\"Arial\"/>\r\n"
                               "            </rPr>\r\n"
                               "            <t>3</t>\r\n"
                               "          </r>\r\n"
                               "        </is>\r\n"
                               "      </c>\r\n"
                               "    </row>\r\n  </sheetData>\r\n"));
  EXPECT_THAT(sheet, HasSubstr("<row r=\"1\" spans=\"1:1\">\r\n" + inline_cell("A1", "a")))
      << "the first line has no \"\\par\" before it, and is kept";
}

TEST(RtfToSheet, CellsOfTheTextsThatAJobWrites) {
  const struct {
    std::string_view rtf;
    std::string cells;
  } cases[] = {
      {"\\par {A}\\tab \\tab {B}", inline_cell("A1", "A") + inline_cell("B1", "") + inline_cell("C1", "B")},
      {"\\par \\tab {B}", inline_cell("A1", "B")},
      {"{12}", number_cell("A1", "12", false)},
      {"{1.5}\\tab {-2.5e3}\\tab {+7}",
       number_cell("A1", "1.5", true) + number_cell("B1", "-2.5e3", true) + number_cell("C1", "+7", false)},
      {"{1,5}\\tab {12-03-2024}\\tab {1.2.3}\\tab {-}\\tab {e}\\tab {}",
       inline_cell("A1", "1,5") + inline_cell("B1", "12-03-2024") + inline_cell("C1", "1.2.3") +
           inline_cell("D1", "-") + inline_cell("E1", "e") + inline_cell("F1", "")},
      {"{a<b & c}", inline_cell("A1", "a&lt;b &amp; c")},
      {"{\\u8734  x}\\tab {\\u-4000  }\\tab {\\u-10179  \\u-8704  }",
       inline_cell("A1", "\u221Ex") + inline_cell("B1", "\uF060") + inline_cell("C1", "\U0001F600")},
      {"\\b1 {x}\\b0 \\tab \\cf19 {x}\\tab \\fs11{x}\\tab \\ul1 {x}\\tab \\uldb2 {x}",
       inline_cell("A1", "x") + inline_cell("B1", "x") + inline_cell("C1", "x") + inline_cell("D1", "x") +
           inline_cell("E1", "x")},
      {"{C:\\\\bin x}\\tab {\\{2\\}}", inline_cell("A1", "C:\\bin x") + inline_cell("B1", "{2}")},
      {"\\trowd{\\pard\\trgaph0\\trrh0\\trleft0 \\cellx2616 \\cellx5233 \\intbl\\ql \\cell \\intbl\\qr {2.5}\\cell "
       "\\intbl "
       "\\row}",
       inline_cell("A1", "") + number_cell("B1", "2.5", true)},
      {"{\\shp{\\*\\shpinst\\shpleft0\\shptop0{\\sp{\\sn shapeType}{\\sv 20}}}}{A}", inline_cell("A1", "A")},
      {"\\trowd{\\pard\\trgaph0\\trrh0\\trleft0 \\cellx2616 \\cellx5233 \\intbl\\ql {a}\\cell \\intbl\\qr {1.5}\\cell "
       "\\intbl \\row}",
       inline_cell("A1", "a") + number_cell("B1", "1.5", true)},
  };
  // The expected cells are joined in column order, so the substring check also proves that nothing
  // stands between them. The RTF is printed on failure, as that is what tells the cases apart.
  for (const auto& [rtf, cells] : cases) EXPECT_THAT(sheet_of(rtf), HasSubstr(cells)) << rtf;
}

TEST(RtfToSheet, RowsFollowTheLinesOnceTheFirstCellIsWritten) {
  // Paragraphs and formatting without any text give an empty sheetData element and no rows.
  EXPECT_EQ(sheet_of("\\pard \\tx100 \\par \\b1 \\par "), "  <sheetData/>\r\n");
  // The \par before A does not count, since no cell is written yet, so A is row 1. The blank line
  // is row 2, B is row 3, and the \par after it moves to row 4. \page does not move on by itself,
  // so C is in row 4.
  const std::string sheet = sheet_of("\\pard \\par {A}\r\n\\par \r\n\\par {B}\r\n\\par \\page\r\n{C}");
  EXPECT_THAT(sheet, HasSubstr("<row r=\"1\""));
  EXPECT_THAT(sheet, HasSubstr("<row r=\"3\"")) << "a blank printed line leaves a gap";
  EXPECT_THAT(sheet, HasSubstr("<row r=\"4\" spans=\"1:1\">\r\n" + inline_cell("A4", "C")));
  // One cell but two tab stops: the span again comes from the stops.
  EXPECT_THAT(sheet_of("\\pard \\tqr\\tx5233 \\tx8000 \\par {x}"), HasSubstr("<row r=\"1\" spans=\"1:2\">"));
}

// Column letters must carry past Z: field 26 is Z, field 27 is AA and field 32 is AF, being 26 +
// 6.
TEST(RtfToSheet, EveryTabFieldOfALongLineBecomesACell) {
  std::string line = "\\par {c1}";
  for (int field = 2; field <= 32; ++field) line += "\\tab {c" + std::to_string(field) + "}";
  const std::string sheet = sheet_of(line);
  EXPECT_THAT(sheet, HasSubstr(inline_cell("Z1", "c26") + inline_cell("AA1", "c27")));
  EXPECT_THAT(sheet, HasSubstr(inline_cell("AF1", "c32")));
}

// A cell text of 1500 characters must come through in one piece, with the field after it still in
// column B.
TEST(RtfToSheet, LongLinesStayWholeAndAnUnreadablePictureIsLeftOut) {
  const std::string long_text(1500, 'x');
  EXPECT_THAT(sheet_of("\\par {" + long_text + "}\\tab {y}"),
              HasSubstr(inline_cell("A1", long_text) + inline_cell("B1", "y")));
  const auto contents = convert_rtf_to_sheet("{A}\r\n\\par {\\pict\\emfblip\r\n0102030405\r\n}\r\n\\par {B}");
  EXPECT_TRUE(contents.pictures.empty());
  // The picture is dropped but its line still counts: A is row 1, the line of the picture is row 2
  // and B is row 3.
  EXPECT_THAT(contents.sheet_data, HasSubstr(inline_cell("A3", "B")));
}

// A single subscript turns the whole cell into runs: the plain text on each side gets a run
// without properties, and the 2 between them gets one with the alignment, size and font.
TEST(RtfToSheet, SubscriptsAreRichTextRuns) {
  EXPECT_THAT(sheet_of("{x}{\\sub 2\\nosupersub}{y}"),
              HasSubstr("<r>\r\n            <t>x</t>\r\n          </r>\r\n          <r>\r\n            <rPr>\r\n"
                        "              <vertAlign val=\"subscript\"/>\r\n              <sz val=\"10\"/>\r\n"
                        "              <rFont val=\"Arial\"/>\r\n            </rPr>\r\n            <t>2</t>\r\n"
                        "          </r>\r\n          <r>\r\n            <t>y</t>\r\n"));
}

// Splits a distance in EMU into whole rows of 161925 or columns of 816173 and a rest. An exact
// multiple keeps one full unit as the rest, so an edge on a border belongs to the cell before it:
// 323850 is two rows but gives 1 and 161925. Zero is the exception and gives 0 and 0.
TEST(PictureAnchor, WholeRowsAndColumnsLeaveOneUnitAsTheRest) {
  const struct {
    std::int32_t start;
    bool column;
    std::int32_t count, rest;
  } cases[] = {{161925, false, 0, 161925},
               {161926, false, 1, 1},
               {323850, false, 1, 161925},
               {3 * 816173, true, 2, 816173},
               {0, true, 0, 0}};
  for (const auto& [start, column, count, rest] : cases) {
    // Neither -1 occurs among the expected values, so a result that is not written shows up as a
    // failure.
    std::int32_t value = -1, whole = -1;
    bepaal_celpositie(value, whole, column, start);
    EXPECT_EQ(std::pair(whole, value), std::pair(count, rest)) << start;
  }
}

// The size is a round number of cells: 2448519 is 3 columns of 816173 and 647700 is 4 rows of
// 161925. The end anchor is filled in by hand here, so this tests the writing of the XML and not
// the calculation of the anchor.
TEST(PictureAnchor, TheAnchorOfAPictureThreeColumnsAndFourRowsLargeTakenInRowFive) {
  plaatje_info_type picture{.from = {.row = 5},
                            .to = {.row = 9, .row_offset = 161925, .column = 2, .column_offset = 816173},
                            .id = 1,
                            .top = 0,
                            .right = 2448519,
                            .bottom = 647700,
                            .left = 0,
                            .description = "1",
                            .name = "picture1"};
  const std::string drawing = drawing_part({picture});
  EXPECT_THAT(drawing,
              HasSubstr("    <xdr:to>\r\n      <xdr:col>2</xdr:col>\r\n      <xdr:colOff>816173</xdr:colOff>\r\n"
                        "      <xdr:row>9</xdr:row>\r\n      <xdr:rowOff>161925</xdr:rowOff>\r\n"
                        "    </xdr:to>\r\n"));
  EXPECT_THAT(drawing, HasSubstr(R"(<xdr:cNvPr id="1" name="picture1" descr="1"/>)"));
  EXPECT_THAT(drawing, HasSubstr(R"(r:embed="rId1" cstate="print"/>)"));
  // The vertical offset comes from the starting row, 5 times 161925 being 809625; the extent is
  // right less left and bottom less top.
  EXPECT_THAT(drawing, HasSubstr("<a:off x=\"0\" y=\"809625\"/>\r\n          <a:ext cx=\"2448519\" cy=\"647700\"/>"));
}

/// Two hexadecimal digits of a byte, as RTF carries a picture.
std::string hex_digits(unsigned char byte) {
  // Taking the byte as unsigned keeps both indexes within 0 to 15; 0xAB gives "ab".
  static constexpr char digits[] = "0123456789abcdef";
  return {digits[byte >> 4], digits[byte & 15]};
}

/// A bitmap of 4 by 2 pixels, 24 bits each, laid out by offset.
std::string small_bitmap() {
  // The headers take 14 + 40 = 54 bytes. A row of 4 pixels of 3 bytes is 12 bytes, already a
  // multiple of four, so the rows need no padding and the file is 54 + 24 = 78 bytes. A change of
  // the width must keep these sizes in step.
  byte_image bmp(54 + 2 * 12);
  bmp.put_bytes(0, "BM").put<std::uint32_t>(2, 78).put<std::uint32_t>(10, 54);
  bmp.put<std::uint32_t>(14, 40).put<std::int32_t>(18, 4).put<std::int32_t>(22, 2).put<std::uint16_t>(26, 1);
  bmp.put<std::uint16_t>(28, 24).put<std::uint32_t>(34, 24);
  // Steps of 7, cut to eight bits, make the 24 pixel bytes all different, so a test that looks for
  // them in a metafile notices a lost or shuffled byte.
  for (std::size_t at = 54; at < 78; ++at) bmp.put<std::uint8_t>(at, static_cast<std::uint8_t>(at * 7));
  return bmp.bytes();
}

TEST(Pictures, ABitmapBecomesAMetafileWithItsFrame) {
  // The size is in hundredths of a millimetre, the unit of a metafile's frame, so this picture is
  // 50.8 by 25.4 mm.
  const auto emf = emf_of_bitmap(small_bitmap(), 5080, 2540);
  ASSERT_TRUE(emf);
  const auto header = read_emf_header(*emf);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->frame, (emf_rectangle{0, 0, 5080, 2540}));
  EXPECT_EQ(header->bytes, emf->size());
  EXPECT_EQ(header->records, 3);
  // The pixels, everything from offset 54, must stand in the metafile unchanged and in one piece.
  EXPECT_THAT(*emf, HasSubstr(small_bitmap().substr(54)));
  EXPECT_FALSE(read_emf_header(emf->substr(0, 60))) << "cut short";
  EXPECT_FALSE(emf_of_bitmap("BM not a bitmap", 1, 1));
}

/// What /usr/bin/python3 prints, with its status.
platform::process_result python(const std::string& script, const std::vector<std::string>& arguments = {}) {
  // The arguments follow the script as separate words, so a script reads them from sys.argv[1]
  // onwards.
  std::vector<std::string> command{"/usr/bin/python3", "-c", script};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return platform::run_process(command);
}

// Looks for the interpreter first, so that nothing is started on a machine without it; then the
// status of a bare import tells whether the module is there.
bool have_openpyxl() { return std::filesystem::exists("/usr/bin/python3") && python("import openpyxl").status == 0; }

/// A member of a zip file, as Python reads it.
std::string contents_in_zip(const std::string& file, const std::string& member) {
  // Written with sys.stdout.write, so no line end is added to the member's own text. The status is
  // not passed on; a caller judges by the text.
  return python("import sys, zipfile\nsys.stdout.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]).decode())\n",
                {file, member})
      .output;
}

class XlsxJob : public PrintJob {
 protected:
  // The destination is chosen once per test, after the PrintJob constructor has run, so a test has
  // only to print before it reads output_file().
  XlsxJob() { send_to(printer_uitvoer_type::xlsx_file, "out.xlsx"); }

  // Prints six lines that become rows 1 to 6, the third of them empty. The tests that read the
  // workbook name cells by these positions, so a line added here shifts their expectations.
  void print_report() {
    print_page([] {
      PRS_print_line("First line");
      PRS_reset_paragraph();
      PRS_set_tab(tab_kind::left, 20, false);
      PRS_set_tab(tab_kind::decimal, 40, false);
      PRS_set_tab(tab_kind::left, 50, false);
      PRS_print_text("Draught");
      PRS_print_at_tab("1.250");
      PRS_print_at_tab("m");
      // Printed directly after "m" without a tab, so the sign joins that field and the cell reads
      // as "m3".
      PRS_attribute(PRS_attribute_kind::cubed_sign, 0);
      PRS_print_line("");
      PRS_print_line("");
      // The backslash and the braces are control characters in RTF, so this line shows that they
      // survive the way there and back.
      PRS_print_line("C:\\bin x {y}");
      PRS_print_text("0");
      // Far more fields than the three tab stops set above; each must still get its own column.
      // With the "0" in A, f1 is in B and f31 in AF.
      for (int field = 1; field <= 31; ++field) PRS_print_at_tab("f" + std::to_string(field));
      PRS_print_line("");
      PRS_print_line("caf\xC3\xA9");
    });
  }
};

TEST_F(XlsxJob, TheWorkbookHoldsEveryCellAsOpenpyxlReadsIt) {
  if (!have_openpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
  print_report();
  const auto result = python(
      "import openpyxl\n"
      "ws = openpyxl.load_workbook('" +
      output_file() +
      "').active\n"
      "for row in ws.iter_rows():\n"
      "  for c in row:\n"
      "    if c.value is not None: print(c.coordinate, repr(c.value))\n");
  ASSERT_EQ(result.status, 0) << result.output;
  // The values are as Python's repr shows them: 1.250 is stored as a number and loses its last
  // zero, 0 is a whole number, and the one backslash of the path is printed double.
  for (const auto* line : {"A1 'First line'", "A2 'Draught'", "B2 1.25", "C2 'm3'", "A4 'C:\\\\bin x {y}'", "A5 0",
                           "B5 'f1'", "AA5 'f26'", "AF5 'f31'", "A6 'café'"})
    EXPECT_THAT(result.output, HasSubstr(std::string(line) + "\n"));
  EXPECT_THAT(result.output, Not(HasSubstr("A3"))) << "the empty line is a gap";
}

TEST_F(XlsxJob, ALongTableHasOneHeaderRowWhichPrintedPagesRepeatAsTheirTitles) {
  if (!have_openpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
  PST_table_type table{
      .default_layout = {{.start = 0, .end = 10},
                         {.alignment = column_alignment::right, .start = 10, .end = 20},
                         {.alignment = column_alignment::decimal, .start = 20, .end = 32, .decimals = 3}},
      .header_rows = 1};
  table.rows.push_back(
      {.cells = {
           {.text = "Row", .present = true}, {.text = "Heel", .present = true}, {.text = "GZ [m]", .present = true}}});
  // Enough rows to spread the table over more than a hundred pages, so that the header is printed
  // again many times.
  constexpr int rows = 20000;
  for (int row = 1; row <= rows; ++row) {
    char arm[16];
    // The third column is the row number divided by 1000, which lets the script work out the
    // expected value of each cell from its place. The longest text, "20.000", fits the buffer.
    std::snprintf(arm, sizeof arm, "%.3f", row / 1000.0);
    table.rows.push_back({.cells = {{.text = std::to_string(row), .present = true},
                                    {.text = std::to_string(row % 90), .present = true},
                                    {.text = arm, .present = true}}});
  }
  // In tab stops and in RTF cells, whose page breaks stand in paragraphs of their own.
  for (const bool rtf_cells : {false, true}) {
    SCOPED_TRACE(rtf_cells ? "RTF cells" : "tab stops");
    table.rtf_table_mode = rtf_cells;
    int pages = 1;
    print_page([&] {
      // The table calls this where a page is full; the callback has to end the page and begin the
      // next before the printing goes on. Counting from 1 includes the page that is already open.
      PST_print_table(table, [&](std::span<const int>) {
        ++pages;
        PRS_end_page(false);
        PRS_begin_page();
      });
    });
    // Without page breaks there would be no repeated headers to leave out, and the checks below
    // would prove nothing.
    ASSERT_GT(pages, 100) << "the job broke its pages, and printed its header on each";
    // With one header, data row n stands in sheet row n + 1, hence the comparisons with r - 1. The
    // third value is multiplied by 1000 and rounded, as it is read back as a floating-point
    // number.
    const auto result = python(
        "import openpyxl\n"
        "wb = openpyxl.load_workbook('" +
        output_file() +
        "')\n"
        "ws = wb.active\n"
        "headers = misplaced = 0\n"
        "for r, (a, b, c) in enumerate(ws.iter_rows(min_row=1, values_only=True), start=1):\n"
        "  if a == 'Row': headers += 1; continue\n"
        "  if (a, b, round(c * 1000)) != (r - 1, (r - 1) % 90, r - 1): misplaced += 1\n"
        "print('rows', ws.max_row, 'headers', headers, 'misplaced', misplaced)\n"
        "print('first', [c.value for c in ws[1]])\n"
        "print('titles', ws.print_title_rows)\n");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_THAT(result.output, HasSubstr("rows " + std::to_string(rows + 1) + " headers 1 misplaced 0\n"));
    EXPECT_THAT(result.output, HasSubstr("first ['Row', 'Heel', 'GZ [m]']\n"));
    EXPECT_THAT(result.output, HasSubstr("titles $1:$1\n"));
  }
}

TEST(RtfToSheet, RowsMarkedAsRepeatedAreLeftOutAndTheTitlesAreNamed) {
  // T, H and 1 take rows 1 to 3. After \page the header comes again; left out, it takes no row, so
  // 2 moves up to row 4.
  const std::string rtf = "{T}\r\n\\par {H}\r\n\\par {1}\r\n\\par \\page\r\n{H}\r\n\\par {2}\r\n\\par }";
  const auto at = [&](std::string_view text, std::size_t from = 0) { return rtf.find(text, from); };
  // The search starts at \page, as the same text also stands on the first page.
  const std::size_t second_header = at("{H}", at("\\page"));
  // A span runs from the first byte of its line up to the start of the next line's text, so it
  // takes in the \par between them.
  const auto contents =
      convert_rtf_to_sheet(rtf, {.titles = rtf_span{at("{H}"), at("{1}")}, .repeated = {{second_header, at("{2}")}}});
  EXPECT_THAT(contents.sheet_data, HasSubstr(number_cell("A3", "1", false) + "    </row>\r\n    <row r=\"4\""));
  EXPECT_THAT(contents.sheet_data, HasSubstr(number_cell("A4", "2", false)));
  // Equal first and last positions rule out a second header.
  EXPECT_EQ(contents.sheet_data.find("<t>H</t>"), contents.sheet_data.rfind("<t>H</t>")) << "one header";
  ASSERT_TRUE(contents.titles);
  // The title rows count from 1, as in the reference $2:$2 below, unlike the rows of a picture
  // anchor, which count from 0.
  EXPECT_EQ(std::pair(contents.titles->first, contents.titles->last), std::pair(2, 2));
  // Part 7 is xl/workbook.xml, in the order that the package test below lays down.
  EXPECT_THAT(xlsx_package_parts(rtf, {.titles = rtf_span{at("{H}"), at("{1}")}}).at(7).bytes,
              HasSubstr("  <definedNames>\r\n    <definedName name=\"_xlnm.Print_Titles\" localSheetId=\"0\">"
                        "Sheet1!$2:$2</definedName>\r\n  </definedNames>\r\n  <calcPr"));
}

TEST_F(XlsxJob, LibreOfficeReadsTheWorkbook) {
  if (!have_program("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
  print_report();
  // A user profile inside the test's own folder keeps the run apart from the settings, and from a
  // running instance, of whoever starts the tests.
  const auto result = platform::run_process(
      {"soffice", "--headless", "-env:UserInstallation=file://" + folder.path() + "/lo", "--convert-to",
       "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", folder.path(), output_file()});
  ASSERT_TRUE(std::filesystem::exists(folder / "out.csv")) << result.output;
  const std::string csv = contents_of(folder / "out.csv");
  EXPECT_THAT(csv, HasSubstr("First line"));
  // The CSV has the numbers as the sheet shows them, so 1.250 keeps the zero that the stored value
  // lacks; this checks the number format as well as the value.
  EXPECT_THAT(csv, HasSubstr("Draught,1.250,m3"));
  EXPECT_THAT(csv, HasSubstr("C:\\bin x {y}"));
  EXPECT_THAT(csv, HasSubstr("f31"));
}

TEST_F(XlsxJob, APictureOfTheReportIsStoredAsAMetafileAndAnchored) {
  if (!have_openpyxl()) GTEST_SKIP() << "python3 is not installed";
  const std::string bitmap = small_bitmap();
  print_page([&] {
    PRS_print_line("Above");
    GPH_place_picture(bitmap, 100, 100, 1, 0, PRS_job().print_kind);
    PRS_print_line("Below");
  });
  const auto result = python(
      "import zipfile\n"
      "z = zipfile.ZipFile('" +
      output_file() +
      "')\n"
      "print(sorted(z.namelist()))\n"
      "print(z.read('xl/media/picture1.emf').hex())\n"
      "print(z.read('xl/drawings/_rels/drawing1.xml.rels').decode())\n");
  ASSERT_EQ(result.status, 0) << result.output;
  // The names are sorted and these two are neighbours, so one match covers the drawing and its
  // picture.
  EXPECT_THAT(result.output, HasSubstr("'xl/drawings/drawing1.xml', 'xl/media/picture1.emf'"));
  // The job must store the same bytes as a direct conversion to 20 by 10 mm, given in hundredths.
  // They are compared as hexadecimal digits because the file is binary.
  const auto emf = emf_of_bitmap(bitmap, 2000, 1000);
  std::string hex;
  for (const char byte : *emf) {
    static constexpr char digits[] = "0123456789abcdef";
    // The cast is needed before the shift: where char is signed, a byte from 0x80 up would give a
    // negative index. The mask on the next line has no such trouble.
    hex += digits[static_cast<unsigned char>(byte) >> 4];
    hex += digits[byte & 15];
  }
  EXPECT_THAT(result.output, HasSubstr(hex));
  EXPECT_THAT(
      result.output,
      HasSubstr(
          R"(Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="../media/picture1.emf")"));
}

TEST_F(XlsxJob, APictureLiesOverTheRowsBelowItsLineAtItsOwnSize) {
  const std::string bitmap = bitmap_of(800, 400);  // twice as wide as high, for ppi to 0.25%
  print_page([&] {
    PRS_print_line("Above");
    GPH_place_picture(bitmap, 0, 500, 1, 0, PRS_job().print_kind);  // 100 mm wide and 50 mm high
    PRS_print_line("Beside");
    PRS_print_line("Below");
  });
  const std::string drawing = contents_in_zip(output_file(), "xl/drawings/drawing1.xml");
  // 50 mm are 1800000 EMU: 11 rows of 161925 and 18825 into the twelfth.
  const std::regex from(R"(<xdr:from>\s*<xdr:col>0</xdr:col>\s*<xdr:colOff>0</xdr:colOff>\s*<xdr:row>(\d+)</xdr:row>)");
  const std::regex to(R"(<xdr:to>\s*<xdr:col>\d+</xdr:col>\s*<xdr:colOff>\d+</xdr:colOff>\s*<xdr:row>(\d+)</xdr:row>)"
                      R"(\s*<xdr:rowOff>(\d+)</xdr:rowOff>)");
  // The matches point into the string they were found in, so the drawing is kept in a variable of
  // its own for as long as they are used.
  std::smatch top, bottom;
  ASSERT_TRUE(std::regex_search(drawing, top, from)) << drawing;
  ASSERT_TRUE(std::regex_search(drawing, bottom, to)) << drawing;
  EXPECT_EQ(top[1], "1") << "at the top of the second row, that of its line";
  EXPECT_EQ(std::stoi(bottom[1]) - std::stoi(top[1]), 11);
  EXPECT_EQ(bottom[2], "18825");
  const std::string sheet = contents_in_zip(output_file(), "xl/worksheets/sheet1.xml");
  // The opening tag of row 3 has no height: a picture that reaches eleven rows down, past the last
  // text, does not raise the rows it lies over.
  EXPECT_THAT(sheet, HasSubstr(inline_cell("A2", "Beside") + "    </row>\r\n    <row r=\"3\" spans=\"1:1\">\r\n" +
                               inline_cell("A3", "Below")))
      << "the rows keep their places, as the lines on the page";

  // Skipping starts only here, so the anchor and the rows are checked on machines without these
  // programs too.
  if (!have_program("soffice") || !have_program("pdfimages")) GTEST_SKIP() << "LibreOffice or poppler is missing";
  const auto converted =
      platform::run_process({"soffice", "--headless", "-env:UserInstallation=file://" + folder.path() + "/lo",
                             "--convert-to", "pdf", "--outdir", folder.path(), output_file()});
  ASSERT_TRUE(std::filesystem::exists(folder / "out.pdf")) << converted.output;
  const auto images = drawn_images(folder / "out.pdf");
  ASSERT_EQ(images.size(), 1u) << converted.output;
  EXPECT_NEAR(images[0].first, 100, 2) << "millimetres wide, as LibreOffice draws it";
  EXPECT_NEAR(images[0].second, 50, 0.3) << "millimetres high";
}

TEST(RtfToSheet, APictureEndsWithinTheRowsOfItsLinesAndAboveThePrintTitles) {
  // 50 mm high beside "B", over an empty line and "C": where it must end within two rows, they are raised to 71.25
  // points, 95 pixels of 9525 EMU, which hold its 1800000 EMU.
  const auto emf = emf_of_bitmap(small_bitmap(), 10000, 5000);
  ASSERT_TRUE(emf);
  std::string hex;
  for (const char byte : *emf) hex += hex_digits(static_cast<unsigned char>(byte));
  // The picture is wrapped as a shape with the metafile in its pib property, with the digits on
  // lines of their own.
  const std::string picture = "{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv {\\pict\\emfblip\r\n" + hex + "\r\n}}}}}";
  // B is in row 2 beside the picture, row 3 is empty, C is row 4 and D row 5.
  const std::string rtf = "{A}\r\n\\par " + picture + "{B}\r\n\\par \r\n\\par {C}\r\n\\par {D}\r\n\\par }";
  const rtf_span at_picture{rtf.find("{\\shp"), rtf.find("{B}")};
  const rtf_span title_c{rtf.find("{C}"), rtf.find("{D}")};
  // The rows open to the picture end at its own line count or at the title row, whichever comes
  // first. Twelve rows of 161925 are 1943100 EMU, enough for 1800000, so nothing is raised; with C
  // as the title only rows 2 and 3 are left. With neither limit known the rows keep their height.
  const struct {
    const char* what;
    sheet_row_marks marks;
    bool raised;
  } cases[] = {
      {"over two lines", {.pictures = {{.span = at_picture, .lines = 2}}}, true},
      {"over twelve lines", {.pictures = {{.span = at_picture, .lines = 12}}}, false},
      {"over twelve lines, above C as the title",
       {.titles = title_c, .pictures = {{.span = at_picture, .lines = 12}}},
       true},
      {"above C as the title, its lines not known", {.titles = title_c}, true},
      {"its lines not known", {}, false},
  };
  for (const auto& [what, marks, raised] : cases) {
    SCOPED_TRACE(what);
    const auto contents = convert_rtf_to_sheet(rtf, marks);
    ASSERT_EQ(contents.pictures.size(), 1u);
    const auto& anchor = contents.pictures[0];
    EXPECT_EQ(anchor.from.row, 1) << "the row of B, from 0";
    if (raised) {
      // Two rows of 95 pixels are 1809750 EMU, while two of 94 would be 1790700 and too low. The
      // first row takes 904875, which leaves 895125 in the second, row 2 counted from 0.
      EXPECT_EQ(std::pair(anchor.to.row, anchor.to.row_offset), std::pair(2, 1800000 - 904875));
      // The empty line is normally a gap, but here it needs a row element of its own to carry its
      // height.
      EXPECT_THAT(contents.sheet_data,
                  HasSubstr("<row r=\"2\" spans=\"1:1\" ht=\"71.25\" customHeight=\"1\">\r\n" + inline_cell("A2", "B") +
                            "    </row>\r\n" + "    <row r=\"3\" ht=\"71.25\" customHeight=\"1\"/>\r\n" +
                            "    <row r=\"4\" spans=\"1:1\">\r\n" + inline_cell("A4", "C")));
    } else {
      // Eleven rows of 161925 are 1781175, so the picture ends 18825 into row 12, counted from 0.
      EXPECT_EQ(std::pair(anchor.to.row, anchor.to.row_offset), std::pair(12, 1800000 - 11 * 161925))
          << "over its own height of rows";
      EXPECT_THAT(contents.sheet_data, Not(HasSubstr("ht="))) << "rows as high as the sheet's hold it";
    }
  }
}

TEST(XlsxPackage, APackageWithoutPicturesHasNoDrawingButDeclaresOne) {
  const auto parts = xlsx_package_parts("{A}\r\n\\par }\r\n");
  std::vector<std::string> names;
  for (const auto& part : parts) names.push_back(part.name);
  // The order matters as well as the names, as the tests pick parts by their position.
  EXPECT_THAT(names, testing::ElementsAre("[Content_Types].xml", "_rels/.rels", "docProps/app.xml", "docProps/core.xml",
                                          "xl/_rels/workbook.xml.rels", "xl/theme/theme1.xml", "xl/styles.xml",
                                          "xl/workbook.xml", "xl/worksheets/sheet1.xml"));
  EXPECT_THAT(parts[0].bytes, HasSubstr(R"(<Override PartName="/xl/drawings/drawing1.xml")"));
  EXPECT_THAT(parts[0].bytes, HasSubstr("\r\n  <Default Extension=\"emf\" ContentType=\"image/x-emf\"/>\r\n"));
  const std::string& rels = parts[1].bytes;
  EXPECT_LT(rels.find("rld3"), rels.find("rld2"));
  EXPECT_LT(rels.find("rld2"), rels.find("rld1"));
  EXPECT_THAT(parts[7].bytes, HasSubstr(R"(<sheet name="Sheet1" sheetId="1" r:id="rld1"/>)"));
  EXPECT_THAT(parts[6].bytes, HasSubstr(R"(<numFmt numFmtId="1" formatCode="0.000"/>)"));
  EXPECT_THAT(parts[8].bytes, HasSubstr("  <dimension ref=\"A1:A1\"/>\r\n"));
  EXPECT_THAT(parts[8].bytes, Not(HasSubstr("<drawing")));
  const std::string& core = parts[3].bytes;
  // The 8 skips the search text itself and 20 is the length of a time such as
  // 2000-01-01T00:00:00Z. Reading the time from the part, and not from the clock, lets the next
  // check demand that both times are equal at whatever moment the test runs.
  const auto created = core.substr(core.find("W3CDTF\">") + 8, 20);
  EXPECT_THAT(core, HasSubstr("W3CDTF\">" + created + "</dcterms:modified>"));
  EXPECT_EQ(created.back(), 'Z');
  EXPECT_EQ(parts[5].bytes, xlsx_package_parts("").at(5).bytes) << "the theme is the same for every run";
}

}  // namespace
}  // namespace sombrelk
