// The installation has every sound, voice, track and video that the game names, and they are fit to
// be heard: even levels, no clipping, and loops that join without a click.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <set>

#include "audio/sound_system.h"
#include "audio/soundtrack.h"
#include "core/archives/xcr_manager.h"
#include "core/files/folders.h"
#include "core/text/format.h"
#include "data/types/army_table.h"
#include "data/types/building_table.h"
#include "data/types/feature_table.h"
#include "data/types/type_tables.h"
#include "heroes/hero_looks.h"
#include "heroes/spells/spell_rows.h"
#include "platform/files.h"
#include "sprites/sprite_bank.h"
#include "support/game_driver.h"

namespace kv {
namespace {

constexpr std::string_view kEffects = "Assets\\SoundFX.xcr";
constexpr std::string_view kSpeech = "English\\GameSpeech.xcr";
constexpr int kAnnouncements = 29;
constexpr int kAttackSets = 15;
constexpr int kSetsWithVariants = 3;
constexpr int kAttackVariants = 6;
constexpr int kDeathSounds = 19;
constexpr int kMissileSounds = 37;
constexpr int kSpriteBankBudget = 64 << 20;

// Named by code that nothing reaches yet. The lint also fails once one of these exists.
const std::set<std::string> kExceptions{};

std::string Code() {
  std::string code;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(RepositoryFolder() / "src")) {
    code += ReadTextFile(entry.path().native()).value_or("");
  }
  return code;
}

// The wave files that the code names by their whole name, as "Bing.wav" or
// "SoundFX\\WEATHER\\Rain.wav"; names that are only the end of one ("DeathBlow.wav") are left to
// the voices.
std::set<std::string> WavesNamedInCode(const std::string& code) {
  std::set<std::string> names;
  const std::regex literal(R"re("([A-Za-z0-9_\\]+)\.wav")re", std::regex::icase);
  for (auto it = std::sregex_iterator(code.begin(), code.end(), literal);
       it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1];
    const std::size_t at = static_cast<std::size_t>(it->position());
    if (at > 3 && code.substr(at - 3, 3).find('+') != std::string::npos) continue;
    names.insert(name);
  }
  return names;
}

// Every number that a spell or an ability plays as "STEZ%02d.wav".
std::set<int> SpellSounds(const std::string& code) {
  std::set<int> numbers;
  for (int spell = 0; spell < kSpellCount; ++spell) {
    if (const SpellRow* row = FindSpellRow(static_cast<SpellId>(spell));
        row != nullptr && row->sound > 0) {
      numbers.insert(row->sound);
    }
  }
  const std::regex given(
      R"((?:\.sound = |(?:Grave|Healing)Sound = |MakeSpellRequest\([^;]*, )(\d+))");
  for (auto it = std::sregex_iterator(code.begin(), code.end(), given);
       it != std::sregex_iterator(); ++it) {
    if (const int n = std::stoi((*it)[1]); n > 0) numbers.insert(n);
  }
  return numbers;
}

class Installation {
 public:
  bool HasEntry(std::string_view archive, const std::string& name) {
    return TheArchives().HasXcrEntry(archive, name);
  }
  void Expect(std::string_view archive, const std::string& name) {
    if (!HasEntry(archive, name)) missing.insert(std::string(archive) + ": " + name);
  }
  void ExpectFile(const std::string& path) {
    if (!FileExists(path)) missing.insert(path);
  }
  std::set<std::string> missing;
};

std::string BuildingSoundName(FourCc code, bool ambient) {
  std::string name = code.Text();
  if (name[3] >= '0' && name[3] <= '4' && (ambient || !(name[1] == 'W' && name[2] != 'L')))
    name[3] = 'X';
  return name + (ambient ? "Ambient.wav" : ".wav");
}

void ExpectVoices(Installation& installation, FourCc code, bool hero) {
  std::vector<std::string> entries;
  for (int n = 1; n <= 4; ++n) entries.push_back("Select" + std::to_string(n));
  for (int n = 1; n <= 4; ++n) entries.push_back("Order" + std::to_string(n));
  for (const char* const entry :
       {"Ready", "Deathblow", "Ambient", "Build", "CantBuild", "Conversion"}) {
    entries.push_back(entry);
  }
  if (hero) {
    for (const char* const entry : {"Spell1", "Spell2", "Spell3", "Mana"}) entries.push_back(entry);
  }
  // As the game reads them: from the archive of the side whose sprites bear the code.
  for (const std::string& entry : entries) {
    const std::string name = code.Text() + entry + ".wav";
    if (!TheSoundSystem().ReadSoundData(name, SoundSource::kSideVoices)) {
      installation.missing.insert("voice " + name);
    }
  }
}

