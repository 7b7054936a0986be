// Potions, and the items that wait for their bag, on a bare world of a machine that is not the
// host.

#include <gtest/gtest.h>

#include "battle/battle_state.h"
#include "heroes/hero_rows.h"
#include "heroes/spells/spell_cast.h"
#include "net/messages/items.h"
#include "panels/hero_items.h"
#include "support/bare_world.h"
#include "support/fake_peer.h"
#include "world/placed_item_data.h"

namespace kv {
namespace {

// Potion use and item bag requests run here in a bare world where player 1 is local and owns a
// hero with 40 hit points, while a fake network records what is sent. Potions are taken from the
// player's hero row, and a healing potion also sends a request to the host. Bag requests go out
// numbered, and their items wait until a bag is reported under the same number. Waiting items and
// registered hero units outlive a fixture, so its destructor clears both for the next test.
class HeroItems : public testing::Test {
 protected:
  HeroItems() {
    EditBattle().localPlayer = 1;
    hero.record.isHero = true;
    hero.record.hitPoints = 40;
    SetHeroUnit(1, &hero);
    EditPlayerHeroRow(1) = {};
    ResetPendingItemGifts();
  }
  ~HeroItems() override {
    ClearHeroUnits();
    ResetPendingItemGifts();
  }

  PlayerHeroRow& Row() { return EditPlayerHeroRow(1); }

  BareWorld world;
  FakeNetwork network{kSecondMachine};
  // Declared after world because the initialiser adds the unit to it; the reference stays usable
  // in the constructor body, which registers the unit as player 1's hero.
  UnitLogicObject& hero = world.Add<UnitLogicObject>({5, 5, 1, 1}, 1);
};

TEST_F(HeroItems, AManaPotionFillsUpToTheMaximumAndAnEmptyStockGivesNothing) {
  Row().maxMana = 60;
  Row().mana = 55;
  Row().manaPotions = 2;
  EXPECT_TRUE(UseHeroManaPotion(1));  // Without a keep it gives 10, of which 5 fit.
  EXPECT_EQ(Row().mana, 60);
  EXPECT_EQ(Row().manaPotions, 1);
  Row().mana = 20;
  EXPECT_TRUE(UseHeroManaPotion(1));
  EXPECT_EQ(Row().mana, 30);
  EXPECT_EQ(Row().manaPotions, 0);
  EXPECT_FALSE(UseHeroManaPotion(1));
  EXPECT_EQ(Row().mana, 30);
  EXPECT_EQ(Row().manaPotions, 0);

  Row().manaPotions = 1;
  // A hero without hit points cannot drink, and the refused potion must stay in the row.
  hero.record.hitPoints = 0;
  EXPECT_FALSE(UseHeroManaPotion(1));
  EXPECT_EQ(Row().manaPotions, 1);
}

TEST_F(HeroItems, AHealingPotionAsksTheHostToCureTheHero) {
  Row().healingPotions = 1;
  EXPECT_TRUE(UseHeroStockedConsumable(1));
  EXPECT_EQ(Row().healingPotions, 0);
  EXPECT_FALSE(UseHeroStockedConsumable(1));
  const std::vector<SpellCastRequest> sent = network.Peer().Sent<SpellCastRequest>();
  ASSERT_EQ(sent.size(), 1u);
  const SpellCastRequest& request = sent[0];
  EXPECT_EQ(request.caster, hero.GetObjectId());
  EXPECT_EQ(request.kind, SpellRequestKind::kHealAndCure);
  EXPECT_EQ(request.targetCount, 1);
  EXPECT_EQ(request.targets[0].id, hero.GetObjectId());
  EXPECT_EQ(request.values[0], 50);  // No keep yet.
  EXPECT_EQ(request.casterEffect, "EZ53"_cc);
  EXPECT_EQ(network.Peer().sent.back().to, network.Peer().host);
}

// Count serves as the next free index and ends as the total, so Bag({12, 30}) fills slots 0 and 1
// and leaves count at 2. The list must fit into the slots.
PlacedItemData Bag(std::initializer_list<int> items) {
  PlacedItemData bag;
  for (const int item : items) bag.slots[static_cast<std::size_t>(bag.count++)] = {.item = item};
  return bag;
}

TEST_F(HeroItems, EachBagGetsTheItemsOfItsOwnRequestAndNoneTwice) {
  ASSERT_TRUE(RequestItemBag({3, 4}, Bag({12, 30})));
  ASSERT_TRUE(RequestItemBag({8, 8}, Bag({31})));
  const std::vector<CreateChestMessage> requests = network.Peer().Sent<CreateChestMessage>();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].cell, (Cell{3, 4}));
  EXPECT_EQ(requests[1].requestNumber, requests[0].requestNumber + 1);
  EXPECT_EQ(requests[1].requester, 1);

  // The second bag comes back first; the first request is still filled when its bag arrives.
  SendPendingItemGifts(ObjectId{4001}, requests[1].requestNumber);
  SendPendingItemGifts(ObjectId{4000}, requests[0].requestNumber);
  SendPendingItemGifts(ObjectId{4002}, requests[0].requestNumber);  // Heard twice.
  // No request has this number, so it adds nothing: the three puts are one for the second bag and
  // two for the first.
  SendPendingItemGifts(ObjectId{4003}, requests[1].requestNumber + 5);
  const std::vector<PutItemMessage> puts = network.Peer().Sent<PutItemMessage>();
  ASSERT_EQ(puts.size(), 3u);
  EXPECT_EQ(puts[0].container, ObjectId{4001});
  EXPECT_EQ(puts[0].item.item, 31);
  EXPECT_EQ(puts[0].chestCount, 1);
  EXPECT_EQ(puts[1].container, ObjectId{4000});
  EXPECT_EQ(puts[1].item.item, 12);
  EXPECT_EQ(puts[2].slot, 1);
  EXPECT_EQ(puts[2].item.item, 30);
  EXPECT_TRUE(puts[2].intoChest);
  EXPECT_FALSE(HasPendingItemGifts());
}

}  // namespace
}  // namespace kv
