// reply_bodies FOLDER: asks the server of this build for its replies to the examples and to a fixed set of requests,
// and writes each reply body, as the client received it, to FOLDER/NAME. scripts/replies hashes them, so that every
// build and compiler must give the very same bytes.
//
// Each request goes to a server with one worker and to one with all processors; their replies must agree.

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/modules/sombrelk/server_client.hpp"
#include "tests/support/files.hpp"

namespace sombrelk {
namespace {

struct named_request {
  std::string name;
  std::string bytes;  ///< the whole HTTP request
};

const std::string barge = "1\n-5 5 0 5 0 20\n";
const std::string catamaran = "2\n-6 -2 0 3 0 30\n2 6 0 3 0 30\n";

/// The requests, by name. The examples are found by themselves; the rest cover every kind of reply.
std::vector<named_request> requests() {
  std::vector<named_request> all;
  for (const auto& example : std::filesystem::directory_iterator(PROJECT_PATH "/examples"))
    if (example.path().extension() == ".txt")
      all.push_back({"example_" + example.path().stem().string(), post_request(contents_of(example.path()))});

  const std::pair<const char*, std::string> bodies[] = {
      {"one_box", "1\n-5 5 0 5 0 20\n500000 0.1 3 10.5\n"},
      {"500_boxes", grid_request()},
      {"500_boxes_with_gaps", grid_request(0.01)},
      {"catamaran_upright", catamaran + "400000 0 2 15"},
      {"catamaran_heeled", catamaran + "400000 0.6 2 15"},
      {"catamaran_lifting_a_hull", catamaran + "300000 2.5 3 15"},
      {"catamaran_trimmed", catamaran + "500000 -0.3 2.5 13"},
      {"sinking", barge + "1000001 0 3 10"},
      {"capsizing", barge + "500000 0 30 10"},
      {"no_count", ""},
      {"bad_box", "3\n0 1 0 1 0 1\n0 1 0 1 1 2\nx"},
      {"too_many_boxes", "501"},
      {"no_weight", barge},
      {"no_volume", "1\n-5 5 0 0 0 20\n500000 0 3 10"},
      {"infinite_weight_height", barge + "500000 0 -inf 10"},
      {"no_longitudinal_centre", barge + "500000 0 3"},
      {"not_utf8", barge + "500000 0 3 10 caf\xE9"},
  };
  for (const auto& [name, body] : bodies) all.push_back({name, post_request(body)});

  all.push_back({"malformed_http", "nonsense\r\n\r\n"});
  all.push_back({"body_too_large", "POST / HTTP/1.1\r\nContent-Length: 3000000\r\n\r\nsome of it"});
  return all;
}

std::string reply_body(const running_server& server, const std::string& request) {
  http_client client(server.port);
  client.send(request);
  return client.receive().body;
}

int write_replies(const std::string& folder) {
  // The server gets a home of its own, so that no settings of ours reach it.
  const temporary_folder home;
  for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) setenv(variable, home.path().c_str(), 1);

  const running_server one_worker({"MAXIMUM_NUMBER_OF_RUVO_PROCESSORS=1"});
  const running_server all_workers;
  int disagreements = 0;
  for (const auto& [name, request] : requests()) {
    const auto reply = reply_body(one_worker, request);
    if (reply_body(all_workers, request) != reply) {
      std::fprintf(stderr, "%s: one worker and all processors give different replies\n", name.c_str());
      ++disagreements;
    }
    make_file(fmt::format("{}/{}", folder, name), reply);
  }
  return disagreements == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace
}  // namespace sombrelk

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: reply_bodies FOLDER\n", stderr);
    return 2;
  }
  return sombrelk::write_replies(argv[1]);
}
