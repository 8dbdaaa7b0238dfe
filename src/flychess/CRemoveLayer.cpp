/*
 * Lets the player tick seats to take out of a running game and reports the chosen colours to the
 * game layer. Setup copies the seat kinds and builds one tick box per playing seat, with the
 * colour as the box's tag, so a tap leads straight to its tick. Confirm gathers the ticks and
 * checks them against the copied kinds; a refused choice shows a short tip and leaves the dialog
 * open with its ticks. An accepted choice or a cancel calls back and then removes the dialog.
 */
#include "flychess/CRemoveLayer.h"

#include <cstdio>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "flychess/FlyDialogTouch.h"

namespace {

const int kSeatHuman = 0;
const int kSeatComputer = 1;
const int kTipActionTag = 0x7e1;

const engine::Vec2 kRows[4] = {{360, 870}, {360, 710}, {360, 550}, {360, 400}};

// First index is the colour, second is 0 for a human and 1 for a computer.
const char* const kSeatPictures[4][2] = {
    {"SettingScece/RedUser.png", "SettingScece/RedSys.png"},
    {"SettingScece/YellowUser.png", "SettingScece/YellowSys.png"},
    {"SettingScece/BlueUser.png", "SettingScece/BlueSys.png"},
    {"SettingScece/GreenUser.png", "SettingScece/GreenSys.png"},
};

const char* const kTipPictures[3] = {"MainScene/RemoveTip0.png", "MainScene/RemoveTip1.png",
                                     "MainScene/RemoveTip2.png"};

bool isPlaying(int kind) { return kind == kSeatHuman || kind == kSeatComputer; }

}  // namespace

CRemoveLayer* CRemoveLayer::create(int* playerNo, int* kinds, int firstColour, ResultCallback cb) {
    return engine::createInstance<CRemoveLayer>(playerNo, kinds, firstColour, std::move(cb));
}

CRemoveLayer::CRemoveLayer() : m_kinds{2, 2, 2, 2}, m_ticked{false, false, false, false}, m_shownTip(-1), m_tip(nullptr) {}

bool CRemoveLayer::init(int* playerNo, int* kinds, int firstColour, ResultCallback cb) {
    if (!engine::Layer::init()) return false;
    engine::ui::Widget* root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile("FC_RemoveLayer.json");
    if (!root) return false;
    m_cb = std::move(cb);
    setName("RemoveLayer");
    root->setContentSize(engine::Director::getInstance()->getVisibleSize());
    root->setPosition(engine::Director::getInstance()->getVisibleOrigin());
    addChild(root);
    // Copied because Confirm needs the kinds long after this call. Without an array each seat gets
    // 2, which isPlaying rejects, so no rows appear.
    for (int c = 0; c < 4; ++c) m_kinds[c] = kinds ? kinds[c] : 2;

    // Rows go round the board from its bottom-left colour.
    const int first = ((firstColour % 4) + 4) % 4;
    int row = 0;
    // A first colour of 2 gives the order 2, 3, 0, 1; the double modulo above also brings negative
    // values into range, -1 becoming 3.
    for (int i = 0; i < 4; ++i) {
        const int colour = (first + i) % 4;
        const int number = playerNo ? playerNo[colour] : 0;
        if (!isPlaying(m_kinds[colour]) || number < 1) continue;
        const bool human = m_kinds[colour] == kSeatHuman;
        engine::ui::Button* box = engine::ui::Button::create("PauseLayer/RemoveNo.png");
        box->setTag(colour);
        // The row advances only when a box is placed, so skipped seats leave no gap and the boxes
        // fill the positions from the top.
        box->setPosition(kRows[row++]);
        FlyDialogOnRelease(box, [this](engine::ui::Widget* sender) { ToggleBox(sender); });
        addChild(box, 2);

        engine::Sprite* seat = engine::Sprite::create(kSeatPictures[colour][human ? 0 : 1]);
        seat->setPosition(engine::Vec2(100, 70));
        seat->setScale(0.55f);
        box->addChild(seat);
        engine::Sprite* word = engine::Sprite::create(human ? "PauseLayer/Wanjia.png" : "PauseLayer/Dianniao.png");
        word->setPosition(engine::Vec2(270, 70));
        box->addChild(word);
        char picture[48];
        snprintf(picture, sizeof picture, "PauseLayer/%d.png", number);
        engine::Sprite* digit = engine::Sprite::create(picture);
        digit->setPosition(engine::Vec2(345, 70));
        box->addChild(digit);
    }

    for (int tag : {REMOVE_CONFIRM, REMOVE_CANCEL}) {
        if (engine::ui::Widget* button = engine::ui::Helper::seekWidgetByTag(root, tag))
            FlyDialogOnRelease(button, [this](engine::ui::Widget* sender) { TouchEventBtn(sender); });
    }

    // One sprite serves all the tips: it stays hidden until ShowTip gives it a picture.
    engine::Sprite* tip = engine::Sprite::create(kTipPictures[0]);
    tip->setName("RemoveTip");
    tip->setPosition(engine::Vec2(360, 720));
    tip->setVisible(false);
    addChild(tip, 10);
    m_tip = tip;

    FlyDialogSwallowTouches(this);
    return true;
}

