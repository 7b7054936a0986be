// The retinue screen's small windows: renaming a veteran, the retinue's own name, and the popup
// of a unit's details that opens once the pointer has rested on its card.

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "audio/sound_sets.h"
#include "core/text/game_text.h"
#include "data/texts/name_tables.h"
#include "data/types/army_type.h"
#include "data/types/type_tables.h"
#include "display/interface/interface_system.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/retinue/retinue_state.h"
#include "heroes/screens/retinue_cards.h"
#include "heroes/screens/retinue_screen_internal.h"
#include "heroes/screens/retinue_screens.h"
#include "net/session/start_barrier.h"

namespace kv::retinue_screen {
namespace {

constexpr ControlId kNameField{3017};
constexpr ControlId kCompanyField{3018};
constexpr ControlId kCompanyHint{12097};
constexpr StringTableId kRecruitNotes{171};
constexpr int kNamedAfterBattleHint = 3;
constexpr int kEnterKeepsHint = 4;
constexpr Point kCompanyDialogAt{0, 5};
constexpr int kDialogDepth = 3000;
constexpr std::size_t kLongestName = 19;

// Names that a veteran may not take as they stand, for the story's own people bear them.
constexpr std::array<std::string_view, 11> kReservedNames{
    "Tavrin", "Oskel",  "Velumar", "Durgast",  "Yvenna", "Mirasel",
    "Pogrun", "Ulbrek", "Fenwold", "Tessavin", "Ibrenne"};

// The popup of a unit's details stands beside the pointer, over everything else.
constexpr int kPopupDepth = 33000;
constexpr ControlId kDetailHeadings{12004};
constexpr ControlId kDetailName{12002};
constexpr ControlId kDetailValues{12037};
constexpr Point kFurthestPopup{630, 450};
constexpr Point kPopupBesidePointer{16, 20};
constexpr int kPopupAfterTicks = 650;
constexpr std::array<TextId, 5> kDetailWords{TextId{258}, TextId{259}, TextId{260}, TextId{261},
                                             TextId{755}};

// What the details popup shows of a unit, or of a type that can be recruited.
struct UnitDetails {
  int typeIndex = 0;
  std::array<int, 5> values{};  // Combat, health, speed, damage and range.
};

UnitDetails DetailsOf(const UnitRecord& unit) {
  return {unit.typeIndex,
          {unit.combat, unit.maxHitPoints, unit.speed, unit.attack.damage, unit.attack.range}};
}

// What the details popup tells of the card on that screen, if anything.
std::optional<UnitDetails> DetailedUnit(ScreenId card) {
  const RetinueChoices& choices = GetRetinueChoices();
  for (int n = 0; n < kRetinueSlotCount; ++n) {
    if (card == VeteranCard(n)) {
      const RetinueSlot& veteran = GetCurrentHero().retinue[n];
      if (!veteran.inUse) return std::nullopt;
      return DetailsOf(veteran.unit);
    }
    if (card != LeftCard(n)) continue;
    if (!Recruiting()) {
      if (choices.candidates[n].typeIndex < 0) return std::nullopt;
      return DetailsOf(choices.candidates[n]);
    }
    const int type = choices.recruitTypes[n];
    if (type < 0) return std::nullopt;
    const ArmyType& army = GetArmyTypeAt(type);
    return UnitDetails{
        type, {army.combat, army.hitPoints, army.speed, army.attack.damage, army.attack.range}};
  }
  return std::nullopt;
}

bool SameLetters(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

std::string AllowedVeteranName(std::string name) {
  if (name.size() > kLongestName) name.resize(kLongestName);
  for (const std::string_view reserved : kReservedNames) {
    if (SameLetters(name, reserved)) return std::string(reserved) + "2";
  }
  return name;
}

// Esc leaves a dialog unchanged. While its field has the focus the key reaches the dialog as
// an edit key, once the field has put its text back; otherwise as a plain key.
bool IsEscape(const InterfaceEvent& event) {
  return (event.kind == InterfaceEventKind::kEventKey ||
          event.kind == InterfaceEventKind::kEventEditKey) &&
         event.Key() == InterfaceKeyCode::kEscape;
}

void CloseRenameDialog() {
  {
    ScreenChange change;
    TheInterface().CloseInterfaceScreen(kRenameDialog);
  }
  state.renameTarget = -1;
  state.active = true;
}

void HandleRenameEvent(const InterfaceEvent& event) {
  if (Recruiting() || state.renameTarget < 0) return;
  if (IsEscape(event)) {
    CloseRenameDialog();
    return;
  }
  if (!event.IsCommittedEdit() || event.control != kNameField) return;
  const std::string typed =
      TheInterface().GetEditFieldText({kRenameDialog, kNameField}).value_or(std::string());
  EditCurrentHero().retinue[state.renameTarget].unit.name = AllowedVeteranName(typed);
  CloseRenameDialog();
  RefreshRetinueScreen();
}

void CloseCompanyDialog() {
  {
    ScreenChange change;
    TheInterface().CloseInterfaceScreen(kCompanyDialog);
  }
  state.active = true;
}

// The retinue's name can be read before a battle, and changed after one.
void HandleRetinueTextEvent(const InterfaceEvent& event) {
  if (IsEscape(event)) {
    CloseCompanyDialog();
    return;
  }
  if (!event.IsCommittedEdit() || event.control != kCompanyField || Recruiting()) return;
  const std::string typed =
      TheInterface().GetEditFieldText({kCompanyDialog, kCompanyField}).value_or(std::string());
  EditCurrentHero().retinueText = typed;
  CloseCompanyDialog();
}

void HandleUnitDetailsEvent(const InterfaceEvent& event) {
  if (event.kind != InterfaceEventKind::kEventPointerMove) return;
  {
    ScreenChange change;
    TheInterface().CloseInterfaceScreen(kDetailsPopup);
  }
  state.active = true;
  state.hoverTicks = 0;
}

void OpenDetailsPopup(const UnitDetails& unit) {
  state.active = false;
  // Just below and right of the pointer, so that the arrow hides none of it.
  const Point wanted = state.pointer + kPopupBesidePointer;
  const Point at{std::min(wanted.x, kFurthestPopup.x), std::min(wanted.y, kFurthestPopup.y)};
  InterfaceSystem& interface = TheInterface();
  ScreenChange change;
  if (!interface.OpenInterfaceScreen(kDetailsPopup, at, kPopupDepth, HandleUnitDetailsEvent)) {
    state.active = true;
    return;
  }
  for (int i = 0; i < std::ssize(kDetailWords); ++i) {
    SetText({kDetailsPopup, kDetailHeadings, i}, GetGameString(kDetailWords[i]));
  }
  SetText({kDetailsPopup, kDetailName}, GetArmyNameText(unit.typeIndex));
  for (int i = 0; i < std::ssize(unit.values); ++i) {
    SetText({kDetailsPopup, kDetailValues, i}, std::to_string(unit.values[i]));
  }
}

}  // namespace

void OpenRenameDialog(int n) {
  PlayClickSound();
  const Point at{kVeteranX[n] + 2, kCardY[n] + 94};
  ScreenChange change;
  InterfaceSystem& interface = TheInterface();
  if (!interface.OpenInterfaceScreen(kRenameDialog, at, kDialogDepth, HandleRenameEvent)) return;
  const ControlRef field{kRenameDialog, kNameField};
  interface.SetEditFieldState(field, ControlState::kNormal);
  interface.SetEditFieldText(field, GetCurrentHero().retinue[n].unit.name.View());
  interface.FocusEditField(field, true);
  state.renameTarget = n;
  state.active = false;
}

void OpenCompanyDialog() {
  PlayClickSound();
  ScreenChange change;
  InterfaceSystem& interface = TheInterface();
  if (!interface.OpenInterfaceScreen(kCompanyDialog, kCompanyDialogAt, kDialogDepth,
                                     HandleRetinueTextEvent))
    return;
  const ControlRef field{kCompanyDialog, kCompanyField};
  interface.SetEditFieldState(field, ControlState::kNormal);
  interface.SetEditFieldText(field, GetCurrentHero().retinueText.View());
  interface.FocusEditField(field, true);
  // Before a battle the name is only shown, and the screen waits behind the strip: say so.
  const ControlRef hint{kCompanyDialog, kCompanyHint};
  interface.SetLabelText(
      hint, interface.GetInterfaceString(kRecruitNotes,
                                         Recruiting() ? kNamedAfterBattleHint : kEnterKeepsHint));
  interface.SetLabelAlignment(hint, TextAlignment::kCentre);
  state.active = false;
}

// The details of the card under the pointer, once it has rested there a while.
void CountHoverTick() {
  if (state.pickedVeteran >= 0 || state.pickedCandidate >= 0) state.hoverTicks = 0;
  if (++state.hoverTicks <= kPopupAfterTicks) return;
  state.hoverTicks = 0;
  const XciControlItem* under = TheInterface().FindInterfaceControlAt(state.pointer);
  if (under == nullptr || under->screen == nullptr) return;
  if (const std::optional<UnitDetails> unit = DetailedUnit(under->screen->number)) {
    OpenDetailsPopup(*unit);
  }
}

}  // namespace kv::retinue_screen
