/*
 * Supplies what the campaign's pages build on: looked-up texts, sounds, closing, item cards and
 * the current hero's item slots. DrawItemCard calls DrawItemPicture, which calls DrawSparkle, and
 * lays the dimming over the result last. Nothing is kept here between calls; changes go to the
 * interface, the map's status line, the screen surface or the hero. The blits name their surfaces
 * without loading them, so a page has to see to that before it draws.
 */
#include "campaign/screens/page_kit.h"

#include "audio/sound_sets.h"
#include "audio/sound_system.h"
#include "campaign/campaign_map_view.h"
#include "campaign/location_menu.h"
#include "core/text/format.h"
#include "data/items/item_slot.h"
#include "data/items/item_table.h"
#include "display/display_system.h"
#include "display/fonts/word_wrap.h"
#include "display/interface/interface_system.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "panels/hero_items.h"
#include "panels/item_rules.h"

namespace kv {
namespace {

using namespace campaign_page;

// Races 0 to 7 are entries of the first table; races 8 to 15 start again at entry 0 of the second,
// so race 10 is entry 2 there.
constexpr StringTableId kFirstRaceNames{277};
constexpr StringTableId kLastRaceNames{278};
constexpr int kRacesPerTable = 8;

// The two results of GetItemRarityClass that sparkle.
constexpr int kArtifactClass = 4;
constexpr int kSetClass = 5;
// Top left of the first frame. The eight artifact frames run in one row, the set frames in two
// rows of four.
constexpr Point kArtifactSparkles{392, 669};
constexpr Point kSetSparkles{628, 480};
constexpr int kSetSparkleColumns = 4;

// A card: the picture at its left, the words beside it, the note above it.
constexpr int kCardLeft = 192;
// The lines below are offsets from a card's `top`: with top 170, the picture starts at 324 and the
// name at 329.
constexpr int kTextLeft = 288;
constexpr int kNoteCentre = 400;
constexpr int kNoteLine = 130;
constexpr int kPictureLine = 154;
constexpr int kNameLine = 159;
constexpr int kFirstPowerLine = 180;
constexpr int kPriceLine = 247;
constexpr int kLineStep = 16;
constexpr int kSparkleInset = 15;
constexpr int kSparkleDrop = 32;
constexpr int kCardDimming = 10;

}  // namespace

std::string PageString(StringTableId table, int entry) {
  return TheInterface().GetInterfaceString(table, entry);
}

std::string PageFormat(StringTableId table, int entry, int value) {
  return Format(PageString(table, entry), value);
}

// A race outside 0 to 15 gives an empty string and no table is read.
std::string RaceName(int race) {
  if (race < 0 || race >= 2 * kRacesPerTable) return {};
  return race < kRacesPerTable ? PageString(kFirstRaceNames, race)
                               : PageString(kLastRaceNames, race - kRacesPerTable);
}

// The nullopt matters: pages set an empty text while they are open, and that is not the same as
// handing the line back.
void CloseCampaignPage(ScreenId screen) {
  TheInterface().CloseInterfaceScreen(screen);
  SetCampaignMapStatusText(std::nullopt);
}

void PlayCampaignPageSound(std::string_view file) {
  if (AreCampaignSoundsEnabled()) TheSoundSystem().PlaySoundFile(file);
}

// Accepts a running frame count and wraps it at eight. Count 13 is frame 5: for an artifact the
// source is (592, 669), for a set item column 1 of row 1, (668, 526).
void DrawSparkle(int item, Point at, int frame) {
  frame %= kSparkleFrames;
  Point source;
  switch (GetItemRarityClass(item)) {
    case kArtifactClass: source = kArtifactSparkles + Point{frame * kSparkleCell.width, 0}; break;
    case kSetClass:
      source = kSetSparkles + Point{frame % kSetSparkleColumns * kSparkleCell.width,
                                    frame / kSetSparkleColumns * kSparkleCell.height};
      break;
    // Other classes draw nothing, so callers need not check the item first.
    default: return;
  }
  TheDisplay().BlitSurfaceKeyed(kSparkles, Rect::At(source, kSparkleCell), kScreen, at);
}

void DrawItemPicture(int item, Point corner, int sparkleFrame) {
  const Point cell{GetItemIconColumn(item) * kItemCell.width,
                   GetItemIconRow(item) * kItemCell.height};
  // The sparkle is placed from this shifted point, so it moves down together with a square
  // picture.
  const Point at = corner + Point{0, HasSquareItemPicture(item) ? kSquareItemDrop : 0};
  TheDisplay().BlitSurfaceKeyed(kItemPictures, Rect::At(cell, kItemCell), kScreen, at);
  DrawSparkle(item, at + Point{kSparkleInset, kSparkleDrop}, sparkleFrame);
}

// Starts at the picture line, 24 below the note line, so the note stays undimmed.
void DimCard(int top, int level) {
  TheDisplay().BlitSurfaceBlended(kDimming, Rect::At({}, kCardSize), kScreen,
                                  {kCardLeft, top + kPictureLine}, false, level);
}

void DrawItemCard(const ItemCard& card) {
  DisplaySystem& display = TheDisplay();
  if (card.note)
    display.DrawTextCentred(kNoteFont, {kNoteCentre, card.top + kNoteLine}, *card.note);
  DrawItemPicture(card.item, {kCardLeft, card.top + kPictureLine}, card.sparkleFrame);
  display.DrawTextLeft(card.nameFont, {kTextLeft, card.top + kNameLine}, GetItemName(card.item));
  if (card.price) display.DrawTextLeft(kPriceFont, {kTextLeft, card.top + kPriceLine}, *card.price);
  for (int power = 0; power < GetItemPowerCount(card.item); ++power) {
    display.DrawTextLeft(kLineFont, {kTextLeft, card.top + kFirstPowerLine + kLineStep * power},
                         GetItemDescriptionLine(card.item, power));
  }
  // Has to come last: the dimming covers only what is already on the screen.
  if (card.note) DimCard(card.top, kCardDimming);
}

// Searches from the highest slot down in both ranges. A worn slot must be empty and suit the item;
// a carried one need only be empty. Changes nothing, and gives nullopt when no slot will do, so
// test the result before placing the item.
std::optional<int> FindItemPlacementSlot(int item) {
  const HeroRecord& hero = GetCurrentHero();
  for (int slot = kWornItemSlots - 1; slot >= 0; --slot) {
    if (hero.items[slot].IsEmpty() && IsItemAllowedInSlot(item, slot)) return slot;
  }
  for (int slot = kHeroItemSlots - 1; slot >= kWornItemSlots; --slot) {
    if (hero.items[slot].IsEmpty()) return slot;
  }
  return std::nullopt;
}

void EmptyHeroItemSlot(int slot) { PutHeroItem(slot, 0); }

// Ignores a slot number out of range, but overwrites whatever an existing slot holds; the caller
// decides whether it is free.
void PutHeroItem(int slot, int item) {
  if (slot < 0 || slot >= kHeroItemSlots) return;
  ItemSlot& place = EditCurrentHero().items[slot];
  place.item = item;
  place.worldNumber = item;
}

void DrawRacePortrait(int race, Point at) {
  TheDisplay().BlitSurface(kRacePortraits, Rect::At({race * kPortraitCell.width, 0}, kPortraitCell),
                           kScreen, at);
}

// The wrapper marks a break with two characters, a backslash and an n, not with a newline, hence
// the search text and the step of 2. Without any break the whole text comes back as one line, even
// when it is empty.
std::vector<std::string> WrapPageText(std::string_view text, int width) {
  const std::string joined = WrapTextToLines(kWrapFont, text, width);
  std::vector<std::string> lines;
  // A view into `joined`, which must live as long as the loop; the lines themselves are copies.
  std::string_view rest = joined;
  while (true) {
    const std::size_t breakAt = rest.find("\\n");
    lines.emplace_back(rest.substr(0, breakAt));
    // Tested after the piece is stored, so the text behind the last break is kept.
    if (breakAt == std::string_view::npos) break;
    rest.remove_prefix(breakAt + 2);
  }
  return lines;
}

}  // namespace kv
