/*
 * Makes a button in two stages, init() and then startPulse(), so that the endless scaling action
 * is started only on a button that was set up.
 */
#include "blocks/common/CScaleBtn.h"

#include <new>

#include "common/PUB_Random.h"
#include "engine/ActionInterval.h"

CScaleBtn* CScaleBtn::create(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disableImage, TextureResType texType) {
    CScaleBtn* button = new (std::nothrow) CScaleBtn();
    if (!button) return nullptr;
    if (!button->init(normalImage, selectedImage, disableImage, texType)) {
        // Not yet autoreleased, so it is deleted directly.
        delete button;
        return nullptr;
    }
    button->autorelease();
    button->startPulse();
    return button;
}

CScaleBtn::~CScaleBtn() = default;

void CScaleBtn::startPulse() {
    // Drawn per button, so buttons made together drift apart.
    m_delay = PUB_GetRandWithRangeFloat(1.f, 5.f) / 6.f;
    // With a draw of 3 the wait is 0.5 s and a full cycle takes 0.5 + 3 + 0.5 + 3 = 7 s.
    engine::ScaleBy* grow = engine::ScaleBy::create(PULSE_SECONDS, PULSE_FACTOR);
    engine::Action* pulse = engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(m_delay), grow, engine::DelayTime::create(PULSE_HOLD), grow->reverse()));
    pulse->setTag(PULSE_TAG);
    runAction(pulse);
}
