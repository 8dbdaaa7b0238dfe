#pragma once
// Sharing the app and pictures: through the social-sharing kit (share mode 0), the Java part's
// own share (1) or the system share (2), by the app's share mode. The callback receives the
// outcome: request number, state (1 success, 2 failure, 3 cancel), platform and the kit's
// result dictionary (null for shares through the Java part). Main thread.
//
// Platforms: 1, 6, 22, 23, 24; a picture shared to 22, 23 or 24 goes without texts.
#include <functional>
#include <string>

#include "android/native/ShareKit.h"
#include "engine/Types.h"

using VykShareResult = ShareKit::ResultHandler;

// The one callback of the shares that go through the Java part: the Java part's share-finished
// native calls it (request 0, state 1, the platform, no dictionary). Main thread only.
extern VykShareResult VykShareCallback;

namespace quenzil {
namespace common {

// Where the kit's share menu opens unless the caller says otherwise.
extern const engine::Vec2 kShareMenuPosition;

// The app's picture: "/data/data/<package>/files/app_show.png".
std::string getAppSharePicture();

// The app with its picture; the position places the kit's share menu.
void shareApp(const std::string& title, const std::string& content, VykShareResult callback,
              const engine::Vec2& position = kShareMenuPosition);
void shareApp(const std::string& title, const std::string& content, const std::string& picture,
              VykShareResult callback, const engine::Vec2& position = kShareMenuPosition);
// Straight to one platform of the kit, whatever the share mode.
void shareAppByPlat(const std::string& title, const std::string& content, int platform, VykShareResult callback);
void shareImage(const std::string& title, const std::string& content, const std::string& picture,
                VykShareResult callback);
void shareImageByPlat(const std::string& title, const std::string& content, const std::string& picture,
                      int platform, VykShareResult callback);
// The system share; the callback becomes VykShareCallback.
void shareAppBySys(const std::string& title, const std::string& content, const std::string& url,
                   VykShareResult callback);
void shareImageBySys(const std::string& title, const std::string& content, const std::string& url,
                     const std::string& picture, VykShareResult callback);

}  // namespace common
}  // namespace quenzil
