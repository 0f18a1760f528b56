#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process.hpp"

namespace sombrelk {

/// What a VRML browser of Debian's makes of a file: the numbers of each attribute `name` of its X3D form, in order.
struct browser_reading {
  std::string output;

  std::vector<std::vector<double>> attributes(std::string_view name) const {
    std::vector<std::vector<double>> found;
    const std::string start = std::string(name) + "=\"";
    for (std::size_t at = output.find(start); at != std::string::npos; at = output.find(start, at + 1)) {
      if (!std::isspace(static_cast<unsigned char>(output.at(at - 1)))) continue;
      std::istringstream numbers(output.substr(at + start.size(), output.find('"', at + start.size()) - at));
      found.emplace_back();
      for (double number = 0; numbers >> number;) found.back().push_back(number);
    }
    return found;
  }

  /// The number of points and of faces of each shape.
  std::vector<std::pair<std::size_t, std::size_t>> shapes() const {
    std::vector<std::pair<std::size_t, std::size_t>> sizes;
    const auto points = attributes("point");
    const auto indices = attributes("coordIndex");
    for (std::size_t shape = 0; shape < points.size() && shape < indices.size(); ++shape)
      sizes.emplace_back(points[shape].size() / 3, std::ranges::count(indices[shape], -1));
    return sizes;
  }
};

/// The file as the browser reads it, which must do so without a complaint.
inline browser_reading read_by_browser(const std::string& file) {
  const auto result = platform::run_process({"tovrmlx3d", file, "--encoding=xml"});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_THAT(result.output, testing::Not(testing::HasSubstr("tovrmlx3d:"))) << "a complaint";
  return {result.output};
}

}  // namespace sombrelk
