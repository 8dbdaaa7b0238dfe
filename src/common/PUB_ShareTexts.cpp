/*
 * Both functions pass the share kind to the user-data singleton and return its string.
 */
#include "common/PUB_ShareTexts.h"

#include "shell/MyUserHelper.h"

std::string PUB_VykShareContent(int n) { return ns_common::MyUserHelper::getInstance()->getShareContent(n); }

std::string PUB_VykShareUrl(int n) { return ns_common::MyUserHelper::getInstance()->getShareUrl(n); }
