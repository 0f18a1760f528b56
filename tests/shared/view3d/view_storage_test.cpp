/*
 * Checks that a view's settings survive the trip between memory and the .rnd file, and that an
 * older layout, a missing file and a damaged file are each handled in their own way. Two builders
 * lay out whole files by hand at fixed offsets, so a load is compared with literal values and a
 * save with literal bytes, not with the codec's own idea of the layout. The tests load such a file
 * into the view of a storage_fixture, then look at the fields, the messages or the error, and
 * often at the bytes that a save gives back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "compat/records/codec.hpp"
#include "settings/store.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"
#include "view3d/detail/view_storage.hpp"

namespace sombrelk {
namespace {

// The parts follow each other directly: a header of 55 bytes, a scene of 828, the object count at
// 883, then 500 parameter records of 182 bytes and 500 settings records of 281. 887 + 500 * 182 =
// 91887 and 91887 + 500 * 281 = 232387, so a changed record size moves these constants and the
// offsets written out below.
constexpr std::size_t version_2_size = 232387;
// The scene starts at 238, the object count stands at 1204, and 500 records of 41 bytes end the
// file: 1208 + 500 * 41 = 21708.
constexpr std::size_t version_1_size = 21708;
constexpr std::size_t scene_at = 55;
constexpr std::size_t parameters_at = 887;
constexpr std::size_t settings_at = 91887;

std::unique_ptr<openGL_instellingen_IO_type> new_view() { return std::make_unique<openGL_instellingen_IO_type>(); }

/// Puts the four floats of a colour or position.
byte_image& put_four(byte_image& image, std::size_t at, float a, float b, float c, float d) {
  return image.put(at, a).put(at + 4, b).put(at + 8, c).put(at + 12, d);
}

/// Eight lights that differ from each other and from the defaults, at `at`.
void put_lights(byte_image& image, std::size_t at) {
  // Each light takes 64 bytes in four groups of four floats, the position first and the ambient
  // colour last. Factors of the index make a swapped light show: light 7 gets the position (70,
  // 20.5, -21, 1).
  for (int light = 0; light < 8; ++light) {
    const std::size_t place = at + 64 * light;
    put_four(image, place, 10.0f * light, 20.5f, -3.0f * light, 1);
    put_four(image, place + 16, 0.01f * light, 0.125f, 0.25f, 1);
    put_four(image, place + 32, 0.02f * light, 0.375f, 0.5f, 1);
    put_four(image, place + 48, 0.03f * light, 0.625f, 0.75f, 1);
  }
}

/// A version-2 file with a value of its own in every field of the header and the scene, and three objects of which
/// two are in use. The first has not been tied to the parameter sets yet.
byte_image version_2_image() {
  byte_image image(version_2_size);
  image.put(0, 2).put(4, 11).put(8, 31).put_bytes(12, "\2\3\4\5\6").put(17, 10.5f).put(21, 4).put(25, std::uint8_t{7});
  for (int real = 0; real < 7; ++real) image.put(26 + 4 * real, 1.5f + real);
  image.put(54, std::uint8_t{8});

  const std::size_t s = scene_at;
  image.put_short_string(s, 80, "Scene one").put_short_string(s + 82, 80, "Scene two");
  image.put_bytes(s + 164, "\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13");
  image.put(s + 173, 0.125f).put(s + 177, 1.25f).put(s + 181, 0.625f).put(s + 185, 0.0625f);
  image.put(s + 189, std::uint8_t{21}).put(s + 190, -11.5).put(s + 198, -16.5);
  image.put(s + 206, -1.0f).put(s + 210, -2.0f).put(s + 214, -3.0f).put(s + 218, 4.0f).put(s + 222, 5.0f);
  image.put(s + 226, 6.0f).put(s + 230, 0.375).put(s + 238, 2.0).put(s + 246, 22).put(s + 250, 23);
  put_lights(image, s + 254);
  put_four(image, s + 766, 0.25f, 0.3f, 0.35f, 0.9f);
  put_four(image, s + 782, 0.4f, 0.45f, 0.55f, 0.6f);
  put_four(image, s + 798, 0.1f, 0.2f, 0.7f, 0.8f);
  image.put(s + 814, std::uint8_t{24}).put(s + 815, std::uint8_t{25}).put(s + 816, 26.5f).put(s + 820, 27.5f);
  image.put(s + 824, 28.5f).put(883, 2);

  // The thousands are the key of a parameter set and the rest is the number within it, so 7042 is
  // number 42 of key 7. The flag at settings_at + 129 stays zero, which marks the object as not
  // tied yet.
  image.put(parameters_at + 1, 7042).put_short_string(parameters_at + 5, 80, "Hull");
  image.put(parameters_at + 182 + 1, 7001).put(settings_at + 281 + 129, std::uint8_t{1});
  image.put_short_string(settings_at + 281 + 1, 80, "Mast");
  // Lies beyond the count of two. With its flag at zero it would become 5000 if the load walked
  // past the objects in use.
  image.put(parameters_at + 2 * 182 + 1, 7000);
  return image;
}

struct storage_fixture {
  working_folder folder;
  scripted_user user;
  std::unique_ptr<openGL_instellingen_IO_type> view = new_view();
};

TEST(ViewStorage, LoadsTheCurrentVersionWholeAndTiesNewObjectsToTheParameterSets) {
  storage_fixture fixture;
  make_file("f.rnd", version_2_image().bytes());
  // Two entries have key 7, so the result tells which one wins: the first turns 7042 into 5 * 1000
  // + 42 = 5042, the second would give 6042.
  const parameter_set_entry sets[] = {{3, 9}, {7, 5}, {7, 6}};
  load_view_storage("f", *fixture.view, sets);
  EXPECT_TRUE(fixture.user.messages.empty());

  const openGL_instellingen_IO_type& view = *fixture.view;
  EXPECT_EQ(view.integer_2, 31);
  EXPECT_EQ(view.switches, (std::array<std::uint8_t, 5>{2, 3, 4, 5, 6}));
  EXPECT_EQ(view.view_reals, (std::array<float, 7>{1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f}));
  EXPECT_EQ(view.scene.text_2, "Scene two");
  EXPECT_EQ(view.scene.colour_mixing, 0.625f);
  EXPECT_EQ(view.scene.point_2, (std::array<float, 3>{4, 5, 6}));
  EXPECT_EQ(view.scene.lights[7].position, (std::array<float, 4>{70, 20.5f, -21, 1}));
  EXPECT_EQ(view.scene.real_7, 28.5f);
  EXPECT_EQ(view.object_count, 2);
  EXPECT_EQ(view.parameters[0].name, "Hull");
  EXPECT_EQ(view.parameters[0].parameter_number, 5042) << "the first set whose key is 7";
  EXPECT_EQ(view.settings[0].flags[0], 1);
  EXPECT_EQ(view.parameters[1].parameter_number, 7001) << "tied before";
  EXPECT_EQ(view.parameters[2].parameter_number, 7000) << "not in use";

  save_view_storage("f", view);
  byte_image tied = version_2_image();
  tied.put(parameters_at + 1, 5042).put(settings_at + 129, std::uint8_t{1});
  EXPECT_EQ(contents_of("f.rnd"), tied.bytes());
  // Loads without parameter sets this time. The tied number now has its flag in the file, so
  // another round trip must change nothing.
  load_view_storage("f", *fixture.view);
  save_view_storage("f", view);
  EXPECT_EQ(contents_of("f.rnd"), tied.bytes());
}

TEST(ViewStorage, FlagBytesAreKeptAsTheyStand) {
  storage_fixture fixture;
  // Gives both objects in use flag bytes other than 0 and 1. A codec that passed them through a
  // bool would write back 1 and fail the comparison.
  const auto with_flags = [](byte_image image) {
    for (const std::size_t object : {0, 1}) {
      image.put(parameters_at + 182 * object + 87, std::uint8_t{2})
          .put(parameters_at + 182 * object + 113, std::uint8_t{7});
      image.put(settings_at + 281 * object, std::uint8_t{9}).put(settings_at + 281 * object + 83, std::uint8_t{5});
    }
    return image;
  };
  make_file("f.rnd", with_flags(version_2_image()).bytes());
  // No sets are passed, so the first object must stay untied as well: 7042 and its zero flag have
  // to come back as they were.
  load_view_storage("f", *fixture.view);
  EXPECT_EQ(fixture.view->parameters[0].shown, 2);
  save_view_storage("f", *fixture.view);
  EXPECT_EQ(contents_of("f.rnd"), with_flags(version_2_image()).bytes());
}

// Lays out a version-1 file with three objects filled in, two of them in use. It also fills values
// that the conversion passes over, such as the first two of the nine floats: bytes 16 to 51 hold
// 0.5 to 8.5 and the view takes only 2.5 to 8.5.
byte_image version_1_image() {
  byte_image image(version_1_size);
  image.put(0, 1).put(4, 41).put(8, 42).put_bytes(12, "\2\3\4\5");
  for (int real = 0; real < 9; ++real) image.put(16 + 4 * real, 0.5f + real);
  image.put(52, std::uint8_t{9}).put(53, std::uint8_t{10}).put(54, 7).put(58, 99).put(62, 3.25f);
  image.put_short_string(66, 80, "Dropped").put(150, std::uint8_t{1}).put(160, 1.0f).put(200, 1);

  const std::size_t s = 238;
  image.put(s, 5).put_short_string(s + 4, 80, "Old scene").put_short_string(s + 86, 80, "Dropped");
  image.put_bytes(s + 168, "\x1f\x20\x21\x22\x23\x24").put(s + 180, std::uint8_t{1}).put(s + 193, 0.25f);
  image.put(s + 197, 0.5f).put(s + 205, 1.0f).put(s + 277, 1).put(s + 353, 0.875f).put(s + 357, 0.03125f);
  image.put(s + 361, std::uint8_t{37}).put(s + 362, -12.5).put(s + 370, -17.5).put(s + 378, 1.0f);
  image.put(s + 390, 1.0f).put(s + 402, 0.125).put(s + 410, 3.0).put(s + 418, 38);
  put_lights(image, s + 422);
  put_four(image, s + 934, 0.25f, 0.3f, 0.35f, 0.9f);
  put_four(image, s + 950, 0.1f, 0.2f, 0.7f, 0.8f);

  image.put(1204, 2);
  for (int object = 0; object < 3; ++object) {
    const std::size_t at = 1208 + 41 * object;
    // Gives 7042, 2042 and -2958: a key that the sets hold, a key that they lack, and a number in
    // a record that is not in use.
    image.put(at, 7042 - 5000 * object);
    put_four(image, at + 4, 0.1f * object, 0.2f, 0.3f, 0.4f);
    put_four(image, at + 20, 0.5f, 0.6f * object, 0.7f, 0.8f);
    image.put(at + 36, 40 + object).put(at + 40, std::uint8_t{3});
  }
  return image;
}

TEST(ViewStorage, ConvertsTheFirstVersionFieldByFieldAndKeepsWhatItLacks) {
  storage_fixture fixture;
  openGL_instellingen_IO_type& view = *fixture.view;
  // Marks fields that the conversion must leave alone, either because the older file does not
  // supply them or because, as with the third object, the record is not in use.
  view.byte_1 = 77;
  view.scene.text_2 = "kept";
  view.scene.switches[1] = 9;
  view.scene.point_1 = {1, 2, 3};
  view.scene.real_5 = 5.5f;
  view.parameters[0].name = "kept name";
  view.settings[0].name = "kept setting";
  view.parameters[2].parameter_number = 5;
  make_file("f.rnd", version_1_image().bytes());
  const parameter_set_entry sets[] = {{7, 5}};
  load_view_storage("f", view, sets);
  EXPECT_TRUE(fixture.user.messages.empty());

  EXPECT_EQ(view.format_version, 2);
  EXPECT_EQ(view.integer_1, 41);
  EXPECT_EQ(view.integer_2, 42);
  EXPECT_EQ(view.switches, (std::array<std::uint8_t, 5>{2, 3, 4, 5, 1}));
  EXPECT_EQ(view.real_1, 3.25f);
  EXPECT_EQ(view.view_reals, (std::array<float, 7>{2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f, 8.5f}));
  EXPECT_EQ(view.byte_1, 77);

  const openGL_scene_IO_type& scene = view.scene;
  EXPECT_EQ(scene.text_1, "Old scene");
  EXPECT_EQ(scene.text_2, "kept");
  // The file's bytes 31 to 36 go to the first place and to the fourth up to the eighth, while the
  // 9 set above stays in the second.
  EXPECT_EQ(scene.switches, (std::array<std::uint8_t, 9>{31, 9, 1, 32, 33, 34, 35, 36, 0}));
  EXPECT_EQ((std::array{scene.real_1, scene.real_2, scene.colour_mixing, scene.extreme_fraction_excluded}),
            (std::array{0.25f, 0.5f, 0.875f, 0.03125f}));
  EXPECT_EQ(scene.byte_1, 37);
  EXPECT_EQ((std::array{scene.double_1, scene.double_2, scene.double_3, scene.double_4}),
            (std::array{-12.5, -17.5, 0.125, 3.0}));
  EXPECT_EQ(scene.point_1, (std::array<float, 3>{1, 2, 3}));
  EXPECT_EQ(scene.integer_1, 1);
  EXPECT_EQ(scene.integer_2, 38);
  EXPECT_EQ(scene.lights[3].ambient, (render_colour{0.03f * 3, 0.625f, 0.75f, 1}));
  EXPECT_EQ(scene.global_ambient, (render_colour{0.25f, 0.3f, 0.35f, 0.9f}));
  EXPECT_EQ(scene.colour_2, (render_colour{1, 1, 1, 0.2f}));
  EXPECT_EQ(scene.background, (render_colour{0.1f, 0.2f, 0.7f, 0.8f}));
  EXPECT_EQ(scene.real_5, 5.5f);

  EXPECT_EQ(view.object_count, 2);
  const openGL_object_parameters_type& hull = view.parameters[0];
  EXPECT_EQ(hull.parameter_number, 5042);
  EXPECT_EQ(view.settings[0].flags[0], 1);
  EXPECT_EQ(hull.front_colour, (render_colour{0, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(hull.specular_colour, (render_colour{0.5f, 0, 0.7f, 0.8f}));
  EXPECT_EQ(hull.shininess, 40);
  EXPECT_EQ(hull.name, "kept name");
  EXPECT_EQ(view.settings[0].name, "kept setting");
  EXPECT_EQ(view.parameters[1].parameter_number, 2042) << "no set is keyed 2";
  EXPECT_EQ(view.parameters[1].shininess, 41);
  EXPECT_EQ(view.parameters[2].parameter_number, 5) << "not in use";
  // The file holds 42 in this record; 15 is the default.
  EXPECT_EQ(view.parameters[2].shininess, 15);
}

TEST(ViewStorage, DefaultsComeFromTheShipAndAreSavedAsTheCurrentVersion) {
  storage_fixture fixture;
  auto& ship = Ruvoinstellingen.globale_Ruvoparameters;
  const auto kept = std::pair(ship.gemalde_holte, ship.lengte_loodlijnen);
  ship.gemalde_holte = 8;
  ship.lengte_loodlijnen = 120;
  // A count that the defaults must bring back to 0, which is read below at offset 883.
  fixture.view->object_count = 3;
  load_view_storage("none", *fixture.view);
  // Put back before the first expectation, since the ship is global and the ASSERT below can leave
  // the test early.
  std::tie(ship.gemalde_holte, ship.lengte_loodlijnen) = kept;
  EXPECT_TRUE(fixture.user.messages.empty()) << "a missing file is no news";
  // The first two follow from the ship: gemalde_holte as it is, and half of lengte_loodlijnen, 120
  // / 2 = 60.
  EXPECT_EQ(fixture.view->view_reals, (std::array<float, 7>{8, 60, 0, 10, 1, 0, 0}));

  fixture.view->scene.text_1 = std::string(80, 'a');
  save_view_storage("f", *fixture.view);
  const std::string bytes = contents_of("f.rnd");
  ASSERT_EQ(bytes.size(), version_2_size);
  const auto& f = number_at<float>;
  const auto& i = number_at<std::int32_t>;
  const auto& d = number_at<double>;
  const auto& b = number_at<std::uint8_t>;
  const auto& unused = number_at<std::uint16_t>;
  const std::size_t s = scene_at;
  // The last of the 500 records, to show that the defaults fill the whole array although no object
  // is in use.
  const std::size_t last_settings = settings_at + 499 * 281;
  EXPECT_EQ(std::vector({i(bytes, 0), i(bytes, 4), i(bytes, 8), i(bytes, 21), i(bytes, 883), i(bytes, s + 246)}),
            (std::vector{2, 10, 30, 3, 0, 1}));
  EXPECT_EQ(std::vector({b(bytes, 12), b(bytes, 13), b(bytes, 14), b(bytes, s + 164), b(bytes, s + 165),
                         b(bytes, s + 170), b(bytes, s + 171), b(bytes, parameters_at + 499 * 182 + 87),
                         b(bytes, last_settings + 129), b(bytes, last_settings + 130)}),
            (std::vector<std::uint8_t>{1, 1, 0, 0, 1, 1, 0, 1, 1, 0}));
  EXPECT_EQ(std::vector({f(bytes, 17), f(bytes, 26), f(bytes, 42), f(bytes, s + 181), f(bytes, s + 185),
                         f(bytes, s + 226), f(bytes, s + 254), f(bytes, s + 258), f(bytes, s + 254 + 7 * 64 + 60),
                         f(bytes, s + 766), f(bytes, s + 794), f(bytes, s + 810)}),
            (std::vector{10.0f, 8.0f, 1.0f, 0.75f, 0.005f, -1.0e29f, 500.0f, 100.0f, 1.0f, 0.5f, 0.2f, 1.0f}));
  EXPECT_EQ(std::vector({d(bytes, s + 190), d(bytes, s + 198), d(bytes, s + 230), d(bytes, s + 238)}),
            (std::vector{-10.0, -15.0, 0.25, 1.0}));
  EXPECT_EQ(std::vector({unused(bytes, s + 80), unused(bytes, s + 162)}), (std::vector<std::uint16_t>{0, 80}));
  EXPECT_EQ(i(bytes, parameters_at + 182 + 108), 15);
}

TEST(ViewStorage, FilesThatItCannotUseGiveTheDefaultsAfterAMessage) {
  // A file too short for its four-byte version number counts as one that cannot be opened, while a
  // readable number other than 1 or 2 gets the format message, even 0 and -5. The number is judged
  // before the size: four bytes are enough to reach that message.
  const struct {
    std::string bytes;
    std::string message;
  } cases[] = {
      {"\2\0\0", "The file f.rnd could not be opened; Default settings will be used."},
      {byte_image(version_2_size).put(0, 3).bytes(),
       "The file f.rnd is of a newer format (3). It will be overwritten with default settings."},
      {byte_image(8).bytes(), "The file f.rnd is of a newer format (0). It will be overwritten with default settings."},
      {byte_image(4).put(0, -5).bytes(),
       "The file f.rnd is of a newer format (-5). It will be overwritten with default settings."},
  };
  for (const auto& [bytes, message] : cases) {
    storage_fixture fixture;
    make_file("f.rnd", bytes);
    fixture.view->object_count = 4;
    load_view_storage("f", *fixture.view);
    EXPECT_EQ(fixture.user.message_texts(), std::vector{message});
    EXPECT_EQ(fixture.view->object_count, 0);
    save_view_storage("f", *fixture.view);
    EXPECT_EQ(number_at<std::int32_t>(contents_of("f.rnd"), 0), 2);
  }
}

TEST(ViewStorage, ADamagedFileChangesNothing) {
  const std::string current = version_2_image().bytes();
  const std::string older = version_1_image().bytes();
  // The size has to fit the version given in the first four bytes, and the count may not pass 500,
  // the number of records in either layout. The 501 goes to offset 883 in the current layout and
  // to 1204 in the older one.
  const struct {
    std::string bytes;
    std::string error;
  } cases[] = {
      {current.substr(0, version_2_size - 1), "Binding error: the size of f.rnd is not a multiple of 232387 bytes."},
      {current + current.substr(0, 1000), "Binding error: the size of f.rnd is not a multiple of 232387 bytes."},
      {older.substr(0, version_1_size - 1), "Binding error: the size of f.rnd is not a multiple of 21708 bytes."},
      {byte_image(version_2_size).put_bytes(0, current).put(883, 501).bytes(),
       "The file f.rnd is damaged: it has more objects than the view can hold."},
      {byte_image(version_1_size).put_bytes(0, older).put(1204, 501).bytes(),
       "The file f.rnd is damaged: it has more objects than the view can hold."},
  };
  for (const auto& [bytes, error] : cases) {
    storage_fixture fixture;
    // Makes the view differ from the defaults, so that the comparison below catches a fall back to
    // them as well as a partial load.
    fixture.view->scene.text_1 = "before";
    const std::string before = encoded(*fixture.view);
    make_file("f.rnd", bytes);
    EXPECT_EQ(recoverable_error_of([&] { load_view_storage("f", *fixture.view); }), error);
    EXPECT_EQ(encoded(*fixture.view), before);
  }
  for (const std::string& sound : {current, older}) {
    // Starts at 4, because a shorter piece cannot hold the version number and would give the
    // defaults and a message instead of an error. Steps of 997 bytes cut the current file at 234
    // places and the older one at 22.
    for (std::size_t size = 4; size < sound.size(); size += 997) {
      storage_fixture fixture;
      make_file("f.rnd", sound.substr(0, size));
      EXPECT_TRUE(recoverable_error_of([&] { load_view_storage("f", *fixture.view); }).starts_with("Binding error"));
      EXPECT_EQ(fixture.view->scene.text_1, "");
    }
  }
}

TEST(ViewStorage, ASaveThatFailsIsReported) {
  storage_fixture fixture;
  // Nothing creates the folder named missing, so writing into it must raise an error; the text of
  // that error is left open.
  EXPECT_NE(recoverable_error_of([&] { save_view_storage("missing/f", *fixture.view); }), "no error");
}

}  // namespace
}  // namespace sombrelk
