/*
 * Asks the player to rate the app. showReputationDialog lets the rating rules decide and, if they
 * want a prompt, adds this layer on top of the given node. init then picks one of four looks by
 * the first marker file that exists, and blocks touches to what lies below. Whatever the look, its
 * buttons end in the same yes, no or feedback handlers, each of which removes the layer.
 */
#include "shell/GameReputationLayer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/QuenzilCommon.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "shell/LanguageCodes.h"
#include "shell/VykReputation.h"

// Works for one prompt: init clears it after a successful build, whichever look was chosen, but
// only the layout look reads it, to pick the plain version.
bool s_forceShowReputation = false;

namespace {

const int kPromptZOrder = 999;
const char* const kCommentYes = "gameover_comment/yes.png";
const char* const kLayoutInFolder = "reputation/GameReputationLayer.json";
const char* const kLanguageYes = "reputation/zh/pass_barrier_reputation_yes.png";

engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }

bool exists(const std::string& file) { return engine::FileUtils::getInstance()->isFileExist(file); }

// Appended unless it is there already, so that prompts shown later do not grow the list.
void appendSearchPath(const std::string& path) {
    // The slash is added before the comparison, so "a/b" and "a/b/" count as the same folder. New
    // paths go to the end of the list, so folders already there are searched first.
    auto* files = engine::FileUtils::getInstance();
    std::string withSlash = path;
    if (!withSlash.empty() && withSlash.back() != '/') withSlash += '/';
    const std::vector<std::string>& paths = files->getSearchPaths();
    if (std::find(paths.begin(), paths.end(), withSlash) != paths.end()) return;
    files->addSearchPath(withSlash, false);
}

std::vector<const char*> layoutLanguageFolders(int language) {
    // The order is the order of the search. For Traditional Chinese a picture missing in "ft/" is
    // taken from "zh/", then from "en/".
    switch (language) {
        case LANGUAGE_EX_CHINESE: return {"zh/", "en/"};
        case LANGUAGE_EX_TRADITIONAL_CHINESE: return {"ft/", "zh/", "en/"};
        case LANGUAGE_EX_JAPANESE: return {"ja/", "en/", "zh/"};
        default: return {"en/", "zh/"};
    }
}

void onRelease(engine::ui::Widget* widget,
               void (GameReputationLayer::*handler)(engine::Ref*, engine::ui::Widget::TouchEventType),
               GameReputationLayer* layer) {
    // A layout may lack one of the widgets, and then there is nothing to connect. The handler is
    // called for each kind of touch event and has to pick out the release itself.
    if (!widget) return;
    widget->setTouchEnabled(true);
    widget->addTouchEventListener([layer, handler](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        (layer->*handler)(sender, type);
    });
}

}  // namespace

bool GameReputationLayer::needReputation() { return VYK_NeedReputation(); }

bool GameReputationLayer::showReputationDialog(engine::Node* node, int minRequests, int maxTimes) {
    if (!node) return false;
    const int answer = VYK_ShowReputation2(minRequests, maxTimes);
    // -1 counts as handled although no layer is added here. 0 and other negative answers mean no
    // dialog, and a positive one builds the prompt.
    if (answer == -1) return true;
    if (answer <= 0) return false;
    GameReputationLayer* prompt = GameReputationLayer::create();
    if (!prompt) return false;
    prompt->setPosition(engine::Vec2(0, 0));
    node->addChild(prompt, kPromptZOrder);
    return true;
}

GameReputationLayer::GameReputationLayer() = default;

bool GameReputationLayer::init() {
    if (!engine::LayerColor::init()) return false;
    // The second pictures thank a player who has rated before, or ask without a reward.
    const bool plain =
        quenzil::common::getCommentCount() >= 1 || VYK_GetReputationConfig() == REPUTATION_MODE_PROMPT;
    if (exists(kCommentYes)) {
        initCommentPictures(plain);
    } else if (exists(kLayoutInFolder)) {
        // Only this look can fail the whole init, when its layout does not load.
        if (!initLayout(kLayoutInFolder, plain || s_forceShowReputation)) return false;
    } else if (exists(kLanguageYes)) {
        initLanguagePictures(plain);
    } else {
        initSuffixPictures(plain);
    }
    swallowTouches();
    s_forceShowReputation = false;
    return true;
}

