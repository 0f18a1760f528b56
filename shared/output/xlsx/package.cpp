/*
 * Turns the RTF body of a print job into an XLSX file: a ZIP archive of XML parts with one
 * worksheet and, when the body holds pictures, a drawing and its EMF images. genereer_xlsx cuts
 * the body out of the job's stream and rebases the job's row marks onto it, xlsx_package_parts
 * converts these into named parts in memory, and write_xlsx_package stores the parts through
 * libzip. The parts refer to one another by relationship ids and relative paths that are built in
 * separate functions, so a changed id or path has to change on both sides.
 */
#include "output/xlsx/detail/package.hpp"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/files/safe_save.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "output/files/detail/output_files.hpp"
#include "output/job/detail/print_job.hpp"
#include "output/xlsx/detail/fixed_parts.hpp"
#include "output/xlsx/detail/xml_lines.hpp"

namespace sombrelk {
namespace {

constexpr std::string_view office_relationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

/// The width of every column, in digits of the sheet's font (Arial of 10 points, whose digits are 1139/2048 of an em
/// wide), that the anchors of the pictures take: a reader that went by the default width alone would draw them as
/// wide as its own idea of that width, some 6% narrower.
std::string declared_column_width() {
  constexpr double emu_per_point = 12700;
  constexpr double font_points = 10;
  constexpr double digit_em = 1139.0 / 2048;
  char width[32];
  // One digit is 10 * 12700 * 1139 / 2048, about 70631 EMU, so a column of 706313 EMU would be
  // declared as about 10 digits wide.
  std::snprintf(width, sizeof width, "%.7f", column_width_emu / (font_points * emu_per_point * digit_em));
  return width;
}

std::string worksheet_part(const sheet_contents& contents) {
  xml_lines part;
  part.line(0, R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r=")" +
                   std::string(office_relationships) + "\">");
  part.line(1, R"(<dimension ref="A1:A1"/>)");
  part.line(1, "<sheetViews>");
  part.line(2, R"(<sheetView tabSelected="1" workbookViewId="0">)");
  part.line(3, R"(<selection activeCell="A1" sqref="A1"/>)");
  part.line(2, "</sheetView>");
  part.line(1, "</sheetViews>");
  part.line(1, R"(<sheetFormatPr defaultColWidth="10.7109375" defaultRowHeight="12.7500000"/>)");
  part.line(1, "<cols>");
  part.line(2, R"(<col min="1" max="16384" width=")" + declared_column_width() + R"(" customWidth="1"/>)");
  part.line(1, "</cols>");
  // The converter delivers the sheetData element complete, indented and escaped, so it goes in as
  // it stands. SpreadsheetML fixes the order of a worksheet's children: sheetData comes after cols
  // and before everything in the tail.
  std::string text = part.text() + contents.sheet_data;
  xml_lines tail;
  tail.line(1, R"(<phoneticPr fontId="0" type="noConversion"/>)");
  tail.line(1, R"(<pageMargins left="0.75" right="0.75" top="1" bottom="1" header="0.5" footer="0.5"/>)");
  tail.line(1, R"(<headerFooter alignWithMargins="0"/>)");
  // This rId1 is resolved by sheet1.xml.rels, which xlsx_package_parts adds under the same
  // condition; the element without that part would be a dangling reference.
  if (!contents.pictures.empty()) tail.line(1, R"(<drawing r:id="rId1"/>)");
  tail.line(0, "</worksheet>");
  // Without the declaration that every part begins with.
  const std::string& lines = tail.text();
  // The tail has a declaration of its own as its first line, and a second one in the middle of the
  // part would make the XML malformed. The cut relies on that line ending in CR LF.
  return text + lines.substr(lines.find("\r\n") + 2);
}

// Rows and columns count from 0 here, unlike the row numbers of the sheet's cells, and the offsets
// are in EMU. The schema prescribes this order of the four elements.
void write_anchor_cell(xml_lines& part, std::string_view tag, const from_to_type& cell) {
  part.line(2, "<xdr:" + std::string(tag) + ">");
  part.element(3, "xdr:col", std::to_string(cell.column));
  part.element(3, "xdr:colOff", std::to_string(cell.column_offset));
  part.element(3, "xdr:row", std::to_string(cell.row));
  part.element(3, "xdr:rowOff", std::to_string(cell.row_offset));
  part.line(2, "</xdr:" + std::string(tag) + ">");
}

}  // namespace

std::string drawing_part(const std::vector<plaatje_info_type>& pictures) {
  xml_lines part;
  part.line(0, R"(<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" )"
               R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main">)");
  for (const auto& picture : pictures) {
    part.line(1, R"(<xdr:twoCellAnchor editAs="oneCell">)");
    write_anchor_cell(part, "from", picture.from);
    write_anchor_cell(part, "to", picture.to);
    part.line(2, "<xdr:pic>");
    part.line(3, "<xdr:nvPicPr>");
    // Name and description enter the attributes unescaped, so they must hold no quotes or markup
    // characters; the converter makes them from digits and the word "picture".
    part.line(4, "<xdr:cNvPr id=\"" + std::to_string(picture.id) + "\" name=\"" + picture.name + "\" descr=\"" +
                     picture.description + "\"/>");
    part.line(4, "<xdr:cNvPicPr>");
    part.line(5, R"(<a:picLocks noChangeAspect="1" noChangeArrowheads="1"/>)");
    part.line(4, "</xdr:cNvPicPr>");
    part.line(3, "</xdr:nvPicPr>");
    part.line(3, "<xdr:blipFill>");
    // The id must equal the one that xlsx_package_parts gives this image in drawing1.xml.rels;
    // both derive it from picture.id. Relationship ids are local to a part, so rId1 here does not
    // clash with the worksheet's rId1.
    part.line(4, "<a:blip xmlns:r=\"" + std::string(office_relationships) + "\" r:embed=\"rId" +
                     std::to_string(picture.id) + "\" cstate=\"print\"/>");
    part.line(4, "<a:srcRect/>");
    part.line(4, "<a:stretch>");
    part.line(5, "<a:fillRect/>");
    part.line(4, "</a:stretch>");
    part.line(3, "</xdr:blipFill>");
    part.line(3, R"(<xdr:spPr bwMode="auto">)");
    part.line(4, "<a:xfrm>");
    // The product is widened first because EMU grow fast: a row of 12.75 points is 161925 EMU, so
    // from row 13263 on the offset would no longer fit in 32 bits.
    part.line(5, "<a:off x=\"0\" y=\"" + std::to_string(static_cast<std::int64_t>(picture.from.row) * row_height_emu) +
                     "\"/>");
    part.line(5, "<a:ext cx=\"" + std::to_string(picture.right - picture.left) + "\" cy=\"" +
                     std::to_string(picture.bottom - picture.top) + "\"/>");
    part.line(4, "</a:xfrm>");
    part.line(4, R"(<a:prstGeom prst="rect">)");
    part.line(5, "<a:avLst/>");
    part.line(4, "</a:prstGeom>");
    part.line(4, "<a:solidFill>");
    part.line(5, R"(<a:srgbClr val="FFFFFF"/>)");
    part.line(4, "</a:solidFill>");
    part.line(4, R"(<a:ln w="9525">)");
    part.line(5, "<a:noFill/>");
    part.line(5, R"(<a:miter lim="800000"/>)");
    part.line(5, "<a:headEnd/>");
    part.line(5, "<a:tailEnd/>");
    part.line(4, "</a:ln>");
    part.line(3, "</xdr:spPr>");
    part.line(2, "</xdr:pic>");
    part.line(2, "<xdr:clientData/>");
    part.line(1, "</xdr:twoCellAnchor>");
  }
  part.line(0, "</xdr:wsDr>");
  return part.text();
}