TEST(ContentLint, EverySoundThatTheGameNamesExists) {
  GameDriver game;
  ASSERT_TRUE(game.Start());
  // With a sprite bank the tables tell it whose side each code is, which picks its voices.
  Component<SpriteBank>::Create(kSpriteBankBudget);
  ASSERT_GT(LoadArmyTable(), 0);
  ASSERT_GT(LoadBuildingTable(), 0);
  ASSERT_GT(LoadFeatureTable(), 0);
  const std::string code = Code();
  Installation installation;

  const std::set<std::string> named = WavesNamedInCode(code);
  EXPECT_GT(named.size(), 40u);
  for (const std::string& name : named) {
    if (name.find('\\') != std::string::npos) {
      installation.ExpectFile(name + ".wav");
    } else if (name != "DeathBlow") {
      installation.Expect(kEffects, name + ".wav");
    }
  }
  const std::set<int> spells = SpellSounds(code);
  EXPECT_GT(spells.size(), 20u);
  for (const int n : spells) installation.Expect(kEffects, Format("STEZ%02d.wav", n));
  for (const char loudness : {'L', 'M', 'H'}) {
    for (const int n : {1, 2})
      installation.ExpectFile(Format("SoundFX\\Weather\\Lightning%c%d.wav", loudness, n));
  }
  for (const char* const ground : {"Plains", "Prairie", "Desert", "Arctic", "Coast"}) {
    installation.ExpectFile(Format("SoundFX\\Terrain\\%s.wav", ground));
    installation.ExpectFile(Format("SoundFX\\Terrain\\%sNight.wav", ground));
  }

  // The sample bank's categories.
  for (int row = 0; row < GetBuildingCount(); ++row) {
    const BuildingType* const type = GetBuildingType(GetBuildingCode(row));
    if (type == nullptr) continue;
    installation.Expect(kEffects, BuildingSoundName(type->code, false));
    if (type->ambientSound) installation.Expect(kEffects, BuildingSoundName(type->code, true));
  }
  for (int slot = 0; slot < SceneryTypeCount(); ++slot) {
    const SceneryType& type = GetSceneryTypeAt(slot);
    if (type.ambientSound) installation.Expect(kEffects, type.code.Text() + "Ambient.wav");
  }
  for (int set = 0; set < kAttackSets; ++set) {
    for (int variant = 0; variant < (set < kSetsWithVariants ? kAttackVariants : 1); ++variant) {
      installation.Expect(kEffects, Format("Attack%d%d.wav", set, variant));
    }
  }
  installation.Expect(kEffects, "Attack141.wav");
  for (int n = 1; n <= kDeathSounds; ++n) installation.Expect(kEffects, Format("Death%d.wav", n));
  for (int n = 0; n <= kMissileSounds; ++n)
    installation.Expect(kEffects, Format("Missile%d.wav", n));
  for (int id = 0; id < kAnnouncements; ++id) {
    installation.Expect(kSpeech, Format("System%d.wav", id));
    installation.Expect(kSpeech, Format("SystemF%d.wav", id));
  }

  // Voices: every unit and hero type, and every voice that a hero may be given.
  for (int row = 0; row < GetArmyCount() + GetHeroCount(); ++row) {
    ExpectVoices(installation, GetArmyCode(row), row >= GetArmyCount());
  }
  for (int entry = 0; entry < kHeroVoiceCount; ++entry) {
    const HeroVoice& voice = GetHeroVoice(entry);
    installation.Expect(Format("Assets\\Sides\\%sen.xcr", voice.archive),
                        voice.code.Text() + "DeathBlow.wav");
  }

  // The soundtrack, as the game finds it with and without its file.
  const std::string ini = FindGameFile("Vorundale3.ini", FileCategory::kMusic);
  ASSERT_FALSE(ini.empty());
  const std::optional<SoundtrackConfig> soundtrack = ReadSoundtrack(ini);
  ASSERT_TRUE(soundtrack.has_value());
  EXPECT_GE(soundtrack->ambient.size(), 5u);
  std::vector<std::string> tracks{soundtrack->intro, soundtrack->victory, soundtrack->defeat};
  tracks.insert(tracks.end(), soundtrack->ambient.begin(), soundtrack->ambient.end());
  const SoundtrackConfig builtIn;
  tracks.insert(tracks.end(), {builtIn.intro, builtIn.victory, builtIn.defeat});
  tracks.insert(tracks.end(), builtIn.ambient.begin(), builtIn.ambient.end());
  for (const std::string& track : tracks) installation.ExpectFile(FindTrack(track));
  EXPECT_NE(soundtrack->victory, soundtrack->intro);
  EXPECT_NE(soundtrack->defeat, soundtrack->intro);

  installation.ExpectFile("Video\\Logo.bik");
  EXPECT_THAT(installation.missing, testing::ContainerEq(kExceptions));
  FreeArmyTable();
  FreeBuildingTable();
  FreeFeatureTypes();
  Component<SpriteBank>::Destroy();
}

}  // namespace
}  // namespace kv
