#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battleview/fog_of_war.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "core/dice.h"
#include "core/files/binary_file.h"
#include "core/settings/options.h"
#include "panels/game_panel.h"
#include "scenario/chunk.h"
#include "support/test_display.h"
#include "support/test_map_view.h"
#include "support/test_sprites.h"

namespace kv {
namespace {

constexpr Pixel kGround = 0x0841;
constexpr SurfaceId kGlyphSheet{900};
constexpr int kBackgroundCode = 40;  // Of "ETX0"; the others follow it.

// Font 6, and every font before it: a 4 x 6 white block for each letter, 8 pixels apart.
TestDisplaySetup BannerDisplay() {
  BitmapFontDefinition font{.surface = kGlyphSheet, .baseline = 6, .spaceWidth = 8, .spacing = 0};
  font.glyphs.fill({.source = {0, 0, 4, 6}, .ascent = 6, .advance = 8});
  return {.surfaces = {{kGlyphSheet, {4, 6}}}, .bitmapFonts = std::vector(6, font)};
}

// Each background is larger than the block that a banner keeps, to show that nothing spills.
std::vector<TestGraphic> BannerSheets() {
  std::vector<TestGraphic> sheets;
  const Size size{520, 40};
  for (int kind = 0; kind < 4; ++kind) {
    const IndexedPicture picture{
        size, std::vector<std::uint8_t>(static_cast<std::size_t>(size.width * size.height),
                                        static_cast<std::uint8_t>(kBackgroundCode + kind))};
    const FourCc tag = FourCc::FromText("ETX" + std::to_string(kind));
    sheets.push_back(
        {tag, {{.header = {.frameCount = 1, .frameSize = size}, .sheet = MakeSheet(picture)}}});
  }
  return sheets;
}

class Overlays : public testing::Test {
 protected:
  Overlays() {
    TheDisplay().FillRectRgb(kGlyphSheet, {0, 0, 4, 6}, {255, 255, 255});
    FillPixels(Screen(), kGround);
  }

  static PixelView Screen() { return SurfaceLock(TheDisplay(), kScreen).Pixels(); }
  static Pixel At(Point point) { return TestDisplay::PixelAt(kScreen, point); }
  static Pixel Background(int kind) { return TestColour(kBackgroundCode + kind); }
  static bool ScreenIsBare() {
    bool bare = true;
    ForEachPixel(ConstPixelView(Screen()), [&](Pixel pixel) { bare = bare && pixel == kGround; });
    return bare;
  }

  // As the battle frame does: what the last frame drew goes, and then this one's is drawn.
  void Frame() {
    overlays_.RestoreOverlayBanners();
    overlays_.DrawOverlayBanners();
  }