namespace {

/// The rows of the print titles in the form of a defined name: "$1:$1".
std::string title_range(const std::optional<title_rows>& titles) {
  // Without titles the range is empty. Rows count from 1 as in the sheet, so titles in rows 2 to 3
  // give "$2:$3".
  if (!titles) return {};
  return "$" + std::to_string(titles->first) + ":$" + std::to_string(titles->last);
}

}  // namespace

std::vector<package_part> xlsx_package_parts(std::string_view rtf_body, const sheet_row_marks& marks) {
  const sheet_contents contents = convert_rtf_to_sheet(rtf_body, marks);
  std::vector<package_part> parts{
      {"[Content_Types].xml", content_types_part()},
      {"_rels/.rels", package_relationships_part()},
      {"docProps/app.xml", app_properties_part()},
      {"docProps/core.xml", core_properties_part()},
      {"xl/_rels/workbook.xml.rels", workbook_relationships_part()},
      {"xl/theme/theme1.xml", theme_part()},
      {"xl/styles.xml", styles_part()},
      {"xl/workbook.xml", workbook_part(title_range(contents.titles))},
      {"xl/worksheets/sheet1.xml", worksheet_part(contents)},
  };
  // The same test in worksheet_part decides whether the sheet mentions a drawing, so the two must
  // stay in step.
  if (contents.pictures.empty()) return parts;
  // The target is relative to the folder of the sheet, xl/worksheets, and so leads to
  // xl/drawings/drawing1.xml.
  parts.push_back({"xl/worksheets/_rels/sheet1.xml.rels",
                   schrijf_relaties({{"rId1", relationship_type("drawing"), "../drawings/drawing1.xml"}})});
  std::vector<relationship> images;
  for (const auto& picture : contents.pictures) {
    // The picture with id 1 is named picture1: its bytes go to xl/media/picture1.emf, and rId1
    // points there from xl/drawings as ../media/picture1.emf.
    parts.push_back({"xl/media/" + picture.name + ".emf", picture.emf});
    images.push_back(
        {"rId" + std::to_string(picture.id), relationship_type("image"), "../media/" + picture.name + ".emf"});
  }
  parts.push_back({"xl/drawings/drawing1.xml", drawing_part(contents.pictures)});
  parts.push_back({"xl/drawings/_rels/drawing1.xml.rels", schrijf_relaties(images)});
  return parts;
}

