#pragma once
// Frame animations: a list of sprite frames, each shown for a number of delay units, played a
// number of loops; optionally the sprite gets back the picture it had before when it ends.
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class SpriteFrame;

class AnimationFrame : public Ref {
public:
    static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits);
    AnimationFrame() = default;
    ~AnimationFrame() override;
    bool init(SpriteFrame* spriteFrame, float delayUnits);
    AnimationFrame* clone() const;

    SpriteFrame* getSpriteFrame() const { return m_spriteFrame; }
    void setSpriteFrame(SpriteFrame* frame);
    float getDelayUnits() const { return m_delayUnits; }
    void setDelayUnits(float units) { m_delayUnits = units; }

private:
    SpriteFrame* m_spriteFrame = nullptr;  // retained
    float m_delayUnits = 1.f;
};

class Animation : public Ref {
public:
    static Animation* create();
    static Animation* create(const std::vector<AnimationFrame*>& frames, float delayPerUnit,
                             unsigned int loops = 1);
    // Each frame one unit long.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay = 0.f,
                                             unsigned int loops = 1);
    Animation() = default;
    ~Animation() override;
    bool init() { return true; }
    bool initWithAnimationFrames(const std::vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops);
    bool initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay, unsigned int loops);
    Animation* clone() const;

    // One unit each. A file that is missing gives a placeholder frame (the texture cache logs it).
    void addSpriteFrame(SpriteFrame* frame);
    void addSpriteFrameWithFile(const std::string& filename);
    void addSpriteFrameWithFileName(const std::string& filename) { addSpriteFrameWithFile(filename); }
    void addSpriteFrameWithTexture(class Texture2D* texture, const Rect& rect);

    const std::vector<AnimationFrame*>& getFrames() const { return m_frames; }
    void setFrames(const std::vector<AnimationFrame*>& frames);
    float getDelayPerUnit() const { return m_delayPerUnit; }
    void setDelayPerUnit(float delay) { m_delayPerUnit = delay; }
    float getTotalDelayUnits() const;
    // One loop: total delay units times the delay per unit.
    float getDuration() const { return getTotalDelayUnits() * m_delayPerUnit; }
    unsigned int getLoops() const { return m_loops; }
    void setLoops(unsigned int loops) { m_loops = loops; }
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }

private:
    std::vector<AnimationFrame*> m_frames;  // retained
    float m_delayPerUnit = 0.f;
    unsigned int m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

}  // namespace engine
