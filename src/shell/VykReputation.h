#pragma once
// The rating rules: the rating mode (0 no rating, 1 a plain prompt, 2 rate to unlock), the
// prompt rule that the end boards ask through GameReputationLayer::showReputationDialog, and
// the online adjustment of the mode by two worker threads (the user-area lookup over HTTP and
// the rating configuration from the online parameters), each of which runs its job, retries a
// failed one, pauses and starts again until the app ends.
//
// The mode is read from any thread; the cached user area is shared under a lock of its own.
// The prompt rule and its counters belong to the main thread.
#include <string>

enum ReputationMode {
    REPUTATION_MODE_NONE = 0,
    REPUTATION_MODE_PROMPT = 1,
    REPUTATION_MODE_UNLOCK = 2,
};

// Once at start-up: the starting mode (VYK_InitReputationConfig), then the user-area and
// rating-configuration threads, each unless it already runs.
void VYK_SynReputationOnlineConfig();
// The starting mode from the build: 1 for the "google" channel, else 2; 1 when ratings earn
// nothing; 0 while the rating is hidden. Marks the rule version.
void VYK_InitReputationConfig();
// Stops both threads and waits for them (a job under way finishes first). Also run when the
// process ends.
void VYK_StopReputationOnlineConfig();

int VYK_GetReputationConfig();  // the rating mode
int VYK_ShowReputationType();
int VYK_GoReputationType();
// Rate-to-unlock while the platform's comment reward has not been given.
bool VYK_NeedReputation();

// Counts one game over and answers whether to prompt: the mode to show (1 or 2), else 0 (or the
// mode itself when it is 0 or below). A due prompt is counted and its time stored.
int VYK_ShowReputation2(int minRequests, int maxTimes);
// The same, a negative answer made 0.
int VYK_ShowReputation(int minRequests, int maxTimes);

// The cached user area (from the last stored one when nothing is cached yet); "" when unknown.
std::string VYK_GetUserArea();
// Keeps and stores a new area of at least 2 bytes (cut to 255) that differs from the cached one.
void VYK_SetUserArea(const char* text);
// Waits a while for a user area, then sets the is-US flag: no area, or one in the US.
void VYK_CheckGetUserArea();
bool VYK_IsUSUser();

// One run of each thread's job (what the threads repeat): 0 done, -1 a fetch failed.
int VYK_GetUserAreaJob();
int VYK_ReputationConfigJob();
