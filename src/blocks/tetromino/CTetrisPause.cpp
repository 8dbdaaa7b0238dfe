/*
 * Shows the pause board with its four buttons and four layout boxes, working on private copies of
 * the sound state and play mode taken from TetrisConfig at construction. Boxes change only the
 * copy, through onBox, which keeps them exclusive. A button press goes to onButton, which first
 * writes both copies back to the config and then acts: replay and continue report to the owner and
 * close the layer, home also replaces the scene, and sound flips its copy and stays open.
 */
#include "blocks/tetromino/CTetrisPause.h"

#include "blocks/common/TetrisConfig.h"
#include "common/Stat.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "shell/CStartScene.h"

namespace {

// The statistics name of a layout, or null outside 0 to 3, because the play mode comes from the
// config without a range check.
const char* layoutLabel(int layout) {
    static const char* const labels[] = {"left", "right", "both", "down"};
    return layout >= 0 && layout <= 3 ? labels[layout] : nullptr;
}

// Ties a box's tag and picture to the layout number it stands for. The tags run in another order
// than the layouts (both is 158 but layout 2), so one cannot be computed from the other.
struct BoxSpec {
    int tag;
    int layout;
    const char* picture;
};
// In the order of m_boxes.
const BoxSpec kBoxes[] = {
    {CTetrisPause::BOX_LEFT, 0, "TetrisGame/CTGpauseleft.png"},
    {CTetrisPause::BOX_RIGHT, 1, "TetrisGame/CTGpuaseright.png"},
    {CTetrisPause::BOX_BOTH, 2, "TetrisGame/CTGpauseboth.png"},
    {CTetrisPause::BOX_BOTTOM, 3, "TetrisGame/CTGpuaseBottom.png"},
};

}  // namespace

CTetrisPause* CTetrisPause::create(int zOrder, int flag) { return engine::createInstance<CTetrisPause>(zOrder, flag); }

// Read here and not in init, so init can already pick the sound picture and the ticked box from
// the copies.
CTetrisPause::CTetrisPause()
    : m_soundState(TetrisConfig::instance()->getSoundState()), m_playMode(TetrisConfig::instance()->getPlayMode()) {}

bool CTetrisPause::init(int zOrder, int flag) {
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, 192))) return false;
    m_flag = flag;
    setLocalZOrder(zOrder);
    setName("CTetrisPause");
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();

    engine::Sprite* bg = engine::Sprite::create("TetrisGame/CTGpausebg.png");
    if (!bg) return false;
    bg->setPosition(origin + engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(bg, 1);
    const float W = bg->getContentSize().width;
    const float H = bg->getContentSize().height;

    struct ButtonSpec {
        const char* picture;
        int tag;
        engine::Vec2 position;
    } buttons[] = {
        {"common/ico_replay.png", BTN_REPLAY, {W / 2, H / 2 + 185}},
        {"common/ico_continue.png", BTN_CONTINUE, {3 * W / 4, H / 2 + 35}},
        {"common/ico_home.png", BTN_HOME, {W / 2, H / 2 + 35}},
        {m_soundState == 0 ? "common/ico_audio_off.png" : "common/ico_audio_on.png", BTN_SOUND, {W / 4, H / 2 + 35}},
    };
    // Filled in by the loop when it meets the continue button; the title is placed by it further
    // down, so the title has to come after the loop.
    float continueHeight = 0;
    for (const ButtonSpec& spec : buttons) {
        engine::ui::Button* button = engine::ui::Button::create(spec.picture);
        if (!button) return false;
        button->setTag(spec.tag);
        button->setPosition(spec.position);
        button->addTouchEventListener([this, button](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED) onButton(button);
        });
        bg->addChild(button, 2);
        if (spec.tag == BTN_SOUND) m_soundButton = button;
        if (spec.tag == BTN_CONTINUE) continueHeight = button->getContentSize().height;
    }

    const engine::Vec2 boxPlaces[] = {{W / 4 + 70, 120}, {3 * W / 4, 120}, {W / 4 + 70, 40}, {3 * W / 4, 40}};
    // Decides only which box looks ticked. An unknown mode shows as both, and with flag 0 so does
    // layout 3, whose box is hidden; m_playMode keeps its value until the player ticks a box.
    int ticked = m_playMode >= 0 && m_playMode <= 3 ? m_playMode : 2;
    if (flag == 0 && ticked == 3) ticked = 2;
    for (int i = 0; i < 4; ++i) {
        engine::ui::CheckBox* box = engine::ui::CheckBox::create(kBoxes[i].picture, "TetrisGame/CTGchoose.png");
        if (!box) return false;
        box->setTag(kBoxes[i].tag);
        box->setPosition(boxPlaces[i]);
        box->setSelected(kBoxes[i].layout == ticked);
        box->addEventListener([this, box](engine::Ref*, engine::ui::CheckBox::EventType type) {
            onBox(box, type == engine::ui::CheckBox::EventType::SELECTED);
        });
        // The box is hidden rather than left out, so that m_boxes and kBoxes keep matching by
        // index.
        if (flag == 0 && kBoxes[i].layout == 3) box->setVisible(false);
        bg->addChild(box, 2);
        m_boxes[i] = box;
    }

    if (engine::Sprite* caption = engine::Sprite::create("TetrisGame/CTGpuasemode.png")) {
        caption->setPosition(engine::Vec2(W / 4 - 70, H / 2 - 305));
        bg->addChild(caption, 2);
    }
    if (engine::Sprite* title = engine::Sprite::create("pasue/ico_pause.png")) {
        title->setPosition(engine::Vec2(W / 4 - 10, H - continueHeight / 2 - 5));
        bg->addChild(title, 2);
    }
    TetrisLayerSwallowTouches(this);
    return true;
}

