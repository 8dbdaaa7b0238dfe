#pragma once
// Animations by name, made once and played by name. Main thread only.
#include <map>
#include <string>

namespace engine {

class Animation;

class AnimationCache {
public:
    static AnimationCache* getInstance();

    // Replaces an animation of the same name.
    void addAnimation(Animation* animation, const std::string& name);
    // Null when there is none (no log: callers ask to decide whether to make one).
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAllAnimations();
    size_t getAnimationCount() const { return m_animations.size(); }

private:
    AnimationCache() = default;
    std::map<std::string, Animation*> m_animations;  // retained
};

}  // namespace engine
