// What the retinue screen shares with its small windows: its state while it is open, the windows
// that close with it, and how each of them is opened.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/content_ids.h"
#include "core/geometry.h"
#include "display/interface/control_item.h"
#include "heroes/retinue/retinue.h"
#include "heroes/retinue/retinue_slot.h"
#include "heroes/screens/retinue_screens.h"

namespace kv::retinue_screen {

inline constexpr ScreenId kRetinueScreen{233};
inline constexpr int kDepth = 2000;
// On every card.
inline constexpr ControlId kCard{215};
inline constexpr ControlId kRename{216};

inline constexpr ScreenId kRenameDialog{250};
inline constexpr ScreenId kCompanyDialog{251};
inline constexpr ScreenId kDetailsPopup{300};

struct RetinueScreenState {
  bool open = false;
  bool active = false;
  RetinueMode mode = RetinueMode::kReview;
  // What the row of new veterans needs said: nothing, that nobody proved himself, or that the one
  // offered is a volunteer.
  int veteransNote = -1;
  std::uint32_t openedAt = 0;
  std::array<RetinueSlot, kRetinueSlotCount> backup{};
  PerRetinueSlot<bool> veteranSelectable{};
  PerRetinueSlot<bool> recruitAffordable{};
  int pickedVeteran = -1;
  int pickedCandidate = -1;
  int renameTarget = -1;
  int hoverTicks = 0;
  Point pointer;
};

// One retinue screen is open at a time.
extern RetinueScreenState state;

std::string String(StringTableId table, int index);
void SetText(ControlRef control, std::string_view text);

// The name of the veteran on that card, and the name of the whole retinue.
void OpenRenameDialog(int n);
void OpenCompanyDialog();
// What a click on a card does: pick a unit up, put it down in another place, or choose it for the
// battle.
void HandleVeteranCardEvent(int n, const InterfaceEvent& event);
void HandleLeftCardEvent(int n, const InterfaceEvent& event);
void ClearPicks();
// A carried card follows the pointer.
void OnPointerMoved(const InterfaceEvent& event);

// The details of the card under the pointer, once it has rested there a while.
void CountHoverTick();

}  // namespace kv::retinue_screen
