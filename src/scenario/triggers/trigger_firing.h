// One action of one firing of a trigger, and the rules of the action kinds that carry it out.
#pragma once

#include <vector>

#include "data/players.h"
#include "scenario/triggers/trigger_record.h"

namespace kv {

class TriggerManager;

struct TriggerFiring {
  TriggerManager& manager;
  PlayerId side;  // The event's.
  int trigger;
  int slot;
  TriggerAction& action;

  int A() const { return action.value; }
  int B() const { return action.extra; }
  int C() const { return action.parameter; }
};

// The sides an action is for.
std::vector<PlayerId> TargetSides(const TriggerAction& action);

// What actions do to the battle's world: damage, resources, units, spells and scenery.
void AreaDamage(TriggerFiring& firing);
void GiveResources(TriggerFiring& firing);
void CreateUnits(TriggerFiring& firing);
void CreateNamedUnit(TriggerFiring& firing);
void CastEffect(TriggerFiring& firing);
void PlaceScenery(TriggerFiring& firing);
void RemoveScenery(TriggerFiring& firing);
void GiveHeroMana(TriggerFiring& firing);
void DeselectNamedUnit(TriggerFiring& firing);

// What actions show: weather, daylight, texts, the view, highlights, countdowns and scores.
void StartRain(TriggerFiring& firing);
void StopRain(TriggerFiring& firing);
void ChangeDaylight(TriggerFiring& firing);
void ShowTutorialPanel(TriggerFiring& firing);
void AskTutorialQuestion(TriggerFiring& firing);
void MoveView(TriggerFiring& firing);
void HighlightNamed(TriggerFiring& firing);
void RevealArea(TriggerFiring& firing);
void StartConversation(TriggerFiring& firing);
void StartCountdown(TriggerFiring& firing);
void ShowHintCallout(TriggerFiring& firing);
void ShowScore(TriggerFiring& firing);
void HideScore(TriggerFiring& firing);
void SetScore(TriggerFiring& firing);
void AddScore(TriggerFiring& firing);

}  // namespace kv
