/*
 * Turns the piping data into one tagged binary file and back, and keeps the current project's file
 * in step with the piping in memory. Encoding checks the shape sizes, then writes each owner
 * followed by its shape, points and note; the reader depends on that order, because it hands those
 * records to the owner read last. Decoding takes a file whole or throws one fixed refusal. The
 * project functions share piping_project and project_file_refused, which decide whether memory is
 * replaced and whether an existing file may be removed. A save is put in a file set first, and
 * committed() must follow a successful commit.
 */
#include "layout/piping/detail/piping_file.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "base/files/safe_save.hpp"
#include "base/files/tagged_file.hpp"
#include "base/project/project_name.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "layout/piping/detail/model.hpp"

namespace sombrelk {
namespace {

// These numbers are stored in the files, so changing or reusing one makes existing files
// unreadable. The reader refuses a number that is not in this list.
enum record_tag : std::int32_t {
  general_record = 90,
  equipment_record = 100,
  system_record = 200,
  network_record = 300,
  segment_record = 400,
  component_record = 500,
  note_record = 600,
  connection_record = 700,
  shape_record = 800,
  points_record = 801,
};

constexpr std::size_t stored_point_size = binarySize<vector_type0>;

// The text is the same whatever was wrong, so callers can tell that a file was refused but not
// why.
[[noreturn]] void refuse() { throw recoverable_error(std::string(piping_file_refusal)); }

void expect(bool as_it_should_be) {
  if (!as_it_should_be) refuse();
}

// Writing

void require_storable_shape(const CrossSectional_shape_type& shape) {
  // A shape with exactly the maximum is accepted, which agrees with the bound the reader applies
  // to the stored count.
  if (shape.points.size() > maximum_shape_points) throw recoverable_error("Piping max_polygonpoints too small");
}

// Runs over the whole of the data before the first record is made, so an oversized shape stops the
// save instead of giving a file that the reader would refuse. Equipment has no shape record and is
// left out.
void require_storable(const piping_data& data) {
  for (const PipingSystem_type& system : data.systems) require_storable_shape(system.shape);
  for (const PipingNetwork_type& network : data.networks) {
    require_storable_shape(network.shape);
    for (const PipingNetworkSegment_type& segment : network.segments)
      for (const PipingComponent_type& component : segment.components) require_storable_shape(component.shape);
    for (const PipingConnection_type& connection : network.connections) require_storable_shape(connection.shape);
  }
}

void add_shape(tagged_file_writer& file, const CrossSectional_shape_type& shape) {
  // The count is set in a copy from the real number of points, so a stale point_count in the data
  // cannot disagree with the points record that follows.
  CrossSectional_shape_type stored = shape;
  stored.point_count = static_cast<std::int32_t>(shape.points.size());
  file.add(shape_record, stored);
  // A count of zero must not be followed by a points record: the reader refuses one there.
  if (shape.points.empty()) return;
  ByteSink& points = file.begin_item(points_record);
  for (const vector_type0& point : shape.points) encodeValue(point, points);
}

// An empty note gets no record, so in the file it looks the same as an absent one.
void add_note(tagged_file_writer& file, const std::optional<std::string>& note) {
  if (note && !note->empty()) file.begin_item(note_record).append(*note);
}

// Shapes and notes come straight after their owner, and a segment's note before its first
// component. Written later, they would be given to the component instead.
void add_network(tagged_file_writer& file, const PipingNetwork_type& network) {
  file.add(network_record, network);
  add_shape(file, network.shape);
  for (const PipingNetworkSegment_type& segment : network.segments) {
    file.add(segment_record, segment);
    add_note(file, segment.note_text);
    for (const PipingComponent_type& component : segment.components) {
      file.add(component_record, component);
      add_shape(file, component.shape);
      add_note(file, component.note_text);
    }
  }
  for (const PipingConnection_type& connection : network.connections) {
    file.add(connection_record, connection);
    add_shape(file, connection.shape);
  }
}

// Reading

/// Builds the piping from its records. Each record belongs to the one before it that can own it.
class piping_file_reader {
 public:
  void read(const tagged_item& item) {
    const std::string_view body = item.body;
    // This has to come before the switch, because emplace_back may move the vector's elements and
    // leave shape_ and note_ dangling.
    if (creates_record(item.tag.code)) end_owner();
    switch (item.tag.code) {
      case general_record:
        return fill(body, data_.general);
      case equipment_record:
        // Equipment can own neither shape nor note, so such a record directly after it is refused.
        begin_owner(nullptr, nullptr);
        return fill(body, data_.equipment.emplace_back());
      case system_record: {
        PipingSystem_type& system = data_.systems.emplace_back();
        begin_owner(&system.shape, nullptr);
        return fill(body, system);
      }
      case network_record: {
        network_ = &data_.networks.emplace_back();
        // The old pointer refers to a segment of the previous network; without the reset, a
        // component directly after the new network would land there.
        segment_ = nullptr;
        begin_owner(&network_->shape, nullptr);
        return fill(body, *network_);
      }
      case segment_record: {
        expect(network_ != nullptr);
        segment_ = &network_->segments.emplace_back();
        begin_owner(nullptr, &segment_->note_text);
        return fill(body, *segment_);
      }
      case component_record: {
        // A component needs a segment begun in the same network, with no connection record in
        // between.
        expect(segment_ != nullptr);
        PipingComponent_type& component = segment_->components.emplace_back();
        begin_owner(&component.shape, &component.note_text);
        return fill(body, component);
      }
      case note_record:
        expect(note_ != nullptr);
        *note_ = std::string(body);
        return;
      case connection_record: {
        expect(network_ != nullptr);
        // Connections end the run of components. Another segment may still follow, since network_
        // stays set.
        segment_ = nullptr;
        PipingConnection_type& connection = network_->connections.emplace_back();
        begin_owner(&connection.shape, nullptr);
        return fill(body, connection);
      }
      case shape_record:
        // One shape for each owner: a second one is refused rather than overwriting the first.
        expect(shape_ != nullptr && !shape_read_);
        fill(body, *shape_);
        // Checked here because read_points converts the count to an unsigned size, where a
        // negative number would become a huge one.
        expect(shape_->point_count >= 0 && shape_->point_count <= maximum_shape_points);
        shape_read_ = true;
        return;
      case points_record:
        return read_points(body);
      default:
        refuse();
    }
  }

