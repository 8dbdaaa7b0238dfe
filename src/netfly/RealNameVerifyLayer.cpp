/*
 * Runs the real-name form as a small state machine over one layout. The factory function builds
 * the widgets, and m_mode then decides which panel is visible and what the submit button does. A
 * valid entry changes m_mode and the device flags at once, while the matching panel follows after
 * a short delay. Widgets missing from the layout are tolerated throughout, since lookups and
 * visibility changes accept null.
 */
#include "netfly/RealNameVerifyLayer.h"

#include <new>

#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "netfly/MyInputTextControl.h"
#include "netfly/RealNameRules.h"
#include "shell/SceneRegistry.h"

namespace {

const char kLayout[] = "TavriRealNameLayer_1.json";
const char kCursor[] = "RealNameCertification/img_cursor.png";
// Counts as true while nothing is stored, so the first valid entry on a device finds it true; that
// entry sets it to false for good.
const char kFirstEntryKey[] = "plane_is_first_real_name";
const char kAuditKey[] = "plane_user_id_audite";
const char kHasRealNameKey[] = "plane_is_has_real_name";
const char kShowKey[] = "RealNameVerifyLayer_show";

// Passing null through lets lookups be chained from a layout that failed to load. The parent
// matters: tag 2 is the form when looked up under the root, but the number frame when looked up
// under the form.
engine::Node* childOf(engine::Node* parent, int tag) { return parent ? parent->getChildByTag(tag) : nullptr; }

void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

RealNameVerifyLayer* RealNameVerifyLayer::createLayer(int mode, bool closable) {
    auto* layer = new (std::nothrow) RealNameVerifyLayer();
    if (!layer) return nullptr;
    // Until autorelease the layer belongs to this function, so a failed init deletes it directly.
    if (!layer->init(mode)) {
        delete layer;
        return nullptr;
    }
    layer->m_closable = closable;
    layer->autorelease();
    return layer;
}

RealNameVerifyLayer::~RealNameVerifyLayer() = default;

bool RealNameVerifyLayer::init(int mode) {
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, 200))) return false;
    setOpacity(200);
    // Stored before the widgets are built, because touchButton goes by m_mode and not by the mode
    // passed to initUI.
    m_mode = mode;
    initUI(mode);
    return true;
}

