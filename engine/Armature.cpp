/*
 * Shows a named armature as a node, drawing one sprite frame at a time or a placeholder box.
 * init() takes the animation list and size from the data manager, update() feeds frame time to the
 * player, and draw() turns the player's two indices into a sprite frame name and looks that up.
 * The data is looked up only in init(), so the armature file has to be loaded before the armature
 * is made. The armature holds the player, which points back without retaining.
 */
#include "engine/Armature.h"

#include <set>

#include "engine/ArmatureAnimation.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"

namespace engine {

// Defined here because the header only forward-declares ArmatureAnimation, the type its RefPtr
// member manages.
Armature::Armature() = default;
Armature::~Armature() = default;

Armature* Armature::create() { return createInstance<Armature>(); }

Armature* Armature::create(const std::string& name) {
    auto* armature = new (std::nothrow) Armature();
    if (armature && armature->init(name)) {
        armature->autorelease();
        return armature;
    }
    delete armature;
    return nullptr;
}

bool Armature::init() { return init(""); }

bool Armature::init(const std::string& name) {
    if (!Node::init()) return false;
    // The player only stores the pointer at this stage, so it can be made before the animation
    // list is filled.
    m_animation.reset(ArmatureAnimation::create(this));
    if (!m_animation) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    m_armatureName = name;
    setName(name);
    if (const ArmatureData* data = ArmatureDataManager::getInstance()->getArmatureData(name)) {
        m_hasData = true;
        // This is a copy, so removing the file from the data manager later does not disturb an
        // armature already made.
        m_animations = data->animations;
        setContentSize(data->size);
    } else if (!name.empty()) {
        static std::set<std::string> logged;
        // insert() reports true only for a name not seen before, which limits the log to one line
        // per name.
        if (logged.insert(name).second) log("Armature: no armature data for \"%s\"", name.c_str());
    }
    return true;
}

void Armature::onEnter() {
    Node::onEnter();
    // Without this, update() would not be scheduled and the animation would stay on its first
    // frame.
    scheduleUpdate();
}

void Armature::update(float dt) {
    if (m_animation) m_animation->advance(dt);
}

const std::string* Armature::currentFrameName() const {
    ArmatureAnimation* a = m_animation.get();
    if (!a) return nullptr;
    const int index = a->getCurrentMovementIndex();
    // The index is -1 before anything is played, and without data playWithIndex() stores whatever
    // index it was given.
    if (index < 0 || static_cast<size_t>(index) >= m_animations.size()) return nullptr;
    const std::vector<std::string>& frames = m_animations[static_cast<size_t>(index)].frames;
    const int frame = a->getCurrentFrameIndex();
    if (frame < 0 || static_cast<size_t>(frame) >= frames.size()) return nullptr;
    return &frames[static_cast<size_t>(frame)];
}

void Armature::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!renderer || !renderer->setTransform(nodeToWorld)) return;
    const std::string* name = currentFrameName();
    SpriteFrame* frame = name ? SpriteFrameCache::getInstance()->getSpriteFrameByName(*name) : nullptr;
    // A placeholder texture counts as not loaded, so the labelled box is drawn instead.
    if (frame && frame->getTexture() && !frame->getTexture()->isPlaceholder()) {
        // The frame centred in the armature's box, as a sprite shows it.
        const Rect& r = frame->getRect();
        // In a box 100 wide, a frame 60 wide with an x offset of 5 starts at (100 - 60) * 0.5 + 5
        // = 25.
        const Rect dest((m_contentSize.width - r.size.width) * 0.5f + frame->getOffset().x,
                        (m_contentSize.height - r.size.height) * 0.5f + frame->getOffset().y, r.size.width,
                        r.size.height);
        renderer->drawTexture(frame->getTexture(), r, frame->isRotated(), dest, false, false, getDisplayedColor(),
                              getDisplayedOpacity() / 255.f);
        return;
    }
    // An armature with no area has no box to draw, so it stays invisible.
    if (m_contentSize.width <= 0 || m_contentSize.height <= 0) return;
    renderer->drawPlaceholder(m_armatureName, Rect(0, 0, m_contentSize.width, m_contentSize.height), false, false,
                              getDisplayedColor(), getDisplayedOpacity() / 255.f);
}

std::string Armature::describe() const {
    std::string out = "armature=\"" + m_armatureName + "\"";
    ArmatureAnimation* a = m_animation.get();
    // A paused animation still counts as playing here. One started by index without data has no
    // name and is written as, say, "#3".
    if (a && a->isPlaying())
        out += " playing=\"" + (a->getCurrentMovementID().empty() ? "#" + std::to_string(a->getCurrentMovementIndex())
                                                                 : a->getCurrentMovementID()) + "\"";
    else
        out += " stopped";
    return out;
}

}  // namespace engine
