#pragma once

// The structural tables of the screen gallery, with data in them: planes, a tank and the structural data they show.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "layout/structure/structural_data.hpp"
#include "screens/table/table_model.hpp"
#include "tests/shared/screens/structural_layout.hpp"

namespace sombrelk {

struct structural_gallery {
  /// After the gallery's other compartments are made: the tank comes behind them.
  structural_gallery();
  structural_gallery(const structural_gallery&) = delete;
  structural_gallery& operator=(const structural_gallery&) = delete;
  ~structural_gallery();

  structural_layout layout;
  std::unique_ptr<poseidon_specification_type> data = std::make_unique<poseidon_specification_type>();
  poseidon_web_group_type web;
  std::vector<std::pair<std::string, std::unique_ptr<table_screen_model>>> screens;  ///< by picture name
};

}  // namespace sombrelk