void GameReputationLayer::swallowTouches() {
    m_listener = engine::EventListenerTouchOneByOne::create();
    // The listener has the layer's place in the scene graph, so the buttons above get a touch
    // first and what lies below gets none.
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener.get(), this);
}

void GameReputationLayer::addButtonsUnder(engine::Node* background, const std::string& yes, const std::string& no) {
    // The buttons hang below the picture, their outer edges in line with its sides. With a 600 by
    // 400 picture at (360, 640) and buttons of 280 by 90, yes goes to (520, 395) and no to (200,
    // 395). The sums count on centre anchors.
    const engine::Vec2 at = background->getPosition();
    const engine::Size bg = background->getContentSize();
    engine::ui::Button* confirm = engine::ui::Button::create(yes);
    const engine::Size yesSize = confirm->getContentSize();
    confirm->setPosition(engine::Vec2(at.x + bg.width / 2 - yesSize.width / 2, at.y - bg.height / 2 - yesSize.height / 2));
    confirm->setName("btn_confirm");
    onRelease(confirm, &GameReputationLayer::confirmCallback, this);
    addChild(confirm, 2);

    engine::ui::Button* cancel = engine::ui::Button::create(no);
    const engine::Size noSize = cancel->getContentSize();
    cancel->setPosition(engine::Vec2(at.x - bg.width / 2 + noSize.width / 2, at.y - bg.height / 2 - noSize.height / 2));
    cancel->setName("btn_cancel");
    onRelease(cancel, &GameReputationLayer::cancelCallback, this);
    addChild(cancel, 2);
}

void GameReputationLayer::initCommentPictures(bool plain) {
    setColor(engine::Color3B(0, 0, 0));
    setOpacity(192);
    const engine::Size size = visibleSize();
    engine::Sprite* background = engine::Sprite::create(plain ? "gameover_comment/bg2.png" : "gameover_comment/bg.png");
    // Raised by 48 above the middle, since the buttons sit below the picture.
    background->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f + 48));
    background->setName("img_bg");
    addChild(background, 1);
    addButtonsUnder(background, kCommentYes, "gameover_comment/no.png");
}

bool GameReputationLayer::initLayout(const std::string& folderFile, bool plain) {
    // The folder is cut from the full path: "res/reputation/GameReputationLayer.json" gives
    // "res/reputation/". It and its language folders must be search paths before the layout loads,
    // because the layouts are named below without a folder.
    const std::string fullPath = engine::FileUtils::getInstance()->fullPathForFilename(folderFile);
    const std::string folder = fullPath.substr(0, fullPath.find_last_of('/') + 1);
    appendSearchPath(folder);
    for (const char* language : layoutLanguageFolders(getCurrentLanguageEx())) appendSearchPath(folder + language);

    const engine::Size size = visibleSize();
    std::string layout = plain ? "GameReputationLayer_No.json" : "GameReputationLayer.json";
    // A wide screen gets the horizontal layout only if that file exists, otherwise the upright
    // one.
    if (size.width > size.height) {
        const std::string horizontal = plain ? "GameReputationLayer_No_horizontal.json" : "GameReputationLayer_horizontal.json";
        if (exists(horizontal)) layout = horizontal;
    }
    engine::ui::Widget* root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(layout);
    if (!root) return false;
    setColor(engine::Color3B(0, 0, 0));
    setOpacity(192);
    root->setContentSize(size);
    root->setPosition(engine::Vec2(0, 0));
    addChild(root);
    onRelease(engine::ui::Helper::seekWidgetByName(root, "img_confirm"), &GameReputationLayer::confirmCallback, this);
    onRelease(engine::ui::Helper::seekWidgetByName(root, "img_cancel"), &GameReputationLayer::cancelCallback, this);
    onRelease(engine::ui::Helper::seekWidgetByName(root, "img_feedback"), &GameReputationLayer::feedbackCallback, this);
    return true;
}

