// Messages by which a trigger that fires on one machine reaches the others, and the weather.
#pragma once

#include <cstdint>

#include "core/fixed_text.h"
#include "data/resources.h"
#include "net/messages/wire_fields.h"
#include "scenario/triggers/trigger_record.h"

namespace kv {

// Unlike a GainResourcesMessage, this holds its amounts in the stored order.
struct AddResourcesMessage {
  static constexpr MessageId kId = MessageId::kAddResources;
  static constexpr std::size_t kStoredSize = 10;
  static constexpr Delivery kDelivery = Delivery::kBestEffort;

  PlayerId side = 0;
  ResourceAmounts amounts;

  bool IsValid() const { return IsPlayer(side); }
  // Both this and GainResourcesMessage take 2 + 8 bytes, so the size check would not notice if the
  // two orders of amounts were mixed up.
  constexpr void Fields(auto& io) { io(wire::Short(side), amounts); }
};
static_assert(HasStoredSize<AddResourcesMessage>());

// No machine of ours sends this.
struct SetTriggerFlagsMessage {
  static constexpr MessageId kId = MessageId::kSetTriggerFlags;
  static constexpr std::size_t kStoredSize = 2;

  std::uint16_t flags = 0;

  constexpr void Fields(auto& io) { io(flags); }
};
static_assert(HasStoredSize<SetTriggerFlagsMessage>());

// Carries indexes and a side but no sound name, so it means something only to a reader that holds
// the same trigger records.
struct TriggerSoundMessage {
  static constexpr MessageId kId = MessageId::kTriggerSound;
  static constexpr std::size_t kStoredSize = 6;

  int action = 0;
  PlayerId side = 0;
  int trigger = 0;

  bool IsValid() const {
    // Both indexes are tested, so a message that passes can be used to look up the trigger and its
    // action.
    return IsTriggerActionIndex(action) && IsPlayer(side) && IsTriggerIndex(trigger);
  }
  constexpr void Fields(auto& io) {
    using namespace wire;
    io(Short(action), Short(side), Short(trigger));
  }
};
static_assert(HasStoredSize<TriggerSoundMessage>());

struct CreateSceneryMessage {
  static constexpr MessageId kId = MessageId::kCreateScenery;
  static constexpr std::size_t kStoredSize = 10;

  int typeIndex = 0;  // The handler looks it up, and does nothing when the table ends before it.
  Cell cell;

  // Only the lower bound of the type is tested here, because the table's length is the handler's
  // concern.
  bool IsValid() const { return typeIndex >= 0 && IsMapCell(cell); }

  // The cell goes as two four-byte integers, far wider than the single bytes a TransformMessage
  // uses: 2 + 4 + 4 = 10.
  constexpr void Fields(auto& io) { io(wire::Short(typeIndex), wire::XY<std::int32_t>(cell)); }
};
static_assert(HasStoredSize<CreateSceneryMessage>());

struct AddManaMessage {
  static constexpr MessageId kId = MessageId::kAddMana;
  static constexpr std::size_t kStoredSize = 7;

  PlayerId side = 0;
  int amount = 0;
  bool toHero = true;  // Otherwise to the unit.
  // Travels whether or not toHero is set, so the payload stays at seven bytes. Read toHero first
  // to know whether this id matters.
  ObjectId unit{};

  // Tests the side alone. The amount is a signed short on the wire, so a negative one also passes.
  bool IsValid() const { return IsPlayer(side); }
  constexpr void Fields(auto& io) {
    using namespace wire;
    io(Short(side), Short(amount), toHero, Short(unit));
  }
};
static_assert(HasStoredSize<AddManaMessage>());

struct StartRainMessage {
  static constexpr MessageId kId = MessageId::kStartRain;
  static constexpr std::size_t kStoredSize = 3;

  // The limit is inclusive: strengths 0, 1 and 2 pass, and 3 is refused.
  static constexpr int kHeaviest = 2;

  bool withLightning = false;
  int strength = 0;

  bool IsValid() const { return IsCountUpTo(strength, kHeaviest); }
  constexpr void Fields(auto& io) { io(withLightning, wire::Short(strength)); }
};
static_assert(HasStoredSize<StartRainMessage>());

struct StopRainMessage {
  static constexpr MessageId kId = MessageId::kStopRain;
  static constexpr std::size_t kStoredSize = 1;

  // The message is all in its id. This constant only fills the one stored byte, and a reader has
  // no field to put it in.
  constexpr void Fields(auto& io) { io(true); }
};
static_assert(HasStoredSize<StopRainMessage>());

struct DayNightMessage {
  static constexpr MessageId kId = MessageId::kDayNight;
  static constexpr std::size_t kStoredSize = 3;

  bool toNight = false;
  // Sent as a signed short, so 32767 is the longest step that fits.
  int stepLength = 0;

