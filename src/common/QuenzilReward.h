#pragma once
// Whether a share or a rating earns its reward. The times are kept in the settings store: the
// last rewarded share (a local date and a tick, overall and per platform) and the rating state
// (empty, the time the player left to rate, "REWARD" once settled). The rewards themselves are
// the callers'; these only decide and call back, on the main thread.
#include <functional>

namespace quenzil {
namespace common {

// Whether a share was rewarded less than `limit` seconds ago, or less than ten minutes of ticks
// ago (a tick stored before a reboot does not count); false when no share is stored.
bool isRewardShare(int limit);
bool isRewardShareByPlat(int limit, int platform);

// When no share was rewarded within `limit` seconds or ten minutes of ticks: stores this share
// and runs the reward, at once when the share went through the kit, else after the share
// settings' wait (the player is in the other app meanwhile); true. Otherwise false, nothing run.
bool checkShare(std::function<void()> reward, int limit);
// The same on the platform's own keys; the wait applies in share mode 1 only, and the reward
// is given the platform.
bool checkShareByPlat(int platform, std::function<void(int platform)> reward, int limit);

// The player came back from the store's rating page.
void afterComment();
// The rating was settled.
bool isRewardComment();
// When the player left to rate at least `limit` seconds ago and it is not settled yet: runs the
// reward if the rating was rewarded then (rating mode 2), and settles it either way.
void checkComment(std::function<void()> reward, int limit);

// The version-type string says ratings earn nothing ("NO_COMMENT_REWARD").
bool isLimitComment();
// The version-type string hides the rating for the first days after the first start.
bool isHiddenComment();

}  // namespace common
}  // namespace quenzil
