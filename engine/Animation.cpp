/*
 * Builds frame animations from reference-counted parts and keeps finished ones in a cache keyed by
 * name. An animation retains its frame objects and each of those retains one sprite frame, so a
 * picture lives at least as long as the animations that show it. References are taken when
 * something enters a list or the cache and given back on replacement, removal or destruction. The
 * makers that take a list hand back autoreleased animations, so a caller who wants to keep one
 * must retain it or add it to the cache.
 */
#include "engine/Animation.h"

#include "engine/AnimationCache.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"

namespace engine {

// ---------------------------------------------------------------- AnimationFrame

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits) {
    return createInstance<AnimationFrame>(spriteFrame, delayUnits);
}

AnimationFrame::~AnimationFrame() {
    if (m_spriteFrame) m_spriteFrame->release();
}

bool AnimationFrame::init(SpriteFrame* spriteFrame, float delayUnits) {
    // A null sprite frame is refused only here; setSpriteFrame() accepts null later and then
    // leaves the frame without a picture.
    if (!spriteFrame) return false;
    setSpriteFrame(spriteFrame);
    m_delayUnits = delayUnits;
    return true;
}

// The copy has its own delay but shares the sprite frame, which gains one more reference.
AnimationFrame* AnimationFrame::clone() const { return create(m_spriteFrame, m_delayUnits); }

void AnimationFrame::setSpriteFrame(SpriteFrame* frame) {
    if (frame == m_spriteFrame) return;
    // The new frame is retained before the old one is released, in case the old one holds the last
    // other reference to it.
    if (frame) frame->retain();
    if (m_spriteFrame) m_spriteFrame->release();
    m_spriteFrame = frame;
}

// ---------------------------------------------------------------- Animation

Animation* Animation::create() { return createInstance<Animation>(); }

Animation* Animation::create(const std::vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops) {
    Animation* animation = new (std::nothrow) Animation();
    if (animation && animation->initWithAnimationFrames(frames, delayPerUnit, loops)) {
        animation->autorelease();
        return animation;
    }
    delete animation;
    return nullptr;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay,
                                             unsigned int loops) {
    Animation* animation = new (std::nothrow) Animation();
    if (animation && animation->initWithSpriteFrames(frames, delay, loops)) {
        animation->autorelease();
        return animation;
    }
    delete animation;
    return nullptr;
}

Animation::~Animation() {
    for (AnimationFrame* f : m_frames) f->release();
}

bool Animation::initWithAnimationFrames(const std::vector<AnimationFrame*>& frames, float delayPerUnit,
                                        unsigned int loops) {
    setFrames(frames);
    m_delayPerUnit = delayPerUnit;
    m_loops = loops;
    return true;
}

bool Animation::initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay, unsigned int loops) {
    // Appends to the list, where initWithAnimationFrames() replaces it. Three sprite frames with a
    // delay of 0.1 give 3 units and a duration of 0.3.
    for (SpriteFrame* f : frames) addSpriteFrame(f);
    m_delayPerUnit = delay;
    m_loops = loops;
    return true;
}

Animation* Animation::clone() const {
    std::vector<AnimationFrame*> frames;
    // Frame objects are copied, not shared, so changing a delay in the copy leaves this animation
    // as it was.
    for (AnimationFrame* f : m_frames) frames.push_back(f->clone());
    Animation* copy = create(frames, m_delayPerUnit, m_loops);
    // create() has no parameter for this flag, so it is carried over separately.
    if (copy) copy->setRestoreOriginalFrame(m_restoreOriginalFrame);
    return copy;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    AnimationFrame* f = AnimationFrame::create(frame, 1.f);
    if (!f) return;
    f->retain();
    m_frames.push_back(f);
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    addSpriteFrame(SpriteFrame::create(filename));
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

// Null entries are dropped. The new frames are retained in a separate list before the old ones are
// released, so frames in both lists survive, and passing this animation's own getFrames() works.
void Animation::setFrames(const std::vector<AnimationFrame*>& frames) {
    std::vector<AnimationFrame*> kept;
    for (AnimationFrame* f : frames) {
        if (!f) continue;
        f->retain();
        kept.push_back(f);
    }
    for (AnimationFrame* f : m_frames) f->release();
    m_frames = std::move(kept);
}

// Frames of 1, 2 and 0.5 units give 3.5; at 0.1 per unit, getDuration() is then 0.35.
float Animation::getTotalDelayUnits() const {
    float total = 0.f;
    for (AnimationFrame* f : m_frames) total += f->getDelayUnits();
    return total;
}

// ---------------------------------------------------------------- AnimationCache

AnimationCache* AnimationCache::getInstance() {
    static AnimationCache* instance = new AnimationCache();  // lives until the process ends
    return instance;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) return;
    // Retaining before the old entry is released keeps the animation alive when the same object is
    // added again under its own name.
    animation->retain();
    auto it = m_animations.find(name);
    if (it != m_animations.end()) {
        it->second->release();
        it->second = animation;
    } else {
        m_animations[name] = animation;
    }
}

// The pointer is borrowed: the cache keeps its reference, so a caller that needs the animation
// after a removal or replacement must retain it.
Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = m_animations.find(name);
    return it != m_animations.end() ? it->second : nullptr;
}

void AnimationCache::removeAnimation(const std::string& name) {
    auto it = m_animations.find(name);
    if (it == m_animations.end()) return;
    // The map holds plain pointers, so erasing the entry alone would leak the reference.
    it->second->release();
    m_animations.erase(it);
}

void AnimationCache::removeAllAnimations() {
    for (auto& entry : m_animations) entry.second->release();
    m_animations.clear();
}

}  // namespace engine