  piping_data finish() && {
    // No further record comes to trigger this check for the last owner, so a missing points record
    // at the end of the file is caught here.
    end_owner();
    return std::move(data_);
  }

 private:
  template <class Record>
  static void fill(std::string_view body, Record& record) {
    // The size must match exactly, so a record of a different layout is refused before anything is
    // decoded from it.
    expect(body.size() == binarySize<Record>);
    ByteSlice bytes(body);
    decodeValue(record, bytes);
  }

  void read_points(std::string_view body) {
    // Points are accepted once, after a shape record that announced at least one. A count of 4
    // then needs a body of exactly 4 times stored_point_size.
    expect(shape_ != nullptr && shape_read_ && !points_read_ && shape_->point_count > 0);
    expect(body.size() == stored_point_size * static_cast<std::size_t>(shape_->point_count));
    ByteSlice bytes(body);
    shape_->points.resize(static_cast<std::size_t>(shape_->point_count));
    for (vector_type0& point : shape_->points) decodeValue(point, bytes);
    points_read_ = true;
  }

  // Shape, points and note add to the owner at hand, and the general record fills a fixed member,
  // so none of them ends an owner. Unknown tags count as creating, but are refused in the switch.
  static bool creates_record(std::int32_t tag) {
    return tag != general_record && tag != note_record && tag != shape_record && tag != points_record;
  }

  /// Before a new record is added, which may move the one before it. A shape that announced points must have had them.
  void end_owner() {
    if (shape_ && shape_read_) expect(shape_->point_count == 0 || points_read_);
    shape_ = nullptr;
    note_ = nullptr;
  }

  // Call this after the new element is in its vector, since it keeps addresses inside that
  // element. Null means that the owner cannot have such a record.
  void begin_owner(CrossSectional_shape_type* shape, std::optional<std::string>* note) {
    shape_ = shape;
    shape_read_ = points_read_ = false;
    note_ = note;
  }

