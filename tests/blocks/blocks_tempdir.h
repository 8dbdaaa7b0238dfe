#pragma once
// A fresh writable folder for one block-game test, and the raw bytes of the records these games keep.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "support/TempDir.h"

namespace blocks_test {

class BlocksTempDir : public support::WritableTempDir {
public:
    BlocksTempDir() : support::WritableTempDir("blocks") {}

    // A record file as the platform writes it: length, payload, end mark (unless left off).
    static std::string record(const std::string& payload, bool endMark = true) {
        std::string out(4, '\0');
        const uint32_t n = static_cast<uint32_t>(payload.size());
        for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(n >> (8 * i));
        return out + payload + (endMark ? "over" : "");
    }
    static std::string words(std::initializer_list<int32_t> values) {
        std::string out;
        for (int32_t v : values) {
            const uint32_t u = static_cast<uint32_t>(v);
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(u >> (8 * i)));
        }
        return out;
    }
};

}  // namespace blocks_test