bool CRemoveLayer::isTicked(int colour) const { return colour >= 0 && colour < 4 && m_ticked[colour]; }

// The last tip's number outlives its display, so visibility decides: once the tip has hidden
// itself the answer is -1 again.
int CRemoveLayer::getShownTip() const { return m_tip && m_tip->isVisible() ? m_shownTip : -1; }

void CRemoveLayer::ToggleBox(engine::ui::Widget* box) {
    const int colour = box->getTag();
    if (colour < 0 || colour >= 4) return;
    m_ticked[colour] = !m_ticked[colour];
    static_cast<engine::ui::Button*>(box)->loadTextureNormal(m_ticked[colour] ? "PauseLayer/RemoveYes.png"
                                                                              : "PauseLayer/RemoveNo.png");
}

void CRemoveLayer::TouchEventBtn(engine::ui::Widget* sender) {
    // Both branches can remove the dialog from its parent, which may drop the last reference while
    // this method is still running.
    engine::RefPtr<CRemoveLayer> keep(this);
    if (sender->getTag() == REMOVE_CONFIRM) {
        Confirm();
        return;
    }
    ResultCallback cb = m_cb;
    // On a cancel this list is empty or holds the choice of the last refused Confirm, so the
    // receiver has to go by the code and not by the colours.
    std::vector<int> colours = m_colours;
    if (cb) cb(REMOVE_CANCEL, colours);
    removeFromParent();
}

// Accepts a choice if something is ticked, two seats stay and a human is among them, tested in
// that order. With kinds {0, 1, 1, 2}, ticking 1 leaves two seats and the human, and passes;
// ticking 1 and 2 leaves 3 - 2 = 1, too few; ticking 0 leaves two seats but no human.
void CRemoveLayer::Confirm() {
    // Rebuilt on each attempt, or colours from a refused choice would be listed twice.
    m_colours.clear();
    for (int c = 0; c < 4; ++c)
        if (m_ticked[c]) m_colours.push_back(c);
    int occupied = 0;
    int humansStaying = 0;
    for (int c = 0; c < 4; ++c) {
        if (!isPlaying(m_kinds[c])) continue;
        ++occupied;
        if (m_kinds[c] == kSeatHuman && !m_ticked[c]) ++humansStaying;
    }
    if (m_colours.empty()) {
        ShowTip(REMOVE_TIP_NONE_TICKED);
    } else if (occupied - static_cast<int>(m_colours.size()) < 2) {
        ShowTip(REMOVE_TIP_TOO_FEW);
    } else if (humansStaying == 0) {
        ShowTip(REMOVE_TIP_NO_HUMAN);
    } else {
        ResultCallback cb = m_cb;
        std::vector<int> colours = m_colours;
        if (cb) cb(REMOVE_CONFIRM, colours);
        removeFromParent();
    }
}

void CRemoveLayer::ShowTip(int tip) {
    engine::Sprite* sprite = m_tip;
    if (!sprite) return;
    m_shownTip = tip;
    // The code is used directly as an index, so it must lie between 0 and 2.
    sprite->setTexture(kTipPictures[tip]);
    // Drops the timer of an earlier tip; otherwise a tip shown one second after another would
    // vanish after 0.2 seconds instead of 1.2.
    sprite->stopActionByTag(kTipActionTag);
    sprite->setVisible(true);
    engine::Action* hide = engine::Sequence::create(engine::DelayTime::create(1.2f), engine::Hide::create(), nullptr);
    hide->setTag(kTipActionTag);
    sprite->runAction(hide);
}
