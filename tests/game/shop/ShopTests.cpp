#include <gtest/gtest.h>

#include "../GameFixture.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Coin.h"
#include "game/shop/Cosmetics.h"
#include "game/shop/Dresser.h"
#include "game/shop/ShopScreen.h"
#include "game/shop/UnlockProgress.h"
#include "game/ui/GhostHint.h"
#include "engine/ui/TextLabel.h"

namespace game::testing {
namespace {

constexpr const char* kTwoItems = R"({ "items": [
  { "id": "mint", "name": "Mint", "kind": "pyjamas", "price": 300, "primary": [0.5, 0.9, 0.7], "secondary": [0.3, 0.6, 0.5], "icon": "a.png" },
  { "id": "cap", "name": "Cap", "kind": "hat", "price": 100, "primary": [0.2, 0.6, 0.4, 1], "secondary": [1, 1, 1, 1], "icon": "b.png" } ] })";

TEST(CosmeticCatalogueTest, BadEntriesAreNamedAndLeftOut) {
  struct Case {
    const char* name;
    const char* item;  // one entry of "items"
    const char* warning;
  };
  const Case cases[] = {
      {"UnknownKind", R"({"id":"x","name":"X","kind":"socks","price":1,"primary":[1,1,1],"secondary":[1,1,1],"icon":"x.png"})",
       "shop.json: items[1].kind: \"socks\" is not pyjamas, hat or bedding; item left out"},
      {"NegativePrice", R"({"id":"x","name":"X","kind":"hat","price":-5,"primary":[1,1,1],"secondary":[1,1,1],"icon":"x.png"})",
       "shop.json: items[1].price: expected a whole number of coins from 0 to 1000000; item left out"},
      {"ColourOutOfRange", R"({"id":"x","name":"X","kind":"hat","price":5,"primary":[2,1,1],"secondary":[1,1,1],"icon":"x.png"})",
       "shop.json: items[1].primary: expected a colour of 3 or 4 numbers in 0..1; item left out"},
      {"NoIcon", R"({"id":"x","name":"X","kind":"hat","price":5,"primary":[1,1,1],"secondary":[1,1,1]})",
       "shop.json: items[1].icon: expected a non-empty string; item left out"},
      {"SameId", R"({"id":"ok","name":"X","kind":"hat","price":5,"primary":[1,1,1],"secondary":[1,1,1],"icon":"x.png"})",
       "shop.json: items[1].id: \"ok\" is already used; item left out"},
      {"NotAnObject", R"(7)", "shop.json: items[1]: expected an object; left out"},
  };
  const std::string good =
      R"({"id":"ok","name":"Ok","kind":"bedding","price":5,"primary":[1,1,1],"secondary":[1,1,1],"icon":"ok.png"})";
  for (const Case& c : cases) {
    engine::LogCapture log;
    const CosmeticCatalogue catalogue =
        CosmeticCatalogue::Parse(std::string(R"({"items":[)") + good + "," + c.item + "]}", "shop.json");
    EXPECT_EQ(catalogue.Count(), 1) << c.name << ": the good entry stays";
    EXPECT_TRUE(log.Contains(c.warning)) << c.name;
  }
}

TEST(CosmeticCatalogueTest, DamagedFileGivesAnEmptyShop) {
  for (const char* text : {"{", "[]", R"({"items": 3})"}) {
    engine::LogCapture log;
    EXPECT_EQ(CosmeticCatalogue::Parse(text, "shop.json").Count(), 0) << text;
    EXPECT_EQ(log.CountStartingWith("shop.json: "), 1) << text;
  }
}

