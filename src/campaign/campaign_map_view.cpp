// The world map: its captions, its scrolling, the hero's marker and what a click on it opens.

#include "campaign/campaign_map_view.h"

#include <algorithm>

#include "audio/sound_sets.h"
#include "audio/sound_system.h"
#include "campaign/campaign_entry.h"
#include "campaign/campaign_model.h"
#include "campaign/campaign_rules.h"
#include "campaign/location_menu.h"
#include "campaign/screens/campaign_pages.h"
#include "campaign/screens/journal.h"
#include "core/component.h"
#include "core/system/log_file.h"
#include "core/text/format.h"
#include "data/types/army_table.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "frontend/help.h"
#include "frontend/main_menu.h"
#include "frontend/message_box.h"

namespace kv {
namespace {

// Runs the campaign's map screen: entering and leaving it, scrolling, captions and input.
// EnterCampaignMap opens the screens, loads the campaign through OpenCampaign and either shows the
// result or returns to the main menu. From then on HandleCampaignMapEvent turns clicks, keys and
// timer events into menus, pages and scrolling. The scroll position in the shared view ties these
// together: it converts between screen and map, and the hero's marker, a screen of its own, has to
// be moved when it changes.
constexpr int kDepth = 10000;
// Outside the 800 by 600 screen, so the marker is out of sight until MoveHeroMarker places it.
constexpr Point kMarkerParking{1000, 1000};
constexpr ControlId kMapArea{246};
constexpr ControlId kMenuButton{397};
constexpr ControlId kCaptions{12080};
constexpr int kCrownsCaption = 0;
constexpr int kDateCaption = 1;
constexpr ControlId kStatusLine{12091};
constexpr ControlId kMapPicture{21554};
constexpr int kMapPictureDepthOffset = -2;

constexpr StringTableId kMapStrings{313};
constexpr int kDateFormat = 1;  // Year, then day.
constexpr int kCrownsFormat = 2;
constexpr int kStatusDefaultFirst = 3;
constexpr int kStatusDefaultSecond = 4;
constexpr std::size_t kMaxStatusLength = 259;

constexpr SurfaceId kMapSurface{721};
constexpr SurfaceId kMarkerSurface{715};

constexpr Size kScreenSize{800, 600};
// The furthest scroll at which the view still lies wholly on the map.
constexpr Point kMaxScroll{kCampaignMapWidth - 800, kCampaignMapHeight - 600};
// How far from a place, in map pixels, the pointer may be and still pick it.
constexpr int kPickRadius = 75;

CampaignMapView view;

ControlRef On(ControlId control, int index = 0) { return {screen::kCampaignMap, control, index}; }

// Pixels per key press or timer event: 10 for option 0, 18 for 1, 26 for 2.
int ScrollStep() { return TheCampaign().options.scrollStep * 8 + 10; }

void ScrollBy(Point delta) {
  const Point before = view.scroll;
  view.scroll.x = std::clamp(view.scroll.x + delta.x, 0, kMaxScroll.x);
  view.scroll.y = std::clamp(view.scroll.y + delta.y, 0, kMaxScroll.y);
  // At the map's edge the clamp undoes the move, and the redraw is spared.
  if (view.scroll == before) return;
  MoveHeroMarker();
  TheInterface().RedrawInterfaceScreen(screen::kCampaignMap);
}

void HandleKey(InterfaceKeyCode key) {
  const int step = ScrollStep();
  if (key == InterfaceKeyCode{'J'} || key == InterfaceKeyCode{'j'}) {
    PlayClickSound();
    OpenJournalScreen();
    return;
  }
  switch (key) {
    case InterfaceKeyCode::kRight: ScrollBy({step, 0}); break;
    case InterfaceKeyCode::kLeft: ScrollBy({-step, 0}); break;
    case InterfaceKeyCode::kDown: ScrollBy({0, step}); break;
    case InterfaceKeyCode::kUp: ScrollBy({0, -step}); break;
    case InterfaceKeyCode::kF1: ShowScreenHelp(HelpPage::kCampaign, true); break;
    default: break;
  }
}

// Tests for the outermost pixels, such as x 0 and 799. In a corner both axes are set, so the view
// moves diagonally.
void ScrollAtEdge() {
  const Point cursor = TheDisplay().GetCursorClientPos();
  const int step = ScrollStep();
  Point delta;
  if (cursor.x == kScreenSize.width - 1) delta.x = step;
  if (cursor.x == 0) delta.x = -step;
  if (cursor.y == kScreenSize.height - 1) delta.y = step;
  if (cursor.y == 0) delta.y = -step;
  if (delta != Point{}) ScrollBy(delta);
}

// Places are stored in map coordinates, so the scroll is added: pointer x 300 at scroll 500 looks
// around 800. A negative result means that none is near enough.
int LocationUnderCursor() {
  const Point cursor = TheDisplay().GetCursorClientPos();
  return FindNearestCampaignLocation(cursor.x + view.scroll.x, cursor.y + view.scroll.y,
                                     kPickRadius, true);
}

std::string String(int index) { return TheInterface().GetInterfaceString(kMapStrings, index); }

bool OpenMapScreens(std::string_view heroName) {
  InterfaceSystem& interface = TheInterface();
  view.inputEnabled = true;
  view.scroll = {};
  view.skipNextClick = false;
  TheDisplay().EnsureSurfaceLoaded(kMapSurface);
  TheDisplay().EnsureSurfaceLoaded(kMarkerSurface);
  interface.OpenInterfaceScreen(screen::kHeroMarker, kMarkerParking, kDepth, {});
  interface.OpenInterfaceScreen(screen::kCampaignMap, {}, kDepth, HandleCampaignMapEvent);
  interface.MoveInterfaceControl(On(kMapPicture),
                                 {.x = 0, .y = 0, .depth = kMapPictureDepthOffset});
  // The name has to be set first, since OpenCampaign finds the hero's files by it.
  SetCampaignHeroName(heroName);
  // A campaign that loads but has no current place counts as a failure too, as the map would have
  // nowhere to put the hero.
  return OpenCampaign(true) && TheCampaign().current.index >= 0;
}

// A campaign whose world cannot be read leads back to the main menu, with a word on why.
void GiveUpCampaign() {
  WriteLogLine("Campaign: the campaign of %s cannot be played", TheCampaign().heroName);
  // The screens were opened before the campaign was read, so they are closed again here.
  LeaveCampaignMap();
  ShowMainMenu();
  ShowMessageBox({.title = TheInterface().GetInterfaceString(kMapStrings, 0),
                  .lines = {TheInterface().GetInterfaceString(kMapStrings, 6)}});
}

}  // namespace

const CampaignMapView& GetCampaignMapView() { return view; }

void EnterCampaignMap(std::string_view heroName) {
  bool opened = false;
  {
    // Lasts to the end of this block, so it is over before the message box, the video or the help
    // comes up.
    const ScreenChange change;
    opened = OpenMapScreens(heroName);
    if (opened) {
      TheInterface().SetButtonState(On(kMenuButton), ControlState::kNormal);
      TheInterface().SetButtonState(On(kMapArea), ControlState::kNormal);
      // Centring sets the scroll from which MoveHeroMarker then works out the marker's place, so
      // the two keep this order.
      UpdateCampaignMapCaptions(true);
      MoveHeroMarker();
      static_cast<void>(LoadArmyTable());
    }
  }
  if (!opened) return GiveUpCampaign();
  PlayDueCampaignIntro();
  ShowScreenHelp(HelpPage::kCampaign, false);
  // Set last: IsCampaignMapOpen stays false through the calls for the opening and the help, and
  // after a failed entry.
  view.mapOpen = true;
}

// Also serves a failed entry and the start of a battle. The location menu lies over the map and
// goes first.
void LeaveCampaignMap() {
  CloseLocationMenu();
  TheInterface().CloseInterfaceScreen(screen::kCampaignMap);
  TheInterface().CloseInterfaceScreen(screen::kHeroMarker);
  view.mapOpen = false;
}

bool IsCampaignMapOpen() { return view.mapOpen; }

// Puts the status line back to its default as well, so a caller that wants another text sets it
// afterwards.
void UpdateCampaignMapCaptions(bool centre) {
  InterfaceSystem& interface = TheInterface();
  interface.SetControlValue(On(kCaptions, kDateCaption), 1);
  interface.SetLabelText(On(kCaptions, kDateCaption),
                         Format(String(kDateFormat), GetCampaignYear(), GetCampaignDay()));
  interface.SetControlValue(On(kCaptions, kCrownsCaption), 1);
  interface.SetLabelText(On(kCaptions, kCrownsCaption),
                         Format(String(kCrownsFormat), GetCampaignGold()));
  SetCampaignMapStatusText(std::nullopt);
  const int current = TheCampaign().current.index;
  if (centre && current >= 0) CentreCampaignMap(current);
}

void UpdateCampaignMapCaptionsUnderPage() {
  UpdateCampaignMapCaptions(false);
  // An empty text blanks the line, whereas no text would bring the default back. It must follow
  // the update, which restores that default.
  SetCampaignMapStatusText("");
}

void SetCampaignMapStatusText(std::optional<std::string_view> text) {
  // Without an interface system there is no line to write to, and the call does nothing.
  if (!Component<InterfaceSystem>::Exists()) return;
  std::string shown =
      text ? std::string(*text) : String(kStatusDefaultFirst) + String(kStatusDefaultSecond);
  // Cuts a long text and leaves a shorter one as it is.
  shown.resize(std::min(shown.size(), kMaxStatusLength));
  TheInterface().SetControlValue(On(kStatusLine), 1);
  TheInterface().SetLabelText(On(kStatusLine), shown);
}

// Puts the place in the middle unless an edge of the map is in the way: x 250 would give 250 - 400
// = -150 and is held at 0. The hero's marker is not moved, so MoveHeroMarker has to follow.
void CentreCampaignMap(int location) {
  view.scroll.x =
      std::clamp(GetCampaignLocationX(location) - kScreenSize.width / 2, 0, kMaxScroll.x);
  view.scroll.y =
      std::clamp(GetCampaignLocationY(location) - kScreenSize.height / 2, 0, kMaxScroll.y);
  TheInterface().RedrawInterfaceScreen(screen::kCampaignMap);
}

// Governs clicks on the map area, keys and scrolling at the edge. The menu button has its own
// switch in SetCampaignMapMenuEnabled.
void SetCampaignMapInputEnabled(bool enabled) { view.inputEnabled = enabled; }

void SetCampaignMapMenuEnabled(bool enabled) {
  TheInterface().SetButtonState(On(kMenuButton),
                                enabled ? ControlState::kNormal : ControlState::kDisabled);
}

// From map to screen: x 900 at scroll 500 is 400, less one marker size so that the marker stands
// up and to the left of the point.
Point CampaignMarkerScreenPosition(Point mapPoint) {
  return mapPoint - view.scroll - Point{kCampaignMarkerSize, kCampaignMarkerSize};
}

// Needed after each change of the scroll or of the current place. With no current place the marker
// stays where it is.
void MoveHeroMarker() {
  const int current = TheCampaign().current.index;
  if (current < 0) return;
  const Point place{GetCampaignLocationX(current), GetCampaignLocationY(current)};
  TheInterface().MoveInterfaceScreen(screen::kHeroMarker, CampaignMarkerScreenPosition(place));
}

int GetCampaignCurrentLocation() { return TheCampaign().current.index; }

std::string GetCampaignLocationName(int location) {
  const std::vector<CampaignLocation>& locations = TheCampaign().locations;
  if (location < 0 || location >= static_cast<int>(locations.size())) return {};
  return locations[static_cast<std::size_t>(location)].name;
}

bool AreCampaignSoundsEnabled() { return TheCampaign().options.sounds != 0; }

// Silent when the campaign's sounds are off or there is no sound system; a failure to play is
// ignored.
void PlayCampaignSound(std::string_view file) {
  if (!AreCampaignSoundsEnabled() || !Component<SoundSystem>::Exists()) return;
  static_cast<void>(TheSoundSystem().PlaySoundFile(file));
}

void HandleCampaignMapEvent(const InterfaceEvent& event) {
  using enum InterfaceEventKind;
  // The flag is looked at for clicks alone, so a timer or key event in between does not use it up.
  if (event.kind == kEventClick && std::exchange(view.skipNextClick, false)) return;
  switch (event.kind) {
    case kEventClick:
      if (event.control == kMapArea && view.inputEnabled) {
        const int location = LocationUnderCursor();
        // The menu opens at the pointer, in screen coordinates, while the place was looked up in
        // map coordinates.
        if (location >= 0) OpenLocationMenu(location, TheDisplay().GetCursorClientPos());
      } else if (event.control == kMenuButton) {
        PlayClickSound();
        OpenCampaignMenu();
      }
      break;
    case kEventKey:
      if (view.inputEnabled) HandleKey(event.Key());
      break;
    case kEventTimer:
      if (view.inputEnabled) ScrollAtEdge();
      break;
    case kEventRightDown: {
      const int location = LocationUnderCursor();
      if (location < 0) break;
      // The click that follows a right press on a place is swallowed, so it does not act on the
      // map. A press away from any place leaves the flag alone.
      view.skipNextClick = true;
      OpenLocationScreen(location);
      break;
    }
    default: break;
  }
}

}  // namespace kv