void GameReputationLayer::initLanguagePictures(bool plain) {
    const int language = getCurrentLanguageEx();
    std::string folder = "en";
    // Only the background is probed to see whether a language has its own folder; the two buttons
    // are then taken from the same folder. Without one, Traditional Chinese falls back to "zh" and
    // Japanese to "en".
    if (language == LANGUAGE_EX_CHINESE) folder = "zh";
    else if (language == LANGUAGE_EX_TRADITIONAL_CHINESE)
        folder = exists("reputation/ft/pass_barrier_reputation_bg.png") ? "ft" : "zh";
    else if (language == LANGUAGE_EX_JAPANESE)
        folder = exists("reputation/ja/pass_barrier_reputation_bg.png") ? "ja" : "en";
    const std::string base = "reputation/" + folder + "/pass_barrier_reputation_";

    const engine::Size size = visibleSize();
    engine::Sprite* background = engine::Sprite::create(base + (plain ? "bg2.png" : "bg.png"));
    background->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    background->setName("img_bg");
    addChild(background, 1);
    addButtonsUnder(background, base + "yes.png", base + "no.png");
}

void GameReputationLayer::initSuffixPictures(bool plain) {
    const int language = getCurrentLanguageEx();
    std::string suffix = "_en";
    if (language == LANGUAGE_EX_CHINESE) suffix = "_zh";
    else if (language == LANGUAGE_EX_TRADITIONAL_CHINESE)
        suffix = exists("reputation/pass_barrier_reputation_bg_ft.png") ? "_ft" : "_zh";
    else if (language == LANGUAGE_EX_JAPANESE)
        suffix = exists("reputation/pass_barrier_reputation_bg_ja.png") ? "_ja" : "_en";
    // With "_en", "pass_barrier_reputation_no" becomes
    // "reputation/pass_barrier_reputation_no_en.png".
    auto picture = [&suffix](const std::string& name) { return "reputation/" + name + suffix + ".png"; };

    const engine::Size size = visibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    // This look dims the screen with a child at order -1, behind the picture, and leaves the
    // layer's own colour alone.
    engine::LayerColor* shade = engine::LayerColor::create(engine::Color4B(10, 10, 10, 160), size.width, size.height);
    addChild(shade, -1);
    engine::Sprite* background =
        engine::Sprite::create(picture(plain ? "pass_barrier_reputation_bg2" : "pass_barrier_reputation_bg"));
    background->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    background->setName("img_bg");
    addChild(background);

    // Normal and pressed state use the same picture, so a press shows no change. Menu items report
    // a finished tap only, so they call the yes and no handlers directly, without the check of the
    // touch type.
    engine::MenuItemImage* no = engine::MenuItemImage::create(
        picture("pass_barrier_reputation_no"), picture("pass_barrier_reputation_no"),
        [this](engine::Ref* sender) { menuNoCallback(sender); });
    no->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f + origin.y - 36));
    no->setName("btn_cancel");
    engine::MenuItemImage* yes = engine::MenuItemImage::create(
        picture("pass_barrier_reputation_yes"), picture("pass_barrier_reputation_yes"),
        [this](engine::Ref* sender) { menuYesCallback(sender); });
    yes->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f + origin.y - 136));
    yes->setName("btn_confirm");
    engine::Menu* menu = engine::Menu::createWithArray({no, yes});
    menu->setPosition(engine::Vec2(0, 0));
    addChild(menu);
}

void GameReputationLayer::confirmCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    menuYesCallback(this);
}

void GameReputationLayer::cancelCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    menuNoCallback(this);
}

void GameReputationLayer::feedbackCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    // Removing the layer from its parent may drop the last reference. This one keeps it alive
    // until the handler returns; the yes and no handlers do the same.
    engine::RefPtr<GameReputationLayer> keep(this);
    quenzil::common::showFeedback(1);
    removeFromParent();
}

void GameReputationLayer::menuYesCallback(engine::Ref*) {
    engine::RefPtr<GameReputationLayer> keep(this);
    // The rating is opened first, while the prompt is still in the scene, and the prompt closes
    // whatever the player does there.
    quenzil::common::showComment();
    removeFromParent();
}

void GameReputationLayer::menuNoCallback(engine::Ref*) {
    // A refusal only closes the prompt; nothing is stored here.
    engine::RefPtr<GameReputationLayer> keep(this);
    removeFromParent();
}