  DisplayBench bench_{BannerDisplay()};
  TestMapView view_;
  TestSprites sprites_{BannerSheets()};
  GameViewOverlays overlays_;
};

TEST_F(Overlays, BannerShowsForItsDurationAndIsThenErased) {
  overlays_.SetOverlayMessageText("The ford is held");
  overlays_.ShowOverlayMessage(BannerKind::kLower, 2, -1);
  for (int frame = 1; frame <= 36; ++frame) {
    ASSERT_TRUE(overlays_.IsOverlayMessageShown()) << frame;
    ASSERT_TRUE(overlays_.OverlayBannersNeedFullPresent()) << frame;
    Frame();
    ASSERT_EQ(At({25, 385}), Background(1)) << frame;
  }
  EXPECT_FALSE(overlays_.IsOverlayMessageShown());
  // Its position at 800 pixels, with the text from 30 pixels in.
  EXPECT_EQ(At({20, 380}), Background(1));
  EXPECT_EQ(At({19, 380}), kGround);
  EXPECT_NE(At({50, 385}), Background(1));

  Frame();
  EXPECT_TRUE(ScreenIsBare());
  // The whole view is presented until the restored pixels have reached the screen.
  for (int query = 0; query < 4; ++query) EXPECT_TRUE(overlays_.OverlayBannersNeedFullPresent());
  EXPECT_FALSE(overlays_.OverlayBannersNeedFullPresent());
}

TEST_F(Overlays, BannerUntilClearedStaysUntilItIsCleared) {
  overlays_.ShowOverlayMessage(BannerKind::kCentred, kUntilCleared, -1);
  for (int frame = 0; frame < 1000; ++frame) Frame();
  EXPECT_TRUE(overlays_.IsOverlayMessageShown());
  EXPECT_EQ(At({400, 280}), Background(0));
  overlays_.ClearOverlayMessage();
  Frame();
  EXPECT_TRUE(ScreenIsBare());
  EXPECT_TRUE(overlays_.OverlayBannersNeedFullPresent());
}

TEST_F(Overlays, SidesLinesIgnoreTheKindAndABadKindAloneChangesNothing) {
  overlays_.ShowOverlayMessage(static_cast<BannerKind>(5), 3, -1);
  EXPECT_FALSE(overlays_.IsOverlayMessageShown());
  EXPECT_FALSE(overlays_.OverlayBannersNeedFullPresent());

  overlays_.ShowOverlayMessage(static_cast<BannerKind>(5), 3, -1, 2);
  EXPECT_FALSE(overlays_.IsOverlayMessageShown());
  EXPECT_TRUE(overlays_.IsOverlayMessageShown(2));
  Frame();
  // Line 2 stands at (20, 120), on the background of the lower banners.
  EXPECT_EQ(overlays_.GetOverlayMessagePosition(2), (Point{20, 120}));
  EXPECT_EQ(At({21, 121}), Background(1));
  EXPECT_EQ(At({21, 119}), kGround);
  overlays_.ClearOverlayMessage(2);
  Frame();
  EXPECT_TRUE(ScreenIsBare());
}

TEST_F(Overlays, ANewKindIsDrawnWhereItBelongsAndTheOldPlaceIsRestored) {
  overlays_.ShowOverlayMessage(BannerKind::kCentred, kUntilCleared, -1);
  Frame();
  overlays_.ShowOverlayMessage(BannerKind::kLower, kUntilCleared, -1);
  Frame();
  EXPECT_EQ(At({400, 280}), kGround);
  EXPECT_EQ(At({25, 385}), Background(1));
  overlays_.ClearOverlayMessage();
  Frame();
  EXPECT_TRUE(ScreenIsBare());
}

// 79 letters 8 pixels apart reach far past the right edge of the kept block.
TEST_F(Overlays, LongTextStaysInsideTheKeptBlock) {
  overlays_.SetOverlayMessageText(std::string(100, 'W'));
  overlays_.ShowOverlayMessage(BannerKind::kLower, kUntilCleared, -1);
  Frame();
  EXPECT_NE(At({50, 386}), Background(1));  // The first letter.
  for (int x = 500; x < 700; ++x) ASSERT_EQ(At({x, 386}), kGround) << x;
  overlays_.ClearOverlayMessage();
  Frame();
  EXPECT_TRUE(ScreenIsBare());
}

// Letter blocks along a row of the screen: how many, and where the first and the last begin.
struct LettersInRow {
  int count = 0;
  int first = -1;
  int last = -1;
};

// The short centred banner has only 160 pixels left of its centre: a long notice moves right, so
// that its first letter is not lost, while a short one stays centred.
TEST_F(Overlays, ACentredTextIsDrawnWhole) {
  struct Case {
    int letters;
    int first;
  };
  // Letters 4 pixels wide and 8 apart; the banner's block runs from 240 to 720, its centre at 400.
  for (const Case c : {Case{10, 400 - 76 / 2}, Case{45, 248}}) {
    overlays_.SetOverlayMessageText(std::string(static_cast<std::size_t>(c.letters), 'W'));
    overlays_.ShowOverlayMessage(BannerKind::kCentredShort, kUntilCleared, -1);
    Frame();
    LettersInRow row;
    bool inLetter = false;
    for (int x = 0; x < 800; ++x) {
      const Pixel pixel = At({x, 282});
      const bool letter = pixel != kGround && pixel != Background(2);
      if (letter && !inLetter) {
        ++row.count;
        if (row.first < 0) row.first = x;
        row.last = x;
      }
      inLetter = letter;
    }
    EXPECT_EQ(row.count, c.letters) << c.letters;
    EXPECT_EQ(row.first, c.first) << c.letters;
    EXPECT_EQ(row.last, c.first + 8 * (c.letters - 1)) << c.letters;
    overlays_.ClearOverlayMessage();
    Frame();
  }
}

TEST(BannerPositions, FollowTheScreenWidth) {
  struct Case {
    int width;
    Point centred;
    Point lower;
  };
  for (const Case& c : {Case{1600, {560, 555}, {20, 910}}, Case{1280, {400, 475}, {20, 730}},
                        Case{1024, {272, 345}, {20, 480}}, Case{640, {160, 275}, {20, 380}}}) {
    Banners banners(c.width);
    banners.ShowOverlayMessage(BannerKind::kCentred, 1, -1);
    EXPECT_EQ(banners.GetOverlayMessagePosition(), c.centred) << c.width;
    banners.ShowOverlayMessage(BannerKind::kCentredShort, 1, -1);
    EXPECT_EQ(banners.GetOverlayMessagePosition().x + 160, c.centred.x + 240) << c.width;
    banners.ShowOverlayMessage(BannerKind::kLowerAlternate, 1, -1);
    EXPECT_EQ(banners.GetOverlayMessagePosition(), c.lower) << c.width;
  }
}

// Lighting steps, counted in calls of the frame's step.
struct LightChangeCase {
  bool nightfall;
  int duration;
  std::vector<std::pair<int, LightingPalette>> palettes;
  int endsAt;
};

TEST_F(Overlays, DuskAndDawnWalkThroughTheirPalettesAndThenTurn) {
  using enum LightingPalette;
  const std::vector<LightChangeCase> cases{
      {true, 3, {{0, kDay}, {12, kDay}, {13, kEarlyDusk}, {26, kLateDusk}, {39, kNight}}, 52},
      {false, 2, {{0, kNight}, {9, kLateDusk}, {18, kEarlyDusk}, {27, kDay}}, 36},
      {true, 0, {{1, kEarlyDusk}, {2, kLateDusk}, {3, kNight}}, 4},
      {false, 1, {{3, kNight}, {4, kLateDusk}, {8, kEarlyDusk}, {12, kDay}}, 16},
  };
  for (const LightChangeCase& c : cases) {
    GameViewOverlays& overlays = overlays_;
    const bool wasDay = overlays.IsDaytime();
    if (c.nightfall) {
      overlays.BeginNightfall(c.duration);
    } else {
      overlays.BeginDaybreak(c.duration);
    }
    int calls = 0;
    for (const auto& [at, palette] : c.palettes) {
      for (; calls < at; ++calls) overlays.StepDayNightClock();
      EXPECT_EQ(TheSpriteBank().GetLightingPalette(), palette) << c.duration << " at " << at;
    }
    for (; calls < c.endsAt - 1; ++calls) overlays.StepDayNightClock();
    EXPECT_EQ(overlays.IsDaytime(), wasDay) << c.duration;
    overlays.StepDayNightClock();
    EXPECT_EQ(overlays.IsDaytime(), !c.nightfall) << c.duration;
    EXPECT_EQ(overlays.IsNighttime(), c.nightfall) << c.duration;
  }
}

TEST_F(Overlays, RainFromDryWeatherGrowsToAHeavyRainAndThenToThePresets) {
  overlays_.StartHeavyRain();
  EXPECT_EQ(overlays_.GetRainDropCount(), 30);
  for (int frame = 0; frame < 300; ++frame) overlays_.UpdateRain();
  EXPECT_EQ(overlays_.GetRainDropCount(), 300);
  overlays_.StartHeavyRain();
  for (int frame = 0; frame < 100; ++frame) overlays_.UpdateRain();
  EXPECT_EQ(overlays_.GetRainDropCount(), 400);
  EXPECT_EQ(overlays_.GetRainLevel(), 25);
  EXPECT_EQ(overlays_.GetRainIntensityClass(), RainIntensity::kHeavy);
}

// A plain panel over the map, for the rain to fall beside.
class StillPanel final : public GamePanel {
 public:
  StillPanel() : GamePanel(GamePanelKind::kPicture, {240, 160}) {}
};

TEST_F(Overlays, RainFallsBesideAnOpenPanelAndNotOnIt) {
  TheMapView().OpenMapViewPanel(std::make_unique<StillPanel>());
  const Rect panel = TheMapView().GetOpenGameDialog()->Area();
  overlays_.StartHeavyRain();
  for (int frame = 0; frame < 100; ++frame) overlays_.UpdateRain();
  bool panelDry = true;
  bool mapWet = false;
  const Rect view = TheMapView().GetViewRect();
  for (int y = view.y; y < view.y + view.height; ++y) {
    for (int x = view.x; x < view.x + view.width; ++x) {
      const bool wet = At({x, y}) != kGround;
      if (panel.Contains({x, y})) {
        panelDry = panelDry && !wet;
      } else {
        mapWet = mapWet || wet;
      }
    }
  }
  EXPECT_TRUE(panelDry);
  EXPECT_TRUE(mapWet);
  TheMapView().CloseMapViewPanel();
}

TEST_F(Overlays, StoppedRainDiesOutToItsFloorAndEnds) {
  overlays_.StartMediumRain();
  for (int frame = 0; frame < 270; ++frame) overlays_.UpdateRain();
  ASSERT_EQ(overlays_.GetRainDropCount(), 300);
  overlays_.StopRain();
  for (int frame = 0; frame < 149; ++frame) overlays_.UpdateRain();
  EXPECT_TRUE(overlays_.IsRaining());
  overlays_.UpdateRain();
  EXPECT_EQ(overlays_.GetRainDropCount(), 150);
  EXPECT_FALSE(overlays_.IsRaining());
}

// A fresh rain lies below its floor for its first frames.
TEST_F(Overlays, RainStoppedBelowItsFloorEndsAtOnce) {
  overlays_.StartLightRain();
  overlays_.UpdateRain();
  overlays_.StopRain();
  overlays_.UpdateRain();
  EXPECT_FALSE(overlays_.IsRaining());
}

TEST_F(Overlays, RainLightensTheViewAndLeavesNoTrace) {
  overlays_.StartHeavyRain();
  for (int frame = 0; frame < 60; ++frame) {
    overlays_.RestoreRainBackground();
    ASSERT_TRUE(ScreenIsBare()) << frame;
    overlays_.UpdateRain();
    ASSERT_FALSE(ScreenIsBare()) << frame;
  }
  // Only the view is rained on, not the panel below it.
  for (int x = 0; x < 800; ++x) ASSERT_EQ(At({x, 460}), kGround) << x;
}

TEST_F(Overlays, LightningKeepsOffTheSightLayerAndAFlashCutShortGivesBackTheLight) {
  SeedRandom(7, 11);
  overlays_.StartHeavyStorm();
  for (int frame = 0; frame < 270; ++frame) overlays_.UpdateRain();
  // Never while the sight layer greys the ground.
  Component<FogOfWar>::Create(true, true);
  for (int step = 0; step < 30'000; ++step) {
    overlays_.StepLightning();
    ASSERT_EQ(TheSpriteBank().GetLightingPalette(), LightingPalette::kDay) << step;
  }
  Component<FogOfWar>::Destroy();
  int steps = 0;
  while (TheSpriteBank().GetLightingPalette() != LightingPalette::kFlash && steps < 100'000) {
    overlays_.StepLightning();
    ++steps;
  }
  ASSERT_EQ(TheSpriteBank().GetLightingPalette(), LightingPalette::kFlash);
  overlays_.StopRain();
  overlays_.UpdateRain();
  ASSERT_FALSE(overlays_.IsRaining());
  overlays_.StepLightning();
  EXPECT_EQ(TheSpriteBank().GetLightingPalette(), LightingPalette::kDay);
}

// Every stored number out of its range: drop counts, hours and palettes.
TEST_F(Overlays, ASavedWeatherWithBadValuesLoadsSafely) {
  Bytes record(44, 0);
  const auto put16 = [&](int at, int value) {
    record[at] = static_cast<std::uint8_t>(value);
    record[at + 1] = static_cast<std::uint8_t>(value >> 8);
  };
  record[0] = 1;     // Raining,
  put16(2, 30000);   // toward far more drops than there are,
  put16(8, 20000);   // with as many now,
  record[19] = 200;  // at an hour past the day,
  record[20] = 230;  // whose dusk
  record[21] = 250;  // and dawn lie beyond it too,
  record[28] = 99;   // in palettes that do not exist.
  record[32] = 0xF0;
  record[33] = 0xFF;
  record[34] = 0xFF;
  record[35] = 0xFF;
  record[37] = 1;   // A storm,
  put16(38, -400);  // whose floor lies below nothing.
  record[40] = 3;
  bench_.home.Write("weather.sav", record);

  BinaryFile file;
  ASSERT_TRUE(file.OpenBinaryFile("weather.sav", FileMode::kRead));
  ASSERT_TRUE(overlays_.LoadWeatherState(file));
  // 200, 230 and 250 are the hours 8, 14 and 10: night comes at dawn's 10 first.
  EXPECT_TRUE(overlays_.IsNighttime());
  EXPECT_EQ(overlays_.GetRainDropCount(), 600);
  EXPECT_EQ(overlays_.GetCurrentWeatherType(), 13);
  for (int frame = 0; frame < 100; ++frame) {
    overlays_.RestoreRainBackground();
    overlays_.StepDayNightClock();
    overlays_.StepLightning();
    overlays_.UpdateRain();
    ASSERT_TRUE(IsLightingPalette(TheSpriteBank().GetLightingPalette())) << frame;
  }
  overlays_.RestoreRainBackground();
  EXPECT_TRUE(ScreenIsBare());
}

TEST_F(Overlays, WeatherSurvivesSavingAndAShortRecordFails) {
  overlays_.ApplyWeatherType(10);  // Heavy rain by night.
  for (int frame = 0; frame < 100; ++frame) {
    overlays_.StepDayNightClock();
    overlays_.UpdateRain();
  }
  ASSERT_TRUE(overlays_.IsNighttime());
  BinaryFile file;
  ASSERT_TRUE(file.OpenBinaryFile("weather.sav", FileMode::kReplace));
  ASSERT_TRUE(overlays_.SaveWeatherState(file) && file.CloseBinaryFile());
  EXPECT_EQ(ReadWholeFile("weather.sav").value().size(), 52U);

  Component<GameViewOverlays>::Create();
  GameViewOverlays& loaded = TheGameViewOverlays();
  ASSERT_TRUE(file.OpenBinaryFile("weather.sav", FileMode::kRead));
  ASSERT_TRUE(EnterChunk(file, WeatherStateRecord::kTag) && loaded.LoadWeatherState(file));
  EXPECT_EQ(loaded.GetCurrentWeatherType(), 10);
  EXPECT_EQ(loaded.GetRainDropCount(), overlays_.GetRainDropCount());
  // The light is rebuilt by a short walk that ends at night.
  EXPECT_EQ(TheSpriteBank().GetLightingPalette(), LightingPalette::kDay);
  for (int frame = 0; frame < 27; ++frame) loaded.StepDayNightClock();
  EXPECT_EQ(TheSpriteBank().GetLightingPalette(), LightingPalette::kNight);

  ASSERT_TRUE(file.Seek(20));
  EXPECT_FALSE(loaded.LoadWeatherState(file));
  Component<GameViewOverlays>::Destroy();
}

TEST_F(Overlays, WeatherTypesBringTheirLightAndRain) {
  overlays_.ApplyWeatherType(14);
  overlays_.ApplyWeatherType(-1);
  EXPECT_EQ(overlays_.GetCurrentWeatherType(), 0);

  overlays_.ApplyWeatherType(9);  // Medium rain by night, from day.
  EXPECT_TRUE(overlays_.IsRaining());
  for (int frame = 0; frame < 13; ++frame) overlays_.StepDayNightClock();
  EXPECT_EQ(TheSpriteBank().GetLightingPalette(), LightingPalette::kEarlyDusk);
  // A rain from dry weather heads for 300 drops, and so counts as heavy.
  EXPECT_EQ(overlays_.GetCurrentWeatherType(), 3);
  for (int frame = 0; frame < 39; ++frame) overlays_.StepDayNightClock();
  EXPECT_EQ(overlays_.GetCurrentWeatherType(), 10);

  overlays_.ApplyWeatherType(0);
  for (int frame = 0; frame < 300; ++frame) overlays_.UpdateRain();
  EXPECT_FALSE(overlays_.IsRaining());
  for (int frame = 0; frame < 52; ++frame) overlays_.StepDayNightClock();
  EXPECT_EQ(overlays_.GetCurrentWeatherType(), 0);
}

TEST_F(Overlays, ClearDayRollsOnlyWithRandomWeather) {
  TheAdvancedOptions().randomWeather = false;
  const std::uint32_t before = GetRandomStateLow();
  for (int now = 0; now < 1'000'000; now += 50) overlays_.UpdateWeather(now);
  EXPECT_EQ(GetRandomStateLow(), before);
  // With it, the host rolls once the weather has been still for long enough.
  TheAdvancedOptions().randomWeather = true;
  overlays_.UpdateWeather(2'000'000);
  EXPECT_NE(GetRandomStateLow(), before);
}

TEST_F(Overlays, ItIsDayAtFirst) {
  EXPECT_TRUE(overlays_.IsDaytime());
  EXPECT_FALSE(overlays_.IsNighttime());
  EXPECT_EQ(TheSpriteBank().GetLightingPalette(), LightingPalette::kDay);
}

}  // namespace
}  // namespace kv
