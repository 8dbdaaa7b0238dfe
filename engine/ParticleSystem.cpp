/*
 * Runs a particle effect: reads its settings from a plist, emits and moves the particles each
 * frame, and draws them as textured squares or plain circles. A file goes through loadFile, which
 * keeps parsed results by full path, then readSettings turns the dictionary into plain values and
 * applySettings copies them into the node. After the node enters, update emits, ages and moves
 * particles, and draw places them. The file cache is shared by all systems and belongs to the main
 * thread, whereas particles and the random state belong to one system.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

// Missing keys are answered with a reference to this object, which lives as long as the program,
// so look-ups can return references without copying.
const PlistValue kNullValue;
// More than any effect uses; a damaged file must not make a system allocate wildly.
constexpr int kMaxParticles = 10000;
// Must not be zero: the xorshift in random11 turns 0 into 0 for ever.
constexpr uint32_t kSeed = 0x2545F491u;
constexpr float kPi = 3.14159265358979f;
float radians(float degrees) { return degrees * kPi / 180.f; }
float clamp01(float v) { return v < 0.f ? 0.f : v > 1.f ? 1.f : v; }
// The end size that means "keep the start size".
constexpr float kSameAsStart = -1.f;

// Keeps the slash so that a file name can be appended directly: "fx/rain.plist" gives "fx/", and
// "rain.plist" gives an empty string.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Creates, initialises and autoreleases in one step. The caller must retain the result or add it
// to a parent to keep it past the autorelease. If allocation or init fails the result is null, and
// the half-made object is deleted directly because nobody else holds it.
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

// Writes the field itself rather than calling the virtual setter, which in a constructor would not
// reach a subclass's override anyway.
ParticleSystem::ParticleSystem() { m_anchorPoint = Vec2::ANCHOR_MIDDLE; }

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return make<ParticleSystem>([&](ParticleSystem* p) { return p->initWithFile(plistFile); });
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int numberOfParticles) {
    return make<ParticleSystem>([&](ParticleSystem* p) { return p->initWithTotalParticles(numberOfParticles); });
}

// Replaces Node's init, so a system made without a file or a count has room for 150 particles.
bool ParticleSystem::init() { return initWithTotalParticles(150); }

// The number is a limit on living particles, not a total over time. Zero is accepted and gives a
// system that never emits. The reset leaves it active, so emission can start with the first
// update.
bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
    if (!Node::init() || numberOfParticles < 0) return false;
    m_totalParticles = numberOfParticles;
    resetSystem();
    return true;
}

// The values of one plist, apart from any node, so that one parse can set up many systems.
// applySettings copies them over.
struct ParticleSystem::Settings {
    int total = 0;
    float duration = DURATION_INFINITY;
    Mode mode = Mode::GRAVITY;
    float life = 0.f, lifeVar = 0.f, angle = 0.f, speed = 0.f;
    Vec2 gravity, posVar;
    float startSize = 0.f, endSize = 0.f;
    Color4F startColor, endColor, startColorVar, endColorVar;
    float startSizeVar = 0.f, endSizeVar = 0.f, speedVar = 0.f, angleVar = 0.f;
    float radialAccel = 0.f, radialAccelVar = 0.f, tangentialAccel = 0.f, tangentialAccelVar = 0.f;
    float startRadius = 0.f, startRadiusVar = 0.f, endRadius = 0.f, endRadiusVar = 0.f;
    // In degrees per second here; addParticle converts to radians.
    float rotatePerSecond = 0.f, rotatePerSecondVar = 0.f;
    // What the file may leave out keeps the system's own value (or, for the rate, is derived).
    bool hasPositionType = false, hasEmissionRate = false, hasBlendSource = false, hasBlendDestination = false;
    PositionType positionType = PositionType::FREE;
    float emissionRate = 0.f;
    unsigned blendSource = 0, blendDestination = 0;
    std::string texture;  // as the file names it; empty when none or refused
};

// What one file gave, unchanged once loaded. A readable plist that is not a particle file is kept
// too, with isParticleFile false, so asking again does not parse it again.
struct ParticleSystem::LoadedFile {
    std::shared_ptr<const PlistValue::Dict> dictionary;
    bool isParticleFile = false;
    Settings settings;
};

// By full path; main thread only, like the nodes made from it.
struct ParticleSystem::FileCache {
    struct Entry {
        std::shared_ptr<const LoadedFile> file;
        unsigned generation = 0;  // of the file look-ups, when last known to be current
    };
    std::unordered_map<std::string, Entry> files;
};

// Being allocated and never deleted, the cache is not torn down at exit, so its use does not
// depend on the order in which static objects are destroyed.
ParticleSystem::FileCache& ParticleSystem::fileCache() {
    static FileCache* cache = new FileCache();  // lives until the process ends
    return *cache;
}

// Returns null when the file cannot be read. Otherwise the result comes from the cache if it is
// still current, or from a fresh read. The caller passes the generation it saw before resolving
// the path, so that a change in between can be noticed.
std::shared_ptr<const ParticleSystem::LoadedFile> ParticleSystem::loadFile(const std::string& fullPath,
                                                                           unsigned lookupGeneration) {
    FileCache& cache = fileCache();
    FileUtils* files = FileUtils::getInstance();
    auto it = cache.files.find(fullPath);
    if (it != cache.files.end()) {
        FileCache::Entry& entry = it->second;
        // An equal generation means no change at all since the last check. Otherwise the file
        // itself is asked about, and if unchanged the entry is stamped anew: one marked 4 with the
        // look-ups now at 6 becomes 6, so the next call skips the question.
        if (entry.generation == lookupGeneration || !files->changedSince(entry.generation, fullPath)) {
            entry.generation = lookupGeneration;
            return entry.file;
        }
        // The file has changed. Systems made from the old content keep their own reference to its
        // dictionary.
        cache.files.erase(it);
    }
    PlistValue::Dict dictionary;
    // A failed read is not remembered, so a file that appears later is found on the next try.
    if (!readPlistFile(fullPath, &dictionary)) return nullptr;
    auto loaded = std::make_shared<LoadedFile>();
    loaded->dictionary = std::make_shared<const PlistValue::Dict>(std::move(dictionary));
    loaded->isParticleFile = readSettings(*loaded->dictionary, &loaded->settings);
    // The writable folder's files can be replaced behind our back (downloads): read each time.
    const std::string writable = files->getWritablePath();
    // The test for an empty folder is needed because an empty prefix matches every path, and then
    // nothing would be cached.
    const bool rewritable = !writable.empty() && fullPath.compare(0, writable.size(), writable) == 0;
    // If the generation moved on during the read, the content may already be outdated: it is still
    // returned for this caller but not kept for others.
    if (!rewritable && files->getLookupGeneration() == lookupGeneration)
        cache.files.emplace(fullPath, FileCache::Entry{loaded, lookupGeneration});
    return loaded;
}

// Existing systems are not affected, since they share ownership of their dictionary; the next load
// by name reads the file again.
void ParticleSystem::purgeFileCache() { fileCache().files.clear(); }

// Finds the path, loads or reuses the parse, then applies it. Both failures are logged but return
// the same false.
bool ParticleSystem::initWithFile(const std::string& plistFile) {
    FileUtils* files = FileUtils::getInstance();
    // Taken before the look-up: a change of folders or files meanwhile keeps the result out of the cache.
    const unsigned generation = files->getLookupGeneration();
    const std::string full = files->fullPathForFilename(plistFile);
    // An empty path means that the look-up found nothing, so no read is attempted.
    std::shared_ptr<const LoadedFile> loaded = full.empty() ? nullptr : loadFile(full, generation);
    if (!loaded) {
        log("ParticleSystem: cannot read \"%s\"", plistFile.c_str());
        return false;
    }
    // The folder is taken from the name as given, not from the full path: "fx/rain.plist" naming
    // "drop.png" gives "fx/drop.png", which the texture cache then looks up.
    if (!loaded->isParticleFile || !applySettings(loaded->settings, folderOf(plistFile))) {
        log("ParticleSystem: \"%s\" is not a particle file", plistFile.c_str());
        return false;
    }
    // Shared with the cache and with other systems from the same file, so it is const and costs no
    // copy.
    m_parameters = loaded->dictionary;
    m_plistFile = plistFile;
    return true;
}

bool ParticleSystem::initWithDictionary(const PlistValue::Dict& dictionary, const std::string& folder) {
    Settings settings;
    if (!readSettings(dictionary, &settings) || !applySettings(settings, folder)) return false;
    // Copied, because the caller's dictionary may change or go away while getParameters still
    // hands out references.
    m_parameters = std::make_shared<const PlistValue::Dict>(dictionary);
    return true;
}

// Touches no system, so loadFile can keep the result for many. The one required key is
// maxParticles; other absent keys read as the null value's conversions. On false, the output may
// be partly filled and must not be used.
bool ParticleSystem::readSettings(const PlistValue::Dict& dictionary, Settings* out) {
    // Looked up in place: the dictionary may be large (an embedded picture) and is not copied.
    auto value = [&](const char* key) -> const PlistValue& {
        auto it = dictionary.find(key);
        return it != dictionary.end() ? it->second : kNullValue;
    };
    // Needed where an absent key must be told apart from a stored zero.
    auto has = [&](const char* key) { return dictionary.count(key) > 0; };
    // Builds the four key names from a prefix: "startColor" reads startColorRed, startColorGreen,
    // startColorBlue and startColorAlpha.
    auto color = [&](const std::string& p) {
        return Color4F(value((p + "Red").c_str()).asFloat(), value((p + "Green").c_str()).asFloat(),
                       value((p + "Blue").c_str()).asFloat(), value((p + "Alpha").c_str()).asFloat());
    };
    Settings& s = *out;
    if (!has("maxParticles")) return false;
    // 50000 is cut to 10000, while a negative number passes through min unchanged and is refused
    // by the next check.
    s.total = std::min(value("maxParticles").asInt(), kMaxParticles);
    if (s.total < 0) return false;
    // Without a duration the system emits until it is stopped.
    s.duration = value("duration").asFloat(DURATION_INFINITY);
    // Only 1 selects radius mode; an absent or unknown type falls back to gravity.
    s.mode = value("emitterType").asInt() == 1 ? Mode::RADIUS : Mode::GRAVITY;
    s.life = value("particleLifespan").asFloat();
    s.lifeVar = value("particleLifespanVariance").asFloat();
    s.angle = value("angle").asFloat();
    s.speed = value("speed").asFloat();
    s.gravity = Vec2(value("gravityx").asFloat(), value("gravityy").asFloat());
    s.posVar = Vec2(value("sourcePositionVariancex").asFloat(), value("sourcePositionVariancey").asFloat());
    s.startSize = value("startParticleSize").asFloat();
    s.endSize = value("finishParticleSize").asFloat();
    s.startColor = color("startColor");
    s.endColor = color("finishColor");
    s.startColorVar = color("startColorVariance");
    s.endColorVar = color("finishColorVariance");
    s.startSizeVar = value("startParticleSizeVariance").asFloat();
    s.endSizeVar = value("finishParticleSizeVariance").asFloat();
    s.speedVar = value("speedVariance").asFloat();
    s.angleVar = value("angleVariance").asFloat();
    s.radialAccel = value("radialAcceleration").asFloat();
    s.radialAccelVar = value("radialAccelVariance").asFloat();
    s.tangentialAccel = value("tangentialAcceleration").asFloat();
    s.tangentialAccelVar = value("tangentialAccelVariance").asFloat();
    // Radius mode turns from the larger radius to the smaller one.
    s.startRadius = value("maxRadius").asFloat();
    s.startRadiusVar = value("maxRadiusVariance").asFloat();
    s.endRadius = value("minRadius").asFloat();
    s.endRadiusVar = value("minRadiusVariance").asFloat();
    s.rotatePerSecond = value("rotatePerSecond").asFloat();
    s.rotatePerSecondVar = value("rotatePerSecondVariance").asFloat();
    // The single = is intended: it stores whether the key exists and tests it at once. Type 1 is
    // RELATIVE and 2 is GROUPED; any other number is FREE.
    if ((s.hasPositionType = has("positionType"))) {
        int type = value("positionType").asInt();
        s.positionType = type == 1 ? PositionType::RELATIVE : type == 2 ? PositionType::GROUPED : PositionType::FREE;
    }
    // The flag matters because a stored rate of 0 means no emission, while a missing rate is
    // worked out in applySettings.
    if ((s.hasEmissionRate = has("emissionRate"))) s.emissionRate = value("emissionRate").asFloat();
    if ((s.hasBlendSource = has("blendFuncSource"))) s.blendSource = unsigned(value("blendFuncSource").asInt());
    if ((s.hasBlendDestination = has("blendFuncDestination")))
        s.blendDestination = unsigned(value("blendFuncDestination").asInt());
    // A refused name is treated like a missing one: the file still loads, and the system draws
    // circles. Two dots anywhere count, so "a..b.png" is refused too.
    std::string texture = value("textureFileName").asString();
    // A texture name is used only below the plist's folder: no absolute paths or climbing out.
    if (!texture.empty() && texture[0] != '/' && texture.find("..") == std::string::npos) s.texture = texture;
    return true;
}

// The init comes first because it can fail, and then none of the settings have been stored yet.
bool ParticleSystem::applySettings(const Settings& s, const std::string& folder) {
    if (!initWithTotalParticles(s.total)) return false;
    m_duration = s.duration;
    m_mode = s.mode;
    m_life = s.life;
    m_lifeVar = s.lifeVar;
    m_angle = s.angle;
    m_speed = s.speed;
    m_gravity = s.gravity;
    m_posVar = s.posVar;
    m_startSize = s.startSize;
    m_endSize = s.endSize;
    m_startColor = s.startColor;
    m_endColor = s.endColor;
    m_startColorVar = s.startColorVar;
    m_endColorVar = s.endColorVar;
    m_startSizeVar = s.startSizeVar;
    m_endSizeVar = s.endSizeVar;
    m_speedVar = s.speedVar;
    m_angleVar = s.angleVar;
    m_radialAccel = s.radialAccel;
    m_radialAccelVar = s.radialAccelVar;
    m_tangentialAccel = s.tangentialAccel;
    m_tangentialAccelVar = s.tangentialAccelVar;
    m_startRadius = s.startRadius;
    m_startRadiusVar = s.startRadiusVar;
    m_endRadius = s.endRadius;
    m_endRadiusVar = s.endRadiusVar;
    m_rotatePerSecond = s.rotatePerSecond;
    m_rotatePerSecondVar = s.rotatePerSecondVar;
    if (s.hasPositionType) m_positionType = s.positionType;
    // The derived rate keeps the system about full: 100 particles living 2 seconds each need 50
    // per second. Without a positive life there is nothing to divide by, and the rate is 0, which
    // means no emission.
    m_emissionRate = s.hasEmissionRate ? s.emissionRate : m_life > 0 ? float(m_totalParticles) / m_life : 0.f;
    if (s.hasBlendSource) m_blendFunc.src = s.blendSource;
    if (s.hasBlendDestination) m_blendFunc.dst = s.blendDestination;
    // Only the name is kept; the picture is fetched when the system is drawn.
    if (!s.texture.empty()) m_textureFile = folder + s.texture;
    resetSystem();
    return true;
}

// A system not made from a plist returns a shared empty dictionary, so the reference is valid in
// both cases.
const PlistValue::Dict& ParticleSystem::getParameters() const {
    static const PlistValue::Dict kNone;
    return m_parameters ? *m_parameters : kNone;
}

// The reference points into this system's dictionary, so it should not be kept longer than the
// system. An unknown key gives the null value.
const PlistValue& ParticleSystem::getParameter(const std::string& key) const {
    const PlistValue::Dict& parameters = getParameters();
    auto it = parameters.find(key);
    return it != parameters.end() ? it->second : kNullValue;
}

// Ends emission only: update goes on moving and ageing the living particles until they are gone.
// Clearing the counter drops the time saved up towards the next particle.
void ParticleSystem::stopSystem() {
    m_active = false;
    m_emitCounter = 0.f;
}

// Living particles vanish at once, and the seed is restored, so each run of the same settings
// draws the same random numbers.
void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0.f;
    m_emitCounter = 0.f;
    m_particles.clear();
    m_random = kSeed;
}

// Returns a number from about -1 to 1. Dividing the 32-bit state by half its range gives 0 to 2,
// and 1 is subtracted. Callers use it as base + variance * random11(), so a variance is the
// largest deviation either way.
float ParticleSystem::random11() {
    // xorshift32: cheap, and the same sequence on every machine.
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    return static_cast<float>(m_random) / 2147483647.5f - 1.f;
}

// Fills in the start values and the change per second for each property, so that update just adds.
// It does not check the limit; update does that before each call.
void ParticleSystem::addParticle() {
    Particle p;
    // Life 2 with variance 0.5 gives 1.5 to 2.5 seconds. One cut to 0 is removed later in the same
    // update, before it is drawn.
    p.timeToLive = std::max(0.f, m_life + m_lifeVar * random11());
    p.pos = Vec2(m_posVar.x * random11(), m_posVar.y * random11());
    // Where the system's own origin lies in the world at birth; draw needs it for free particles.
    p.startWorld = getNodeToWorldTransform().apply(Vec2::ZERO);
    Color4F start(clamp01(m_startColor.r + m_startColorVar.r * random11()),
                  clamp01(m_startColor.g + m_startColorVar.g * random11()),
                  clamp01(m_startColor.b + m_startColorVar.b * random11()),
                  clamp01(m_startColor.a + m_startColorVar.a * random11()));
    Color4F end(clamp01(m_endColor.r + m_endColorVar.r * random11()), clamp01(m_endColor.g + m_endColorVar.g * random11()),
                clamp01(m_endColor.b + m_endColorVar.b * random11()),
                clamp01(m_endColor.a + m_endColorVar.a * random11()));
    // Just a divisor for the rates below: 1 replaces a zero life to avoid dividing by zero, while
    // timeToLive itself stays 0.
    const float life = p.timeToLive > 0.f ? p.timeToLive : 1.f;
    p.color = start;
    // Change per second: alpha going from 1 to 0 over 2 seconds is -0.5.
    p.deltaColor = Color4F((end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                           (end.a - start.a) / life);
    p.size = std::max(0.f, m_startSize + m_startSizeVar * random11());
    // Size 10 growing to 30 over 2 seconds gives 10 per second. With kSameAsStart no rate is
    // computed, and no random number is drawn for it.
    if (m_endSize != kSameAsStart) p.deltaSize = (std::max(0.f, m_endSize + m_endSizeVar * random11()) - p.size) / life;
    const float angle = radians(m_angle + m_angleVar * random11());
    // The modes use different fields of the particle. Gravity mode needs a velocity and two
    // accelerations; an angle of 0 shoots to the right and 90 along positive y.
    if (m_mode == Mode::GRAVITY) {
        const float speed = m_speed + m_speedVar * random11();
        p.dir = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
        p.radialAccel = m_radialAccel + m_radialAccelVar * random11();
        p.tangentialAccel = m_tangentialAccel + m_tangentialAccelVar * random11();
    } else {
        p.radius = m_startRadius + m_startRadiusVar * random11();
        // From radius 100 to 0 over 2 seconds is -50 per second.
        p.deltaRadius = (m_endRadius + m_endRadiusVar * random11() - p.radius) / life;
        p.angle = angle;
        // Despite its name the field holds radians per second from here on, matching p.angle, to
        // which update adds it.
        p.degreesPerSecond = radians(m_rotatePerSecond + m_rotatePerSecondVar * random11());
    }
    m_particles.push_back(p);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Lower priorities run first, so updates at the default 0 have already moved things in this
    // frame when the particles are born and moved.
    scheduleUpdateWithPriority(1);
}

// Emits first, then checks the duration, then moves everything, so a new particle already makes
// one full step in the frame it is born. The removal of a finished system comes last because the
// node may leave the tree there.
void ParticleSystem::update(float dt) {
    if (m_active && m_emissionRate > 0.f) {
        const float interval = 1.f / m_emissionRate;
        // No time is saved up while the system is full; otherwise particles would burst out as
        // soon as places became free.
        if (getParticleCount() < m_totalParticles) m_emitCounter += dt;
        // At 50 per second the interval is 0.02: a frame of 0.05 emits two particles and leaves
        // 0.01 in the counter for the next frame, so the rate does not depend on the frame rate.
        while (getParticleCount() < m_totalParticles && m_emitCounter > interval) {
            addParticle();
            m_emitCounter -= interval;
        }
    }
    if (m_active) {
        m_elapsed += dt;
        // A negative duration never ends by itself. Since stopping only ends emission, the loop
        // below still runs.
        if (m_duration >= 0.f && m_elapsed >= m_duration) stopSystem();
    }
    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        // Written as a negation so that a time that is not a number also ends the particle.
        if (!(p.timeToLive > 0.f)) {
            // The last particle fills the gap, so removal costs the same for any count but changes
            // the order. The index stays put, because the particle moved here has not been stepped
            // yet.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        if (m_mode == Mode::GRAVITY) {
            Vec2 radial;
            const float length = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y);
            // Exactly at the emitter there is no outward direction; the zero vector then gives no
            // radial or tangential pull and avoids a division by zero.
            if (length > 0.f) radial = Vec2(p.pos.x / length, p.pos.y / length);
            // The outward direction turned a quarter counterclockwise: (1, 0) becomes (0, 1).
            const Vec2 tangential(-radial.y, radial.x);
            const Vec2 accel(radial.x * p.radialAccel + tangential.x * p.tangentialAccel + m_gravity.x,
                             radial.y * p.radialAccel + tangential.y * p.tangentialAccel + m_gravity.y);
            // The velocity is updated before the position, which then uses the new value; swapping
            // the two lines would change the paths.
            p.dir = Vec2(p.dir.x + accel.x * dt, p.dir.y + accel.y * dt);
            p.pos = Vec2(p.pos.x + p.dir.x * dt, p.pos.y + p.dir.y * dt);
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The position is rebuilt from angle and radius each time, so the random start offset
            // has no effect in this mode. Angle 0 with radius 10 is (-10, 0), left of the emitter.
            p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        // These steps can run past 0 or 1, so draw clamps the channels when it uses them.
        p.color = Color4F(p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                          p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt);
        // A shrinking particle stops at 0, and draw skips it, but it still counts towards the
        // limit until its time is up.
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        ++i;
    }
    // Waits until emission has ended and the last particle is gone, so the effect fades out
    // completely before the node leaves.
    if (!m_active && m_particles.empty() && m_autoRemoveOnFinish && m_parent) {
        // Cleared first, so the removal happens once; a system added again stays unless the flag
        // is set again.
        m_autoRemoveOnFinish = false;
        retain();
        autorelease();  // alive to the end of the frame, past the update that removes it
        removeFromParentAndCleanup(true);
    }
}

// Particle positions are in the node's own space, so the renderer gets the node's transform once
// and all particles are drawn under it.
void ParticleSystem::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (m_particles.empty() || !renderer->setTransform(nodeToWorld)) return;
    Texture2D* texture = nullptr;
    if (!m_textureFile.empty()) {
        // Asked for by name on each draw instead of being held, so the system keeps no reference
        // to the texture.
        texture = TextureCache::getInstance()->addImage(m_textureFile);
        if (texture && texture->isPlaceholder()) texture = nullptr;  // round points instead
    }
    // Undoes the node's present placement, to bring the birth places of free particles into the
    // space being drawn in.
    const AffineTransform worldToNode = getWorldToNodeTransform();
    const float opacity = getDisplayedOpacity() / 255.f;
    for (const Particle& p : m_particles) {
        Vec2 at = p.pos;
        // For an unscaled, unrotated system born at world x 100 and now at 130, the origin is -30,
        // so the particle is drawn 30 to the left and seems to stay put. Relative and grouped
        // particles skip this and move along with the node.
        if (m_positionType == PositionType::FREE) {
            // Free particles stay where they were emitted in the world when the system moves.
            const Vec2 origin = worldToNode.apply(p.startWorld);
            at = Vec2(at.x + origin.x, at.y + origin.y);
        }
        const float alpha = clamp01(p.color.a) * opacity;
        // Nothing would be seen, so the renderer call is saved.
        if (p.size <= 0.f || alpha <= 0.f) continue;
        if (texture) {
            const Size size = texture->getContentSize();
            // Adding 0.5 rounds to the nearest step instead of down: 0.5 gives 127.5 + 0.5 = 128.
            const Color3B tint(static_cast<uint8_t>(clamp01(p.color.r) * 255.f + 0.5f),
                               static_cast<uint8_t>(clamp01(p.color.g) * 255.f + 0.5f),
                               static_cast<uint8_t>(clamp01(p.color.b) * 255.f + 0.5f));
            // The whole picture is stretched onto a square of side p.size centred on the particle,
            // whatever its own proportions.
            renderer->drawTexture(texture, Rect(0, 0, size.width, size.height), false,
                                  Rect(at.x - p.size / 2, at.y - p.size / 2, p.size, p.size), false, false, tint, alpha);
        } else {
            // The size is a diameter here, so a circle is as wide as the textured square would be.
            renderer->fillCircle(at, p.size / 2,
                                 Color4F(clamp01(p.color.r), clamp01(p.color.g), clamp01(p.color.b), alpha));
        }
    }
}

// A system without a file reads "file=none active". It shows as stopped as soon as emission ends,
// even while particles are still alive.
std::string ParticleSystem::describe() const {
    return "file=" + (m_plistFile.empty() ? std::string("none") : m_plistFile) + (m_active ? " active" : " stopped");
}

// These functions repeat the base class's so that the object created and the pointer returned are
// of the derived type; the initialisation is the same.
ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    return make<ParticleSystemQuad>([&](ParticleSystemQuad* p) { return p->initWithFile(plistFile); });
}

// Goes through init(), so it starts empty with room for 150 particles, to be set up by the caller.
ParticleSystemQuad* ParticleSystemQuad::create() {
    return make<ParticleSystemQuad>([&](ParticleSystemQuad* p) { return p->init(); });
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles) {
    return make<ParticleSystemQuad>(
        [&](ParticleSystemQuad* p) { return p->initWithTotalParticles(numberOfParticles); });
}

}  // namespace engine
