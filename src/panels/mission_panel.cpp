/*
 * Tells the player what a battle is about, on up to two pages: the mission text, or failing that
 * the victory text of the game type, and then the rules in force. The constructor gathers both
 * pages, measures them into one size, centres the panel and may pause the game. A click or a key
 * moves from the text to the rules and then closes the panel, and OnClosed gives back a pause that
 * the panel took. At the start of a battle the panel is opened only if it has something to say,
 * and otherwise the goal box may take its place.
 */
#include "panels/mission_panel.h"

#include <algorithm>
#include <array>

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battle/panel/help_level.h"
#include "battle/pause.h"
#include "battleview/map_view.h"
#include "campaign/campaign_battle.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "core/text/game_text.h"
#include "core/text/language.h"
#include "display/display_system.h"
#include "display/interface/interface_event.h"
#include "display/interface/interface_system.h"
#include "frontend/help.h"
#include "panels/panel_parts.h"
#include "platform/files.h"
#include "scenario/scenario_list.h"

namespace kv {
namespace {

// Just the size to start with. The constructor resizes the panel to its text, which can make it
// smaller than this.
constexpr Size kSmallestSize{600, 400};
constexpr int kLineStep = 20;
constexpr int kFirstLine = 38;
constexpr int kMaxTextLines = 20;
constexpr int kMaxVictoryLines = 10;
constexpr std::size_t kTextLineLength = 127;
constexpr std::size_t kVictoryLineLength = 126;
constexpr std::size_t kRuleLineLength = 63;
constexpr std::size_t kTitleLength = 127;

constexpr TextId kRulesHeading{555};
constexpr TextId kPressToGoOn{556};
constexpr TextId kOrPressEnter{557};
constexpr TextId kDifficultyLine{558};
constexpr TextId kNoRulesLine{559};
constexpr StringTableId kGoalTitles{172};      // For the games of types 0 to 7.
constexpr StringTableId kMoreGoalTitles{173};  // From type 8 on.
constexpr StringTableId kRuleNames{238};       // From entry 1, in the order of the rules.
constexpr StringTableId kEasiestDifficulty{186};

// The frame takes the colour of the local side.
constexpr std::array<Rgb, 8> kSideColours{Rgb{200, 0, 0},     Rgb{0, 0, 200},  Rgb{0, 200, 0},
                                          Rgb{150, 0, 200},   Rgb{50, 50, 50}, Rgb{200, 150, 0},
                                          Rgb{125, 125, 125}, Rgb{0, 0, 0}};

std::string Cut(std::string text, std::size_t length) {
  if (text.size() > length) text.resize(length);
  return text;
}

// Gives an empty text when there is no interface to ask.
std::string InterfaceString(StringTableId table, int entry) {
  return Component<InterfaceSystem>::Exists() ? TheInterface().GetInterfaceString(table, entry)
                                              : std::string();
}

// The games whose goal the victory texts explain.
bool HasVictoryText(GameType type) {
  const int condition = ToIndex(type);
  return (condition >= 1 && condition <= 8) || type == GameType::kCaptureTheFlag;
}

// The keys carry two digits each, so type 3 starts at [Victory03_Text00]. Reading ends at the
// first missing key, so a gap in the numbers hides the lines after it. No file means no lines.
std::vector<std::string> ReadVictoryLines(GameType type) {
  std::vector<std::string> lines;
  const std::optional<std::string> file = ReadTextFile(LanguageFolder() + "Victory.cfg");
  if (!file) return lines;
  for (int line = 0; line < kMaxVictoryLines; ++line) {
    const std::string key = Format("[Victory%02d_Text%02d]", ToIndex(type), line);
    std::optional<std::string> text = FindKeyInTextFile(*file, key, kVictoryLineLength);
    if (!text) break;
    lines.push_back(std::move(*text));
  }
  return lines;
}

std::string VictoryTitle(GameType type) {
  const int condition = ToIndex(type);
  // Type 7 is the last entry used in the first table, and type 8 starts the second at entry 0.
  return condition <= 7 ? InterfaceString(kGoalTitles, condition)
                        : InterfaceString(kMoreGoalTitles, condition - 8);
}

std::string BattleTitle() {
  if (GetGameMode() == GameMode::kCampaign) return GetPendingBattleLocationName();
  const std::string name = GetRunningScenarioName();
  // In other languages the scenario's name is swapped for its display name. A random map keeps the
  // name it runs under.
  if (GetLanguageId() != LanguageId::kEnglish && !TheBattle().randomMap) {
    return GetScenarioDisplayNameFor(name);
  }
  return name;
}

// One line for each rule that is on, then one for the build level. Levels 0 to 4 always give a
// line, so the page is empty only when no rule is on and the level lies outside that range.
std::vector<std::string> ReadRuleLines() {
  std::vector<std::string> lines;
  const GameOptionsBlock& options = GetBattleOptions();
  for (const BattleRule rule : kAllBattleRules) {
    if (options.rules[rule]) lines.push_back(InterfaceString(kRuleNames, ToIndex(rule) + 1));
  }
  const int level = options.buildLevel;
  if (level == 0) lines.push_back(InterfaceString(kEasiestDifficulty, 0));
  if (level >= 1 && level <= 4) lines.push_back(FormatGameString(kDifficultyLine, level));
  for (std::string& line : lines) line = Cut(std::move(line), kRuleLineLength);
  return lines;
}

Rgb SideColour() {
  const int colour = GetSideSlot(GetLocalPlayer()).colour;
  // A colour outside the table falls back to the last entry, black.
  return colour >= 0 && colour < std::ssize(kSideColours) ? kSideColours[colour] : kSideColours[7];
}

void ClearHelpBoxForPanel() {
  if (GetHelpLevel() >= HelpLevel::kFull) ShowObjectHelp(nullptr);
}

}  // namespace

MissionPanel::MissionPanel() : GamePanel(GamePanelKind::kMission, kSmallestSize) {
  for (std::string& line : LoadCampaignScenarioText(TheBattle().scenarioPath.View())) {
    if (std::ssize(textLines_) == kMaxTextLines) break;
    textLines_.push_back(Cut(std::move(line), kTextLineLength));
  }
  hasText_ = !textLines_.empty();
  title_ = Cut(BattleTitle(), kTitleLength);
  const GameType type = GetBattleOptions().gameType;
  // The victory text steps in only when the scenario brings no text of its own, and its title then
  // replaces the battle's name.
  if (!hasText_ && HasVictoryText(type)) {
    textLines_ = ReadVictoryLines(type);
    hasText_ = !textLines_.empty();
    title_ = Cut(VictoryTitle(type), kTitleLength);
  }
  ruleLines_ = ReadRuleLines();
  hasRules_ = !ruleLines_.empty();
  // The text page comes first whenever there is one.
  showingRules_ = hasRules_ && !hasText_;
  if (!hasRules_ && !hasText_) {
    // A line to show if the panel is opened all the same. hasRules_ stays false, so
    // PanelHasContent still reports nothing to tell.
    ruleLines_ = {GetGameString(kNoRulesLine)};
    showingRules_ = true;
  }

  // Both pages and both footers are measured, so the panel keeps its size when the page turns.
  int width = 32;
  if (Component<DisplaySystem>::Exists()) {
    DisplaySystem& display = TheDisplay();
    const auto widen = [&](FontId font, std::string_view text) {
      width = std::max(width, display.MeasureTextWidth(font, text));
    };
    widen(panel_font::kHeading, GetGameString(kRulesHeading));
    widen(panel_font::kHeading, title_);
    for (const std::string& line : textLines_) widen(panel_font::kLabel, line);
    for (const std::string& line : ruleLines_) widen(panel_font::kLabel, line);
    widen(panel_font::kSmall, GetGameString(kPressToGoOn));
    widen(panel_font::kSmall, GetGameString(kOrPressEnter));
  }
  const int lines = static_cast<int>(std::max(ruleLines_.size(), textLines_.size()));
  // Six lines give 20 * 6 + 105 = 225. The last of them is drawn at 138, and the footers at 185
  // and 202.
  const Size size{width + 16, kLineStep * lines + 105};
  Resize(size);
  if (HasMapView()) {
    const MapView& view = TheMapView();
    MoveTo({(view.GetViewWidthPixels() - size.width) / 2,
            (view.GetViewHeightPixels() - size.height) / 2 - 75});
  }
  // A game of one player stops while its mission is read; a paused one stays as it was.
  if (!IsPaused() && GetGameMode() != GameMode::kMultiplayer) {
    // Remembered so that OnClosed undoes this pause and no other.
    pausedByPanel_ = true;
    TogglePause(false);
  }
}

bool MissionPanel::PanelHasContent() const {
  return (hasRules_ || hasText_) && GetGameMode() != GameMode::kTutorial;
}

void MissionPanel::OnClosed() {
  if (!pausedByPanel_) return;
  // Cleared first, so a second call does nothing. The pause is tested again because the game may
  // have been resumed meanwhile, and a toggle would then stop it.
  pausedByPanel_ = false;
  if (IsPaused()) TogglePause(false);
}

bool MissionPanel::OnMouseMove(const InterfaceEvent&) { return false; }

// The position does not matter: a press anywhere counts. Turning to the rules happens at once,
// while closing waits for the release.
bool MissionPanel::OnButtonDown(const InterfaceEvent&) {
  if (IsPanelInputHeld()) return false;
  ClearHelpBoxForPanel();
  if (showingRules_ || !hasRules_) {
    closingPending_ = true;
  } else {
    showingRules_ = true;
    Invalidate();
  }
  return true;
}

bool MissionPanel::OnButtonUp(const InterfaceEvent&) {
  // The release of the press that closes the panel does not reach the map.
  if (closingPending_) {
    CloseGamePanel();
    return true;
  }
  // Other releases are taken as well, unless panel input is held.
  return !IsPanelInputHeld();
}

bool MissionPanel::OnTimer(const InterfaceEvent&) {
  ClearHelpBoxForPanel();
  return false;
}

// Every key is taken, so none gets past the panel, but only Escape and Enter do anything. They
// close it at once, with no release to wait for.
bool MissionPanel::OnKey(const InterfaceEvent& event) {
  const InterfaceKeyCode key = event.Key();
  if (key == InterfaceKeyCode::kEscape || key == InterfaceKeyCode::kEnter) Advance();
  return true;
}

bool MissionPanel::UpdateCursor(const InterfaceEvent&) {
  SetPanelCursor(CursorId{2});
  return true;
}

// Goes from the text to the rules, if there are any, and then closes. OnButtonDown makes the same
// choice for the mouse, so the two conditions have to stay alike.
void MissionPanel::Advance() {
  if (showingRules_ || !hasRules_) {
    CloseGamePanel();
    return;
  }
  showingRules_ = true;
  Invalidate();
}

void MissionPanel::Draw(Rect request) {
  const Rect area = PanelDrawArea(*this, request);
  if (area.IsEmpty() || !Component<DisplaySystem>::Exists()) return;
  DisplaySystem& display = TheDisplay();
  const ScopedDrawClip scope(display, area);
  const Rect box = Area();
  const Rgb colour = SideColour();
  display.FillTranslucentRect(kScreen, area, Rgb{0, 0, 0}, 6);
  display.DrawRectOutlineRgb(kScreen, {box.x + 1, box.y + 1, box.width - 2, box.height - 2},
                             Rgb{0, 0, 0});
  display.DrawRectOutlineRgb(kScreen, {box.x + 2, box.y + 2, box.width - 4, box.height - 4},
                             colour);
  // The line in the side's colour has a black one right under it, as a shadow between the title
  // and the lines.
  display.DrawLineRgb(kScreen, {box.x + 8, box.y + 29}, {box.x + box.width - 8, box.y + 29},
                      colour);
  display.DrawLineRgb(kScreen, {box.x + 8, box.y + 30}, {box.x + box.width - 8, box.y + 30},
                      Rgb{0, 0, 0});
  const int middle = box.x + box.width / 2;
  const std::vector<std::string>& lines = showingRules_ ? ruleLines_ : textLines_;
  display.DrawTextCentred(panel_font::kHeading, {middle, box.y},
                          showingRules_ ? GetGameString(kRulesHeading) : title_);
  for (int i = 0; i < std::ssize(lines); ++i) {
    display.DrawTextCentred(panel_font::kLabel, {middle, box.y + kFirstLine + kLineStep * i},
                            lines[i]);
  }
  // The footers are placed from the bottom edge, so they stay put whichever page is showing.
  display.DrawTextCentred(panel_font::kSmall, {middle, box.y + box.height - 40},
                          GetGameString(kPressToGoOn));
  display.DrawTextCentred(panel_font::kSmall, {middle, box.y + box.height - 23},
                          GetGameString(kOrPressEnter));
}

// Does not ask PanelHasContent, so a panel made here can show the line that says there are no
// rules.
GamePanelPtr CreateMissionPanel() { return std::make_unique<MissionPanel>(); }

void ShowMissionAtBattleStart() {
  if (!HasMapView()) return;
  // Building the panel may already pause the game, even if it turns out to have nothing to show.
  auto panel = std::make_unique<MissionPanel>();
  if (!panel->PanelHasContent()) {
    panel->OnClosed();  // Gives back the pause that it took.
    // A plain skirmish has no mission to tell; the goal box says what wins it instead.
    if (GetGameMode() != GameMode::kTutorial) ShowBattleGoalPopup();
    return;
  }
  // The map view takes ownership of the panel here.
  TheMapView().OpenMapViewPanel(std::move(panel));
}

}  // namespace kv
