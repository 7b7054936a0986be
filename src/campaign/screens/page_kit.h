// What the campaign's pages share: their words, their sounds, their way out, and the card on
// which a shop, a reward or a sale shows one item.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/content_ids.h"
#include "core/geometry.h"

namespace kv {

namespace campaign_page {

inline constexpr ControlId kClose{374};
inline constexpr ControlId kTitle{12093};
inline constexpr int kButtonShown = 12;   // Depth offsets of a button that is offered
inline constexpr int kButtonHidden = -2;  // and of one that is put behind the page.

inline constexpr SurfaceId kItemPictures{731};
inline constexpr SurfaceId kDimming{730};
inline constexpr SurfaceId kSparkles{910};  // Also the frames of the item slots.
inline constexpr SurfaceId kRacePortraits{712};
inline constexpr Size kItemCell{70, 110};
inline constexpr Size kPortraitCell{90, 110};
inline constexpr Size kSparkleCell{40, 46};
inline constexpr Size kCardSize{415, 113};
inline constexpr int kSparkleFrames = 8;

inline constexpr FontId kNameFont{2};
inline constexpr FontId kSetNameFont{42};
inline constexpr FontId kPriceFont{42};
inline constexpr FontId kLineFont{34};
inline constexpr FontId kNoteFont{35};
inline constexpr FontId kEmptyFont{36};
inline constexpr FontId kWrapFont{23};  // Measures the lines that the page fonts then draw.
inline constexpr FontId kPageFont{27};

// Where the cards of a two-row page stand: the row's own reference line is 170 below the last.
inline constexpr int kCardRowStep = 170;

}  // namespace campaign_page

std::string PageString(StringTableId table, int entry);
// The formatter that takes a text of the data as a pattern and keeps to it.
std::string PageFormat(StringTableId table, int entry, int value);
std::string RaceName(int race);

// Closes a page and gives the map its usual status line back.
void CloseCampaignPage(ScreenId screen);
void PlayCampaignPageSound(std::string_view file);

// One item on a card, as a shop or a reward shows it. `top` is the card's reference line; the
// note, when there is one, also dims the card.
struct ItemCard {
  int item = 0;
  int top = 0;
  int sparkleFrame = 0;
  std::optional<std::string> note;
  std::optional<std::string> price;
  FontId nameFont = campaign_page::kNameFont;
};
void DrawItemCard(const ItemCard& card);
// The picture alone, at the card's place for it.
void DrawItemPicture(int item, Point corner, int sparkleFrame);
void DrawSparkle(int item, Point at, int frame);
void DimCard(int top, int level);

// Where an item that the hero gains goes: the last worn slot that takes it, else the last free
// carried one.
std::optional<int> FindItemPlacementSlot(int item);
// Empties a slot of the current hero, both of its item fields.
void EmptyHeroItemSlot(int slot);
// Puts an item into one, both of its item fields, and keeps the rest of the slot.
void PutHeroItem(int slot, int item);

// The 90 x 110 portrait of a race, as taverns and companions show it.
void DrawRacePortrait(int race, Point at);

// The lines of a text wrapped to a width in the measuring font, for the page font to draw.
std::vector<std::string> WrapPageText(std::string_view text, int width);

}  // namespace kv