  constexpr void Fields(auto& io) { io(toNight, wire::Short(stepLength)); }
};
static_assert(HasStoredSize<DayNightMessage>());

// The host's roll for random weather.
struct WeatherMessage {
  static constexpr MessageId kId = MessageId::kWeather;
  static constexpr std::size_t kStoredSize = 2;

  // Inclusive as well, so there are fourteen types, 0 to 13. A roll over a half-open range needs
  // 14 as its end.
  static constexpr int kLastType = 13;

  int type = 0;

  bool IsValid() const { return IsCountUpTo(type, kLastType); }
  constexpr void Fields(auto& io) { io(wire::Short(type)); }
};
static_assert(HasStoredSize<WeatherMessage>());

// Opens a tutorial text on one side's machine.
struct TextBoxMessage {
  static constexpr MessageId kId = MessageId::kTextBox;
  static constexpr std::size_t kStoredSize = 45;

  bool reportsClosing = false;  // With a TriggerFlagActionMessage for the action below.
  // Starts at -1, as the trigger does, so a message that names no action is not taken for one
  // about action 0.
  int action = -1;
  int trigger = -1;
  int parameter = 0;  // The action's.
  TriggerActionKind kind = TriggerActionKind::kShowTutorialPanel;
  FixedText<30> textName;
  PlayerId side = 0;

  bool IsValid() const;

  constexpr void Fields(auto& io) {
    // Action and trigger keep four bytes each while the parameter shrinks to two. The side is
    // pinned at byte 43, so its place holds only while the fields before it, text name included,
    // fit below that.
    io(reportsClosing, action, trigger, wire::Short(parameter), kind, textName, At<43>(),
       wire::Short(side));
  }
};
static_assert(HasStoredSize<TextBoxMessage>());

// The reply to a TextBoxMessage that has reportsClosing set: it hands back the trigger and action
// named there.
struct TriggerFlagActionMessage {
  static constexpr MessageId kId = MessageId::kTriggerFlagAction;
  static constexpr std::size_t kStoredSize = 8;

  int trigger = 0;
  int action = 0;

  bool IsValid() const { return IsTriggerIndex(trigger) && IsTriggerActionIndex(action); }
  // The trigger comes first, the reverse of TriggerSoundMessage and TextBoxMessage. Both are
  // four-byte integers, so swapping them would still pass the size check.
  constexpr void Fields(auto& io) { io(trigger, action); }
};
static_assert(HasStoredSize<TriggerFlagActionMessage>());

struct MoveViewMessage {
  static constexpr MessageId kId = MessageId::kMoveView;
  static constexpr std::size_t kStoredSize = 11;

  Cell cell;
  bool smooth = false;
  PlayerId side = 0;

  bool IsValid() const { return IsMapCell(cell) && IsPlayer(side); }
  // Eight bytes of cell, one of flag and two of side make 11.
  constexpr void Fields(auto& io) { io(wire::XY<std::int32_t>(cell), smooth, wire::Short(side)); }
};
static_assert(HasStoredSize<MoveViewMessage>());

struct RevealAreaMessage {
  static constexpr MessageId kId = MessageId::kRevealArea;
  static constexpr std::size_t kStoredSize = 14;

  Cell centre;
  int radius = 0;
  PlayerId side = 0;  // The neutral player stands for everybody.

  bool IsValid() const {
    // The radius has four bytes on the wire but is held to 32767, the largest signed short. Zero
    // passes, a negative radius does not.
    return IsMapCell(centre) && IsCountUpTo(radius, INT16_MAX) && IsPlayer(side);
  }
  constexpr void Fields(auto& io) { io(wire::XY<std::int32_t>(centre), radius, wire::Short(side)); }
};
static_assert(HasStoredSize<RevealAreaMessage>());

struct TriggerCountMessage {
  static constexpr MessageId kId = MessageId::kTriggerCount;
  static constexpr std::size_t kStoredSize = 7;

  int trigger = 0;
  bool done = false;
  int fireCount = 0;

  bool IsValid() const { return IsTriggerIndex(trigger); }
  // Here the trigger index takes four bytes and the fire count two: 4 + 1 + 2 = 7. IsValid tests
  // the index but not the count.
  constexpr void Fields(auto& io) { io(trigger, done, wire::Short(fireCount)); }
};
static_assert(HasStoredSize<TriggerCountMessage>());

// A timed game ended in a tie, and goes on.
struct OvertimeMessage {
  static constexpr MessageId kId = MessageId::kOvertime;
  static constexpr std::size_t kStoredSize = 6;

  int seconds = 0;
  int trigger = 0;

  // The seconds may run from 0 to 32767, about nine hours, though the field could hold more.
  bool IsValid() const { return IsCountUpTo(seconds, INT16_MAX) && IsTriggerIndex(trigger); }
  // The widths are the reverse of what the limit suggests: four bytes for the seconds, two for the
  // trigger, 6 in all.
  constexpr void Fields(auto& io) { io(seconds, wire::Short(trigger)); }
};
static_assert(HasStoredSize<OvertimeMessage>());

}  // namespace kv
