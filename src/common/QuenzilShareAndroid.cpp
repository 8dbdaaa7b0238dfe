/*
 * Forwards shares and the lookups of the comment and like types to static Java methods, handing
 * CVykJniCall's own answer straight back to the caller.
 */
#include "common/QuenzilShareAndroid.h"

#include "common/CVykJniCall.h"
#include "common/QuenzilCommonAndroid.h"

namespace quenzil {
namespace common {
namespace android {

bool shareAppBySys(const std::string& title, const std::string& content, const std::string& url) {
    return CVykJniCall::callStaticVoid(java::shareAppBySys, title, content, url);
}

bool shareImageBySys(const std::string& title, const std::string& content, const std::string& url,
                     const std::string& picture) {
    return CVykJniCall::callStaticVoid(java::shareImageBySys,
                                       title, content, url, picture);
}

// The value travels through out, which leaves the bool free to report the call itself.
bool getCommentType(int& out) { return CVykJniCall::callStaticInt(out, java::getCommentType); }

bool getLikeType(int& out) { return CVykJniCall::callStaticInt(out, java::getLikeType); }

}  // namespace android
}  // namespace common
}  // namespace quenzil
