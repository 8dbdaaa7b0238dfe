#pragma once
// One entry of a remote list (the more-games list and the ad-slot lists). Fixed-size texts, as
// the lists have always kept them: a longer text is cut and every text stays terminated.
#include <string>

namespace ns_common {

struct GameCenterInfo {
    int item = 0;
    char first[128] = {0};
    char second[128] = {0};
    char link[512] = {0};
    char picture[512] = {0};

    void setFirst(const std::string& text);
    void setSecond(const std::string& text);
    void setLink(const std::string& text);
    void setPicture(const std::string& text);
};

}  // namespace ns_common
