// The summary of another player's hero: its portrait, name, race, level, attributes and skills.
// The set-up screen asks that player's machine for it, and the answer opens this screen.
#include "frontend/hero_summary.h"

#include <optional>
#include <string>
#include <utility>

#include "core/text/game_text.h"
#include "display/interface/interface_system.h"
#include "frontend/setup_protocol.h"
#include "heroes/hero_bonuses.h"
#include "heroes/race_names.h"
#include "heroes/screens/hero_figures.h"
#include "net/send.h"
#include "net/session/net_session.h"

namespace kv {
namespace {

constexpr ControlId kHeroName{5501};
constexpr ControlId kFacts{5502};  // Who brings it, its race, its level and class.
constexpr ControlId kAttribute{5503};
constexpr ControlId kSkillsHeading{5504};
constexpr ControlId kSkill{5505};
constexpr ControlId kClose{374};
constexpr ControlId kPortrait{21037};  // Drawn by the hero screens' portrait routine.
constexpr TextId kBroughtByText{3500};
constexpr TextId kLevelText{3501};
constexpr TextId kSkillsText{3502};
constexpr TextId kSkillLineText{3503};
constexpr TextId kNoSkillsText{3504};
constexpr TextId kFirstAttributeText{696};  // "Strength %d", then the other three.

// Over the set-up screen and its chat.
constexpr int kDepth = 30100;

int askedPosition = -1;
bool figuresOpen = false;

constexpr ControlRef On(ControlId control, int index = 0) {
  return {screen::kHeroSummary, control, index};
}

void Label(ControlRef ref, std::string_view text, bool centred = false) {
  TheInterface().SetLabelText(ref, text);
  if (centred) TheInterface().SetLabelAlignment(ref, TextAlignment::kCentre);
}

void OnSummaryEvent(const InterfaceEvent& event) {
  if (event.IsClickOn(kClose)) CloseHeroSummary();
}

void ShowFacts(const PlayerInfoMessage& hero) {
  Label(On(kHeroName), hero.name.View(), true);
  Label(On(kFacts, 0),
        FormatGameString(kBroughtByText, TheNetSession().GetPlayerName(hero.position)));
  Label(On(kFacts, 1), hero.race == Race::kNone ? std::string() : GetRaceName(hero.race));
  Label(On(kFacts, 2), FormatGameString(kLevelText, hero.level, GetClassName(hero.heroClass)));
  for (const HeroAttribute attribute : kAllHeroAttributes) {
    const int row = ToIndex(attribute);
    Label(On(kAttribute, row),
          FormatGameString(TextId{ToIndex(kFirstAttributeText) + row}, hero.attributes[attribute]));
  }
}

// The skills that the hero has, in its own order; the rows left over stay empty.
void ShowSkills(const PlayerInfoMessage& hero) {
  Label(On(kSkillsHeading), GetGameString(kSkillsText), true);
  int row = 0;
  for (const HeroSkill& skill : hero.skills) {
    if (skill.type == BonusType::kNone) continue;
    Label(On(kSkill, row++),
          FormatGameString(kSkillLineText, GetBonusTypeName(skill.type), skill.level));
  }
  if (row == 0) Label(On(kSkill, row++), GetGameString(kNoSkillsText));
  for (; row < kHeroSkillCount; ++row) Label(On(kSkill, row), "");
}

}  // namespace

void AskForPlayerHero(int position) {
  NetSession& session = TheNetSession();
  const std::optional<PeerId> machine = session.GetPlayerIdAtPosition(position);
  if (!machine || position == session.GetLocalPlayerSlot()) return;
  askedPosition = position;
  SendGameMessage(PlayerInfoRequest{.asker = session.GetLocalPlayerId()},
                  {.to = *machine, .runHere = false});
}

int GetAskedHeroPosition() { return askedPosition; }
void ForgetAskedHero() { askedPosition = -1; }

void ShowHeroSummary(const PlayerInfoMessage& hero) {
  askedPosition = -1;
  if (!Component<InterfaceSystem>::Exists()) return;
  InterfaceSystem& interface = TheInterface();
  if (!interface.IsInterfaceScreenOpen(screen::kHeroSummary)) {
    if (!interface.OpenInterfaceScreen(screen::kHeroSummary, {}, kDepth, OnSummaryEvent)) return;
    interface.SetTopScreenModal();
    OpenHeroFigures();
    figuresOpen = true;
  }
  ShowHeroPortrait(hero.portrait, hero.figure);
  ShowFacts(hero);
  ShowSkills(hero);
  interface.SetButtonState(On(kClose), ControlState::kNormal);
  interface.RedrawInterfaceControl(On(kPortrait));
}

void CloseHeroSummary() {
  askedPosition = -1;
  if (std::exchange(figuresOpen, false)) CloseHeroFigures();
  if (Component<InterfaceSystem>::Exists())
    TheInterface().CloseInterfaceScreen(screen::kHeroSummary);
}

}  // namespace kv
