/*
 * Builds a page of four picture buttons, one for each control layout, over a background stretched
 * to the visible area. The layout number travels as the button's tag: a finished touch leads to
 * onButton, which reads the tag, stores the choice, reports it to the statistics and, for the
 * kinds that ask for it, calls the owner before the page removes itself.
 */
#include "blocks/tetromino/CTetrisOperSelectLayer.h"

#include "blocks/common/TetrisConfig.h"
#include "common/Stat.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"

CTetrisOperSelectLayer* CTetrisOperSelectLayer::create(int kind, Callback callback) {
    return engine::createInstance<CTetrisOperSelectLayer>(kind, std::move(callback));
}

bool CTetrisOperSelectLayer::init(int kind, Callback callback) {
    if (!engine::Layer::init()) return false;
    m_kind = kind;
    m_callback = std::move(callback);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (engine::Sprite* bg = engine::Sprite::create("common/ico_scene_bg.jpg")) {
        bg->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
        const engine::Size size = bg->getContentSize();
        // The size check keeps the two divisions from a zero; each axis is scaled by itself, so
        // the picture fills the view whatever its proportions.
        if (size.width > 0 && size.height > 0)
            bg->setScale(visible.width / size.width, visible.height / size.height);
        addChild(bg);
    }
    if (engine::Sprite* title = engine::Sprite::create("OperSelect/Title.png")) {
        title->setPosition(engine::Vec2(visible.width / 2, visible.height - 70));
        addChild(title, 1);
    }
    struct Spec {
        const char* picture;
        int layout;
        engine::Vec2 position;
        const char* caption;
    } specs[] = {{"OperSelect/ico_xiang.png", 3, {180, 930}, "OperSelect/XiaFang.png"},
                 {"OperSelect/ico_shuangshou.png", 2, {540, 930}, "OperSelect/ShuangShou.png"},
                 {"OperSelect/ico_zuo.png", 0, {180, 360}, "OperSelect/ZuoShuo.png"},
                 {"OperSelect/ico_you.png", 1, {540, 360}, "OperSelect/YouShou.png"}};
    for (const Spec& spec : specs) {
        engine::ui::Button* button = engine::ui::Button::create(spec.picture);
        if (!button) return false;
        // onButton uses this tag both as the stored play mode and as an index into its four
        // labels, so it has to stay within 0 to 3.
        button->setTag(spec.layout);
        button->setPosition(spec.position);
        if (engine::Sprite* caption = engine::Sprite::create(spec.caption)) {
            // The caption is a child of the button, so y counts from the button's bottom edge: a
            // caption 50 high is centred 30 below it.
            caption->setPosition(engine::Vec2(button->getContentSize().width / 2,
                                              -0.6f * caption->getContentSize().height));
            button->addChild(caption, 1);
        }
        button->addTouchEventListener([this, button](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED) onButton(button);
        });
        addChild(button, 2);
    }
    return true;
}

void CTetrisOperSelectLayer::onButton(engine::ui::Widget* sender) {
    // Holds the layer until the method returns, as removeFromParent, or the owner inside the
    // callback, may drop the last other reference.
    engine::RefPtr<CTetrisOperSelectLayer> keep(this);
    const int layout = sender->getTag();
    engine::UserDefault::getInstance()->setIntegerForKey(SELECTED_KEY, 1);
    TetrisConfig::instance()->setPlayMode(layout);
    static const char* const labels[] = {"left", "right", "both", "down"};
    Stat_GameCustom("tetris_operate_mode", labels[layout]);
    if (m_callback && (m_kind == 0 || m_kind == 1)) {
        int code = 0;
        m_callback(nullptr, &code);
    }
    removeFromParent();
}
