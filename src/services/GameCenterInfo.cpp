/*
 * Fills the fixed-size texts of a list entry, cutting an argument that is too long for its array.
 */
#include "services/GameCenterInfo.h"

#include <cstring>

namespace ns_common {

namespace {

template <size_t N>
void copyCut(char (&out)[N], const std::string& text) {
    // One byte is kept for the terminator: a 128-byte array takes 127 bytes of text.
    const size_t n = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

}  // namespace

void GameCenterInfo::setFirst(const std::string& text) { copyCut(first, text); }
void GameCenterInfo::setSecond(const std::string& text) { copyCut(second, text); }
void GameCenterInfo::setLink(const std::string& text) { copyCut(link, text); }
void GameCenterInfo::setPicture(const std::string& text) { copyCut(picture, text); }

}  // namespace ns_common
