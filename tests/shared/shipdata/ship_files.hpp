#pragma once

#include <gmock/gmock.h>

#include <string>

#include "shipdata/storage/detail/shared_list.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/files.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// A current project without files yet, and a user who sees every message.
class ship_files : public testing::Test {
 protected:
  working_folder folder;
  std::string ship = folder / "barge";
  scoped_project project{ship};
  scripted_user user;
  shared_list_state state;
};

inline std::string repeated(const std::string& bytes, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += bytes;
  return all;
}

}  // namespace sombrelk
