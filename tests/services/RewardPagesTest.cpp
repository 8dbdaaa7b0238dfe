// The earn-coins, share-for-coins and gift-code pages against the fake score server: what each
// request sends, and that every reward is paid once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "services/CBallCashGift.h"
#include "services/CGainCoinLayer.h"
#include "services/CShareLayer.h"
#include "pages_support.h"
#include "shell/CShowInputInfo.h"
#include "shell/MyUserHelper.h"
#include "shell/TextFieldTTFWithCursor.h"

using ns_common::CBallCashGift;
using ns_common::CGainCoinLayer;
using ns_common::CShareLayer;
using ns_common::MyUserHelper;

namespace {

// Reads the shared helper afresh on each call, so the tests compare a balance taken before an
// action with one taken after it and do not depend on the starting total.
int gold() { return MyUserHelper::getInstance()->getTotalUserGold(); }

class RewardPages : public pagestest::PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        scene = engine::Scene::create();
        driver.runScene(scene);
    }
    // Adds the page to the running scene and steps the driver once before the test touches it. A
    // null page is passed through unattached, so the caller's ASSERT_TRUE reports the failed
    // creation.
    template <class T>
    T* put(T* layer) {
        if (layer) scene->addChild(layer);
        driver.step();
        return layer;
    }
    engine::Scene* scene = nullptr;
};

TEST_F(RewardPages, OnlyAReferrerIdOfDigitsIsSentAndItPaysOnce) {
    // The accepted id stands last, so the five others are tried while the task is still open.
    const struct {
        const char* id;
        bool sent;
    } cases[] = {
        {"12a45", false}, {"", false}, {" 123", false}, {"-17", false}, {"1.5", false}, {"12345", true},
    };
    CGainCoinLayer* page = put(CGainCoinLayer::create("GainCoinScene/Bg.jpg"));
    ASSERT_TRUE(page);
    const int before = gold();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(CGainCoinLayer::IsReferrerId(c.id), c.sent);
        // Requests pile up across the cases, so the count is taken before each call and only the
        // difference belongs to this id.
        const size_t asked = server.Requests(eScoreCmd_FixReferee).size();
        // The callback gets the id directly, even one that IsReferrerId rejects, so an unchanged
        // request count shows that the callback does its own checking.
        page->FixReferrerCb(c.id, "referee");
        answer();
        EXPECT_EQ(server.Requests(eScoreCmd_FixReferee).size() - asked, c.sent ? 1u : 0u);
    }
    // Measured over the whole loop: five rejected ids and one accepted id must add up to a single
    // reward.
    EXPECT_EQ(gold() - before, CGainCoinLayer::kReferrerGold);
    EXPECT_TRUE(page->isDone(CGainCoinLayer::TAG_COMMEND));
    EXPECT_EQ(CGameBaseInfo::GetRefereeName(), "12345");
    // A reopened page shows the task done and asks nothing.
    CGainCoinLayer* again = put(CGainCoinLayer::create("GainCoinScene/Bg.jpg"));
    EXPECT_TRUE(again->isDone(CGainCoinLayer::TAG_COMMEND));
}

TEST_F(RewardPages, ARenameTheServerTookPaysOnceAndMarksTheTaskDone) {
    CGainCoinLayer* page = put(CGainCoinLayer::create("GainCoinScene/Bg.jpg"));
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->isDone(CGainCoinLayer::TAG_NAME));
    EXPECT_FALSE(page->taskButton(CGainCoinLayer::TAG_VIDEO));
    const int before = gold();
    // Code 3 refuses one rename only; the next request, for "second", gets the server's normal
    // answer.
    server.ScriptCode(eScoreCmd_ModifyUserName, 3);
    page->ModifyNameCb("first", "rename");
    answer();
    EXPECT_EQ(gold(), before) << "a refused rename pays nothing";
    EXPECT_FALSE(page->isDone(CGainCoinLayer::TAG_NAME));

    page->ModifyNameCb("second", "rename");
    page->ModifyNameCb("third", "rename");  // while the first is under way
    answer();
    EXPECT_EQ(gold() - before, CGainCoinLayer::kRenameGold);
    EXPECT_EQ(CGameBaseInfo::GetGameUserName(), "second");
    EXPECT_TRUE(page->isDone(CGainCoinLayer::TAG_NAME));
    // The two requests are "first", which was refused, and "second"; "third" was dropped because
    // it came before the answer to "second".
    EXPECT_EQ(server.Requests(eScoreCmd_ModifyUserName).size(), 2u);
}

