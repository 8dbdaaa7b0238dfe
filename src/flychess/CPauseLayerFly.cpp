/*
 * Shows the pause menu over a running game and turns button taps into result codes for the game
 * layer. Setup loads the layout, gives the tagged buttons one shared handler, adapts them to the
 * variant and the seats, and starts a short bounce. Continue, remove and help report their code
 * and drop the dialog at once, while the close button reports first and then shrinks away. Restart
 * first asks in a box of its own, and sound, share and home are dealt with here without the
 * call-back. A closing flag, set before the call-back runs, makes the handlers ignore later taps.
 */
#include "flychess/CPauseLayerFly.h"

#include "common/PUB_FeatureSwitch.h"
#include "common/QuenzilAd.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "flychess/FlyChessSound.h"
#include "flychess/FlyChessHome.h"
#include "flychess/FlyDialogTouch.h"
#include "shell/ShareRewards.h"

namespace {

const char* const kSoundKey = "FlychessSoundTag";
const int kFightVariant = 1;
const int kSeatHuman = 0;
const int kSeatEmpty = 2;

// Gives null both when no widget has the tag and when the widget is not a button, so callers test
// the result and a layout may leave a button out.
engine::ui::Button* buttonByTag(engine::Node* root, int tag) {
    return dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekWidgetByTag(root, tag));
}

}  // namespace

CPauseLayerFly* CPauseLayerFly::create(int variant, int* kinds, ResultCallback cb) {
    return engine::createInstance<CPauseLayerFly>(variant, kinds, std::move(cb));
}

CPauseLayerFly::CPauseLayerFly() : m_variant(0), m_layoutFrame(nullptr), m_closing(false) {}

bool CPauseLayerFly::init(int variant, int* kinds, ResultCallback cb) {
    if (!engine::Layer::init()) return false;
    engine::ui::Widget* root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile("FC_Pause.json");
    if (!root) return false;
    engine::ui::Widget* frame = engine::ui::Helper::seekWidgetByName(root, "Panel_FrameBox");
    if (!frame) {
        engine::log("PauseLayer: FC_Pause.json has no Panel_FrameBox");
        return false;
    }
    m_variant = variant;
    m_cb = std::move(cb);
    setName("PauseLayer");
    root->setContentSize(engine::Director::getInstance()->getVisibleSize());
    root->setPosition(engine::Director::getInstance()->getVisibleOrigin());
    addChild(root);
    // RefreshSoundButton looks for its button inside this frame, so the frame must be stored
    // before that call further down.
    setLayoutFrame(frame);

    static const int kTags[] = {PAUSE_CONTINUE, PAUSE_RESTART, PAUSE_REMOVE, PAUSE_HOME,
                                PAUSE_HELP,     PAUSE_SOUND,   PAUSE_SHARE,  PAUSE_CLOSE};
    for (int tag : kTags) {
        if (engine::ui::Button* button = buttonByTag(frame, tag))
            FlyDialogOnRelease(button, [this](engine::ui::Widget* sender) { TouchEventBtn(sender); });
    }

    // Removing players needs three occupied seats (two stay) and a human among them.
    int occupied = 0;
    int humans = 0;
    for (int c = 0; c < 4; ++c) {
        // A null array counts as four empty seats, which leaves the remove button disabled.
        const int kind = kinds ? kinds[c] : kSeatEmpty;
        if (kind == kSeatEmpty) continue;
        ++occupied;
        if (kind == kSeatHuman) ++humans;
    }
    if (engine::ui::Button* remove = buttonByTag(frame, PAUSE_REMOVE)) {
        // Kinds {0, 1, 2, 2} give two occupied seats and disable the button; {0, 1, 1, 2} give
        // three with one human and leave it enabled; {1, 1, 1, 2} fail for want of a human.
        if (occupied <= 2 || humans == 0) {
            remove->loadTextureNormal("PauseLayer/RemoveDark.png");
            remove->setEnabled(false);
        }
    }
    if (engine::ui::Button* help = buttonByTag(frame, PAUSE_HELP)) {
        if (m_variant == kFightVariant) help->setVisible(false);
    }
    if (engine::ui::Button* share = buttonByTag(frame, PAUSE_SHARE)) share->setVisible(PUB_IsShowShare());
    RefreshSoundButton();

    FlyDialogSwallowTouches(this);
    // The swings get smaller and the last step ends at scale 1, so the frame rests at its layout
    // size after 0.7 seconds.
    frame->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.2f, 1.05f, 1.1f), engine::ScaleTo::create(0.1f, 1.f, 1.f),
        engine::ScaleTo::create(0.1f, 1.02f, 1.08f), engine::ScaleTo::create(0.1f, 1.f, 1.f),
        engine::ScaleTo::create(0.1f, 1.01f, 1.02f), engine::ScaleTo::create(0.1f, 1.f, 1.f), nullptr));
    return true;
}

