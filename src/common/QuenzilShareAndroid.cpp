#include "common/QuenzilShareAndroid.h"

#include "common/CVykJniCall.h"
#include "common/QuenzilCommonAndroid.h"

namespace quenzil {
namespace common {
namespace android {

bool shareAppBySys(const std::string& title, const std::string& content, const std::string& url) {
    return CVykJniCall::callStaticVoid(kGameActHelper, "shareAppBySys",
                                       "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", title, content, url);
}

bool shareImageBySys(const std::string& title, const std::string& content, const std::string& url,
                     const std::string& picture) {
    return CVykJniCall::callStaticVoid(kGameActHelper, "shareImageBySys",
                                       "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                                       title, content, url, picture);
}

bool getCommentType(int& out) { return CVykJniCall::callStaticInt(out, kGameActHelper, "getCommentType", "()I"); }

bool getLikeType(int& out) { return CVykJniCall::callStaticInt(out, kGameActHelper, "getLikeType", "()I"); }

}  // namespace android
}  // namespace common
}  // namespace quenzil
