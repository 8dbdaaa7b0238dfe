/*
 * Maps the elapsed share of an action to the frames of an animation. Initialising turns the
 * frames' delays into start points between 0 and 1 of one loop, and update shows the frames whose
 * start has been reached. m_nextFrame and m_executedLoops carry the position from one update to
 * the next, so startWithTarget must reset them before a new run.
 */
#include "engine/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/Animation.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    Animate* action = new (std::nothrow) Animate();
    if (action && action->initWithAnimation(animation)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

Animate::~Animate() {
    if (m_originalFrame) m_originalFrame->release();
    if (m_animation) m_animation->release();
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) return false;
    // A loop count of 0 plays once. Three loops of a 2-second animation last 6 seconds.
    unsigned int loops = std::max(1u, animation->getLoops());
    if (!initWithDuration(animation->getDuration() * float(loops))) return false;
    // Retained before the old one is released, so passing the animation already held can't free
    // it.
    animation->retain();
    if (m_animation) m_animation->release();
    m_animation = animation;
    m_splitTimes.clear();
    float total = animation->getTotalDelayUnits();
    float accumulated = 0.f;
    for (AnimationFrame* f : animation->getFrames()) {
        // Delays of 1, 2 and 1 units give starts of 0, 0.25 and 0.75. With a total of 0 all starts
        // are 0, so one update runs through to the last frame.
        m_splitTimes.push_back(total > 0.f ? accumulated / total : 0.f);
        accumulated += f->getDelayUnits();
    }
    return true;
}

Animate* Animate::clone() const { return create(m_animation->clone()); }

Animate* Animate::reverse() const {
    std::vector<AnimationFrame*> frames;
    const auto& source = m_animation->getFrames();
    for (auto it = source.rbegin(); it != source.rend(); ++it) frames.push_back((*it)->clone());
    Animation* reversed = Animation::create(frames, m_animation->getDelayPerUnit(), m_animation->getLoops());
    if (!reversed) return nullptr;
    reversed->setRestoreOriginalFrame(m_animation->getRestoreOriginalFrame());
    return create(reversed);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A frame still held from a run that was not stopped is released first, or its reference would
    // leak.
    if (m_originalFrame) {
        m_originalFrame->release();
        m_originalFrame = nullptr;
    }
    if (auto* sprite = dynamic_cast<Sprite*>(target)) {
        if (m_animation->getRestoreOriginalFrame()) {
            m_originalFrame = sprite->getSpriteFrame();
            if (m_originalFrame) m_originalFrame->retain();
        }
    }
    m_nextFrame = 0;
    m_executedLoops = 0;
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    if (sprite && m_originalFrame && m_animation->getRestoreOriginalFrame()) sprite->setSpriteFrame(m_originalFrame);
    if (m_originalFrame) {
        m_originalFrame->release();
        m_originalFrame = nullptr;
    }
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    const auto& frames = m_animation->getFrames();
    if (!sprite || frames.empty()) return;
    unsigned int loops = std::max(1u, m_animation->getLoops());
    // With 2 loops, t = 0.75 becomes 1.5: loop 1, halfway through. A t of exactly 1 skips this,
    // since it would wrap to 0 and show the first frame again instead of finishing on the last.
    if (t < 1.f) {
        t *= float(loops);
        unsigned int loop = static_cast<unsigned int>(std::floor(t));
        if (loop > m_executedLoops) {
            // A new loop starts from its first frame.
            m_nextFrame = 0;
            m_executedLoops = loop;
        }
        t = std::fmod(t, 1.f);
    }
    for (size_t i = size_t(m_nextFrame); i < frames.size(); ++i) {
        // Starts are in ascending order, so the first one not yet reached ends the search. A long
        // step sets the passed frames in turn and leaves the latest showing.
        if (m_splitTimes[i] > t) break;
        sprite->setSpriteFrame(frames[i]->getSpriteFrame());
        m_nextFrame = int(i) + 1;
    }
}

}  // namespace engine
