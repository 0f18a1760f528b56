#pragma once

#include "stability/moorings/mooring_forces.hpp"
#include "tests/shared/stability/barge.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {

/// Pulls u + u·v/10 horizontally and 2u + 3v vertically, for u = distance - 90 m and v = height - 10 m.
inline constexpr std::string_view bilinear_chain = R"(1 version
10 stud link
20 90 length difference
30 10
110 3
115 0 10 40 metres
120 2
125 0 20
200 horizontal
0 10 40
0 30 120 last row
40 300
0 20 80
60 80 140
1000
)";

/// The barge as the current project, whose folder holds the table above as "CHAIN001.EKR".
class MooredBarge : public Barge {
 protected:
  MooredBarge() {
    make_file(folder / "CHAIN001.EKR", bilinear_chain);
    forget_forces();
    install_mooring_forces();
  }

  ~MooredBarge() override {
    install_external_forces(nullptr);
    forget_forces();
  }

  static void forget_forces() {
    external_forces_release();
    external_force_set() = {};
  }

  static EK_kracht_type& add_chain(const vector_type0& fairlead, const vector_type0& anchor,
                                   const char* table = "CHAIN001.EKR") {
    EK_krachten_set_type& set = external_force_set();
    EK_kracht_type& force = set.krachten[++set.aantal] = external_force_defaults();
    force.nummer = set.aantal;
    force.tabelnaam = table;
    force.actief = true;
    force.punt1 = fairlead;
    force.punt2 = anchor;
    return force;
  }

  temporary_folder folder;
  scoped_project project{folder / "barge"};
  scripted_user user;
};

}  // namespace sombrelk
