#pragma once
// Particle systems loaded from plist files. Every key of the file is kept (and readable), and the
// particles are simulated frame by frame: emitted at the emission rate while the system is active
// (for its duration, for ever when the duration is -1), living their life, moved by speed, gravity
// and radial and tangential acceleration (gravity mode) or turning round the source (radius mode),
// their colour and size going from the start to the end values. They are drawn as textured points
// (the file's picture, tinted) or, without a picture, as round ones. A system set to remove itself
// on finish leaves its parent once its last particle has died. The random draws come from a
// generator of the system's own with a fixed seed, so a run is the same every time.
//
// A file is read and parsed once (by its full path) and its settings shared by the systems made
// from it; each system then has its own copy of the settings to change. A file of its name written
// or removed through FileUtils, a purge of FileUtils' look-ups or a change of folders drops what was
// read; files in the writable folder (which may change by other means) are read each time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
    const PlistValue::Dict& getParameters() const;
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

    float getSpeedVar() const { return m_speedVar; }
    float getAngleVar() const { return m_angleVar; }
    float getStartSizeVar() const { return m_startSizeVar; }

    bool isActive() const { return m_active; }
    // Particles alive now.
    int getParticleCount() const { return static_cast<int>(m_particles.size()); }
    void stopSystem();
    void resetSystem();
    void setAutoRemoveOnFinish(bool remove) { m_autoRemoveOnFinish = remove; }
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }
    float getElapsed() const { return m_elapsed; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    // file=PLIST [active|stopped]
    std::string describe() const override;

    // Forgets every particle file read (a reset of the engine stands for a fresh process).
    static void purgeFileCache();

protected:
    std::string m_plistFile;
    std::shared_ptr<const PlistValue::Dict> m_parameters;  // shared with the file's other systems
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

private:
    struct Settings;
    struct LoadedFile;
    struct FileCache;
    static FileCache& fileCache();
    // Everything a particle file sets; false when the dictionary is not one.
    static bool readSettings(const PlistValue::Dict& dictionary, Settings* out);
    bool applySettings(const Settings& settings, const std::string& folder);
    // The file at a full path, parsed (from the cache when read before); null when unreadable.
    static std::shared_ptr<const LoadedFile> loadFile(const std::string& fullPath, unsigned lookupGeneration);

    struct Particle {
        Vec2 pos;         // from the emission origin, in the node's space
        Vec2 startWorld;  // the emission origin in the world at birth (free particles stay there)
        Color4F color, deltaColor;
        float size = 0.f, deltaSize = 0.f;
        float timeToLive = 0.f;
        Vec2 dir;  // gravity mode: velocity
        float radialAccel = 0.f, tangentialAccel = 0.f;
        float angle = 0.f, degreesPerSecond = 0.f, radius = 0.f, deltaRadius = 0.f;  // radius mode
    };
    void addParticle();
    float random11();  // uniform in [-1, 1]

    // The rest of what the file says, with its variances.
    float m_speedVar = 0.f, m_angleVar = 0.f;
    float m_radialAccel = 0.f, m_radialAccelVar = 0.f, m_tangentialAccel = 0.f, m_tangentialAccelVar = 0.f;
    float m_startRadius = 0.f, m_startRadiusVar = 0.f, m_endRadius = 0.f, m_endRadiusVar = 0.f;
    float m_rotatePerSecond = 0.f, m_rotatePerSecondVar = 0.f;
    float m_startSizeVar = 0.f, m_endSizeVar = 0.f;
    Color4F m_startColorVar = Color4F(0, 0, 0, 0), m_endColorVar = Color4F(0, 0, 0, 0);

    std::vector<Particle> m_particles;
    float m_emitCounter = 0.f;
    uint32_t m_random = 1;
};

// The quad-drawn kind the games create; here the same as its base.
class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* create();
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);
};

}  // namespace engine