  piping_data data_;
  PipingNetwork_type* network_ = nullptr;
  PipingNetworkSegment_type* segment_ = nullptr;
  CrossSectional_shape_type* shape_ = nullptr;
  bool shape_read_ = false;
  bool points_read_ = false;
  std::optional<std::string>* note_ = nullptr;
};

/// The table names every record between the header and itself, and the file ends with it: a record that the count
/// leaves out would be lost at the next save.
bool names_every_record(const tagged_file& file, std::string_view bytes) {
  const auto table = static_cast<std::size_t>(file.header.table_position);
  // The table takes one 32-bit word for each record and one more, so three records give 16 bytes.
  const std::size_t table_end = table + (file.items.size() + 1) * sizeof(std::uint32_t);
  const char* first = bytes.data() + table;
  const char* last = first;
  // With no records, both pointers stay at the table, which must then begin directly after the
  // header.
  if (!file.items.empty()) {
    first = file.items.front().body.data() - binarySize<item_tag>;
    last = file.items.back().body.data() + file.items.back().body.size();
  }
  return first == bytes.data() + binarySize<file_header_type> && last == bytes.data() + table &&
         table_end == bytes.size();
}

bool is_piping_header(const file_header_type& header) {
  // Compares with the name as make_file_header gives it, which is the form that encoding writes.
  return header.signature == file_signature && header.file_kind == piping_file_kind &&
         header.name == make_file_header(piping_file_kind, piping_file_title).name;
}

// The current project's file

/// The project whose piping is in hand, and whether its file was refused.
std::string piping_project;
// Set when reading fails; cleared by a read that does not fail and by a committed save. While it
// is set, saving empty piping leaves the file alone.
bool project_file_refused = false;
bool storage_warning_due = true;

std::string file_of(const std::string& project) { return project + std::string(piping_file_extension); }

void warn_once_about_storage(const std::string& name) {
  if (!std::exchange(storage_warning_due, false)) return;
  Y_message("The piping data is being stored in file " + name +
                ". Please see that this file is experimental, and will not be compatible with future file versions. "
                "If you encounter a future incompatibility, then this file should be removed manually.",
            message_kind::informative);
}

}  // namespace

std::string encode_piping_file(const piping_data& data) {
  require_storable(data);
  tagged_file_writer file(make_file_header(piping_file_kind, piping_file_title));
  file.add(general_record, data.general);
  for (const Equipment_type& item : data.equipment) file.add(equipment_record, item);
  for (const PipingSystem_type& system : data.systems) {
    file.add(system_record, system);
    add_shape(file, system.shape);
  }
  for (const PipingNetwork_type& network : data.networks) add_network(file, network);
  return file.contents();
}

piping_data decode_piping_file(std::string_view bytes) {
  // Errors from splitting the file and from the checks here all leave as the same refusal. Other
  // exceptions pass through.
  try {
    const tagged_file file = split_tagged_file(bytes);
    expect(is_piping_header(file.header));
    expect(names_every_record(file, bytes));
    piping_file_reader reader;
    for (const tagged_item& item : file.items) reader.read(item);
    return std::move(reader).finish();
  } catch (const recoverable_error&) {
    refuse();
  }
}

std::optional<piping_data> read_piping_data(const std::string& name) {
  std::error_code error;
  // An error while looking counts as no file. A file that exists but cannot be decoded throws
  // instead.
  if (!std::filesystem::is_regular_file(name, error)) return std::nullopt;
  return decode_piping_file(load_file(name));
}

void save_piping_data(const std::string& name, const piping_data& data) {
  // Empty piping is represented by having no file. Removing one that is already absent sets no
  // error, so repeating this does no harm.
  if (!data.empty()) return save_file(name, encode_piping_file(data));
  std::error_code error;
  std::filesystem::remove(name, error);
  if (error) throw recoverable_error(translate("Remove file failed: ") + name);
}

bool read_piping_file() {
  const std::string project = project_name();
  if (project.empty()) return false;
  const bool own_piping = project == piping_project;
  try {
    std::optional<piping_data> data = read_piping_data(file_of(project));
    project_file_refused = false;
    // The piping in memory already belongs to this project and there is no file to replace it, so
    // it is kept.
    if (!data && own_piping) return false;
    // For another project without a file, empty piping is installed, so that the previous
    // project's data does not stay behind.
    install_piping_data(data ? std::move(*data) : piping_data());
    piping_project = project;
    return data.has_value();
  } catch (const recoverable_error& failure) {
    Y_message(translate(failure.what()), message_kind::error);
    // After a refusal, piping that already belongs to this project stays in memory; that of
    // another project is cleared.
    if (!own_piping) install_piping_data({});
    piping_project = project;
    project_file_refused = true;
    return false;
  }
}

piping_file_save::piping_file_save(file_set_replacement& set) {
  const std::string project = project_name();
  const piping_data& data = current_piping();
  const std::string name = file_of(project);
  if (data.empty()) {
    // Piping that was deleted must not come back with the next opening, but a file that could not be read stays.
    if (project.empty() || project_file_refused) return;
    set.remove(name);
    project_ = project;
    return;
  }
  warn_once_about_storage(name);
  if (project.empty()) return;
  file_replacement& replacement = set.replace(name);
  replacement.write(encode_piping_file(data));
  // Set only when a replacement or removal was put in the set; otherwise it stays empty and
  // committed() does nothing.
  project_ = project;
}

// Call only after the set was committed. From then on the file matches memory, so an earlier
// refusal no longer counts.
void piping_file_save::committed() {
  if (project_.empty()) return;
  piping_project = project_;
  project_file_refused = false;
}

void write_piping_file() {
  const std::string name = file_of(project_name());
  try {
    file_set_replacement set({});
    piping_file_save save(set);
    // If this throws, committed() is skipped and the project state stays as it was before the
    // save.
    set.commit();
    save.committed();
  } catch (const recoverable_error& failure) {
    report_failed_save(name, failure);
  }
}

}  // namespace sombrelk