void RealNameVerifyLayer::initUI(int mode) {
    m_root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(kLayout);
    if (m_root) addChild(m_root);
    // Both buttons share one handler, which tells them apart by tag.
    for (int tag : {TAG_CLOSE, TAG_SUBMIT})
        if (auto* button = dynamic_cast<engine::ui::Button*>(childOf(m_root, tag)))
            button->addTouchEventListener(
                [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { touchButton(sender, type); });
    m_firstPanel = childOf(m_root, TAG_FIRST_PANEL);
    m_secondPanel = childOf(m_root, TAG_SECOND_PANEL);
    m_thirdPanel = childOf(m_root, TAG_THIRD_PANEL);
    m_errorHint = childOf(m_root, TAG_ERROR_HINT);
    // The other modes start without input fields; touchButton builds them if the player goes on to
    // the form.
    if (mode == MODE_FORM) buildFields();
    showUI(mode);
}

// Puts an input control in the middle of each frame of the form and stores it in the member its
// table row points to. A missing frame or a failed control leaves that member null, which the
// other methods check for.
void RealNameVerifyLayer::buildFields() {
    engine::Node* form = childOf(m_root, TAG_FORM);
    struct Field {
        int frameTag;
        float fontSize;
        int inputType;
        int maxLength;
        MyInputTextControl** slot;
    };
    // The limit of 18 for the number equals the exact length that judgeNumberLegal demands.
    const Field fields[] = {
        {TAG_FRAME_NAME, 30, MyInputTextControl::INPUT_ANY, 12, &m_nameField},
        {TAG_FRAME_NUMBER, 24, MyInputTextControl::INPUT_ID_NUMBER, 18, &m_numberField},
    };
    for (const Field& f : fields) {
        engine::Node* frame = childOf(form, f.frameTag);
        if (!frame) continue;
        MyInputTextControl* control = MyInputTextControl::createTextField("", "", f.fontSize, frame, kCursor, f.inputType);
        if (!control) continue;
        control->setMaxLength(f.maxLength);
        control->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        const engine::Size box = frame->getContentSize();
        control->setPosition(engine::Vec2(box.width / 2, box.height / 2));
        frame->addChild(control, 4);
        *f.slot = control;
    }
    if (m_nameField) m_nameField->openIME();
    if (m_numberField) m_numberField->closeIME();
}

// Sets the visible parts for a mode without changing m_mode, so callers that switch modes set
// m_mode themselves.
void RealNameVerifyLayer::showUI(int mode) {
    engine::Node* form = childOf(m_root, TAG_FORM);
    engine::Node* close = childOf(m_root, TAG_CLOSE);
    engine::Node* submit = childOf(m_root, TAG_SUBMIT);
    engine::Node* panels[3] = {m_firstPanel, m_secondPanel, m_thirdPanel};
    if (mode == MODE_FORM) {
        // Puts the button back where the form needs it, since the panel modes below move it
        // sideways.
        if (submit) submit->setPosition(engine::Vec2(492, 601));
        // Both fields are cleared, so the second entry has to be typed again rather than sent
        // unchanged.
        if (m_nameField) m_nameField->setClear();
        if (m_numberField) m_numberField->setClear();
        show(form, true);
        show(close, true);
        show(submit, true);
        for (engine::Node* p : panels) show(p, false);
    } else if (mode >= MODE_REGISTERED && mode <= MODE_STORED) {
        show(form, false);
        show(close, false);
        // With the close button hidden, submit moves to the midpoint of the two: from x 492 with
        // close at 200 it goes to 346. The move starts from its current place, so a second call
        // without the form mode in between would shift it again.
        if (submit && close)
            submit->setPosition(engine::Vec2((close->getPositionX() + submit->getPositionX()) / 2, submit->getPositionY()));
        // Removes a hint left by an earlier refused entry; the first valid entry does not hide it
        // in touchButton.
        show(m_errorHint, false);
        // Modes 1, 2 and 3 show the first, second and third panel.
        for (int i = 0; i < 3; ++i) show(panels[i], i == mode - 1);
    } else {
        show(form, true);
        show(close, true);
        show(submit, true);
        for (engine::Node* p : panels) show(p, false);
    }
}

// Reads m_mode when the delay ends, not when it was scheduled, so a mode changed in the meantime
// is the one shown.
void RealNameVerifyLayer::delayShowUI(float) { showUI(m_mode); }

void RealNameVerifyLayer::touchButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    // Acting only on the end of a touch makes one press count once.
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    if (button->getTag() == TAG_CLOSE) {
        // When the layer may not be closed, the button stays visible but does nothing.
        if (m_closable) removeFromParentAndCleanup(true);
        return;
    }
    if (button->getTag() != TAG_SUBMIT) return;
    switch (m_mode) {
        case MODE_REGISTERED:
        case MODE_STORED:
            // The parent may hold the last reference, so the handler returns without touching the
            // layer again.
            removeFromParentAndCleanup(true);
            return;
        case MODE_ENTER_AGAIN:
            m_mode = MODE_FORM;
            // A layer opened directly in this mode has no fields yet; one that came from the form
            // keeps those it has.
            if (!m_nameField && !m_numberField) buildFields();
            showUI(MODE_FORM);
            return;
        case MODE_FORM:
            break;
        default:
            return;
    }
    // A missing field is read as empty text; without the number field the entry is always refused,
    // as an empty number fails on its length.
    const std::string name = m_nameField ? m_nameField->getMyString() : std::string();
    const std::string number = m_numberField ? m_numberField->getMyString() : std::string();
    if (!judgeNameLegal(name) || !judgeNumberLegal(number)) {
        show(m_errorHint, true);
        return;
    }
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (store->getBoolForKey(kFirstEntryKey, true)) {
        store->setBoolForKey(kFirstEntryKey, false);
        // The new mode takes effect for the buttons now, before its panel appears.
        m_mode = MODE_ENTER_AGAIN;
    } else {
        show(m_errorHint, false);
        m_mode = MODE_STORED;
        // The registered state only: the name and the number stay out of the store.
        store->setIntegerForKey(kAuditKey, 1);
        store->setBoolForKey(kHasRealNameKey, true);
    }
    // Writes the changed flags out now, so that they do not depend on a later save.
    store->flush();
    scheduleOnce([this](float dt) { delayShowUI(dt); }, 1.0f, kShowKey);
}

bool RealNameVerifyLayer::judgeNameLegal(std::string name) { return RealNameRules::judgeNameLegal(name); }

bool RealNameVerifyLayer::judgeNumberLegal(std::string number) { return RealNameRules::judgeNumberLegal(number); }

void RealNameVerifyLayer::inputCallBack() { show(m_errorHint, false); }

// The host opens the form on its own, as the lobby does (closable); the start menu opens it itself.
REGISTER_SCENE_FACTORY("RealNameVerifyLayer", [] {
    engine::Scene* scene = engine::Scene::create();
    // If the form cannot be made, the host still gets an empty scene; null comes back only when
    // the scene itself fails.
    if (scene)
        if (RealNameVerifyLayer* form = RealNameVerifyLayer::createLayer(RealNameVerifyLayer::MODE_FORM, true))
            scene->addChild(form, 10);
    return scene;
});
