// The online rank page against the fake score server: the rows it lists and how each column is
// drawn, the player's own row, and the rename dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "netlib/CCmdManager.h"
#include "netlib/NetLibSettings.h"
#include "services/ComRankScene.h"
#include "services/CGameBaseInfo.h"
#include "services/CNetOper.h"
#include "shell/AppDelegate.h"
#include "shell/AppPubLangDict.h"
#include "shell/CShowInputInfo.h"
#include "shell/TextFieldTTFWithCursor.h"
#include "pages_support.h"

namespace {

using pagestest::kMe;

// A test sets the rows of the fake server, calls open() to show the page and then answer() to let
// the reply reach it. After that items() and myText() read what the page has drawn.
class RankPage : public pagestest::PageTest {
protected:
    // Real picture files under the writable folder, which the search paths look in first.
    void providePictures(const std::vector<std::string>& names) {
        // GAME_RES_ROOT must be set, because a std::string cannot be built from the null that
        // getenv gives otherwise. One sample picture serves for every name, as the tests look at
        // the kind of node drawn and not at its image.
        const std::string sample = std::string(std::getenv("GAME_RES_ROOT")) + "/PublicRes/pub/ico_video.png";
        for (const auto& name : names) {
            const std::string to = driver.writablePath() + name;
            // The names carry a folder, such as ranking/, and copy_file does not create missing
            // folders.
            std::filesystem::create_directories(std::filesystem::path(to).parent_path());
            std::filesystem::copy_file(sample, to, std::filesystem::copy_options::overwrite_existing);
        }
    }
    ComRankScene* open() {
        engine::Scene* scene = engine::Scene::create();
        // The name "rank" and the numbers 11 and 0 are the ones the time-out test repeats when it
        // sends the query by hand.
        page = ComRankScene::create("rank", 11, 0, engine::Color3B(1, 2, 3), engine::Color3B(4, 5, 6));
        if (!page) return nullptr;
        // The row colours are set before the reply comes, since the rows are built from it. They
        // differ from both colours given to create, so a row drawn in the wrong one shows up.
        page->setUserItemColor(engine::Color3B(10, 10, 10));
        page->setMyItemColor(engine::Color3B(200, 0, 0));
        scene->addChild(page);
        driver.runScene(scene);
        return page;
    }
    // The rows come in child order, which the tests index as rank order: listed[2] is the row of
    // rank 3.
    std::vector<engine::Node*> items() const {
        std::vector<engine::Node*> out;
        for (engine::Node* child : page->getListPanel()->getChildren()) out.push_back(child);
        return out;
    }
    std::string myText(const char* name) const {
        auto* text = dynamic_cast<engine::ui::Text*>(driver.find(name));
        // The marker tells a node that is absent, or is no text, from a text that is merely empty.
        return text ? text->getString() : "<missing>";
    }

