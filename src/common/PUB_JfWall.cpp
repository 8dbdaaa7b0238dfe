/*
 * Keeps one waiting callback for score queries and one for score changes. A request fills its slot
 * and, unless answers are held, is answered before it returns.
 */
#include "common/PUB_JfWall.h"

#include <atomic>
#include <utility>

namespace {

// Set from the remote configuration's thread.
std::atomic<int> s_jfConfig{0};
// Shared by PUB_showJfView and PUB_getJfScore: while answers are held, a second request replaces
// the first callback, which is then not called.
PUB_JfCallback s_getScoreCallback;
PUB_JfCallback s_changeScoreCallback;
bool s_held = false;

// The slot is emptied before the call, so a callback may ask again.
void answer(PUB_JfCallback& slot, bool ok, int value) {
    if (!slot) return;
    PUB_JfCallback callback = std::move(slot);
    // A moved-from std::function has no specified content, so the slot is emptied explicitly.
    slot = nullptr;
    callback(ok, value);
}

}  // namespace

void PUB_VykSetJfConfig(int flag) { s_jfConfig = flag; }

void PUB_SetJfAnswersHeld(bool held) { s_held = held; }

void PUB_showJfView(PUB_JfCallback callback) {
    s_getScoreCallback = std::move(callback);
    if (!s_held) PUB_getJfScoreCallBack(true, 1000);
}

void PUB_getJfScore(PUB_JfCallback callback) {
    s_getScoreCallback = std::move(callback);
    if (!s_held) PUB_getJfScoreCallBack(true, 1000);
}

void PUB_changeJfScore(int /*points*/, const char* /*reason*/, PUB_JfCallback callback) {
    s_changeScoreCallback = std::move(callback);
    if (!s_held) PUB_changeJfScoreCallBack(true, -10);
}

void PUB_getJfScoreCallBack(bool ok, int value) { answer(s_getScoreCallback, ok, value); }

void PUB_changeJfScoreCallBack(bool ok, int value) { answer(s_changeScoreCallback, ok, value); }
