#include "engine/ParticleSystem.h"

#include "engine/Log.h"

namespace engine {

namespace {

const PlistValue kNullValue;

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
    m_active = true;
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
    int total = d["maxParticles"].asInt();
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
    m_startColor = Color4F(d["startColorRed"].asFloat(), d["startColorGreen"].asFloat(), d["startColorBlue"].asFloat(),
                           d["startColorAlpha"].asFloat());
    m_endColor = Color4F(d["finishColorRed"].asFloat(), d["finishColorGreen"].asFloat(),
                         d["finishColorBlue"].asFloat(), d["finishColorAlpha"].asFloat());
    if (d.has("emissionRate")) m_emissionRate = d["emissionRate"].asFloat();
    else m_emissionRate = m_life > 0 ? float(m_totalParticles) / m_life : 0.f;
    if (d.has("blendFuncSource")) m_blendFunc.src = unsigned(d["blendFuncSource"].asInt());
    if (d.has("blendFuncDestination")) m_blendFunc.dst = unsigned(d["blendFuncDestination"].asInt());
    std::string texture = d["textureFileName"].asString();
    // A texture name is used only below the plist's folder: no absolute paths or climbing out.
    if (!texture.empty() && texture[0] != '/' && texture.find("..") == std::string::npos)
        m_textureFile = folder + texture;
    m_elapsed = 0.f;
    m_sinceStop = -1.f;
    return true;
}

const PlistValue& ParticleSystem::getParameter(const std::string& key) const {
    auto it = m_parameters.find(key);
    return it != m_parameters.end() ? it->second : kNullValue;
}

void ParticleSystem::stopSystem() {
    if (!m_active) return;
    m_active = false;
    m_sinceStop = 0.f;
}

void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0.f;
    m_sinceStop = -1.f;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdateWithPriority(1);
}

void ParticleSystem::update(float dt) {
    if (m_active) {
        m_elapsed += dt;
        if (m_duration >= 0.f && m_elapsed >= m_duration) stopSystem();
        return;
    }
    if (m_sinceStop < 0.f) return;
    m_sinceStop += dt;
    if (m_autoRemoveOnFinish && m_sinceStop >= m_life + m_lifeVar && m_parent) {
        m_sinceStop = -1.f;
        retain();
        autorelease();  // alive to the end of the frame, past the update that removes it
        removeFromParentAndCleanup(true);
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
