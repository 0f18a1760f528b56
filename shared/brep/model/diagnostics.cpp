/*
 * Writes single lines and whole listings of solids to one trace file that the process shares. An
 * atomic pointer names the file and doubles as the on/off switch, so a trace call with tracing off
 * costs one read and no lock. A listing descends from the solid through its faces and loops to the
 * half-edges, and ends with the Euler count.
 */
#include "brep/model/detail/diagnostics.hpp"

#include <fmt/format.h>

#include <atomic>
#include <mutex>

#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/model/validity.hpp"
#include "brep/model/walks.hpp"
#include "compat/errors.hpp"
#include "compat/program/environment.hpp"
#include "compat/text/number_formats.hpp"

namespace sombrelk {
namespace {

constinit std::atomic<text_file*> trace_file = nullptr;
constinit std::mutex trace_mutex;

std::string halfedge_entry(const halfedge_type* h) {
  const face_type* neighbour = neighbour_face(h);
  const std::string line = !h->edge ? "Geen edge" : h->edge->line() ? h->edge->line()->name : "Geen lijn";
  // NOFACE with its two blanks fills the same eight places as a face number, which keeps the
  // columns in line.
  return (neighbour ? trace_number(neighbour->number, 8) : "  NOFACE") + fmt::format("{:>20}", line) +
         trace_number(h->vertex->number, 8) + vector_to_text(start_point(h), 11, 5);
}

void list_face(text_file& file, const face_type* face) {
  file.writeln();
  file.writeln(fmt::format("Face {}     face_klasse{:3} active={:6}", face->number, face->face_klasse, face->active));
  if (face->face_klasse == deck_face_klasse) file.writeln("Dekface");
  const vector_type0 plane = face_equation(face);
  file.write("Face equation =");
  for (const double coefficient : {plane.x, plane.y, plane.z, plane.w})
    file.write(format_scientific(coefficient, 14, 6));
  file.writeln();
  for (const loop_type* loop : loops_of(face)) {
    file.writeln(translate("    Loop :"));
    for (const halfedge_type* h : halfedges_of(loop)) file.writeln(halfedge_entry(h));
  }
}

}  // namespace

std::string trace_number(std::int64_t number, int width) {
  // With width 8, 123 gets a blank and seven places, while 12345678 grows to nine characters.
  return " " + fmt::format("{:>{}}", number, std::max(width - 1, 1));
}

void brep_fatal(std::string_view message) {
  Y_message(message, message_kind::error);
  fail_assertion(message);
}

void set_trace_file(text_file* file) {
  // Waits for a write in progress: once this returns, no trace call still uses the previous file.
  const std::lock_guard lock(trace_mutex);
  trace_file = file;
}

bool diagnostics_on() { return trace_file != nullptr; }

void trace_line(std::string_view text) {
  if (!diagnostics_on()) return;
  const std::lock_guard lock(trace_mutex);
  // Read again under the lock, as the file may have been switched off since the check above.
  if (text_file* file = trace_file) file->writeln(text);
}

void trace_solid(const solid_type* solid) {
  if (!diagnostics_on()) return;
  // Held for the whole listing, so that lines of other threads cannot fall in between. The mutex
  // is not recursive: nothing that the listing calls may trace.
  const std::lock_guard lock(trace_mutex);
  if (text_file* file = trace_file) list_solid(*file, solid);
}

void list_solid(text_file& file, const solid_type* solid) {
  if (!solid) return;
  file.writeln(fmt::format("|||||||| LIST OF SOLID NUMMER{}  {} {} |||||||||", trace_number(solid->number, 2),
                           trace_number(solid->serial, 3), solid->name));
  file.writeln(fmt::format("Used RAM space {:6}", usedMemory()));
  // The cast shows the bits of a negative value: -1 gives FFFFFFFF.
  file.writeln(fmt::format("Properties (dec,hex,binair) = {0:10}{1:10X}{1:10b}", solid->properties,
                           static_cast<uint32_t>(solid->properties)));
  for (const face_type* face : faces_of(solid)) list_face(file, face);
  const element_counts counts = euler_counts(solid);
  // A cube gives 8-12-0+6=2.
  file.writeln(fmt::format("Euler:V-E-L+F=2, hier {}-{}-{}+{}={}", counts.vertices, counts.edges, counts.inner_loops,
                           counts.faces, counts.characteristic()));
}

}  // namespace sombrelk