TEST(CosmeticCatalogueTest, ShippedShopHasTwelveItemsInThreeKinds) {
  engine::LogCapture log;
  const CosmeticCatalogue catalogue = CosmeticCatalogue::Load(RAGNAP_SOURCE_DIR "/content/shop.json");
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_GE(catalogue.Count(), 12);
  int kinds[kCosmeticKinds] = {};
  for (const CosmeticItem& item : catalogue.Items()) {
    ++kinds[static_cast<int>(item.kind)];
    EXPECT_GT(item.price, 0) << item.id;
    EXPECT_TRUE(std::filesystem::exists(std::string(RAGNAP_SOURCE_DIR "/content/") + item.icon)) << item.icon;
  }
  for (int k = 0; k < kCosmeticKinds; ++k) EXPECT_GE(kinds[k], 3) << CosmeticKindName(static_cast<CosmeticKind>(k));
}

class WardrobeTest : public ::testing::Test {
 protected:
  WardrobeTest() : catalogue(CosmeticCatalogue::Parse(kTwoItems, "test")), store(data / "settings.json") {}
  TempFolder data;
  CosmeticCatalogue catalogue;
  engine::SettingsStore store;
};

TEST_F(WardrobeTest, BuyingPaysTheCoinsAndKeepsTheItem) {
  store.SetInt("Coin", 350);
  Wardrobe wardrobe(catalogue, store);
  EXPECT_EQ(wardrobe.Buy(0), Wardrobe::BuyResult::Bought);
  EXPECT_EQ(Coin::Get(store), 50);
  EXPECT_TRUE(wardrobe.Owns(0));
  EXPECT_EQ(wardrobe.Buy(0), Wardrobe::BuyResult::AlreadyOwned);
  EXPECT_EQ(wardrobe.Buy(1), Wardrobe::BuyResult::TooFewCoins);
  EXPECT_EQ(Coin::Get(store), 50);
  EXPECT_EQ(wardrobe.Buy(7), Wardrobe::BuyResult::NoSuchItem);
  EXPECT_FALSE(wardrobe.Equip(1)) << "not owned";
  EXPECT_TRUE(wardrobe.Equip(0));
  EXPECT_EQ(wardrobe.Worn(CosmeticKind::Pyjamas), 0);
  EXPECT_EQ(wardrobe.Worn(CosmeticKind::Hat), -1);

  engine::SettingsStore reread(data / "settings.json");
  reread.Load();
  EXPECT_EQ(reread.GetInt("ShopOwned"), 1) << "saved";
  EXPECT_EQ(reread.GetInt("WearPyjamas"), 1);
  EXPECT_EQ(reread.GetInt("Coin"), 50);
}

TEST_F(WardrobeTest, DamagedValuesWearTheDefaultLookAndKeepTheCoins) {
  struct Case {
    const char* name;
    int owned;
    int wearPyjamas;
    int wearHat;
    bool ownsMint;
    int worn;  // pyjamas
    const char* warning;
  };
  const Case cases[] = {
      {"NegativeOwned", -3, 1, 0, false, -1, "settings: ShopOwned: -3 names items the shop does not have"},
      {"UnknownBits", 1 | (1 << 20), 1, 0, true, 0, "settings: ShopOwned: 1048577 names items the shop does not have"},
      {"WornButNotOwned", 0, 1, 0, false, -1, "settings: WearPyjamas: 1 is not an owned pyjamas item"},
      {"WornPastTheEnd", 3, 9, 0, true, -1, "settings: WearPyjamas: 9 is not an owned pyjamas item"},
      {"WornOfTheWrongKind", 3, 2, 0, true, -1, "settings: WearPyjamas: 2 is not an owned pyjamas item"},
      {"HatWornAsPyjamas", 3, 0, 1, true, -1, "settings: WearHat: 1 is not an owned hat item"},
  };
  for (const Case& c : cases) {
    store.SetInt("Coin", 1234);
    store.SetInt("ShopOwned", c.owned);
    store.SetInt("WearPyjamas", c.wearPyjamas);
    store.SetInt("WearHat", c.wearHat);
    engine::LogCapture log;
    Wardrobe wardrobe(catalogue, store);
    wardrobe.Check();
    EXPECT_EQ(log.CountStartingWith(c.warning), 1) << c.name;
    EXPECT_EQ(wardrobe.Owns(0), c.ownsMint) << c.name;
    EXPECT_EQ(wardrobe.Worn(CosmeticKind::Pyjamas), c.worn) << c.name;
    EXPECT_EQ(Coin::Get(store), 1234) << c.name;
  }
}