TEST_F(RewardPages, FinishedTasksShowTheirDonePictureAndOnlyTheOthersReact) {
    // The name and the comment mark are stored before the page is created; they are what makes
    // TAG_NAME and TAG_PRAISE count as done in the table below.
    CGameBaseInfo::SaveGameUserName("bob");
    engine::UserDefault::getInstance()->setStringForKey("user_lastComment", "REWARD");
    CGainCoinLayer* page = put(CGainCoinLayer::create("GainCoinScene/Bg.jpg"));
    ASSERT_TRUE(page);
    const struct {
        int tag;
        bool shown, done;
        const char* picture;
    } tasks[] = {
        {CGainCoinLayer::TAG_SHARE, true, false, "GainCoinScene/Share.png"},
        {CGainCoinLayer::TAG_LUCK_DRAW, true, false, "GainCoinScene/LuckDraw.png"},
        {CGainCoinLayer::TAG_PRAISE, true, true, "GainCoinScene/PraiseDark.png"},
        {CGainCoinLayer::TAG_VIDEO, false, false, ""},
        {CGainCoinLayer::TAG_NAME, true, true, "GainCoinScene/NameDark.png"},
        {CGainCoinLayer::TAG_COMMEND, true, false, "GainCoinScene/Commend.png"},
    };
    // Starts far above any screen position so that the first button passes the comparison.
    float lastY = 1e9f;
    for (const auto& t : tasks) {
        SCOPED_TRACE(t.tag);
        engine::ui::Button* button = page->taskButton(t.tag);
        ASSERT_EQ(button != nullptr, t.shown);
        // TAG_VIDEO has no button. Skipping it leaves lastY at the button before it, so the order
        // is still checked across the gap.
        if (!button) continue;
        EXPECT_EQ(page->isDone(t.tag), t.done);
        EXPECT_EQ(button->getNormalFile(), t.picture);
        EXPECT_LT(button->getPositionY(), lastY);  // a column, top down
        lastY = button->getPositionY();
    }
    // The settings object is shared by the whole process, so the mark is taken out again.
    engine::UserDefault::getInstance()->deleteValueForKey("user_lastComment");
}

