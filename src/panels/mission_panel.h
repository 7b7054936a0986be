// What the battle is about: its title and mission, then a second page of the rules in force. It
// pauses a game of one player while it is open.
#pragma once

#include <string>
#include <vector>

#include "panels/game_panel.h"

namespace kv {

class MissionPanel final : public GamePanel {
 public:
  MissionPanel();

  // The openers at the start of a battle ask this before they show the panel.
  bool PanelHasContent() const;
  bool IsShowingRules() const { return showingRules_; }
  const std::string& Title() const { return title_; }
  const std::vector<std::string>& TextLines() const { return textLines_; }
  const std::vector<std::string>& RuleLines() const { return ruleLines_; }

  void OnClosed() override;
  bool OnMouseMove(const InterfaceEvent& event) override;
  bool OnButtonDown(const InterfaceEvent& event) override;
  bool OnButtonUp(const InterfaceEvent& event) override;
  bool OnTimer(const InterfaceEvent& event) override;
  bool OnKey(const InterfaceEvent& event) override;
  bool UpdateCursor(const InterfaceEvent& event) override;
  void Draw(Rect request) override;

 private:
  // The rules page, or closing once the rules have been shown.
  void Advance();

  bool closingPending_ = false;
  bool pausedByPanel_ = false;
  bool showingRules_ = false;
  bool hasText_ = false;
  bool hasRules_ = false;
  std::string title_;
  std::vector<std::string> textLines_;
  std::vector<std::string> ruleLines_;
};

GamePanelPtr CreateMissionPanel();

// As a battle begins: opens the mission panel, unless it would be empty or this is the tutorial.
void ShowMissionAtBattleStart();

}  // namespace kv
