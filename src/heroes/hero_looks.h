// What a hero may look and sound like: its voices, figures and portraits, race by race.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/four_cc.h"
#include "data/race.h"

namespace kv {

struct HeroVoice {
  FourCc code;
  std::string_view archive;  // The voices' archive, without its language and extension.
};

struct HeroFigure {
  FourCc code;
  std::string_view archive;
};

inline constexpr int kHeroVoiceCount = 20;
inline constexpr int kHeroFigureCount = 17;

const HeroVoice& GetHeroVoice(int entry);
const HeroFigure& GetHeroFigure(int entry);
// The voice with the code, else the first.
int FindHeroVoice(FourCc code);

// The choices open to a race, the race's default first. Fewer voices outside English.
std::span<const int> GetRaceVoices(Race race);
std::span<const int> GetRaceFigures(Race race);
std::span<const int> GetRacePortraits(Race race);

// The next choice in a list, round at either end. One that is not listed goes to the first.
int StepLooksChoice(std::span<const int> choices, int current, int step);

FourCc GetRaceDefaultHeroCode(Race race);  // The code of the race's first voice.
int GetRaceDefaultPortrait(Race race);

// The portraits' archive, and a portrait's picture in it.
inline constexpr std::string_view kPortraitArchive = "Portraits.xcr";
std::string PortraitFileName(int portrait);

}  // namespace kv
