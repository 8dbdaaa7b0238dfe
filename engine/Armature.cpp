#include "engine/Armature.h"

#include <set>

#include "engine/ArmatureAnimation.h"
#include "engine/Log.h"
#include "engine/Renderer.h"

namespace engine {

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
    m_animation.reset(ArmatureAnimation::create(this));
    if (!m_animation) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    m_armatureName = name;
    setName(name);
    if (const ArmatureData* data = ArmatureDataManager::getInstance()->getArmatureData(name)) {
        m_hasData = true;
        m_animations = data->animations;
        setContentSize(data->size);
    } else if (!name.empty()) {
        static std::set<std::string> logged;
        if (logged.insert(name).second) log("Armature: no armature data for \"%s\"", name.c_str());
    }
    return true;
}

void Armature::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!renderer || m_contentSize.width <= 0 || m_contentSize.height <= 0) return;
    if (!renderer->setTransform(nodeToWorld)) return;
    renderer->drawPlaceholder(m_armatureName, Rect(0, 0, m_contentSize.width, m_contentSize.height), false, false,
                              getDisplayedColor(), getDisplayedOpacity() / 255.f);
}

std::string Armature::describe() const {
    std::string out = "armature=\"" + m_armatureName + "\"";
    ArmatureAnimation* a = m_animation.get();
    if (a && a->isPlaying())
        out += " playing=\"" + (a->getCurrentMovementID().empty() ? "#" + std::to_string(a->getCurrentMovementIndex())
                                                                 : a->getCurrentMovementID()) + "\"";
    else
        out += " stopped";
    return out;
}

}  // namespace engine
