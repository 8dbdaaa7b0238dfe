#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

const PlistValue kNullValue;
// More than any effect uses; a damaged file must not make a system allocate wildly.
constexpr int kMaxParticles = 10000;
constexpr uint32_t kSeed = 0x2545F491u;
constexpr float kPi = 3.14159265358979f;
float radians(float degrees) { return degrees * kPi / 180.f; }
float clamp01(float v) { return v < 0.f ? 0.f : v > 1.f ? 1.f : v; }
// The end size that means "keep the start size".
constexpr float kSameAsStart = -1.f;

Color4F colorOf(const PlistValue& d, const char* prefix) {
    const std::string p(prefix);
    return Color4F(d[p + "Red"].asFloat(), d[p + "Green"].asFloat(), d[p + "Blue"].asFloat(), d[p + "Alpha"].asFloat());
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

template <typename T, typename Init>
T* make(Init init) {
    T* system = new (std::nothrow) T();
    if (system && init(system)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

}  // namespace

ParticleSystem::ParticleSystem() { m_anchorPoint = Vec2::ANCHOR_MIDDLE; }

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return make<ParticleSystem>([&](ParticleSystem* p) { return p->initWithFile(plistFile); });
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int numberOfParticles) {
    return make<ParticleSystem>([&](ParticleSystem* p) { return p->initWithTotalParticles(numberOfParticles); });
}

bool ParticleSystem::init() { return initWithTotalParticles(150); }

bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
    if (!Node::init() || numberOfParticles < 0) return false;
    m_totalParticles = numberOfParticles;
    resetSystem();
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    PlistValue::Dict dict;
    if (!readPlistFile(plistFile, &dict)) {
        log("ParticleSystem: cannot read \"%s\"", plistFile.c_str());
        return false;
    }
    if (!initWithDictionary(dict, folderOf(plistFile))) {
        log("ParticleSystem: \"%s\" is not a particle file", plistFile.c_str());
        return false;
    }
    m_plistFile = plistFile;
    return true;
}

bool ParticleSystem::initWithDictionary(const PlistValue::Dict& dictionary, const std::string& folder) {
    PlistValue d = PlistValue::makeDict(dictionary);
    if (!d.has("maxParticles")) return false;
    int total = std::min(d["maxParticles"].asInt(), kMaxParticles);
    if (total < 0 || !initWithTotalParticles(total)) return false;
    m_parameters = dictionary;
    m_duration = d["duration"].asFloat(DURATION_INFINITY);
    m_mode = d["emitterType"].asInt() == 1 ? Mode::RADIUS : Mode::GRAVITY;
    m_life = d["particleLifespan"].asFloat();
    m_lifeVar = d["particleLifespanVariance"].asFloat();
    m_angle = d["angle"].asFloat();
    m_speed = d["speed"].asFloat();
    m_gravity = Vec2(d["gravityx"].asFloat(), d["gravityy"].asFloat());
    m_posVar = Vec2(d["sourcePositionVariancex"].asFloat(), d["sourcePositionVariancey"].asFloat());
    m_startSize = d["startParticleSize"].asFloat();
    m_endSize = d["finishParticleSize"].asFloat();
    m_startColor = colorOf(d, "startColor");
    m_endColor = colorOf(d, "finishColor");
    m_startColorVar = colorOf(d, "startColorVariance");
    m_endColorVar = colorOf(d, "finishColorVariance");
    m_startSizeVar = d["startParticleSizeVariance"].asFloat();
    m_endSizeVar = d["finishParticleSizeVariance"].asFloat();
    m_speedVar = d["speedVariance"].asFloat();
    m_angleVar = d["angleVariance"].asFloat();
    m_radialAccel = d["radialAcceleration"].asFloat();
    m_radialAccelVar = d["radialAccelVariance"].asFloat();
    m_tangentialAccel = d["tangentialAcceleration"].asFloat();
    m_tangentialAccelVar = d["tangentialAccelVariance"].asFloat();
    // Radius mode turns from the larger radius to the smaller one.
    m_startRadius = d["maxRadius"].asFloat();
    m_startRadiusVar = d["maxRadiusVariance"].asFloat();
    m_endRadius = d["minRadius"].asFloat();
    m_endRadiusVar = d["minRadiusVariance"].asFloat();
    m_rotatePerSecond = d["rotatePerSecond"].asFloat();
    m_rotatePerSecondVar = d["rotatePerSecondVariance"].asFloat();
    if (d.has("positionType")) {
        int type = d["positionType"].asInt();
        m_positionType = type == 1 ? PositionType::RELATIVE : type == 2 ? PositionType::GROUPED : PositionType::FREE;
    }
    if (d.has("emissionRate")) m_emissionRate = d["emissionRate"].asFloat();
    else m_emissionRate = m_life > 0 ? float(m_totalParticles) / m_life : 0.f;
    if (d.has("blendFuncSource")) m_blendFunc.src = unsigned(d["blendFuncSource"].asInt());
    if (d.has("blendFuncDestination")) m_blendFunc.dst = unsigned(d["blendFuncDestination"].asInt());
    std::string texture = d["textureFileName"].asString();
    // A texture name is used only below the plist's folder: no absolute paths or climbing out.
    if (!texture.empty() && texture[0] != '/' && texture.find("..") == std::string::npos)
        m_textureFile = folder + texture;
    resetSystem();
    return true;
}

