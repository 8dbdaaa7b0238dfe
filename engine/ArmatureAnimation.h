#pragma once
// The animation player of an Armature. It records what it is asked and, for an animation with
// frames, steps through them on the armature's frame clock (a once-only animation stops on its
// last frame).
// `loop`: -1 takes the animation's own setting (from the armature file; true when unknown),
// 0 plays once, a positive value loops. `durationTo` (the blend from the previous pose) is only
// recorded. For an armature whose file was loaded, an unknown name or an index out of range
// plays nothing (logged); for one without data any name or index is taken as asked.
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Armature;

class ArmatureAnimation : public Ref {
public:
    ArmatureAnimation() = default;
    static ArmatureAnimation* create(Armature* armature);
    bool init(Armature* armature);

    void play(const std::string& animationName, int durationTo = -1, int loop = -1);
    void playWithIndex(int animationIndex, int durationTo = -1, int loop = -1);
    void stop();
    void pause();
    void resume();

    bool isPlaying() const { return m_playing; }
    bool isPaused() const { return m_paused; }
    bool isLoop() const { return m_loop; }
    // The animation playing or last played ("" before any, or for an index without data).
    const std::string& getCurrentMovementID() const { return m_current; }
    // -1 before any, or when played by a name the data does not list.
    int getCurrentMovementIndex() const { return m_currentIndex; }
    // The animations the armature file lists.
    size_t getMovementCount() const;
    // The frame of the current animation to show (0 without frames).
    int getCurrentFrameIndex() const { return m_frameIndex; }
    // Moves the frame clock on; the armature calls it every frame.
    void advance(float dt);
    void setSpeedScale(float scale) { m_speedScale = scale; }
    float getSpeedScale() const { return m_speedScale; }

    // One line a call: "play <name> loop=<0|1>", "playWithIndex <i> loop=<0|1>",
    // "refused <name or #index>", "stop", "pause", "resume".
    const std::vector<std::string>& getRecords() const { return m_records; }

private:
    void start(const std::string& name, int index, int loop, bool ownLoop);

    Armature* m_armature = nullptr;  // the owner (not retained)
    bool m_playing = false;
    bool m_paused = false;
    bool m_loop = false;
    std::string m_current;
    int m_currentIndex = -1;
    float m_speedScale = 1.f;
    float m_time = 0.f;
    int m_frameIndex = 0;
    std::vector<std::string> m_records;
};

}  // namespace engine
