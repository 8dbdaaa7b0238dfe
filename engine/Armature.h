#pragma once
// A skeletal-animation node made from an armature name that a loaded armature file knows
// (ArmatureDataManager). Without data it is still made (logged once per name), so a screen
// whose animation files are not there yet runs. It shows the current frame of its animation
// (ArmatureAnimation steps the frames on the frame clock), or a labelled placeholder box of the
// size the file states when the animation has no frames or none of them is loaded.
#include <string>
#include <vector>

#include "engine/ArmatureDataManager.h"
#include "engine/Node.h"

namespace engine {

class ArmatureAnimation;

class Armature : public Node {
public:
    Armature();
    ~Armature() override;
    static Armature* create();
    static Armature* create(const std::string& name);
    bool init() override;
    virtual bool init(const std::string& name);

    ArmatureAnimation* getAnimation() const { return m_animation.get(); }
    const std::string& getArmatureName() const { return m_armatureName; }
    bool hasData() const { return m_hasData; }
    const std::vector<ArmatureAnimationData>& getAnimationData() const { return m_animations; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    // The sprite frame shown now: null when none (the placeholder is drawn).
    const std::string* currentFrameName() const;
    // armature="name" playing="animation" | stopped
    std::string describe() const override;

private:
    std::string m_armatureName;
    bool m_hasData = false;
    std::vector<ArmatureAnimationData> m_animations;
    RefPtr<ArmatureAnimation> m_animation;
};

}  // namespace engine