void CPauseLayerFly::ShowAds() { QuenzilAd::showInterstitial(1); }

void CPauseLayerFly::RefreshSoundButton() {
    if (engine::ui::Button* sound = buttonByTag(m_layoutFrame, PAUSE_SOUND))
        sound->loadTextureNormal(IsFlychessSoundOn() ? "PauseLayer/Sound.png" : "PauseLayer/SoundClose.png");
}

void CPauseLayerFly::TouchEventBtn(engine::ui::Widget* sender) {
    // After Close the buttons are still on screen for the length of the shrink; without this test
    // a second tap would report a second code to the game layer.
    if (m_closing) return;
    switch (sender->getTag()) {
    case PAUSE_CONTINUE:
    case PAUSE_REMOVE:
    case PAUSE_HELP:
        Finish(sender->getTag());
        break;
    case PAUSE_RESTART:
        ShowReplayConfirm();
        break;
    case PAUSE_HOME:
        // Leaves directly: the call-back is not told, so a game layer cannot count on receiving
        // PAUSE_HOME from here.
        GoToStartMenu();
        break;
    case PAUSE_SOUND:
        // The new value has to be stored before the refresh, which asks for the sound state again
        // to choose the picture.
        engine::UserDefault::getInstance()->setIntegerForKey(kSoundKey, IsFlychessSoundOn() ? 0 : 1);
        RefreshSoundButton();
        break;
    case PAUSE_SHARE:
        shareApp(-1);
        break;
    case PAUSE_CLOSE:
        Close();
        break;
    default:
        break;
    }
}

// Lays the question over the menu under a fixed name, by which a repeated call finds the open box
// and adds no second one.
void CPauseLayerFly::ShowReplayConfirm() {
    if (getChildByName("ReplayConfirm")) return;
    engine::LayerColor* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 157));
    shade->setName("ReplayConfirm");
    // The box is modal over the pause buttons under it.
    FlyDialogSwallowTouches(shade);
    addChild(shade, 99);

    engine::ui::Layout* panel = engine::ui::Layout::create();
    panel->setBackGroundImage("PauseLayer/MsgBox.png");
    panel->setContentSize(panel->getBackGroundImageTextureSize());
    panel->setPosition(engine::Vec2(60, 580));
    panel->setName("ReplayBox");
    shade->addChild(panel);

    engine::ui::ImageView* text = engine::ui::ImageView::create("PauseLayer/ReplayDecs.png");
    text->setPosition(engine::Vec2(300, 240));
    panel->addChild(text);

    struct Choice {
        const char* picture;
        const char* name;
        int tag;
        float x;
    } choices[] = {{"PauseLayer/Back.png", "Btn_Back", PAUSE_CONTINUE, 150},
                   {"PauseLayer/Confirm.png", "Btn_Confirm", PAUSE_RESTART, 450}};
    // The tags double as result codes: Back carries PAUSE_CONTINUE, so declining the restart ends
    // the whole pause dialog and resumes play instead of returning to the menu.
    for (const Choice& choice : choices) {
        engine::ui::Button* button = engine::ui::Button::create(choice.picture);
        button->setName(choice.name);
        button->setTag(choice.tag);
        button->setPosition(engine::Vec2(choice.x, 120));
        FlyDialogOnRelease(button, [this](engine::ui::Widget* sender) { ReplayConfirmBtn(sender->getTag()); });
        panel->addChild(button);
    }
}

void CPauseLayerFly::ReplayConfirmBtn(int tag) {
    if (m_closing) return;
    Finish(tag);
}

void CPauseLayerFly::Finish(int code) {
    // The call-back may do anything to the scene; the dialog stays alive until it has gone.
    engine::RefPtr<CPauseLayerFly> keep(this);
    // Set before the call-back, so that a tap handled while it runs finds the dialog already
    // closing.
    m_closing = true;
    ResultCallback cb = m_cb;
    if (cb) cb(code);
    removeFromParent();
}

// Unlike Finish, reports at once but leaves the tree only when the shrink ends, 0.3 seconds later;
// the game layer is therefore told while the dialog is still visible.
void CPauseLayerFly::Close() {
    engine::RefPtr<CPauseLayerFly> keep(this);
    m_closing = true;
    ResultCallback cb = m_cb;
    if (cb) cb(PAUSE_CLOSE);
    engine::Node* target = m_layoutFrame ? static_cast<engine::Node*>(m_layoutFrame) : this;
    // The opening bounce may still be running on the same frame and would go on setting its scale
    // against the shrink.
    target->stopAllActions();
    target->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.2f, 1.06f, 1.1f), engine::ScaleTo::create(0.1f, 0.45f),
        engine::ScaleTo::create(0.f, 0.f), engine::CallFunc::create([this]() { removeFromParent(); }), nullptr));
}
