#pragma once
// Plays an animation on a sprite: the frames change as the time passes, over every loop; when it
// stops (finished or removed) a sprite whose animation restores the original frame gets back the
// picture it had when the action started. On a target that is not a sprite it only takes time.
#include "engine/ActionInterval.h"

namespace engine {

class Animation;
class SpriteFrame;

class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    Animate() = default;
    ~Animate() override;
    bool initWithAnimation(Animation* animation);

    Animate* clone() const override;
    Animate* reverse() const override;  // the frames in reverse order
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    Animation* getAnimation() const { return m_animation; }
    // The index of the frame shown last; -1 before the first.
    int getCurrentFrameIndex() const { return m_nextFrame - 1; }

private:
    Animation* m_animation = nullptr;       // retained
    SpriteFrame* m_originalFrame = nullptr;  // retained while running
    std::vector<float> m_splitTimes;        // start of each frame, 0..1 of one loop
    int m_nextFrame = 0;
    unsigned int m_executedLoops = 0;
};

}  // namespace engine
