// The parts of the package that do not depend on the job: relationships, content types, properties, styles,
// workbook and theme.

#include <fmt/format.h>

#include <string>
#include <vector>

#include "base/time/time_stamps.hpp"
#include "compat/program/time_stamp.hpp"
#include "output/xlsx/detail/fixed_parts.hpp"
#include "output/xlsx/detail/xml_lines.hpp"

namespace sombrelk {
namespace {

// Builds the XML text of the package parts whose markup is written out here almost whole; only the
// relationship entries, the print title rows and the clock vary. Each part function fills a fresh
// `xml_lines` from top to bottom and returns its text, so the order of the calls is the order of
// the elements in the part. The functions share no changing state but depend on one another
// through literals: relationship ids, part names and the sheet name must agree between them. The
// theme is put together by helpers that append to one `xml_lines` passed by reference, each at a
// fixed depth.
constexpr std::string_view package_relationships = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr std::string_view office_relationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view spreadsheetml = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view drawingml = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr std::string_view organisation = "Tulm";

// Neither argument is escaped, so a value must already be valid between double quotes: a quote, an
// ampersand or a "<" in it would break the part.
std::string attribute(std::string_view name, std::string_view value) {
  return std::string(name) + "=\"" + std::string(value) + "\"";
}

}  // namespace

// The ids must be unique within one part, since other parts refer to an entry by its id alone. A
// target without a leading slash is resolved from the folder of the part that owns the
// relationships, not from the folder of the relationships part itself.
std::string schrijf_relaties(const std::vector<relationship>& entries) {
  xml_lines part;
  part.line(0, "<Relationships " + attribute("xmlns", package_relationships) + ">");
  for (const auto& entry : entries)
    part.line(1, "<Relationship " + attribute("Id", entry.id) + " " + attribute("Type", entry.type) + " " +
                     attribute("Target", entry.target) + "/>");
  part.line(0, "</Relationships>");
  return part.text();
}

// The core properties are the one type here that lies under the package namespace; other names are
// appended to the office namespace after a slash without a check, so a misspelt name gives a type
// that no reader knows.
std::string relationship_type(std::string_view name) {
  if (name == "core-properties")
    return "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
  return std::string(office_relationships) + "/" + std::string(name);
}

// These targets start at the root of the package. A reader finds the workbook through the
// "officeDocument" entry, and everything else of the sheet from there.
std::string package_relationships_part() {
  return schrijf_relaties({{"rld3", relationship_type("extended-properties"), "docProps/app.xml"},
                           {"rld2", relationship_type("core-properties"), "docProps/core.xml"},
                           {"rld1", relationship_type("officeDocument"), "xl/workbook.xml"}});
}

// These targets are relative to the "xl" folder, so "styles.xml" means "xl/styles.xml". The id
// "rld1" is the one that the sheet element in `workbook_part` names; changing it in one place only
// leaves the workbook without its sheet.
std::string workbook_relationships_part() {
  return schrijf_relaties({{"rld3", relationship_type("styles"), "styles.xml"},
                           {"rld2", relationship_type("theme"), "theme/theme1.xml"},
                           {"rld1", relationship_type("worksheet"), "worksheets/sheet1.xml"}});
}

std::string content_types_part() {
  constexpr std::string_view office = "application/vnd.openxmlformats-officedocument.";
  struct entry {
    bool is_default;
    std::string_view name;
    std::string content_type;
  };
  // A default covers every part with that extension, written without a dot; an override names one
  // part by its full path with a leading slash and goes before the default. Without its override,
  // "/xl/workbook.xml" would count as plain "application/xml" and not be recognised as a workbook.
  // A part added to the package under another name or extension needs an entry here.
  const std::vector<entry> entries{
      {false, "/xl/theme/theme1.xml", std::string(office) + "theme+xml"},
      {false, "/xl/styles.xml", std::string(office) + "spreadsheetml.styles+xml"},
      {true, "emf", "image/x-emf"},
      {true, "rels", "application/vnd.openxmlformats-package.relationships+xml"},
      {true, "xml", "application/xml"},
      {false, "/xl/workbook.xml", std::string(office) + "spreadsheetml.sheet.main+xml"},
      {false, "/docProps/app.xml", std::string(office) + "extended-properties+xml"},
      {false, "/xl/drawings/drawing1.xml", std::string(office) + "drawing+xml"},
      {false, "/xl/worksheets/sheet1.xml", std::string(office) + "spreadsheetml.worksheet+xml"},
      {false, "/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml"},
  };
  xml_lines part;
  part.line(0, "<Types " + attribute("xmlns", "http://schemas.openxmlformats.org/package/2006/content-types") + ">");
  for (const auto& e : entries)
    part.line(1, std::string(e.is_default ? "<Default " : "<Override ") +
                     attribute(e.is_default ? "Extension" : "PartName", e.name) + " " +
                     attribute("ContentType", e.content_type) + "/>");
  part.line(0, "</Types>");
  return part.text();
}

std::string app_properties_part() {
  xml_lines part;
  part.line(0, "<Properties " +
                   attribute("xmlns", "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties") +
                   " " + attribute("xmlns:vt", "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes") +
                   ">");
  part.element(1, "Application", "Microsoft Excel");
  part.element(1, "DocSecurity", "0");
  part.element(1, "ScaleCrop", "false");
  part.line(1, "<HeadingPairs>");
  // The vector holds pairs of a heading and a count, hence size 2 for the one pair "Worksheets"
  // and 1. That count must equal the size of the titles vector below.
  part.line(2, R"(<vt:vector size="2" baseType="variant">)");
  part.line(3, "<vt:variant>");
  part.element(4, "vt:lpstr", "Worksheets");
  part.line(3, "</vt:variant>");
  part.line(3, "<vt:variant>");
  part.element(4, "vt:i4", "1");
  part.line(3, "</vt:variant>");
  part.line(2, "</vt:vector>");
  part.line(1, "</HeadingPairs>");
  part.line(1, "<TitlesOfParts>");
  part.line(2, R"(<vt:vector size="1" baseType="lpstr">)");
  // The same name as the sheet has in `workbook_part`.
  part.element(3, "vt:lpstr", "Sheet1");
  part.line(2, "</vt:vector>");
  part.line(1, "</TitlesOfParts>");
  part.element(1, "Company", organisation);
  part.element(1, "LinksUpToDate", "false");
  part.element(1, "SharedDoc", "false");
  part.element(1, "HyperlinksChanged", "false");
  part.element(1, "AppVersion", "12.0000");
  part.line(0, "</Properties>");
  return part.text();
}

// The clock is read once, so that both moments are equal. The fields are padded with zeros because
// the W3CDTF form has fixed widths: month 3 and hour 7 become "03" and "07". The closing Z marks
// the time as UTC, which holds only because the stamp is taken in UTC.
std::string core_properties_part() {
  const TimeStamp now = file_time_to_calendar(now_utc_time_stamp());
  const std::string moment = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", now.year, now.month, now.day, now.hour,
                                         now.minute, now.second);
  xml_lines part;
  part.line(0, "<cp:coreProperties " +
                   attribute("xmlns:cp", "http://schemas.openxmlformats.org/package/2006/metadata/core-properties") +
                   " " + attribute("xmlns:dc", "http://purl.org/dc/elements/1.1/") + " " +
                   attribute("xmlns:dcterms", "http://purl.org/dc/terms/") + " " +
                   attribute("xmlns:dcmitype", "http://purl.org/dc/dcmitype/") + " " +
                   attribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance") + ">");
  part.element(1, "dc:creator", organisation);
  part.element(1, "cp:lastModifiedBy", organisation);
  part.line(1, R"(<dcterms:created xsi:type="dcterms:W3CDTF">)" + moment + "</dcterms:created>");
  part.line(1, R"(<dcterms:modified xsi:type="dcterms:W3CDTF">)" + moment + "</dcterms:modified>");
  part.line(0, "</cp:coreProperties>");
  return part.text();
}

// The schema fixes the order of the lists in a style sheet, and each `count` must be changed along
// with the entries under it. Entries refer to one another by their position from 0, so a new font,
// fill or format belongs at the end of its list.
std::string styles_part() {
  xml_lines part;
  part.line(0, "<styleSheet " + attribute("xmlns", spreadsheetml) + ">");
  part.line(1, R"(<numFmts count="1">)");
  part.line(2, R"(<numFmt numFmtId="1" formatCode="0.000"/>)");
  part.line(1, "</numFmts>");
  part.line(1, R"(<fonts count="1">)");
  part.line(2, "<font>");
  part.line(3, R"(<sz val="10"/>)");
  part.line(3, R"(<name val="Arial"/>)");
  part.line(2, "</font>");
  part.line(1, "</fonts>");
  part.line(1, R"(<fills count="2">)");
  // Spreadsheet programs reserve the first two fills for exactly these patterns, in this order; a
  // fill of our own could only come third.
  for (const auto* pattern : {"none", "gray125"}) {
    part.line(2, "<fill>");
    part.line(3, std::string("<patternFill patternType=\"") + pattern + "\"/>");
    part.line(2, "</fill>");
  }
  part.line(1, "</fills>");
  part.line(1, R"(<borders count="1">)");
  part.line(2, "<border>");
  // The sides are empty elements, which means no line, and their order is that of the schema.
  for (const auto* side : {"left", "right", "top", "bottom", "diagonal"}) part.line(3, std::string("<") + side + "/>");
  part.line(2, "</border>");
  part.line(1, "</borders>");
  part.line(1, R"(<cellStyleXfs count="1">)");
  part.line(2, R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>)");
  part.line(1, "</cellStyleXfs>");
  // A cell's style number is an index into this list: 0 is the plain format, 1 the one that
  // applies number format 1. The `xfId` of both points to the single entry of `cellStyleXfs`
  // above.
  part.line(1, R"(<cellXfs count="2">)");
  part.line(2, R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)");
  part.line(2, R"(<xf numFmtId="1" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)");
  part.line(1, "</cellXfs>");
  part.line(1, R"(<cellStyles count="1">)");
  part.line(2, R"(<cellStyle name="Normal" xfId="0" builtinId="0"/>)");
  part.line(1, "</cellStyles>");
  part.line(1, R"(<dxfs count="0"/>)");
  part.line(1,
            R"(<tableStyles count="0" defaultTableStyle="TableStyleMedium9" defaultPivotStyle="PivotStyleLight16"/>)");
  part.line(0, "</styleSheet>");
  return part.text();
}

std::string workbook_part(std::string_view title_rows) {
  xml_lines part;
  part.line(0,
            "<workbook " + attribute("xmlns", spreadsheetml) + " " + attribute("xmlns:r", office_relationships) + ">");
  part.line(1, R"(<fileVersion appName="xl" lastEdited="4" lowestEdited="4" rupBuild="4507"/>)");
  part.line(1, R"(<workbookPr defaultThemeVersion="124226"/>)");
  part.line(1, "<bookViews>");
  part.line(2, R"(<workbookView xWindow="480" yWindow="105" windowWidth="4620" windowHeight="12915"/>)");
  part.line(1, "</bookViews>");
  part.line(1, "<sheets>");
  // `r:id` is looked up in `workbook_relationships_part`, which leads to the worksheet part.
  part.line(2, R"(<sheet name="Sheet1" sheetId="1" r:id="rld1"/>)");
  part.line(1, "</sheets>");
  // The defined names must stand between the sheets and the calculation properties. Rows "3:4"
  // give the reference "Sheet1!3:4"; with no rows the whole element is left out. `localSheetId`
  // counts sheets from 0, unlike the `sheetId` of 1 above. The rows are inserted unescaped.
  if (!title_rows.empty()) {
    part.line(1, "<definedNames>");
    part.line(2, R"(<definedName name="_xlnm.Print_Titles" localSheetId="0">Sheet1!)" + std::string(title_rows) +
                     "</definedName>");
    part.line(1, "</definedNames>");
  }
  part.line(1, R"(<calcPr calcId="114210"/>)");
  part.line(0, "</workbook>");
  return part.text();
}

namespace {

// Changes to a theme colour, in thousandths of a percent: 50000 is 50% and 300000 is 300%. The
// tables below fill the fields by position, so their order must stay tint, shade, saturation.
struct scheme_colour {
  int tint = 0, shade = 0, sat_mod = 0;  ///< 0: absent
};

// "phClr" stands for the colour of whatever shape uses the style, so one format serves all
// accents. A reader applies the changes in the order in which they are written, so swapping these
// lines could alter the colour. Without changes the element closes itself.
void write_scheme_colour(xml_lines& part, int depth, const scheme_colour& colour) {
  if (!colour.tint && !colour.shade && !colour.sat_mod) return part.line(depth, R"(<a:schemeClr val="phClr"/>)");
  part.line(depth, R"(<a:schemeClr val="phClr">)");
  if (colour.tint) part.line(depth + 1, fmt::format(R"(<a:tint val="{}"/>)", colour.tint));
  if (colour.shade) part.line(depth + 1, fmt::format(R"(<a:shade val="{}"/>)", colour.shade));
  if (colour.sat_mod) part.line(depth + 1, fmt::format(R"(<a:satMod val="{}"/>)", colour.sat_mod));
  part.line(depth, "</a:schemeClr>");
}

void write_solid_fill(xml_lines& part, int depth, const scheme_colour& colour) {
  part.line(depth, "<a:solidFill>");
  write_scheme_colour(part, depth + 1, colour);
  part.line(depth, "</a:solidFill>");
}

// The position runs from 0 to 100000, again in thousandths of a percent, and the stops are written
// in the order given.
struct gradient_stop {
  int position;
  scheme_colour colour;
};

// `angle` and `scaled` count only with `linear`, and the four edges only with `path`. The schema
// allows one of the two shadings, so a caller sets one flag and not both.
struct gradient {
  std::vector<gradient_stop> stops;
  bool linear = false;
  int angle = 0, scaled = 0;
  bool path = false;
  int l = 0, t = 0, r = 0, b = 0;
};

void write_gradient(xml_lines& part, int depth, const gradient& fill) {
  part.line(depth, R"(<a:gradFill rotWithShape="1">)");
  part.line(depth + 1, "<a:gsLst>");
  for (const auto& stop : fill.stops) {
    part.line(depth + 2, fmt::format(R"(<a:gs pos="{}">)", stop.position));
    write_scheme_colour(part, depth + 3, stop.colour);
    part.line(depth + 2, "</a:gs>");
  }
  part.line(depth + 1, "</a:gsLst>");
  // Angles are in 60000ths of a degree: 16200000 is 270 degrees.
  if (fill.linear) part.line(depth + 1, fmt::format(R"(<a:lin ang="{}" scaled="{}"/>)", fill.angle, fill.scaled));
  if (fill.path) {
    part.line(depth + 1, R"(<a:path path="circle">)");
    // The edges are insets from the sides of the shape, in thousandths of a percent. With 50000 on
    // all four, the rectangle shrinks to the centre point. With `t` at -80000 and `b` at 180000 it
    // is a point 80% of the height above the top, from which the circles spread.
    part.line(depth + 2, fmt::format(R"(<a:fillToRect l="{}" t="{}" r="{}" b="{}"/>)", fill.l, fill.t, fill.r, fill.b));
    part.line(depth + 1, "</a:path>");
  }
  part.line(depth, "</a:gradFill>");
}

// The schema wants twelve colours in a fixed order: the dark and light pair written first, then
// the ten slots of the table. The first two follow the system's window colours, and `lastClr`
// holds the value to use where those are not known.
void write_colour_scheme(xml_lines& part) {
  part.line(2, R"(<a:clrScheme name="Office">)");
  part.line(3, "<a:dk1>");
  part.line(4, R"(<a:sysClr val="windowText" lastClr="000000"/>)");
  part.line(3, "</a:dk1>");
  part.line(3, "<a:lt1>");
  part.line(4, R"(<a:sysClr val="window" lastClr="FFFFFF"/>)");
  part.line(3, "</a:lt1>");
  const std::vector<std::pair<std::string, std::string_view>> slots{
      {"dk2", "1F497D"},     {"lt2", "EEECE1"},     {"accent1", "4F81BD"}, {"accent2", "C0504D"},
      {"accent3", "9BBB59"}, {"accent4", "8064A2"}, {"accent5", "4BACC6"}, {"accent6", "F79646"},
      {"hlink", "0000FF"},   {"folHlink", "800080"}};
  for (const auto& [slot, colour] : slots) {
    part.line(3, "<a:" + slot + ">");
    part.line(4, fmt::format(R"(<a:srgbClr val="{}"/>)", colour));
    part.line(3, "</a:" + slot + ">");
  }
  part.line(2, "</a:clrScheme>");
}

// The major font is for headings and the minor one for body text. Each needs its latin, ea and cs
// elements, in this order.
void write_font_scheme(xml_lines& part) {
  part.line(2, R"(<a:fontScheme name="Office">)");
  for (const auto& [tag, face] : {std::pair{"majorFont", "Cambria"}, std::pair{"minorFont", "Calibri"}}) {
    part.line(3, std::string("<a:") + tag + ">");
    part.line(4, fmt::format(R"(<a:latin typeface="{}"/>)", face));
    part.line(4, R"(<a:ea typeface=""/>)");
    part.line(4, R"(<a:cs typeface=""/>)");
    part.line(3, std::string("</a:") + tag + ">");
  }
  part.line(2, "</a:fontScheme>");
}

// Writes four lists of three: fills, lines, effects and background fills. A shape picks its style
// by position in a list, and the schema asks for at least three entries in each, so none may be
// dropped or reordered.
void write_format_scheme(xml_lines& part) {
  part.line(2, R"(<a:fmtScheme name="Office">)");
  part.line(3, "<a:fillStyleLst>");
  write_solid_fill(part, 4, {});
  write_gradient(part, 4,
                 {.stops = {{0, {50000, 0, 300000}}, {35000, {37000, 0, 300000}}, {100000, {15000, 0, 350000}}},
                  .linear = true,
                  .angle = 16200000,
                  .scaled = 1});
  write_gradient(part, 4,
                 {.stops = {{0, {0, 51000, 130000}}, {80000, {0, 93000, 130000}}, {100000, {0, 94000, 135000}}},
                  .linear = true,
                  .angle = 16200000,
                  .scaled = 0});
  part.line(3, "</a:fillStyleLst>");
  part.line(3, "<a:lnStyleLst>");
  // Line widths are in EMU, 12700 to the point: 9525 is 0.75 point, 25400 is 2 and 38100 is 3.
  // Only the thinnest line alters the placeholder colour.
  for (const auto& [width, colour] : {std::pair{9525, scheme_colour{0, 95000, 105000}},
                                      std::pair{25400, scheme_colour{}}, std::pair{38100, scheme_colour{}}}) {
    part.line(4, fmt::format(R"(<a:ln w="{}" cap="flat" cmpd="sng" algn="ctr">)", width));
    write_solid_fill(part, 5, colour);
    part.line(5, R"(<a:prstDash val="solid"/>)");
    part.line(4, "</a:ln>");
  }
  part.line(3, "</a:lnStyleLst>");
  part.line(3, "<a:effectStyleLst>");
  // Each effect is a black shadow cast straight down, as 5400000 is 90 degrees; the alpha of 38000
  // makes it 38% opaque. Only the third also gets a camera, a light and a bevel, which must follow
  // the effect list in the order scene, then shape.
  for (const auto& [distance, alpha, three_d] :
       {std::tuple{20000, 38000, false}, std::tuple{23000, 35000, false}, std::tuple{23000, 35000, true}}) {
    part.line(4, "<a:effectStyle>");
    part.line(5, "<a:effectLst>");
    part.line(6, fmt::format(R"(<a:outerShdw blurRad="40000" dist="{}" dir="5400000" rotWithShape="0">)", distance));
    part.line(7, R"(<a:srgbClr val="000000">)");
    part.line(8, fmt::format(R"(<a:alpha val="{}"/>)", alpha));
    part.line(7, "</a:srgbClr>");
    part.line(6, "</a:outerShdw>");
    part.line(5, "</a:effectLst>");
    if (three_d) {
      part.line(5, "<a:scene3d>");
      part.line(6, R"(<a:camera prst="orthographicFront">)");
      part.line(7, R"(<a:rot lat="0" lon="0" rev="0"/>)");
      part.line(6, "</a:camera>");
      part.line(6, R"(<a:lightRig rig="threePt" dir="t">)");
      part.line(7, R"(<a:rot lat="0" lon="0" rev="1200000"/>)");
      part.line(6, "</a:lightRig>");
      part.line(5, "</a:scene3d>");
      part.line(5, "<a:sp3d>");
      part.line(6, R"(<a:bevelT w="63500" h="25400"/>)");
      part.line(5, "</a:sp3d>");
    }
    part.line(4, "</a:effectStyle>");
  }
  part.line(3, "</a:effectStyleLst>");
  part.line(3, "<a:bgFillStyleLst>");
  write_solid_fill(part, 4, {});
  write_gradient(part, 4,
                 {.stops = {{0, {40000, 0, 350000}}, {40000, {45000, 99000, 350000}}, {100000, {0, 20000, 255000}}},
                  .path = true,
                  .l = 50000,
                  .t = -80000,
                  .r = 50000,
                  .b = 180000});
  write_gradient(part, 4,
                 {.stops = {{0, {80000, 0, 300000}}, {100000, {0, 30000, 200000}}},
                  .path = true,
                  .l = 50000,
                  .t = 50000,
                  .r = 50000,
                  .b = 50000});
  part.line(3, "</a:bgFillStyleLst>");
  part.line(2, "</a:fmtScheme>");
}

}  // namespace

// The helpers indent from depth 2, so they fit only inside the `themeElements` opened here, and
// the schema requires them in the order colours, fonts, formats. Their tags use the prefix "a",
// which is declared on this root element.
std::string theme_part() {
  xml_lines part;
  part.line(0, "<a:theme " + attribute("xmlns:a", drawingml) + R"( name="Office Theme">)");
  part.line(1, "<a:themeElements>");
  write_colour_scheme(part);
  write_font_scheme(part);
  write_format_scheme(part);
  part.line(1, "</a:themeElements>");
  part.line(1, "<a:objectDefaults/>");
  part.line(1, "<a:extraClrSchemeLst/>");
  part.line(0, "</a:theme>");
  return part.text();
}

}  // namespace sombrelk
