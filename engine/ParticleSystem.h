#pragma once
// Particle systems loaded from plist files. The parameters are kept (and readable); emission is
// not simulated, but the system's life is: it is active from the start for its duration (for
// ever when the duration is -1), and one set to remove itself on finish leaves its parent once
// the last particle it could have emitted has died.
#include <string>

#include "engine/Node.h"
#include "engine/Plist.h"

namespace engine {

class ParticleSystem : public Node {
public:
    enum class Mode { GRAVITY, RADIUS };
    enum class PositionType { FREE, RELATIVE, GROUPED };
    static constexpr float DURATION_INFINITY = -1.f;

    // Null (logged) when the file is missing or is not a particle plist.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithTotalParticles(int numberOfParticles);
    ParticleSystem();
    bool init() override;
    virtual bool initWithFile(const std::string& plistFile);
    virtual bool initWithDictionary(const PlistValue::Dict& dictionary, const std::string& folder);
    virtual bool initWithTotalParticles(int numberOfParticles);

    const std::string& getPlistFile() const { return m_plistFile; }
    // Every key of the file as read.
    const PlistValue::Dict& getParameters() const { return m_parameters; }
    const PlistValue& getParameter(const std::string& key) const;

    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }
    int getTotalParticles() const { return m_totalParticles; }
    void setTotalParticles(int total) { m_totalParticles = total; }
    float getEmissionRate() const { return m_emissionRate; }
    void setEmissionRate(float rate) { m_emissionRate = rate; }
    float getLife() const { return m_life; }
    void setLife(float life) { m_life = life; }
    float getLifeVar() const { return m_lifeVar; }
    void setLifeVar(float lifeVar) { m_lifeVar = lifeVar; }
    float getAngle() const { return m_angle; }
    void setAngle(float angle) { m_angle = angle; }
    float getSpeed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }
    const Vec2& getGravity() const { return m_gravity; }
    void setGravity(const Vec2& gravity) { m_gravity = gravity; }
    float getStartSize() const { return m_startSize; }
    void setStartSize(float size) { m_startSize = size; }
    float getEndSize() const { return m_endSize; }
    void setEndSize(float size) { m_endSize = size; }
    const Color4F& getStartColor() const { return m_startColor; }
    void setStartColor(const Color4F& color) { m_startColor = color; }
    const Color4F& getEndColor() const { return m_endColor; }
    void setEndColor(const Color4F& color) { m_endColor = color; }
    const Vec2& getPosVar() const { return m_posVar; }
    void setPosVar(const Vec2& posVar) { m_posVar = posVar; }
    Mode getEmitterMode() const { return m_mode; }
    void setEmitterMode(Mode mode) { m_mode = mode; }
    PositionType getPositionType() const { return m_positionType; }
    void setPositionType(PositionType type) { m_positionType = type; }
    // The particle picture (beside the plist); empty when the file embeds it or names none.
    const std::string& getTextureFile() const { return m_textureFile; }
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) { m_blendFunc = blendFunc; }

    bool isActive() const { return m_active; }
    void stopSystem();
    void resetSystem();
    void setAutoRemoveOnFinish(bool remove) { m_autoRemoveOnFinish = remove; }
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }
    float getElapsed() const { return m_elapsed; }

    void onEnter() override;
    void update(float dt) override;
    // file=PLIST [active|stopped]
    std::string describe() const override;

protected:
    std::string m_plistFile;
    PlistValue::Dict m_parameters;
    float m_duration = DURATION_INFINITY;
    int m_totalParticles = 0;
    float m_emissionRate = 0.f;
    float m_life = 0.f, m_lifeVar = 0.f;
    float m_angle = 0.f, m_speed = 0.f;
    Vec2 m_gravity, m_posVar;
    float m_startSize = 0.f, m_endSize = 0.f;
    Color4F m_startColor, m_endColor;
    Mode m_mode = Mode::GRAVITY;
    PositionType m_positionType = PositionType::FREE;
    std::string m_textureFile;
    BlendFunc m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool m_active = true;
    bool m_autoRemoveOnFinish = false;
    float m_elapsed = 0.f;
    float m_sinceStop = -1.f;  // time since emission ended; -1 while emitting
};

// The quad-drawn kind the games create; here the same as its base.
class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* create();
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);
};

}  // namespace engine
