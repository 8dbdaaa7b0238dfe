/*
 * Works out which frame of an armature's animation is due from the time played so far. play() and
 * playWithIndex() check the request against the armature's data and hand it to start(), which
 * resets the clock; advance() then turns elapsed time into a frame index. Requests are also noted
 * in m_records, including refused ones. init() must have supplied the armature before either play
 * method is called, and the armature must outlive its use here.
 */
#include "engine/ArmatureAnimation.h"

#include "engine/Armature.h"
#include "engine/Log.h"

namespace engine {

ArmatureAnimation* ArmatureAnimation::create(Armature* armature) {
    return createInstance<ArmatureAnimation>(armature);
}

bool ArmatureAnimation::init(Armature* armature) {
    m_armature = armature;
    return armature != nullptr;
}

size_t ArmatureAnimation::getMovementCount() const {
    return m_armature ? m_armature->getAnimationData().size() : 0;
}

void ArmatureAnimation::start(const std::string& name, int index, int loop, bool ownLoop) {
    m_current = name;
    m_currentIndex = index;
    // The loop argument is settled into a bool once, so advance() need not look at the animation's
    // own setting.
    m_loop = loop < 0 ? ownLoop : loop > 0;
    m_playing = true;
    // Starting clears an earlier pause and rewinds, so playing the current animation again
    // restarts it.
    m_paused = false;
    m_time = 0.f;
    m_frameIndex = 0;
}

void ArmatureAnimation::advance(float dt) {
    if (!m_playing || m_paused || m_currentIndex < 0 || !m_armature) return;
    const std::vector<ArmatureAnimationData>& data = m_armature->getAnimationData();
    // Without data the list is empty, yet playWithIndex() may have stored an index such as 2.
    if (static_cast<size_t>(m_currentIndex) >= data.size()) return;
    const ArmatureAnimationData& a = data[static_cast<size_t>(m_currentIndex)];
    // This also keeps the modulo below from dividing by zero.
    if (a.frames.empty()) return;
    m_time += dt * m_speedScale;
    // The frame comes from the total time, so a long dt skips frames instead of slowing the
    // animation. At 24 frames a second, 0.5 seconds gives frame 12; with 10 frames, a looping
    // animation shows index 2, and a once-only one shows index 9 and stops.
    const long frame = static_cast<long>(m_time * a.frameRate);
    const long count = static_cast<long>(a.frames.size());
    if (m_loop) {
        m_frameIndex = static_cast<int>(frame % count);
    } else if (frame >= count) {
        m_frameIndex = static_cast<int>(count - 1);
        m_playing = false;
    } else {
        m_frameIndex = static_cast<int>(frame);
    }
}

void ArmatureAnimation::play(const std::string& animationName, int durationTo, int loop) {
    (void)durationTo;
    const std::vector<ArmatureAnimationData>& data = m_armature->getAnimationData();
    if (!m_armature->hasData()) {
        // With no data there is nothing to check the name against; index -1 makes advance() do
        // nothing, while isPlaying() still answers true.
        start(animationName, -1, loop, true);
    } else {
        int index = -1;
        // The search does not stop at a match, so the last of several animations with the same
        // name is played.
        for (size_t i = 0; i < data.size(); ++i)
            if (data[i].name == animationName) index = static_cast<int>(i);
        if (index < 0) {
            log("Armature \"%s\": no animation \"%s\"", m_armature->getArmatureName().c_str(), animationName.c_str());
            m_records.push_back("refused " + animationName);
            // A refused request returns before start(), so whatever was playing carries on.
            return;
        }
        start(animationName, index, loop, data[static_cast<size_t>(index)].loop);
    }
    // Noted after start(), because m_loop holds the resolved setting only then.
    m_records.push_back("play " + animationName + (m_loop ? " loop=1" : " loop=0"));
}

void ArmatureAnimation::playWithIndex(int animationIndex, int durationTo, int loop) {
    (void)durationTo;
    const std::vector<ArmatureAnimationData>& data = m_armature->getAnimationData();
    if (!m_armature->hasData()) {
        start("", animationIndex, loop, true);
    } else {
        if (animationIndex < 0 || static_cast<size_t>(animationIndex) >= data.size()) {
            log("Armature \"%s\": no animation #%d", m_armature->getArmatureName().c_str(), animationIndex);
            m_records.push_back("refused #" + std::to_string(animationIndex));
            return;
        }
        const ArmatureAnimationData& a = data[static_cast<size_t>(animationIndex)];
        start(a.name, animationIndex, loop, a.loop);
    }
    m_records.push_back("playWithIndex " + std::to_string(animationIndex) + (m_loop ? " loop=1" : " loop=0"));
}

void ArmatureAnimation::stop() {
    // The animation and frame index are kept, so the armature goes on showing the frame it stopped
    // at.
    m_playing = false;
    m_paused = false;
    m_records.push_back("stop");
}

void ArmatureAnimation::pause() {
    // Pausing takes effect only while playing, but the call is recorded either way.
    if (m_playing) m_paused = true;
    m_records.push_back("pause");
}

void ArmatureAnimation::resume() {
    m_paused = false;
    m_records.push_back("resume");
}

}  // namespace engine