TEST_F(WardrobeTest, NextFreeIsTheCheapestNotOwned) {
  Wardrobe wardrobe(catalogue, store);
  EXPECT_EQ(wardrobe.NextFree(), 1);
  EXPECT_TRUE(wardrobe.Give(1));
  EXPECT_FALSE(wardrobe.Give(1));
  EXPECT_EQ(wardrobe.NextFree(), 0);
  EXPECT_TRUE(wardrobe.Give(0));
  EXPECT_EQ(wardrobe.NextFree(), -1);
  EXPECT_EQ(Coin::Get(store), 0) << "given, not bought";
}

/// The shipped game: the shop's screen, what is worn in each level.
class DresserTest : public GameFixture {
 protected:
  glm::vec4 Colour(const char* path) {
    engine::SceneObject* o = Level(path);
    EXPECT_TRUE(o) << path;
    return o ? o->GetComponent<engine::MeshRenderer>()->color : glm::vec4(-1.0f);
  }
  const CosmeticItem& Item(int i) { return *CosmeticCatalogue::Current().At(i); }
  /// The screen's component, there before the screen first opens.
  ShopScreen& Shop() {
    return *runtime->Main().GetTransform().Find("Canvas/Shop/Screen")->GetSceneObject().GetComponent<ShopScreen>();
  }
  int IndexOf(CosmeticKind kind) {
    for (int i = 0; i < CosmeticCatalogue::Current().Count(); ++i) {
      if (Item(i).kind == kind) return i;
    }
    return -1;
  }
};

TEST_F(DresserTest, WhatIsBoughtIsWornInEveryLevelAndAfterARestart) {
  Boot({.settings = {{"Coin", 5000}, {"Level", 1}}});  // level 2: the pillow
  const glm::vec4 ownTop = Colour("Character/Hips/Spine/Mesh");
  const glm::vec4 ownPillow = Colour("Pillow/Mesh");
  const int pyjamas = IndexOf(CosmeticKind::Pyjamas);
  const int bedding = IndexOf(CosmeticKind::Bedding);
  ShopScreen& shop = Shop();
  shop.Open();
  for (int item : {pyjamas, bedding}) {
    shop.Select(item);
    EXPECT_EQ(shop.ActionText(), "Buy " + std::to_string(Item(item).price));
    shop.Act();
    EXPECT_EQ(shop.ActionText(), "Take off") << "bought to be worn";
  }
  EXPECT_EQ(Coin::Get(runtime->Settings()), 5000 - Item(pyjamas).price - Item(bedding).price);
  EXPECT_EQ(Colour("Character/Hips/Spine/Mesh"), Item(pyjamas).primary) << "on the level being played, at once";
  EXPECT_EQ(Colour("Character/Hips/UpperLeg.L/Mesh"), Item(pyjamas).secondary);
  EXPECT_EQ(Colour("Pillow/Mesh"), Item(bedding).primary);
  shop.Close();

  StartStage();
  Ui().OnLevelCompleted();
  Game().NextLevel();
  Frame();
  EXPECT_EQ(Colour("Character/Hips/Spine/UpperArm.R/Mesh"), Item(pyjamas).primary) << "and on the next";

  Restart();
  EXPECT_EQ(Colour("Character/Hips/Spine/Mesh"), Item(pyjamas).primary) << "after a restart";

  Shop().Select(pyjamas);
  Shop().Act();
  EXPECT_EQ(Colour("Character/Hips/Spine/Mesh"), ownTop) << "taken off: the level's own colour";
  EXPECT_EQ(Shop().ActionText(), "Wear");
  (void)ownPillow;
}

