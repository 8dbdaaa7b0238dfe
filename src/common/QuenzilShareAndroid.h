#pragma once
// The Java calls of sharing and of the rating and like buttons (class GameActHelper). Each
// answers whether the method was found and leaves `out` as it was when it was not.
#include <string>

namespace quenzil {
namespace common {
namespace android {

bool shareAppBySys(const std::string& title, const std::string& content, const std::string& url);
bool shareImageBySys(const std::string& title, const std::string& content, const std::string& url,
                     const std::string& picture);
bool getCommentType(int& out);
bool getLikeType(int& out);

}  // namespace android
}  // namespace common
}  // namespace quenzil