void CTetrisPause::onBox(engine::ui::CheckBox* box, bool selected) {
    if (!selected) {
        // Radio behaviour: the ticked box cannot be unticked.
        box->setSelected(true);
        return;
    }
    // The position in m_boxes gives the layout through kBoxes: ticking the second box sets
    // m_playMode to 1 and clears the other three.
    for (int i = 0; i < 4; ++i) {
        if (m_boxes[i] == box) m_playMode = kBoxes[i].layout;
        else if (m_boxes[i]) m_boxes[i]->setSelected(false);
    }
}

void CTetrisPause::onButton(engine::ui::Widget* sender) {
    // Holds the layer through the switch, since the owner's callback or removeFromParent may
    // release it.
    engine::RefPtr<CTetrisPause> keep(this);
    TetrisConfig* config = TetrisConfig::instance();
    // The comparison needs the config's old value, so it comes before setPlayMode. Pausing without
    // a change of layout therefore sends no statistic.
    if (m_playMode != config->getPlayMode()) Stat_GameCustom("tetris_operate_mode", layoutLabel(m_playMode));
    config->setPlayMode(m_playMode);
    config->setSoundState(m_soundState);
    switch (sender->getTag()) {
    case BTN_REPLAY:
        m_receiver.report(1);
        removeFromParent();
        break;
    case BTN_CONTINUE:
        m_receiver.report(0);
        removeFromParent();
        break;
    case BTN_HOME: {
        // The owner hears of the choice before its scene is replaced. The layer does not remove
        // itself here, so it is still usable if the start scene cannot be created.
        m_receiver.report(2);
        if (CStartScene* home = CStartScene::create()) engine::Director::getInstance()->replaceScene(home);
        else engine::log("CTetrisPause: the start menu cannot be opened");
        break;
    }
    case BTN_SOUND:
        // This flips the copy after the config was written above, so the new value is stored by
        // the next button. From sound on, this press stores 1 and sets the copy to 0; continue
        // then stores 0.
        m_soundState = m_soundState ? 0 : 1;
        if (m_soundButton)
            m_soundButton->loadTextureNormal(m_soundState ? "common/ico_audio_on.png" : "common/ico_audio_off.png");
        // Switching off stops music that is playing now; switching on starts none here.
        if (m_soundState == 0 && engine::AudioEngine::getInstance()->isBackgroundMusicPlaying())
            engine::AudioEngine::getInstance()->stopBackgroundMusic();
        break;
    default:
        break;
    }
}