TEST_F(DresserTest, ShopSaysWhenTheCoinsAreTooFew) {
  Boot({.settings = {{"Coin", 10}}});
  ShopScreen& shop = Shop();
  shop.Select(0);
  EXPECT_EQ(shop.ActionText(), "Need " + std::to_string(Item(0).price));
  shop.Act();
  EXPECT_EQ(Coin::Get(runtime->Settings()), 10);
  EXPECT_FALSE(Wardrobe(CosmeticCatalogue::Current(), runtime->Settings()).Owns(0));
}

class UnlockProgressTest : public DresserTest {
 protected:
  void Win() {
    StartStage();
    Ui().OnLevelCompleted();
    Frame();
    Game().NextLevel();
    Frames(3);
  }
  std::string Percent() {
    return runtime->Main().GetTransform().Find("Canvas/StageCompleted/Unlock/Percent")->GetSceneObject()
        .GetComponent<engine::TextLabel>()->Text();
  }
  bool Announced() {
    return runtime->Main().GetTransform().Find("Canvas/StageCompleted/Unlock/Unlocked")->GetSceneObject().ActiveSelf();
  }
  Wardrobe Clothes() { return Wardrobe(CosmeticCatalogue::Current(), runtime->Settings()); }
  engine::SceneObject& At(const char* path) { return runtime->Main().GetTransform().Find(path)->GetSceneObject(); }
};