const PlistValue& ParticleSystem::getParameter(const std::string& key) const {
    auto it = m_parameters.find(key);
    return it != m_parameters.end() ? it->second : kNullValue;
}

void ParticleSystem::stopSystem() {
    m_active = false;
    m_emitCounter = 0.f;
}

void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0.f;
    m_emitCounter = 0.f;
    m_particles.clear();
    m_random = kSeed;
}

float ParticleSystem::random11() {
    // xorshift32: cheap, and the same sequence on every machine.
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    return static_cast<float>(m_random) / 2147483647.5f - 1.f;
}

void ParticleSystem::addParticle() {
    Particle p;
    p.timeToLive = std::max(0.f, m_life + m_lifeVar * random11());
    p.pos = Vec2(m_posVar.x * random11(), m_posVar.y * random11());
    p.startWorld = getNodeToWorldTransform().apply(Vec2::ZERO);
    Color4F start(clamp01(m_startColor.r + m_startColorVar.r * random11()),
                  clamp01(m_startColor.g + m_startColorVar.g * random11()),
                  clamp01(m_startColor.b + m_startColorVar.b * random11()),
                  clamp01(m_startColor.a + m_startColorVar.a * random11()));
    Color4F end(clamp01(m_endColor.r + m_endColorVar.r * random11()), clamp01(m_endColor.g + m_endColorVar.g * random11()),
                clamp01(m_endColor.b + m_endColorVar.b * random11()),
                clamp01(m_endColor.a + m_endColorVar.a * random11()));
    const float life = p.timeToLive > 0.f ? p.timeToLive : 1.f;
    p.color = start;
    p.deltaColor = Color4F((end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                           (end.a - start.a) / life);
    p.size = std::max(0.f, m_startSize + m_startSizeVar * random11());
    if (m_endSize != kSameAsStart) p.deltaSize = (std::max(0.f, m_endSize + m_endSizeVar * random11()) - p.size) / life;
    const float angle = radians(m_angle + m_angleVar * random11());
    if (m_mode == Mode::GRAVITY) {
        const float speed = m_speed + m_speedVar * random11();
        p.dir = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
        p.radialAccel = m_radialAccel + m_radialAccelVar * random11();
        p.tangentialAccel = m_tangentialAccel + m_tangentialAccelVar * random11();
    } else {
        p.radius = m_startRadius + m_startRadiusVar * random11();
        p.deltaRadius = (m_endRadius + m_endRadiusVar * random11() - p.radius) / life;
        p.angle = angle;
        p.degreesPerSecond = radians(m_rotatePerSecond + m_rotatePerSecondVar * random11());
    }
    m_particles.push_back(p);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdateWithPriority(1);
}

void ParticleSystem::update(float dt) {
    if (m_active && m_emissionRate > 0.f) {
        const float interval = 1.f / m_emissionRate;
        if (getParticleCount() < m_totalParticles) m_emitCounter += dt;
        while (getParticleCount() < m_totalParticles && m_emitCounter > interval) {
            addParticle();
            m_emitCounter -= interval;
        }
    }
    if (m_active) {
        m_elapsed += dt;
        if (m_duration >= 0.f && m_elapsed >= m_duration) stopSystem();
    }
    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (!(p.timeToLive > 0.f)) {
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        if (m_mode == Mode::GRAVITY) {
            Vec2 radial;
            const float length = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y);
            if (length > 0.f) radial = Vec2(p.pos.x / length, p.pos.y / length);
            const Vec2 tangential(-radial.y, radial.x);
            const Vec2 accel(radial.x * p.radialAccel + tangential.x * p.tangentialAccel + m_gravity.x,
                             radial.y * p.radialAccel + tangential.y * p.tangentialAccel + m_gravity.y);
            p.dir = Vec2(p.dir.x + accel.x * dt, p.dir.y + accel.y * dt);
            p.pos = Vec2(p.pos.x + p.dir.x * dt, p.pos.y + p.dir.y * dt);
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color = Color4F(p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                          p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        ++i;
    }
    if (!m_active && m_particles.empty() && m_autoRemoveOnFinish && m_parent) {
        m_autoRemoveOnFinish = false;
        retain();
        autorelease();  // alive to the end of the frame, past the update that removes it
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (m_particles.empty() || !renderer->setTransform(nodeToWorld)) return;
    Texture2D* texture = nullptr;
    if (!m_textureFile.empty()) {
        texture = TextureCache::getInstance()->addImage(m_textureFile);
        if (texture && texture->isPlaceholder()) texture = nullptr;  // round points instead
    }
    const AffineTransform worldToNode = getWorldToNodeTransform();
    const float opacity = getDisplayedOpacity() / 255.f;
    for (const Particle& p : m_particles) {
        Vec2 at = p.pos;
        if (m_positionType == PositionType::FREE) {
            // Free particles stay where they were emitted in the world when the system moves.
            const Vec2 origin = worldToNode.apply(p.startWorld);
            at = Vec2(at.x + origin.x, at.y + origin.y);
        }
        const float alpha = clamp01(p.color.a) * opacity;
        if (p.size <= 0.f || alpha <= 0.f) continue;
        if (texture) {
            const Size size = texture->getContentSize();
            const Color3B tint(static_cast<uint8_t>(clamp01(p.color.r) * 255.f + 0.5f),
                               static_cast<uint8_t>(clamp01(p.color.g) * 255.f + 0.5f),
                               static_cast<uint8_t>(clamp01(p.color.b) * 255.f + 0.5f));
            renderer->drawTexture(texture, Rect(0, 0, size.width, size.height), false,
                                  Rect(at.x - p.size / 2, at.y - p.size / 2, p.size, p.size), false, false, tint, alpha);
        } else {
            renderer->fillCircle(at, p.size / 2,
                                 Color4F(clamp01(p.color.r), clamp01(p.color.g), clamp01(p.color.b), alpha));
        }
    }
}

std::string ParticleSystem::describe() const {
    return "file=" + (m_plistFile.empty() ? std::string("none") : m_plistFile) + (m_active ? " active" : " stopped");
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    return make<ParticleSystemQuad>([&](ParticleSystemQuad* p) { return p->initWithFile(plistFile); });
}

ParticleSystemQuad* ParticleSystemQuad::create() {
    return make<ParticleSystemQuad>([&](ParticleSystemQuad* p) { return p->init(); });
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles) {
    return make<ParticleSystemQuad>(
        [&](ParticleSystemQuad* p) { return p->initWithTotalParticles(numberOfParticles); });
}

}  // namespace engine
