/*
 * Turns codes into what is seen. An attack first becomes a missile code, by special cases, then by
 * the attacker's own override, then by damage type. That code, or an effect's, is looked up in a
 * constant table for its graphic and emitter. Buildings skip the tables and get one of a few fixed
 * emitters, in some cases by dice. The emitters handed out are constants, so pointers and
 * references to them stay valid.
 */
#include "data/effects/effect_looks.h"

#include <algorithm>
#include <array>

#include "core/dice.h"
#include "data/codes.h"
#include "data/damage.h"
#include "data/research/research.h"
#include "data/research/research_codes.h"
#include "data/types/army_table.h"
#include "data/types/building_table.h"
#include "sprites/effects/effect_emitter_block.h"

namespace kv {
namespace {

using enum BurstColour;
using enum BurstMotion;
using enum BurstSpread;
using Colours = Flags<BurstColour>;

// Never drawn: it only carries its emitter.
constexpr FourCc kInvisible = "EDUM"_cc;

constexpr std::uint8_t kFireLight = 2;
constexpr std::uint8_t kMagicLight = 4;

// Motes that drift about someone for as long as a spell lasts.
constexpr EffectEmitterBlock Aura(Colours colours, int count = 2, int interval = 4,
                                  BurstMotion motion = kRising) {
  // Rows vary the count, interval and motion: ESMX sets 6 motes at interval 3, while EBLS keeps
  // the default 2 at 4.
  return {.burst = {count, colours, motion, kAllRound, 1, 0, BurstFrames::kOnePerParticle,
                    BurstTint::kFadeOut, 0, 1},
          .interval = interval,
          .offset = {0, -30}};
}

// The shower in which a spell is cast, or arrives.
constexpr EffectEmitterBlock Shower(Colours colours, BurstMotion motion, BurstSpread spread) {
  return {
      .burst = {10, colours, motion, spread, 1, 1, BurstFrames::kShrink, BurstTint::kFadeOut, 0, 2},
      .interval = 6,
      .offset = {0, -24},
      .tileOffset = {0, 1}};
}

// What a missile leaves behind it.
constexpr EffectEmitterBlock Trail(Colours colours, int count, int interval, int row = 1) {
  return {.burst = {count, colours, kFalling, kAllRound, row, 0, BurstFrames::kShrink,
                    BurstTint::kFadeOut},
          .interval = interval};
}

// A missile that lights the ground as it passes, or only once as it leaves.
constexpr EffectEmitterBlock Glow(std::uint8_t tint) {
  // The burst is left at its defaults; of the visible parts, the light alone is filled in.
  return {.interval = 2, .tileOffset = {0, 1}, .light = {true, tint, 0}};
}
constexpr EffectEmitterBlock Flash(std::uint8_t tint) {
  return {.interval = 100, .tileOffset = {0, -2}, .light = {true, tint, 1}};
}

constexpr EffectEmitterBlock Puff(Colours colours, int row, BurstFrames frames, BurstTint tint,
                                  int interval, int rowsInFront = 2) {
  // Smoke and Fumes both build on this, so a change here alters chimneys, fumes and flames
  // together.
  return {.burst = {3, colours, kRising, kUpward, row, 0, frames, tint},
          .interval = interval,
          .tileOffset = {0, rowsInFront}};
}
constexpr EffectEmitterBlock Smoke(int rowsInFront) {
  return Puff(kPale, 3, BurstFrames::kOnePerParticle, BurstTint::kProgress, 10, rowsInFront);
}
constexpr EffectEmitterBlock Fumes(Colours colours, int row) {
  return Puff(colours, row, BurstFrames::kGrow, BurstTint::kFadeOut, 9);
}

constexpr EffectEmitterBlock kChimneySmoke = Smoke(2);
constexpr EffectEmitterBlock kForgeSmoke = Smoke(5);
// Has the same interval of 10 and row offset of 5 as kForgeSmoke, since one keep switches between
// the two from call to call.
constexpr EffectEmitterBlock kForgeSparks{
    .burst = {5, kRed, kFalling, kUpward, 1, 0, BurstFrames::kOnePerParticle, BurstTint::kProgress},
    .interval = 10,
    .tileOffset = {0, 5}};
constexpr EffectEmitterBlock kBlightFumes = Fumes(kGreen, 1);
constexpr EffectEmitterBlock kRedFlames = Fumes(kRed, 2);
constexpr EffectEmitterBlock kYellowFlames = Fumes(kYellow, 2);
constexpr EffectEmitterBlock kFrost = Fumes(kCyan, 2);

struct LookRow {
  FourCc code;
  FourCc graphic;
  EffectEmitterBlock emitter;
};

// EMIF has a row here and another among the missiles, with different emitters, so the two tables
// cannot be merged by code.
constexpr auto kEffectLooks = std::to_array<LookRow>({
    {"EZ33"_cc, "EZ33"_cc, Aura(kRed, 2, 4, kFalling)},
    {"EZ39"_cc, "EZ39"_cc, Aura(kBlue, 4, 3, kFalling)},
    {"EBLS"_cc, "EZ21"_cc, Aura(kYellow)},
    {"EIMM"_cc, kInvisible, Aura(kPale)},                      // Immunity.
    {"EPGA"_cc, kInvisible, Aura(kGreen, 4)},                  // Poison Gate.
    {"ESVT"_cc, kInvisible, Aura(kGreen, 2, 5, kFalling)},     // Venom Touch.
    {"EMIF"_cc, kInvisible, Aura(kCyan, 3, 3)},                // Ice Flow.
    {"EIFM"_cc, kInvisible, Aura(kBlue, 3, 4, kStraight)},     // Freeze Magic.
    {"EIAR"_cc, kInvisible, Aura(kCyan, 2, 4, kFalling)},      // Ice Armour.
    {"ECOM"_cc, kInvisible, Aura(kYellow, 2, 5, kFalling)},    // Build Discount.
    {"ESIV"_cc, kInvisible, Aura(kBlue, 1)},                   // See Invisible.
    {"ECHC"_cc, kInvisible, Shower(kRed, kStraight, kSwirl)},  // Chaos.
    {"ECHE"_cc, kInvisible, Shower(kRed, kRising, kAllRound)},
    {"ECHW"_cc, kInvisible, Shower(kRed, kStraight, kAllRound)},
    {"EPOC"_cc, kInvisible, Shower(kGreen, kRising, kAllRound)},  // Poison.
    {"EARC"_cc, kInvisible, Shower(kBlue, kStraight, kSwirl)},    // Arcane.
    {"ERUC"_cc, kInvisible, Shower(kBrown, kFalling, kBounce)},   // Rune.
    {"EDVC"_cc, kInvisible, Shower(kYellow, kRising, kUpward)},   // Divination.
    {"EILU"_cc, kInvisible, Shower(kPale, kRising, kSwirl)},      // Illusion.
    {"EILE"_cc, kInvisible, Shower(kPale, kRising, kAllRound)},
    {"EISP"_cc, kInvisible, Shower(kCyan, kFalling, kUpward)},  // Ice.
    {"EIST"_cc, kInvisible, Shower(kCyan, kStraight, kAllRound)},
    {"EMLE"_cc, kInvisible, Shower(kBlue, kRising, kUpward)},  // Mana from a kill.
    {"ESSP"_cc, kInvisible, Shower(kYellow, kFalling, kUpward)},
    {"ESMR"_cc, kInvisible, Aura(kPale, 4, 4)},
    {"ESMX"_cc, kInvisible, Aura(kBrown, 6, 3)},
});

// The first code is looked up, the second drawn: EMTF shows the graphic EMF0 with a yellow trail.
// Rows with kInvisible are seen by their trail alone.
constexpr auto kMissileLooks = std::to_array<LookRow>({
    {"EMF0"_cc, "EMF0"_cc, Glow(kFireLight)},
    {"EMM0"_cc, "EMM0"_cc, Glow(kMagicLight)},
    {"EMM1"_cc, "EMM1"_cc, Flash(kFireLight)},
    {"EMM2"_cc, "EMM2"_cc, Flash(kMagicLight)},
    {"EMS0"_cc, "EMM3"_cc, Trail(kPale, 2, 3, BurstSettings::kPixels)},
    {"EMIF"_cc, kInvisible, Trail(kCyan, 3, 1)},
    {"EMIS"_cc, kInvisible, Trail(kCyan, 4, 1)},
    {"EMMF"_cc, "EMC1"_cc, Trail(kRed, 3, 2)},
    {"EMTF"_cc, "EMF0"_cc, Trail(kYellow, 3, 2)},
    {"EMTM"_cc, "EMM0"_cc, Trail(kBlue, 3, 2)},
    {"EMAP"_cc, "EMA0"_cc, Trail(kGreen, 1, 3)},
    {"EMFP"_cc, "EMA2"_cc, Trail(kGreen, 2, 3)},
    {"EMA1"_cc, "EMA1"_cc, Trail(kPale, 2, 4, BurstSettings::kPixels)},
    {"EMA2"_cc, "EMA2"_cc, Trail({kRed, kYellow}, 3, 3, BurstSettings::kPixels)},
});

// The rows must come by reference, since the result points at the emitter inside the row found; a
// copy would leave it dangling. A code without a row stands for its own graphic and has a null
// emitter, which callers must check.
EffectLook FindLook(const auto& rows, FourCc code) {
  const auto row = std::ranges::find(rows, code, &LookRow::code);
  return row != rows.end() ? EffectLook{row->graphic, &row->emitter} : EffectLook{code};
}

// Piercing and crushing end in the default. Flaming would too, but GetObjectEffectCode has
// answered for it before it calls this.
FourCc DefaultMissile(DamageType type) {
  switch (type) {
    case DamageType::kFire: return "EMF0"_cc;
    case DamageType::kMagic: return "EMM0"_cc;
    case DamageType::kElectricity: return "EMM2"_cc;
    case DamageType::kIce: return "EMIS"_cc;
    case DamageType::kSlashing: return "EMM3"_cc;
    default: return "EMA0"_cc;
  }
}

bool IsKeepOf(FourCc code, std::string_view family) {
  // The level counts by being there, not by its value, so level 0 passes. BKAX fails, as its last
  // letter is no digit from 0 to 4.
  return code.Matches(family) && GetCodeLevel(code);
}

}  // namespace

FourCc GetObjectEffectCode(const AttackValues& attack, FourCc attacker, PlayerId player) {
  const bool poisonsArrows = attacker == "AKMX"_cc;
  // Flaming comes first, so that it overrides the attacker's own missile. Both codes are drawn as
  // EMA2 in the end; their trails differ, green for EMFP and red with yellow for EMA2.
  if (attack.damageType == DamageType::kFlaming) return poisonsArrows ? "EMFP"_cc : "EMA2"_cc;
  if (attack.damageType == DamageType::kPiercing && poisonsArrows) return "EMAP"_cc;
  // IsPlayer must come before HasResearch, because the player may be none.
  if (attack.damageType == DamageType::kElectricity && attacker.IsAnyOf("AKNX"_cc, "AKOX"_cc) &&
      IsPlayer(player) && HasResearch(player, research::kDarkBolts)) {
    return "EMM4"_cc;
  }
  const FourCc own = IsBuildingCode(attacker) ? GetBuildingMissileOverride(attacker, attack)
                                              : GetArmyMissileOverride(attacker, attack);
  // A blank override falls back on the damage type: ice gives EMIS, which FindLook then turns into
  // an invisible graphic with a cyan trail.
  return own ? own : DefaultMissile(attack.damageType);
}

EffectLook GetEffectParticleParameters(FourCc effect) { return FindLook(kEffectLooks, effect); }

MissileLook GetMissileAnimation(FourCc missile) {
  const EffectLook look = FindLook(kMissileLooks, missile);
  // A burning boulder flies like any other.
  return {look, missile == "EMMF"_cc ? look.graphic : missile};
}

const EffectEmitterBlock& GetBuildingEmitterParameters(FourCc building) {
  // The dice are rolled anew on each call, so a caller that needs one puff's values twice must
  // keep the reference. One result in four gives sparks.
  if (IsKeepOf(building, "BKA")) return RollDice(1, 4) == 1 ? kForgeSparks : kForgeSmoke;
  if (IsKeepOf(building, "BKG") ||
      building.IsAnyOf("BPLB"_cc, "BWTG"_cc, "BASM"_cc, "BACP"_cc, "BPPS"_cc)) {
    return kBlightFumes;
  }
  if (building == "BPFC"_cc) return RollDice(1, 2) == 1 ? kRedFlames : kYellowFlames;
  // There is no answer for a building without smoke: a code that matches nothing above gets
  // chimney smoke, so the caller has to decide whether to ask.
  return building == "BPIC"_cc ? kFrost : kChimneySmoke;
}

}  // namespace kv