// Throws recoverable_error when the archive cannot be opened, filled or closed; commit is reached
// only after all three have succeeded.
void write_xlsx_package(const std::string& file, std::string_view rtf_body, const sheet_row_marks& marks) {
  const std::vector<package_part> parts = xlsx_package_parts(rtf_body, marks);
  file_replacement replacement(file);
  int error = 0;
  // ZIP_TRUNCATE drops whatever the temporary file already holds, so that no older entries end up
  // among the parts.
  zip_t* archive = zip_open(replacement.temporary_name().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) throw recoverable_error(translate("The package ") + file + translate(" cannot be made"));
  for (const auto& part : parts) {
    // The final 0 leaves the bytes in the ownership of parts; libzip does not free them.
    zip_source_t* source = zip_source_buffer(archive, part.bytes.data(), part.bytes.size(), 0);
    if (!source || zip_file_add(archive, part.name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
      // zip_file_add takes over the source only when it succeeds, so after a failure it still has
      // to be freed here.
      if (source) zip_source_free(source);
      // The text belongs to the archive and has to be copied before zip_discard releases it.
      const std::string reason = zip_strerror(archive);
      zip_discard(archive);
      throw recoverable_error(translate("The part ") + part.name + translate(" cannot be stored: ") + reason);
    }
  }
  // The buffers above must live until the archive is written.
  if (zip_close(archive) != 0) {
    // A failed zip_close leaves the archive open, so its message can still be read and it still
    // has to be discarded.
    const std::string reason = zip_strerror(archive);
    zip_discard(archive);
    throw recoverable_error(translate("The package ") + file + translate(" cannot be written: ") + reason);
  }
  replacement.commit();
}

// Returns false once a recoverable_error has been reported to the user; other exceptions pass on
// to the caller.
bool genereer_xlsx() {
  const auto& rtf = PRS_job().rtf;
  const std::size_t end = PRS_page_end(rtf, PRS_job().page_count);
  const std::string body = PRS_store_text(rtf, rtf.body_start, end - rtf.body_start);
  // The job keeps its marks as offsets in the whole stream.
  sheet_row_marks marks;
  const auto in_body = [&](const rtf_span& span) {
    // Both ends are clamped so that the subtraction cannot wrap below zero. With the body starting
    // at 400, a span of 450 to 520 becomes 50 to 120, one of 380 to 420 becomes 0 to 20, and one
    // of 100 to 200 becomes empty. The converter compares these spans with token offsets in the
    // body alone.
    return rtf_span{span.begin - std::min(span.begin, rtf.body_start), span.end - std::min(span.end, rtf.body_start)};
  };
  if (PRS_job().title_rows) marks.titles = in_body(*PRS_job().title_rows);
  for (const rtf_span& span : PRS_job().repeated_rows) marks.repeated.push_back(in_body(span));
  // The line count travels with each span because the converter raises row heights until the
  // picture ends within that many rows.
  for (const auto& picture : PRS_job().picture_lines)
    marks.pictures.push_back({.span = in_body(picture.span), .lines = picture.lines});
  progress_window progress(translate("Writing XLSX file"), 1);
  const std::string file = PRS_output_file_name();
  try {
    write_xlsx_package(file, body, marks);
    progress.step();
    return true;
  } catch (const recoverable_error& failure) {
    report_failed_save(file, failure);
    return false;
  }
}

}  // namespace sombrelk
