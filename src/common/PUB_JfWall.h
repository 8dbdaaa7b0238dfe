#pragma once
// The points wall (the offer wall of the app's Java part). Each request stores its callback and
// is answered at once through the matching call-back function, which calls the stored callback
// once with (ok, value) and forgets it. Main thread only.
#include <functional>

using PUB_JfCallback = std::function<void(bool ok, int value)>;

// Stores a flag that nothing reads.
void PUB_VykSetJfConfig(int flag);
// Both answer (true, 1000).
void PUB_showJfView(PUB_JfCallback callback);
void PUB_getJfScore(PUB_JfCallback callback);
// Answers (true, -10).
void PUB_changeJfScore(int points, const char* reason, PUB_JfCallback callback);

// While held, requests only store their callback and wait for the call-back functions below
// (an offer wall that answers later, as the real one does).
void PUB_SetJfAnswersHeld(bool held);

// The answers; without a stored callback they do nothing.
void PUB_getJfScoreCallBack(bool ok, int value);
void PUB_changeJfScoreCallBack(bool ok, int value);
