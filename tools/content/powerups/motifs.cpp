/*
 * Draws small signs, such as weapons, buildings and emblems, as stacks of simple shapes in a
 * relief. FindMotif looks up a drawing function by name; the function is then called with a Brush
 * and a level. Motifs give coordinates in units of a fixed square with y growing downwards, and
 * the Brush turns these into pixels, so one drawing serves every size. Each shape is built by
 * Poly, Line, Round or Block and handed to Lay, which raises it above what is already there. The
 * order of the calls is therefore the order from back to front.
 */
#include "content/powerups/motifs.h"

#include <array>
#include <cmath>
#include <numbers>

namespace kv::content {
namespace {

// In units of the motif square; Lay keeps a least width in pixels for small pictures.
constexpr float kOutline = 0.9f;

// These colours are the same for every race. What should differ by race is taken from Look()
// instead.
const vec3 kBone = Tint(0xE6DCC0);
const vec3 kBlood = Tint(0xB0241C);
const vec3 kFlameCore = Tint(0xFFD25A);
const vec3 kFlameEdge = Tint(0xE0521C);
const vec3 kWood = Tint(0x7A5230);
const vec3 kLeaf = Tint(0x4E8A32);
const vec3 kArcane = Tint(0x5A7CE0);
const vec3 kSpirit = Tint(0x8ADCE8);
const vec3 kSickly = Tint(0x9AB83A);
const vec3 kNight = Tint(0x1E1A2A);

// Turns start at the top and run clockwise: around {32, 32} with radius 29, 0 turns gives (32, 3)
// and 0.25 gives (61, 32).
vec2 OnCircle(vec2 centre, float radius, float turns) {
  const float angle = turns * 2 * std::numbers::pi_v<float>;
  return centre + radius * vec2(std::sin(angle), -std::cos(angle));
}

// The hilt and the tip must differ, or normalize divides by zero. The grip and pommel lie behind
// the hilt and need about 13 more units there: 10.5 to the pommel's centre plus its radius of 2.6.
void Sword(Brush& b, vec2 hilt, vec2 tip, float width) {
  const vec2 along = glm::normalize(tip - hilt);
  // This is a quarter turn from along: for a sword that points straight up, (0, -1), across is (1,
  // 0), to the right.
  const vec2 across(-along.y, along.x);
  const float w = width / 2;
  // The sides stay parallel until 5 units before the tip and only then run together.
  b.Lay(b.Poly({hilt + across * w, tip - along * 5.0f + across * w, tip,
                tip - along * 5.0f - across * w, hilt - across * w}),
        Metal(b.Look().metal), 1.5f);
  b.Lay(b.Line({hilt - across * 8.0f, hilt + across * 8.0f}, 3.2f), Metal(kGold), 1.2f);
  b.Lay(b.Line({hilt, hilt - along * 9.0f}, 3), Leather(b.Look().roof), 1);
  b.Lay(b.Round(hilt - along * 10.5f, 2.6f), Metal(kGold), 1);
}

// The blade sits on the positive side of across only, so swapping foot and head also moves it to
// the other side of the shaft.
void Axe(Brush& b, vec2 foot, vec2 head) {
  const vec2 along = glm::normalize(head - foot);
  const vec2 across(-along.y, along.x);
  b.Lay(b.Line({foot, head + along * 3.0f}, 4.4f), Leather(kWood), 1.2f);
  const vec2 c = head - along * 6.0f;
  // The inner edge starts 2 units from the shaft's middle, within its half width of 2.2, so no gap
  // shows between them. The middle of the cutting edge stands out 3 units further than its
  // corners, which makes it look curved.
  b.Lay(b.Poly({c + across * 2.0f + along * 7.0f, c + across * 19.0f + along * 15.0f,
                c + across * 22.0f, c + across * 19.0f - along * 15.0f,
                c + across * 2.0f - along * 7.0f}),
        Metal(b.Look().metal), 2);
}

void Claw(Brush& b, vec2 root, float reach) {
  for (int i = 0; i < 3; ++i) {
    // The talons stand at -11, 0 and 11 around the root. Each is 8 units wide at its base, which
    // leaves gaps of 3, and all lean to the right.
    const vec2 base = root + vec2(-11.0f + 11 * i, 0);
    b.Lay(b.Poly({base + vec2(-4, 0), base + vec2(4, 0), base + vec2(7, -reach * 0.7f),
                  base + vec2(2, -reach), base + vec2(0, -reach * 0.6f)}),
          Enamel(kBone), 1.5f);
  }
}

void Spear(Brush& b, vec2 foot, vec2 tip) {
  const vec2 along = glm::normalize(tip - foot);
  const vec2 across(-along.y, along.x);
  // The shaft stops 12 units short of the tip, exactly at the notch between the barbs of the head.
  b.Lay(b.Line({foot, tip - along * 12.0f}, 3), Leather(kWood), 1);
  b.Lay(b.Poly({tip, tip - along * 14.0f + across * 5.0f, tip - along * 12.0f,
                tip - along * 14.0f - across * 5.0f}),
        Metal(b.Look().metal), 1.5f);
}

// The level is left unnamed in motifs that ignore it, but every motif must take it to fit the
// Motif type. Only Hall and Shrine read it.
void Weapon(Brush& b, int) {
  switch (b.Look().weapon) {
    case WeaponForm::kSword: Sword(b, {22, 44}, {50, 12}, 7); break;
    case WeaponForm::kAxe: Axe(b, {18, 56}, {40, 12}); break;
    case WeaponForm::kClaw: Claw(b, {32, 54}, 40); break;
    case WeaponForm::kSpear: Spear(b, {14, 56}, {52, 10}); break;
  }
}

// Shows a claw whatever the race's weapon is, while "weapon" follows the race.
void ClawSign(Brush& b, int) { Claw(b, {32, 54}, 40); }

void CrossedBlades(Brush& b, int) {
  // The two swords mirror each other about x = 32 (18 and 46, 50 and 14). The second lies over the
  // first where they cross.
  Sword(b, {18, 46}, {50, 12}, 6);
  Sword(b, {46, 46}, {14, 12}, 6);
}

void Arrow(Brush& b, vec2 nock, vec2 tip) {
  const vec2 along = glm::normalize(tip - nock);
  const vec2 across(-along.y, along.x);
  b.Lay(b.Line({nock, tip - along * 8.0f}, 2.4f), Leather(kWood), 0.8f);
  b.Lay(b.Poly({tip, tip - along * 11.0f + across * 6.0f, tip - along * 8.0f,
                tip - along * 11.0f - across * 6.0f}),
        Metal(b.Look().metal), 1.5f);
  // The sign of side flips across, so one outline serves for the feathers on both sides of the
  // shaft.
  for (const float side : {-1.0f, 1.0f}) {
    b.Lay(b.Poly({nock + along * 2.0f, nock + along * 11.0f,
                  nock + along * 6.0f + across * side * 5.0f, nock + across * side * 5.0f}),
          Enamel(b.Look().roof), 0.8f);
  }
}

void ArrowSign(Brush& b, int) { Arrow(b, {12, 54}, {54, 10}); }

void Bow(Brush& b, int) {
  std::vector<vec2> limb;
  // Thirteen points on the left part of the circle, from about (22, 51) through (14, 32) at 0.75
  // turns to (22, 13).
  for (int i = 0; i <= 12; ++i) limb.push_back(OnCircle({40, 32}, 26, 0.62f + i / 12.0f * 0.26f));
  const vec2 top = limb.front();
  const vec2 bottom = limb.back();
  // The string goes first so that the limb covers its ends; the arrow is laid last, over both.
  b.Lay(b.Line({top, bottom}, 1), Flat(kBone), 0.3f);
  for (std::size_t i = 0; i + 1 < limb.size(); ++i) {
    // Line takes a braced list, which cannot be made from a vector at run time, so the curve is
    // drawn as 12 short strokes that share their end points.
    b.Lay(b.Line({limb[i], limb[i + 1]}, 4.2f), Leather(kWood), 1.2f);
  }
  Arrow(b, {20, 32}, {58, 32});
}

void Flame(Brush& b, int) {
  b.Lay(b.Poly({{32, 6},
                {44, 22},
                {50, 36},
                {48, 50},
                {40, 58},
                {24, 58},
                {16, 50},
                {14, 36},
                {22, 26},
                {26, 36},
                {30, 22}}),
        Enamel(kFlameEdge), 2.5f);
  // Without an outline, the core blends into the outer flame instead of reading as a separate
  // thing.
  b.Lay(b.Poly({{34, 24}, {42, 40}, {40, 52}, {32, 56}, {24, 52}, {24, 42}, {30, 38}}),
        Enamel(kFlameCore), 1.5f, false);
}

void Shield(Brush& b, int) {
  // With auto, the braces make an initializer_list, the type that Poly takes. A vector would not
  // convert to it.
  const auto outline = {vec2{12, 10}, vec2{52, 10}, vec2{52, 30}, vec2{46, 46},
                        vec2{32, 58}, vec2{18, 46}, vec2{12, 30}};
  b.Lay(b.Poly(outline), Metal(b.Look().metal), 2.5f);
  // The field is set in by 5 units at the top and sides, which leaves the metal below visible as a
  // rim. The two bars that follow start and end on the edges of this field.
  b.Lay(b.Poly({{17, 15}, {47, 15}, {47, 30}, {42, 43}, {32, 52}, {22, 43}, {17, 30}}),
        Enamel(b.Look().roof), 1.5f, false);
  b.Lay(b.Poly({{30, 15}, {34, 15}, {34, 52}, {32, 53}, {30, 52}}), Metal(b.Look().metal), 1,
        false);
  b.Lay(b.Block({17, 26}, {47, 30}), Metal(b.Look().metal), 1, false);
}

void Breastplate(Brush& b, int) {
  b.Lay(b.Poly({{14, 12},
                {24, 8},
                {32, 14},
                {40, 8},
                {50, 12},
                {52, 30},
                {46, 52},
                {32, 58},
                {18, 52},
                {12, 30}}),
        Metal(b.Look().metal), 3);
  // The seams use the same metal darkened to 0.7, and no outline, so that they read as creases and
  // not as parts laid on top.
  b.Lay(b.Line({{32, 16}, {32, 54}}, 2), Metal(b.Look().metal * 0.7f), 1.5f, false);
  b.Lay(b.Line({{18, 36}, {32, 40}, {46, 36}}, 2), Metal(b.Look().metal * 0.7f), 1, false);
}

void Boot(Brush& b, int) {
  b.Lay(b.Poly({{20, 8}, {38, 8}, {38, 38}, {54, 44}, {56, 54}, {16, 54}, {18, 30}}),
        Leather(b.Look().roof), 2.5f);
  b.Lay(b.Block({18, 8}, {40, 14}, 2), Leather(b.Look().roof * 0.7f), 1.5f);
  b.Lay(b.Block({14, 52}, {57, 57}, 1), Leather(kSoot * 2.0f), 1.2f);
  // Three streaks behind the heel, at y = 20, 27 and 34, each 2 units further left than the one
  // above.
  for (int i = 0; i < 3; ++i) {
    const float y = 20 + 7.0f * i;
    b.Lay(b.Line({{8.0f - 2 * i, y}, {16.0f - 2 * i, y}}, 2), Flat(kBone), 0.5f, false);
  }
}

// A spread wing: one sweep from the shoulder to the tip, its lower edge scalloped by the
// feathers, and the arm along its top in the race's colour.
void Wing(Brush& b, int) {
  const vec3 feather = glm::mix(kBone, b.Look().roof, 0.35f);
  b.Lay(b.Poly({{6, 40},
                {22, 22},
                {40, 12},
                {60, 4},
                {54, 20},
                {48, 18},
                {46, 30},
                {40, 28},
                {36, 42},
                {30, 38},
                {26, 52},
                {20, 46},
                {14, 58},
                {10, 48}}),
        Enamel(feather), 2.5f);
  // Each dark line ends just above one of the lower points of the wing's edge, so the two must be
  // moved together.
  for (const auto& [from, to] : {std::pair{vec2{44, 16}, vec2{46, 28}},
                                 {vec2{34, 22}, vec2{36, 40}},
                                 {vec2{24, 30}, vec2{26, 50}},
                                 {vec2{16, 38}, vec2{14, 54}}}) {
    b.Lay(b.Line({from, to}, 1.2f), Flat(feather * 0.6f), 0.3f, false);
  }
  // The arm comes last, to cover the wing's upper edge.
  b.Lay(b.Poly({{6, 40}, {22, 22}, {40, 12}, {60, 4}, {56, 12}, {40, 20}, {22, 30}, {10, 44}}),
        Enamel(b.Look().roof), 2);
}

void Eye(Brush& b, int) {
  b.Lay(b.Poly({{6, 32}, {16, 22}, {32, 17}, {48, 22}, {58, 32}, {48, 42}, {32, 47}, {16, 42}}),
        Enamel(kBone), 2);
  b.Lay(b.Round({32, 32}, 11), Enamel(b.Look().roof), 1.5f, false);
  b.Lay(b.Round({32, 32}, 5), Flat(kSoot), 0.5f, false);
  // The highlight is off centre, up and to the left, and lies across the rim of the pupil.
  b.Lay(b.Round({28, 28}, 2), Flat(vec3(1)), 0.3f, false);
}

void Tower(Brush& b, int) {
  const Finish wall = b.Look().hallMaterial(b.Look().hall);
  b.Lay(b.Block({20, 18}, {44, 58}), wall, 2);
  // The battlements reach down to y = 20, over the wall's top at 18, so they join it. Together
  // they run from 18 to 46 and stand out 2 units on both sides of the wall.
  for (int i = 0; i < 3; ++i) {
    b.Lay(b.Block({18.0f + 10 * i, 10}, {26.0f + 10 * i, 20}), wall, 1.5f);
  }
  b.Lay(b.Poly({{28, 58}, {28, 46}, {32, 42}, {36, 46}, {36, 58}}), Flat(kSoot), 0.5f, false);
  b.Lay(b.Block({30, 26}, {34, 34}), Flat(kSoot), 0.3f, false);
}

void Heart(Brush& b, int) {
  b.Lay(b.Poly({{32, 58},
                {10, 34},
                {8, 24},
                {12, 14},
                {22, 10},
                {32, 18},
                {42, 10},
                {52, 14},
                {56, 24},
                {54, 34}}),
        Enamel(kBlood), 3);
  b.Lay(b.Round({21, 22}, 4), Flat(Tint(0xF08070)), 0.5f, false);
}

void Book(Brush& b, int) {
  b.Lay(b.Poly({{8, 16}, {32, 20}, {56, 16}, {56, 52}, {32, 56}, {8, 52}}), Leather(b.Look().roof),
        2);
  b.Lay(b.Poly({{11, 18}, {31, 22}, {31, 52}, {11, 49}}), Parchment(kVellum), 1, false);
  b.Lay(b.Poly({{33, 22}, {53, 18}, {53, 49}, {33, 52}}), Parchment(kVellum), 1, false);
  // The lines of text on the two pages mirror each other and drop 1.5 units towards the spine,
  // like the pages themselves.
  for (int i = 0; i < 4; ++i) {
    const float y = 28.0f + 6 * i;
    b.Lay(b.Line({{14, y}, {28, y + 1.5f}}, 1), Flat(kSoot * 2.0f), 0.2f, false);
    b.Lay(b.Line({{36, y + 1.5f}, {50, y}}, 1), Flat(kSoot * 2.0f), 0.2f, false);
  }
}

void Orb(Brush& b, int) {
  b.Lay(b.Poly({{18, 58}, {46, 58}, {40, 48}, {24, 48}}), Metal(kGold), 1.5f);
  b.Lay(b.Round({32, 28}, 20), Enamel(kArcane), 3);
  b.Lay(b.Round({32, 28}, 12), Enamel(kSpirit), 1, false);
  b.Lay(b.Round({25, 21}, 4), Flat(vec3(1)), 0.5f, false);
}

void Rune(Brush& b, int) {
  b.Lay(b.Poly({{32, 4}, {56, 20}, {52, 50}, {32, 60}, {12, 50}, {8, 20}}),
        b.Look().hallMaterial(b.Look().hall), 3);
  // The strokes have no outlines, so where they meet they read as one glowing sign.
  const Finish glow = Flat(kSpirit);
  b.Lay(b.Line({{32, 14}, {32, 50}}, 3), glow, 0.5f, false);
  b.Lay(b.Line({{32, 22}, {44, 14}}, 3), glow, 0.5f, false);
  b.Lay(b.Line({{32, 32}, {20, 22}}, 3), glow, 0.5f, false);
  b.Lay(b.Line({{32, 38}, {44, 46}}, 3), glow, 0.5f, false);
}

// A taller and richer hall for each level.
void Hall(Brush& b, int level) {
  const RaceLook& look = b.Look();
  const Finish wall = look.hallMaterial(look.hall);
  const Finish roof = Enamel(look.roof);
  // Levels 0 and 1 give no rise, level 3 gives 10. The forms subtract it from the y of their upper
  // points and leave the base at 58, so a hall grows upwards only. There is no upper limit: at
  // level 4 a castle's side roofs peak at 14 - 15 = -1, just over the top of the square.
  const float rise = 5.0f * (std::max(level, 1) - 1);
  switch (look.hallForm) {
    case HallForm::kCastle:
      // The wall between the towers grows at half their rate, so the towers stand out more with
      // each level.
      b.Lay(b.Block({12, 38 - rise / 2}, {52, 58}), wall, 2);
      for (const float x : {8.0f, 44.0f}) {
        b.Lay(b.Block({x, 26 - rise}, {x + 12, 58}), wall, 2);
        b.Lay(b.Poly({{x - 2, 27 - rise}, {x + 6, 14 - rise}, {x + 14, 27 - rise}}), roof, 1.5f);
      }
      // From level 3 a keep is added. It is laid after the side towers and the wall, and so stands
      // in front of them.
      if (level >= 3) {
        b.Lay(b.Block({26, 20 - rise}, {38, 40}), wall, 2);
        b.Lay(b.Poly({{24, 21 - rise}, {32, 6 - rise / 2}, {40, 21 - rise}}), roof, 1.5f);
      }
      b.Lay(b.Poly({{27, 58}, {27, 48}, {32, 43}, {37, 48}, {37, 58}}), Flat(kSoot), 0.5f, false);
      break;
    case HallForm::kSpire:
      b.Lay(b.Poly({{22, 58}, {26, 26 - rise}, {32, 6 - rise / 2}, {38, 26 - rise}, {42, 58}}),
            wall, 2);
      // The side spires grow by half the rise, which keeps them lower than the shoulders of the
      // middle one.
      for (const float x : {10.0f, 46.0f}) {
        b.Lay(b.Poly({{x, 58},
                      {x + 2, 40 - rise / 2},
                      {x + 4, 30 - rise / 2},
                      {x + 6, 40 - rise / 2},
                      {x + 8, 58}}),
              wall, 1.5f);
      }
      b.Lay(b.Round({32, 30 - rise / 2}, 3), Flat(look.roof), 0.5f, false);
      b.Lay(b.Poly({{28, 58}, {28, 50}, {32, 46}, {36, 50}, {36, 58}}), Flat(kSoot), 0.5f, false);
      break;
    case HallForm::kTent:
      b.Lay(b.Poly({{6, 58}, {32, 18 - rise}, {58, 58}}), Leather(look.hall), 2.5f);
      b.Lay(b.Poly({{32, 18 - rise}, {40, 58}, {24, 58}}), Leather(look.roof), 1.5f, false);
      b.Lay(b.Line({{32, 20 - rise}, {32, 6 - rise}}, 2), Leather(kWood), 1);
      b.Lay(b.Poly({{33, 6 - rise}, {44, 9 - rise}, {33, 12 - rise}}), Enamel(look.roof), 1);
      b.Lay(b.Poly({{29, 58}, {32, 44}, {35, 58}}), Flat(kSoot), 0.5f, false);
      break;
    case HallForm::kPyramid:
      for (int step = 0; step < 4; ++step) {
        const float half = 26.0f - 5.5f * step;
        // A step is 8 + rise / 4 high and each block is exactly that tall, so the steps meet
        // without gaps. At level 3 a step is 10.5 and the top lies at 58 - 42 = 16. The stairs and
        // the fire below repeat this height and must change with it.
        const float top = 58.0f - (8 + rise / 4) * (step + 1);
        b.Lay(b.Block({32 - half, top}, {32 + half, top + 8 + rise / 4}), wall, 1.5f);
      }
      b.Lay(b.Block({29, 58 - 4 * (8 + rise / 4)}, {35, 58}), Flat(kSoot * 1.5f), 0.5f, false);
      b.Lay(b.Round({32, 50 - 4 * (8 + rise / 4)}, 4), Enamel(kFlameCore), 1);
      break;
    case HallForm::kMound:
      b.Lay(b.Poly({{4, 58},
                    {12, 36},
                    {22, 24 - rise},
                    {32, 18 - rise},
                    {42, 24 - rise},
                    {52, 36},
                    {60, 58}}),
            wall, 3);
      for (int i = 0; i < 3; ++i) {
        // The remainder lifts only the middle hole: the three lie at y = 46, 38 and 46.
        b.Lay(b.Round({20.0f + 12 * i, 46.0f - 8 * (i % 2)}, 3.2f), Flat(kSoot), 0.5f, false);
      }
      b.Lay(b.Poly({{26, 58}, {32, 48}, {38, 58}}), Flat(kSoot), 0.5f, false);
      break;
    case HallForm::kTree:
      b.Lay(b.Poly({{24, 58}, {27, 30}, {37, 30}, {40, 58}}), Leather(kWood), 2);
      // The crown moves up by half the rise and also widens by a third of it, so its lower edge
      // climbs slowly and still covers the top of the trunk.
      b.Lay(b.Round({32, 22 - rise / 2}, 17 + rise / 3), Enamel(look.hall), 3);
      b.Lay(b.Round({22, 30 - rise / 3}, 9), Enamel(look.hall * 0.85f), 2);
      b.Lay(b.Round({42, 30 - rise / 3}, 9), Enamel(look.hall * 0.85f), 2);
      b.Lay(b.Poly({{29, 58}, {29, 49}, {32, 45}, {35, 49}, {35, 58}}), Flat(kSoot), 0.5f, false);
      b.Lay(b.Round({32, 20 - rise / 2}, 2.5f), Flat(look.roof), 0.5f, false);
      break;
    case HallForm::kBarrow:
      // The earth behind has a fixed colour; only the front takes the race's material. The front's
      // peak stays 2 units below the mound's at every level, so a rim remains.
      b.Lay(b.Poly({{4, 58}, {10, 40 - rise / 2}, {32, 30 - rise}, {54, 40 - rise / 2}, {60, 58}}),
            Stone(Tint(0x4A4E3A)), 3);
      b.Lay(b.Poly({{20, 58}, {20, 40 - rise / 2}, {32, 32 - rise}, {44, 40 - rise / 2}, {44, 58}}),
            wall, 2);
      b.Lay(b.Poly({{26, 58}, {26, 46}, {32, 42}, {38, 46}, {38, 58}}), Flat(kNight), 0.5f, false);
      b.Lay(b.Round({32, 36 - rise}, 3), Flat(look.roof), 0.5f, false);
      break;
  }
}

void Shrine(Brush& b, int level) {
  const Finish wall = b.Look().hallMaterial(b.Look().hall);
  b.Lay(b.Block({10, 50}, {54, 58}), wall, 1.5f);
  for (const float x : {14.0f, 26.0f, 38.0f}) b.Lay(b.Block({x, 28}, {x + 6, 50}), wall, 1.5f);
  b.Lay(b.Block({46, 28}, {50, 50}), wall, 1.5f);
  // The gable's peak rises 3 units per level, to y = 7 at level 1 and 1 at level 3. The level is
  // used as it comes, without Hall's lower limit. The light in the gable follows at half that
  // rate.
  b.Lay(b.Poly({{6, 28}, {32, 10 - 3.0f * level}, {58, 28}}), Enamel(b.Look().roof), 2);
  b.Lay(b.Round({32, 21 - 1.5f * level}, 3.5f), Flat(kSpirit), 0.5f, false);
}

void Coins(Brush& b, int) {
  for (int i = 0; i < 4; ++i) {
    // The coins are stacked from the bottom up. Each is as high as the step between them, 6 units,
    // so their edges touch and only the outlines part them.
    b.Lay(b.Block({14, 50.0f - 6 * i}, {38, 56.0f - 6 * i}, 3), Metal(kGold), 1.2f);
  }
  b.Lay(b.Round({44, 36}, 12), Metal(kGold), 2);
  b.Lay(b.Round({44, 36}, 7), Metal(kGold * 0.8f), 1, false);
}

void Scales(Brush& b, int) {
  const Finish brass = Metal(kGold);
  b.Lay(b.Line({{32, 10}, {32, 52}}, 3), brass, 1);
  b.Lay(b.Block({20, 52}, {44, 57}, 1), brass, 1);
  b.Lay(b.Line({{10, 18}, {54, 18}}, 2.5f), brass, 1);
  // The pans reach 10 units to either side, from x = 2 to 62, which is why the beam's hanging
  // points cannot move much further out.
  for (const float x : {12.0f, 52.0f}) {
    b.Lay(b.Line({{x, 18}, {x - 7, 38}}, 0.8f), brass, 0.3f);
    b.Lay(b.Line({{x, 18}, {x + 7, 38}}, 0.8f), brass, 0.3f);
    b.Lay(b.Poly({{x - 10, 38}, {x + 10, 38}, {x + 6, 44}, {x - 6, 44}}), brass, 1.2f);
  }
}

void Star(Brush& b, int) {
  std::vector<vec2> corners;
  // Even corners are the points of the star and odd ones its inner angles. Corner 0 is the top
  // point, at (32, 6).
  for (int i = 0; i < 10; ++i)
    corners.push_back(OnCircle({32, 30}, i % 2 ? 10.0f : 24.0f, i / 10.0f));
  // Poly takes a braced list, so the corners are named one by one; their number has to match the
  // loop above.
  b.Lay(b.Poly({corners[0], corners[1], corners[2], corners[3], corners[4], corners[5], corners[6],
                corners[7], corners[8], corners[9]}),
        Metal(kGold), 2.5f);
  b.Lay(b.Poly({{14, 52}, {32, 60}, {50, 52}, {50, 56}, {32, 63}, {14, 56}}), Enamel(b.Look().roof),
        1.2f);
}

void Banner(Brush& b, int) {
  b.Lay(b.Line({{16, 6}, {16, 60}}, 3), Leather(kWood), 1);
  b.Lay(b.Poly({{18, 10}, {54, 10}, {48, 24}, {54, 38}, {18, 38}}), Enamel(b.Look().roof), 2);
  b.Lay(b.Round({32, 24}, 6), Metal(kGold), 1.2f, false);
  b.Lay(b.Round({16, 6}, 3), Metal(kGold), 1);
}

void Crown(Brush& b, int) {
  b.Lay(b.Poly({{8, 48}, {8, 20}, {20, 34}, {32, 14}, {44, 34}, {56, 20}, {56, 48}}), Metal(kGold),
        2.5f);
  b.Lay(b.Block({8, 44}, {56, 52}, 1), Metal(kGold), 1.5f);
  // The jewels sit at y = 48, the middle of the band that was laid just before.
  for (const float x : {18.0f, 32.0f, 46.0f}) b.Lay(b.Round({x, 48}, 2.5f), Enamel(kBlood), 0.8f);
}

void Helm(Brush& b, int) {
  // The outline runs up between x = 26 and 38 to y = 36, which leaves the face open below the slit
  // for the eyes.
  b.Lay(b.Poly({{14, 56},
                {12, 30},
                {20, 14},
                {32, 10},
                {44, 14},
                {52, 30},
                {50, 56},
                {38, 56},
                {38, 36},
                {26, 36},
                {26, 56}}),
        Metal(b.Look().metal), 2.5f);
  b.Lay(b.Block({18, 28}, {46, 32}), Flat(kSoot), 0.5f, false);
  b.Lay(b.Poly({{30, 10}, {34, 10}, {40, 2}, {28, 2}}), Enamel(b.Look().roof), 1.2f);
}

void Cup(Brush& b, int) {
  const Finish gold = Metal(kGold);
  b.Lay(b.Poly({{12, 10}, {52, 10}, {48, 26}, {38, 34}, {26, 34}, {16, 26}}), gold, 2.5f);
  b.Lay(b.Block({29, 34}, {35, 48}), gold, 1.2f);
  b.Lay(b.Poly({{18, 56}, {22, 48}, {42, 48}, {46, 56}}), gold, 1.5f);
  b.Lay(b.Poly({{15, 12}, {49, 12}, {48, 16}, {16, 16}}), Enamel(b.Look().roof), 0.8f, false);
}

void Sun(Brush& b, int) {
  for (int i = 0; i < 12; ++i) {
    // A ray's base spans 0.08 turns and the rays are 1/12, about 0.083, apart, so they nearly
    // touch. Their base corners lie on the circle of the disc, which is laid last and covers them.
    b.Lay(b.Poly({OnCircle({32, 32}, 29, i / 12.0f), OnCircle({32, 32}, 15, i / 12.0f + 0.04f),
                  OnCircle({32, 32}, 15, i / 12.0f - 0.04f)}),
          Metal(kFlameCore), 1);
  }
  b.Lay(b.Round({32, 32}, 15), Metal(kGold), 2.5f);
}

void Bolt(Brush& b, int) {
  b.Lay(b.Poly({{36, 4}, {16, 36}, {30, 36}, {22, 60}, {48, 24}, {34, 24}, {44, 4}}),
        Enamel(kSpirit), 2.5f);
}

void Skull(Brush& b, int) {
  b.Lay(b.Poly({{14, 30},
                {16, 16},
                {24, 8},
                {40, 8},
                {48, 16},
                {50, 30},
                {44, 40},
                {44, 52},
                {20, 52},
                {20, 40}}),
        Enamel(kBone), 2.5f);
  for (const float x : {24.0f, 40.0f}) b.Lay(b.Round({x, 28}, 6), Flat(kNight), 0.5f, false);
  b.Lay(b.Poly({{32, 34}, {36, 42}, {28, 42}}), Flat(kNight), 0.3f, false);
  // These are the dark gaps between the teeth; the teeth are the bone left between them.
  for (int i = 0; i < 4; ++i) {
    b.Lay(b.Block({23.0f + 5 * i, 46}, {25.0f + 5 * i, 52}), Flat(kNight), 0.3f, false);
  }
}

void Spore(Brush& b, int) {
  b.Lay(b.Round({32, 34}, 17), Enamel(kSickly), 3);
  for (int i = 0; i < 8; ++i) {
    // The buds begin 22 - 4.5 = 17.5 units from the centre, just past the body's radius of 17, so
    // only their outlines touch it.
    b.Lay(b.Round(OnCircle({32, 34}, 22, i / 8.0f), 4.5f), Enamel(kSickly * 0.85f), 1.5f);
  }
  for (const vec2 spot : {vec2{26, 28}, vec2{38, 32}, vec2{30, 42}}) {
    b.Lay(b.Round(spot, 3.5f), Flat(b.Look().roof * 0.6f), 0.5f, false);
  }
}

void Egg(Brush& b, int) {
  b.Lay(b.Poly({{32, 6}, {44, 14}, {50, 32}, {48, 48}, {32, 58}, {16, 48}, {14, 32}, {20, 14}}),
        Enamel(glm::mix(kBone, b.Look().roof, 0.35f)), 3);
  b.Lay(b.Line({{18, 34}, {26, 30}, {32, 36}, {38, 30}, {46, 34}}, 1.5f), Flat(kSoot), 0.3f, false);
  b.Lay(b.Round({26, 20}, 3.5f), Flat(vec3(1)), 0.3f, false);
}

void Drop(Brush& b, int) {
  b.Lay(b.Poly({{32, 4}, {42, 24}, {48, 38}, {44, 52}, {32, 58}, {20, 52}, {16, 38}, {22, 24}}),
        Enamel(kSickly), 3);
  b.Lay(b.Round({26, 40}, 4), Flat(Tint(0xE0F080)), 0.5f, false);
}

void Hourglass(Brush& b, int) {
  const Finish frame = Leather(kWood);
  b.Lay(b.Block({12, 6}, {52, 12}, 1), frame, 1.5f);
  b.Lay(b.Block({12, 52}, {52, 58}, 1), frame, 1.5f);
  b.Lay(b.Poly({{18, 12}, {46, 12}, {34, 32}, {46, 52}, {18, 52}, {30, 32}}),
        Enamel(kSpirit * 0.9f), 2);
  // The lower sand rests on the frame at y = 52, while the upper sand starts 6 units below the top
  // one, as if part had run through.
  b.Lay(b.Poly({{22, 52}, {42, 52}, {32, 40}}), Enamel(kGold), 1, false);
  b.Lay(b.Poly({{25, 18}, {39, 18}, {32, 28}}), Enamel(kGold), 1, false);
}

void Horn(Brush& b, int) {
  b.Lay(
      b.Poly(
          {{8, 50}, {14, 38}, {28, 30}, {44, 18}, {54, 6}, {58, 10}, {50, 26}, {34, 40}, {18, 52}}),
      Enamel(kBone), 2.5f);
  b.Lay(b.Block({12, 40}, {20, 50}, 2), Metal(kGold), 1.2f);
  b.Lay(b.Line({{24, 36}, {28, 42}}, 2.5f), Metal(kGold), 1);
}

// A soldier's stripes of rank, for what makes veterans.
void Chevrons(Brush& b, int) {
  // The stripes are 16 units apart and 9 thick, which leaves 7 between them. The lowest ends at 38
  // + 24 = 62, still inside the square.
  for (const float apex : {6.0f, 22.0f, 38.0f}) {
    b.Lay(b.Poly({{32, apex},
                  {58, apex + 15},
                  {58, apex + 24},
                  {32, apex + 9},
                  {6, apex + 24},
                  {6, apex + 15}}),
          Enamel(b.Look().roof), 2);
    b.Lay(b.Line({{8, apex + 15.5f}, {32, apex + 1.5f}, {56, apex + 15.5f}}, 1.6f), Metal(kGold),
          0.8f, false);
  }
}

// The names are what FindMotif accepts. They must be unique, since the search stops at the first
// match and would never reach a second entry.
constexpr auto kMotifs = std::to_array<std::pair<std::string_view, Motif>>({
    {"weapon", Weapon},
    {"claw", ClawSign},
    {"blades", CrossedBlades},
    {"arrow", ArrowSign},
    {"bow", Bow},
    {"flame", Flame},
    {"shield", Shield},
    {"breastplate", Breastplate},
    {"boot", Boot},
    {"wing", Wing},
    {"eye", Eye},
    {"tower", Tower},
    {"heart", Heart},
    {"book", Book},
    {"orb", Orb},
    {"rune", Rune},
    {"hall", Hall},
    {"shrine", Shrine},
    {"coins", Coins},
    {"scales", Scales},
    {"star", Star},
    {"banner", Banner},
    {"crown", Crown},
    {"helm", Helm},
    {"cup", Cup},
    {"sun", Sun},
    {"bolt", Bolt},
    {"skull", Skull},
    {"spore", Spore},
    {"egg", Egg},
    {"drop", Drop},
    {"hourglass", Hourglass},
    {"horn", Horn},
    {"chevrons", Chevrons},
});

}  // namespace

// The shorter side sets the scale, so a motif is never stretched. It starts at the area's low
// corner and is not centred: in an area twice as wide as high it takes up the left half.
Brush::Brush(Relief& relief, Area square, const RaceLook& look)
    : relief_(relief),
      origin_(square.low),
      scale_(std::min(square.Extent().x, square.Extent().y) / kMotifSquare),
      look_(look) {}

Shape Brush::Poly(std::initializer_list<vec2> corners) const {
  std::vector<vec2> placed;
  for (const vec2 corner : corners) placed.push_back(At(corner.x, corner.y));
  return Polygon(placed);
}

Shape Brush::Line(std::initializer_list<vec2> points, float width) const {
  std::vector<vec2> placed;
  for (const vec2 point : points) placed.push_back(At(point.x, point.y));
  // The width is scaled like the points, so strokes keep their proportions at every size.
  return Stroke(placed, Units(width));
}

Shape Brush::Round(vec2 centre, float radius) const {
  return Disc(At(centre.x, centre.y), Units(radius));
}

Shape Brush::Block(vec2 low, vec2 high, float corner) const {
  return Box(Area(At(low.x, low.y), At(high.x, high.y)), Units(corner));
}

void Brush::Lay(const Shape& shape, const Finish& finish, float bevel, bool outlined) {
  // Each sign stands on what was laid before it, so that overlapping parts read apart.
  const float ground = relief_.HeightAt(shape.bounds.Centre());
  // The least values, in pixels, keep bevels and outlines visible in small pictures. At a quarter
  // of a pixel per unit, a bevel of 1 would be 0.25 and becomes 0.4, and the outline's 0.225
  // becomes 0.6.
  const float lift = std::max(Units(bevel), 0.4f);
  const Shape outline = Grown(shape, std::max(Units(kOutline), 0.6f));
  // The outline lies flat at ground level and goes first; the shape then covers all but its edge
  // and rises above it by 0.8 of the lift.
  if (outlined) relief_.Lay(outline, {ground, ground}, Flat(kSoot * 0.4f));
  relief_.Lay(shape, {ground, ground + lift * 0.8f, lift}, finish);
  const Area& laid = outlined ? outline.bounds : shape.bounds;
  // Turns the pixel bounds back into units and widens reach_ to take them in; it never shrinks.
  // The outline counts where there is one.
  reach_ = {glm::min(reach_.low, (laid.low - origin_) / scale_),
            glm::max(reach_.high, (laid.high - origin_) / scale_)};
}

// The match is exact, including case. An unknown name gives a null pointer, so the result must be
// tested before it is called.
Motif FindMotif(std::string_view name) {
  for (const auto& [known, motif] : kMotifs) {
    if (known == name) return motif;
  }
  return nullptr;
}

}  // namespace kv::content