    ComRankScene* page = nullptr;
};

enum class Drawn { Picture, Digits, Text };

// Whatever is neither digits nor text counts as a picture. That includes a null node, because
// dynamic_cast of null gives null.
Drawn drawnAs(engine::Node* node) {
    if (dynamic_cast<engine::LabelAtlas*>(node)) return Drawn::Digits;
    if (dynamic_cast<engine::Label*>(node)) return Drawn::Text;
    return Drawn::Picture;
}

TEST_F(RankPage, RowsAreListedWithPicturesDigitsOrTextAndRanksBelowOneLeftOut) {
    // Ranks 1 to 3 have a picture each, and rank 4 falls back to the digits of the atlas. Without
    // the pictures the atlas draws all four ranks, and without the atlas plain text does. The
    // score has no picture of its own, so it is digits or text.
    const struct {
        const char* name;
        std::vector<std::string> pictures;
        std::vector<Drawn> ranks;  // of the listed rows in order: ranks 1, 2, 3, 4
        Drawn score;
    } cases[] = {
        {"pictures and atlas present",
         {"ranking/ico_no_1.png", "ranking/ico_no_2.png", "ranking/ico_no_3.png", "ranking/ico_number_rank.png"},
         {Drawn::Picture, Drawn::Picture, Drawn::Picture, Drawn::Digits},
         Drawn::Digits},
        {"only the atlas", {"ranking/ico_number_rank.png"}, {Drawn::Digits, Drawn::Digits, Drawn::Digits, Drawn::Digits},
         Drawn::Digits},
        {"neither", {}, {Drawn::Text, Drawn::Text, Drawn::Text, Drawn::Text}, Drawn::Text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pictures of the case before must go, or "only the atlas" would still find
        // ico_no_1.png and draw a picture.
        std::filesystem::remove_all(driver.writablePath() + "ranking");
        providePictures(c.pictures);
        // The pictures changed behind the file utilities' back: their lookups are asked afresh.
        engine::FileUtils::getInstance()->purgeCachedEntries();
        // Six rows are sent but only four may be listed: the ranks 0 and -2 are left out. The
        // player's own row is the third.
        server.SetRows({{7, 900, "ann", 1}, {8, 800, "bob", 2}, {kMe, 700, "me", 3}, {9, 600, "cat", 4},
                        {10, 10, "nobody", 0}, {11, 5, "minus", -2}});
        ASSERT_TRUE(open());
        EXPECT_TRUE(page->isLoading());
        answer();
        EXPECT_FALSE(page->isLoading());
        EXPECT_EQ(page->getRequestResult(), -100);
        const std::vector<engine::Node*> listed = items();
        ASSERT_EQ(listed.size(), c.ranks.size());
        // The start value lies above any row, so the first one passes. The strict comparison also
        // rejects two rows at the same height.
        float lastY = 1e9f;
        for (size_t i = 0; i < listed.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(drawnAs(listed[i]->getChildByName(ComRankScene::kItemRank)), c.ranks[i]);
            EXPECT_EQ(drawnAs(listed[i]->getChildByName(ComRankScene::kItemScore)), c.score);
            EXPECT_LT(listed[i]->getPositionY(), lastY);  // top down
            lastY = listed[i]->getPositionY();
        }
        auto* myName = dynamic_cast<engine::Label*>(listed[2]->getChildByName(ComRankScene::kItemName));
        ASSERT_TRUE(myName);
        EXPECT_EQ(myName->getString(), "me");
        EXPECT_EQ(myName->getColor(), engine::Color3B(200, 0, 0));
        EXPECT_EQ(listed[0]->getChildByName(ComRankScene::kItemName)->getColor(), engine::Color3B(10, 10, 10));
        EXPECT_EQ(myText("lab_myName"), "me");
        EXPECT_EQ(myText("lab_myRank"), "3");
        EXPECT_EQ(myText("lab_myScore"), "700");
    }
}

TEST_F(RankPage, WithoutMyRowTheOwnPanelStaysAsLaidOut) {
    server.SetRows({{7, 900, "ann", 1}});
    ASSERT_TRUE(open());
    // The laid-out name is read before the reply, so the test need not know which text the layout
    // holds.
    const std::string before = myText("lab_myName");
    answer();
    EXPECT_EQ(items().size(), 1u);
    EXPECT_EQ(myText("lab_myName"), before);
    EXPECT_EQ(myText("lab_myRank"), "-");
}

TEST_F(RankPage, ASilentServiceGivesTheFailureTextAfterTheTimeOutAndLateRowsAreStillListed) {
    server.SetRows({{7, 900, "ann", 1}});
    // Only the position query meets silence. The rows set above stay on the server for the second
    // query further down.
    server.Script(eScoreCmd_SearchMyPostion, support::PeerAction::Silence());
    ASSERT_TRUE(open());
    runQueue();  // the query waits out the client's reply time-out
    const NetLibSettings net = GetNetLibSettings();
    const float timeout = static_cast<float>(net.connectTimeoutMs + net.replyTimeoutMs) / 1000.f;
    // The limit is the connect and reply time-outs together, turned from milliseconds into
    // seconds. The page is looked at half a second before it and, after the next advance of one
    // second, half a second past it.
    driver.advance(timeout - 0.5f);
    // The same label is read again after the time-out, so the page has to change its text in place
    // and not put a new node there.
    auto* text = dynamic_cast<engine::Label*>(page->getChildByTag(ComRankScene::kLoadingTag));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getString(), Ln_Rank_Loading);
    driver.advance(1);
    EXPECT_TRUE(page->hasFailed());
    EXPECT_EQ(text->getString(), ns_common::CShowInputInfo::infoText(ns_common::INPUT_INFO_FAILURE)) << "still loading after the time-out";
    EXPECT_TRUE(items().empty());

    // An answer that comes after all replaces the failure text with the list.
    CGameBaseInfo::SendCmdForGetMyPostion(11, 0, "rank");
    // The query is sent by hand with the page's own arguments. The page has already failed, but it
    // must still take the rows when they come.
    answer();
    EXPECT_EQ(items().size(), 1u);
    EXPECT_EQ(page->getChildByTag(ComRankScene::kLoadingTag), nullptr);
}

TEST_F(RankPage, APageOpenedBeforeTheUserIdExistsListsTheRowsOnceItComes) {
    // Dropping the stored flag and resetting the run leave the player without a user id. The
    // server is then told to hand out kMe, so that the second row becomes the player's own.
    engine::UserDefault::getInstance()->deleteValueForKey("GameFlag");
    CGameBaseInfo::ResetForNewRun(24);
    server.SetNextUserId(kMe);
    server.SetRows({{7, 900, "ann", 1}, {kMe, 700, "me", 2}});
    ASSERT_TRUE(open());
    EXPECT_EQ(page->getRequestResult(), -1) << "queued behind the creation of the user id";
    // This has to carry both steps, the new user id and then the rank query that waited for it.
    answer();
    EXPECT_EQ(items().size(), 2u);
    EXPECT_FALSE(page->isLoading());
}

TEST_F(RankPage, ARenameIsSentAndShownAndAnEmptyNameKeepsTheDialog) {
    server.SetRows({{kMe, 700, "me", 3}});
    ASSERT_TRUE(open());
    answer();
    auto* panel = driver.find("ModifyNamePanel");
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->isVisible());
    page->rankModifyNameCallback(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_TRUE(panel->isVisible());

    // The text field is still empty here, so this press must neither close the dialog nor send
    // anything.
    page->sureModifyNameCallback(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    // Some time passes before the check, so a dialog that closed with a delay, or a request sent
    // late, would be noticed.
    driver.advance(0.5f);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(server.Requests(eScoreCmd_ModifyUserName).empty());

    page->getTextField()->setString("newme");
    page->sureModifyNameCallback(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    answer();
    driver.advance(0.5f);
    EXPECT_FALSE(panel->isVisible());
    // Exactly one request over both presses shows that only the press with a name was sent.
    ASSERT_EQ(server.Requests(eScoreCmd_ModifyUserName).size(), 1u);
    EXPECT_EQ(myText("lab_myName"), "newme");
    // The new name must reach the row in the list as well as the own panel. The server was given
    // one row, so the first item is the player's.
    EXPECT_EQ(dynamic_cast<engine::Label*>(items()[0]->getChildByName(ComRankScene::kItemName))->getString(), "newme");
}

}  // namespace