TEST(UnlockShareTest, AShareAPerLevelAndFullOnTheWinThatCompletesIt) {
  const float expected[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  for (int won = 0; won < 9; ++won) EXPECT_FLOAT_EQ(UnlockProgress::Share(won, 4), expected[won]) << won;
}

TEST_F(UnlockProgressTest, FourWinsGiveTheNextFreeItemOnce) {
  Boot({.remote = {{"interstitial_start_level", "99"}}});
  const int next = Clothes().NextFree();
  ASSERT_GE(next, 0);
  const char* shown[] = {"% 25", "% 50", "% 75"};
  for (const char* text : shown) {
    Win();
    EXPECT_EQ(Percent(), text);
    EXPECT_FALSE(Clothes().Owns(next));
  }
  Win();
  EXPECT_EQ(Percent(), "% 100");
  EXPECT_TRUE(Announced());
  EXPECT_TRUE(Clothes().Owns(next)) << "given on the win that fills the meter";
  EXPECT_TRUE(log.Contains("Unlocked: " + Item(next).id));
  EXPECT_EQ(runtime->Settings().GetInt("UnlockGiven"), 1);
  EXPECT_EQ(Coin::Get(runtime->Settings()), 400 + 200) << "four wins and a chest; the item costs nothing";
  Win();
  EXPECT_EQ(Percent(), "% 25") << "toward the next item";
  EXPECT_FALSE(Announced());
  EXPECT_NE(Clothes().NextFree(), next);

  Restart();
  EXPECT_FALSE(log.Contains("Unlocked: " + Item(Clothes().NextFree()).id)) << "not given twice";
  EXPECT_EQ(runtime->Settings().GetInt("UnlockGiven"), 1);
}

TEST_F(UnlockProgressTest, AnItemEarnedBeforeTheGameStoppedIsGivenAtTheNextStart) {
  Boot({.settings = {{"Level", 8}, {"UnlockGiven", 1}}});
  EXPECT_EQ(runtime->Settings().GetInt("UnlockGiven"), 2);
  EXPECT_EQ(log.CountStartingWith("Unlocked: "), 1);
}

TEST_F(UnlockProgressTest, AHugeStoredLevelGivesEveryItemOnceAndNoMore) {
  Boot({.settings = {{"Level", GameManager::kMaxLevelIndex}}});
  EXPECT_EQ(Clothes().NextFree(), -1) << "everything owned";
  EXPECT_EQ(log.CountStartingWith("Unlocked: "), CosmeticCatalogue::Current().Count());
  EXPECT_EQ(runtime->Settings().GetInt("UnlockGiven"), GameManager::kMaxLevelIndex / 4);
  EXPECT_FALSE(At("Canvas/StageCompleted/Unlock").ActiveSelf()) << "nothing left to unlock: the meter is hidden";
}

TEST_F(UnlockProgressTest, AGivenCountNoWinsCanEarnIsNamedAndGivesNothing) {
  Boot({.settings = {{"Level", 5}, {"UnlockGiven", 40}, {"Coin", 700}}});
  EXPECT_EQ(log.CountStartingWith("settings: UnlockGiven: 40 items given is more than 1 levels won can earn"), 1);
  EXPECT_EQ(runtime->Settings().GetInt("UnlockGiven"), 1);
  EXPECT_EQ(log.CountStartingWith("Unlocked: "), 0);
  EXPECT_EQ(Coin::Get(runtime->Settings()), 700);
}

class GhostHintTest : public DresserTest {
 protected:
  GhostHint& Hint() { return *runtime->Main().GetTransform().Find("HUD")->GetSceneObject().GetComponent<GhostHint>(); }
  void Lose() {
    StartStage();
    Ui().OnLevelFailed();
    Frames(2);
    Game().FailRestartLevel();
    Frames(2);
  }
};

TEST_F(GhostHintTest, FirstHintOnALevelIsFreeAndLaterOnesCostCoins) {
  Boot({.settings = {{"Level", 1}, {"Coin", 60}}});
  EXPECT_EQ(Hint().ButtonText(), "Hint");
  Lose();
  EXPECT_FALSE(Hint().Offered());
  Lose();
  EXPECT_TRUE(Hint().Offered());
  EXPECT_EQ(Hint().ButtonText(), "Hint: free!");
  Hint().Play();
  EXPECT_TRUE(Hint().Playing());
  EXPECT_EQ(Coin::Get(runtime->Settings()), 60);
  bool grabbed = false;
  for (int i = 0; i < 12 * 60; ++i) {
    Frame();
    grabbed = grabbed || Joints().GrabbedRigidbody() != nullptr;
  }
  EXPECT_FALSE(Hint().Playing()) << "once";
  EXPECT_FALSE(Joints().ready) << "the stage has not started";
  EXPECT_FALSE(grabbed) << "nothing was dragged";
  EXPECT_EQ(CountAnalytics("level_started", 2), 1) << "the first stage only (a retried one sends none); the hint none";
  EXPECT_EQ(Hint().ButtonText(), "Hint 50");
  Hint().Play();
  EXPECT_EQ(Coin::Get(runtime->Settings()), 10);
  Seconds(12.0f);
  Hint().Play();
  EXPECT_FALSE(Hint().Playing()) << "10 coins do not buy a hint";
  EXPECT_TRUE(log.Contains("Hint needs 50 coins"));
  EXPECT_EQ(Coin::Get(runtime->Settings()), 10);
}

TEST_F(GhostHintTest, NothingPlaysOverAResultPanel) {
  Boot({.settings = {{"Level", 1}}});
  StartStage();
  Ui().OnLevelCompleted();
  Frame();
  Hint().Play();
  EXPECT_FALSE(Hint().Playing()) << "the level on screen is won; the next one's free hint is kept";
  Game().NextLevel();
  Frame();
  Hint().Play();
  EXPECT_TRUE(Hint().Playing());
  EXPECT_TRUE(log.Contains("Hint shown: levels/glasses.json (free)"));
}

TEST_F(GhostHintTest, ALevelChangeEndsTheHintAndTheNextLevelsFirstIsFree) {
  Boot({.settings = {{"Level", 1}, {"Coin", 0}}});
  Hint().Play();
  ASSERT_TRUE(Hint().Playing());
  Game().RestartLevel();
  Frame();
  EXPECT_FALSE(Hint().Playing()) << "the ghost goes with its level";
  StartStage();
  Ui().OnLevelCompleted();
  Game().NextLevel();
  Frames(2);
  EXPECT_EQ(Hint().ButtonText(), "Hint");
  Hint().Play();
  EXPECT_TRUE(Hint().Playing()) << "free on a new level, even with no coins";
}

}  // namespace
}  // namespace game::testing
