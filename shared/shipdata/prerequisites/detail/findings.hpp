#pragma once

#include <string>
#include <string_view>

#include "base/program/remarks.hpp"
#include "base/text/translation.hpp"

namespace sombrelk {

/// Whether a test puts what it finds among the remarks, or only gives its verdict.
enum class reporting { off, on };

/// What one test finds. The texts that it is given have been translated; the heading has not.
class findings {
 public:
  findings(reporting report, std::string_view heading) : report_(report), heading_(translate(heading)) {}

  /// Something odd, which leaves the input fit.
  void warn(std::string_view text) {
    if (report_ == reporting::on) PRS_add_remark_with_heading(is_first_, heading_, text);
  }

  void reject(std::string_view text) {
    is_fit_ = false;
    warn(text);
  }

  bool is_fit() const { return is_fit_; }

 private:
  reporting report_;
  std::string heading_;
  bool is_first_ = true;
  bool is_fit_ = true;
};

}  // namespace sombrelk