TEST(ShareText, FollowsTheLanguageTheOnlineTextAndTheId) {
    // Language 1 gives the Chinese wording; 0, 2 and 3 give the English. A non-empty online text
    // replaces the opening sentence but not the id line, whose wording still follows the language:
    // {2, 5, "play"} gives "play", a line break, then "My ID is :5". An id of 0 leaves out that
    // line together with its break.
    const struct {
        int language;
        int32_t id;
        const char* online;
        const char* text;
    } cases[] = {
        {1, 77, "", "一起来挑战123456吧\r\n我的ID是:77"},
        {1, 0, "", "一起来挑战123456吧"},
        {1, 77, "来玩", "来玩\r\n我的ID是:77"},
        {0, 77, "", "come to challenge 123456\r\nMy ID is :77"},
        {3, 0, "", "come to challenge 123456"},
        {2, 5, "play", "play\r\nMy ID is :5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CShareLayer::ShareText(c.language, c.id, c.online), c.text);
    }
    EXPECT_EQ(CShareLayer::PlatformOfTag(2), 23);
    EXPECT_EQ(CShareLayer::PlatformOfTag(9), 0);
}

TEST_F(RewardPages, TheGainButtonPaysTheUnclaimedAndNewReferrerCoinsOnce) {
    // Clears the record of referrers already paid for, so both referrers in the scripted answer
    // count as new.
    engine::UserDefault::getInstance()->deleteValueForKey(CShareLayer::kPaidReferrersKey);
    MyUserHelper::getInstance()->SetUnclaimed(100);
    server.ScriptBody(eScoreCmd_SearchReferee, support::Le32(2));
    CShareLayer* page = put(CShareLayer::create("GainCoinScene/Bg.jpg"));
    ASSERT_TRUE(page);
    // The unclaimed coins show at once; the referrers' share is added only when the server's
    // answer has come in.
    EXPECT_EQ(page->getCoinValue(), 100);
    answer();
    EXPECT_EQ(page->getCoinValue(), 100 + 2 * CShareLayer::kCoinsPerReferrer);
    const int before = gold();
    page->TouchEventGainBtn(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    page->TouchEventGainBtn(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    // 100 unclaimed coins plus two referrers at 300 each; the second touch adds nothing.
    EXPECT_EQ(gold() - before, 700);
    EXPECT_EQ(MyUserHelper::getInstance()->GetUnclaimed(), 0);
    EXPECT_EQ(page->getCoinValue(), 0);

    // Reopened: the same two referrers are paid for already; a third one is new.
    const struct {
        int referrers;
        int paid;
    } reopenings[] = {{2, 0}, {3, 300}};
    // Only referrers beyond those already paid for count: 2 - 2 pays nothing, then 3 - 2 pays one
    // reward of 300.
    for (const auto& r : reopenings) {
        SCOPED_TRACE(r.referrers);
        server.ScriptBody(eScoreCmd_SearchReferee, support::Le32(r.referrers));
        page->removeFromParent();
        page = put(CShareLayer::create("GainCoinScene/Bg.jpg"));
        answer();
        const int start = gold();
        page->TouchEventGainBtn(nullptr, engine::ui::Widget::TouchEventType::ENDED);
        EXPECT_EQ(gold() - start, r.paid);
    }
}

TEST_F(RewardPages, AShareRewardIsFiftyOrThreeHundredUnclaimedCoins) {
    const struct {
        int platform;
        int coins;
    } cases[] = {{1, 50}, {6, 50}, {23, 50}, {22, 300}, {24, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        // Reset so that the amount checked below is this share's alone. The share count runs on
        // and is compared with its previous value instead.
        MyUserHelper::getInstance()->SetUnclaimed(0);
        const int shares = MyUserHelper::getInstance()->GetShareCount();
        // The reward is added to the unclaimed amount, which the share page's gain button pays out
        // as gold.
        CShareLayer::ShareLayerRewardCallback(c.platform);
        EXPECT_EQ(MyUserHelper::getInstance()->GetUnclaimed(), c.coins);
        EXPECT_EQ(MyUserHelper::getInstance()->GetShareCount(), shares + 1);
    }
}

TEST_F(RewardPages, AGiftCodeOfTwentyTypedSendsFifteenAndChangesTheGoldOnce) {
    const std::string typed = "ABCDEFGHIJKLMNOPQRST";
    // Registered under the first 15 characters, "ABCDEFGHIJKLMNO", so the gift is found only if
    // the page cuts the 20 typed ones down.
    server.SetGift(typed.substr(0, 15), "0,gold=500");
    CBallCashGift* page = put(CBallCashGift::create(1));
    ASSERT_TRUE(page);
    // An overlong text is refused as a whole: the field stays empty instead of keeping the first
    // 20 characters.
    page->getTextField()->setString(typed + "U");
    EXPECT_EQ(page->getTextField()->getString(), "") << "a 21st character is refused";
    page->getTextField()->setString(typed);
    ASSERT_EQ(page->getTextField()->getString(), typed);

    const int before = gold();
    page->HandleItem(CBallCashGift::TAG_OK);
    page->HandleItem(CBallCashGift::TAG_OK);  // while the first is under way
    answer();
    EXPECT_EQ(gold() - before, 500);
    const auto asked = server.Requests(eScoreCmd_GiftRequest);
    ASSERT_EQ(asked.size(), 1u);
    std::string sent;
    // The code's field covers 16 bytes from offset 8. Copying stops at the first zero, and the
    // size check keeps a short body from being read past its end.
    for (size_t i = 8; i < 24 && i < asked[0].body.size() && asked[0].body[i]; ++i)
        sent.push_back(static_cast<char>(asked[0].body[i]));
    EXPECT_EQ(sent, typed.substr(0, 15));
    EXPECT_TRUE(driver.find("CShowInputInfo") || driver.dumpTree().find("CShowInputInfo") != std::string::npos);
}

TEST_F(RewardPages, TheBackKeyShortensTheCodeAndAnEmptyCodeSendsNothing) {
    CBallCashGift* page = put(CBallCashGift::create(1));
    ASSERT_TRUE(page);
    page->getTextField()->setString("AB");
    page->onKeyReleased(engine::EventKeyboard::KeyCode::KEY_BACK, nullptr);
    EXPECT_EQ(page->getTextField()->getString(), "A");
    // The page is still in the scene: with text in the field, the back key takes one character and
    // does not close the page.
    EXPECT_EQ(page->getParent(), scene);
    page->getTextField()->setString("");
    page->HandleItem(CBallCashGift::TAG_OK);
    answer();
    EXPECT_TRUE(server.Requests(eScoreCmd_GiftRequest).empty());
}

}  // namespace
