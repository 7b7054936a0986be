/*
 * Holds the tables of voices, figures and portraits and picks from them by race. A race's row is
 * made of lists of numbers: those for voices and figures are positions in the two tables above it,
 * while a portrait's number goes into its file name. The first number of a list is the default,
 * and a screen can walk the list with StepLooksChoice. The language decides which list of voices
 * applies.
 */
#include "heroes/hero_looks.h"

#include <algorithm>
#include <array>

#include "core/text/format.h"
#include "core/text/language.h"

namespace kv {
namespace {

// The lists in kRaceLooks refer to these by position, so a new voice belongs at the end. The last
// eight share an archive and differ only in their codes.
constexpr std::array<HeroVoice, kHeroVoiceCount> kVoices{{
    {"AHHX"_cc, "KnightsVoices"},     {"ADHX"_cc, "DwarvesVoices"},
    {"AUHX"_cc, "UndeadVoices"},      {"AMHX"_cc, "BarbariansVoices"},
    {"ABHX"_cc, "MinotaursVoices"},   {"AOHX"_cc, "OrcsVoices"},
    {"AEHX"_cc, "HighElvesVoices"},   {"AWHX"_cc, "WoodElvesVoices"},
    {"AKHX"_cc, "DarkElvesVoices"},   {"AFHX"_cc, "FeyVoices"},
    {"AAHX"_cc, "DarkDwarvesVoices"}, {"AVHX"_cc, "DaemonsVoices"},
    {"AXH0"_cc, "DefaultVoices"},     {"AXH1"_cc, "DefaultVoices"},
    {"AXH2"_cc, "DefaultVoices"},     {"AXH3"_cc, "DefaultVoices"},
    {"AXH4"_cc, "DefaultVoices"},     {"AXH5"_cc, "DefaultVoices"},
    {"AXH6"_cc, "DefaultVoices"},     {"AXH7"_cc, "DefaultVoices"},
}};

// Also referred to by position. Several codes may share one archive, as the three that use
// Knights.xcr do.
constexpr std::array<HeroFigure, kHeroFigureCount> kFigures{{
    {"AHHX"_cc, "Knights.xcr"},
    {"ADHX"_cc, "Dwarves.xcr"},
    {"AUHX"_cc, "Undead.xcr"},
    {"AMHX"_cc, "Barbarians.xcr"},
    {"ABHX"_cc, "Minotaurs.xcr"},
    {"AOHX"_cc, "Orcs.xcr"},
    {"AEHX"_cc, "HighElves.xcr"},
    {"AWHX"_cc, "WoodElves.xcr"},
    {"AKHX"_cc, "DarkElves.xcr"},
    {"AFHX"_cc, "Fey.xcr"},
    {"AAHX"_cc, "DarkDwarves.xcr"},
    {"AVHX"_cc, "Daemons.xcr"},
    {"ARHX"_cc, "Swarm.xcr"},
    {"AHH0"_cc, "Knights.xcr"},
    {"AHH1"_cc, "Knights.xcr"},
    {"ALHX"_cc, "Saurian.xcr"},
    {"APHX"_cc, "Empire.xcr"},
}};

// Each race's lists, its default first.
struct RaceLooks {
  // Positions in kVoices.
  std::span<const int> voices;
  std::span<const int> fewerVoices;  // Outside English, where fewer voices are recorded.
  // Positions in kFigures, which has an order of its own: 12 is ARHX here, but AXH0 among the
  // voices.
  std::span<const int> figures;
  std::span<const int> portraits;
};

// Gives each list storage that lasts as long as the program, so the spans in RaceLooks and those
// handed to callers stay valid.
template <int... values>
constexpr std::array<int, sizeof...(values)> kList{values...};

// Rows follow the order of Race. No list may be empty, since the defaults and StepLooksChoice take
// its front. The two lists of voices may start differently: the thirteenth race starts with 14,
// AXH2, in English and with 6, AEHX, elsewhere.
constexpr RaceLooks kRaceLooks[kRaceCount]{
    {kList<0, 15, 9, 6, 7, 12, 14>, kList<0, 9, 6, 7>, kList<0, 9, 13, 14, 6>,
     kList<0, 21, 29, 30, 33, 36, 37, 38, 40, 43, 45, 48, 49, 51, 57, 58, 72, 74, 85, 87, 17, 27,
           46>},
    {kList<1, 10, 13, 0, 12>, kList<1, 10, 0>, kList<1, 10>,
     kList<1, 20, 25, 32, 33, 37, 58, 64, 65, 66, 67, 77>},
    {kList<2, 17, 4, 5, 8, 11, 12, 16, 19>, kList<2, 4, 5, 8, 11>, kList<2, 8, 14>,
     kList<2, 34, 35, 44, 45, 52, 59, 76, 80, 89, 31>},
    {kList<3, 2, 4, 5, 7, 12, 18, 19>, kList<3, 2, 4, 5, 7>, kList<3, 7>,
     kList<3, 21, 23, 37, 38, 42, 48, 68, 71, 73, 46>},
    {kList<4, 2, 5, 11, 12, 19>, kList<4, 2, 5, 11>, kList<4>, kList<4, 39, 56>},
    {kList<5, 4, 2, 11, 12, 19>, kList<5, 4, 2, 11>, kList<5>,
     kList<5, 16, 19, 41, 42, 53, 78, 79>},
    {kList<6, 7, 14, 0, 9, 15>, kList<6, 7, 0, 9>, kList<6, 7, 9, 13>,
     kList<6, 17, 27, 28, 46, 47, 50, 60, 43, 87>},
    {kList<7, 6, 8, 14, 0, 9, 12, 18>, kList<7, 6, 8, 0, 9>, kList<7, 9, 13>,
     kList<7, 18, 22, 28, 46, 47, 50, 60, 74, 21, 43>},
    {kList<8, 14, 2, 7, 11, 12, 16>, kList<8, 2, 7, 11>, kList<8, 2>,
     kList<8, 24, 31, 54, 55, 75, 88, 89>},
    {kList<9, 0, 15, 6, 7, 8, 14, 18>, kList<9, 0, 6, 7, 8>, kList<9, 6, 7, 8>,
     kList<9, 87, 61, 70, 22, 28, 31, 50, 54, 55, 60, 74, 75>},
    {kList<10, 1, 13, 2, 11, 12>, kList<10, 1, 2, 11>, kList<10, 1>,
     kList<10, 20, 33, 37, 40, 45, 64, 65, 66, 67, 77>},
    {kList<11, 17, 2, 4, 5, 12, 19>, kList<11, 2, 4, 5>, kList<11>,
     kList<11, 26, 45, 62, 63, 69, 80>},
    {kList<14, 6, 7, 8, 18, 0, 9, 12, 15>, kList<6, 7, 8, 0, 9>, kList<16, 0, 9, 13, 14, 6>,
     kList<27, 46, 74, 12, 21, 29, 30, 33, 36, 37, 38, 40, 43, 48, 49, 51, 57, 58, 72, 85, 86>},
    {kList<12, 17, 19, 11>, kList<11>, kList<15>, kList<13, 82, 84>},
    {kList<2, 4, 5, 11, 12, 17, 19>, kList<2, 4, 5, 11>, kList<12>, kList<14, 80, 81, 89, 63>},
    {kList<17, 2, 4, 5, 11, 12, 19, 8, 14>, kList<2, 4, 5, 11, 8>, kList<14, 2, 8>,
     kList<15, 76, 42, 44, 86, 88, 89, 54, 55>},
};

// A record read from a file may name no race; it is shown with the first one's choices.
const RaceLooks& LooksOf(Race race) { return kRaceLooks[IsRace(race) ? ToIndex(race) : 0]; }

}  // namespace

// An entry outside the table throws std::out_of_range, and so does a negative one, which turns
// into a huge index.
const HeroVoice& GetHeroVoice(int entry) { return kVoices.at(entry); }
const HeroFigure& GetHeroFigure(int entry) { return kFigures.at(entry); }

// The result is a valid entry in any case, so a caller cannot tell an unknown code from the first
// voice.
int FindHeroVoice(FourCc code) {
  for (int entry = 0; entry < kHeroVoiceCount; ++entry) {
    if (kVoices[entry].code == code) return entry;
  }
  return 0;
}

// The language is asked on each call, so a voice picked in English may be absent from the list
// after a change of language.
std::span<const int> GetRaceVoices(Race race) {
  const RaceLooks& looks = LooksOf(race);
  return GetLanguageId() == LanguageId::kEnglish ? looks.voices : looks.fewerVoices;
}
std::span<const int> GetRaceFigures(Race race) { return LooksOf(race).figures; }
std::span<const int> GetRacePortraits(Race race) { return LooksOf(race).portraits; }

int StepLooksChoice(std::span<const int> choices, int current, int step) {
  const auto found = std::ranges::find(choices, current);
  // Here step plays no part, so an unlisted choice lands on the default in both directions.
  if (found == choices.end()) return choices.front();
  const int count = static_cast<int>(choices.size());
  const int index = static_cast<int>(found - choices.begin());
  // The remainder of a negative number is negative in C++, hence the added count. In a list of
  // four, a step of -1 from index 0 gives -1, then 3, the last choice; a step of 1 from index 3
  // gives 0.
  return choices[((index + step) % count + count) % count];
}

// Follows the language too, as it takes the front of whichever list of voices applies.
FourCc GetRaceDefaultHeroCode(Race race) { return kVoices[GetRaceVoices(race).front()].code; }
int GetRaceDefaultPortrait(Race race) { return GetRacePortraits(race).front(); }

// Pads to two digits, so 7 becomes Portrait07.bmp.
std::string PortraitFileName(int portrait) { return Format("Portrait%02d.bmp", portrait); }

}  // namespace kv
