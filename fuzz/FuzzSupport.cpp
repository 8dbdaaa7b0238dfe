/*
 * Gives the fuzz targets a one-time process setup, input files in a private folder, and a loopback
 * peer that answers from the latest input. SetUp has to run first, since it fills the folder
 * prefix that the file writers put before a name. The peer and its input sit in one record behind
 * a mutex: Set stores the bytes, and the handler reads them when a request comes in.
 */
#include "FuzzSupport.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>

#include "common/CFileRD.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "netlib/NetLibSettings.h"
#include "support/FakeFramePeer.h"

namespace fuzz {

namespace {

std::string g_writable;

struct PeerState {
    std::mutex lock;
    support::Bytes input;
    std::unique_ptr<support::FakeFramePeer> peer;
};

PeerState& peerState() {
    static PeerState state;
    return state;
}

void removeWritable() {
    std::error_code ignored;
    std::filesystem::remove_all(g_writable, ignored);
}

}  // namespace

void SetUp() {
    static bool done = false;
    if (done) return;
    done = true;
    // Under TMPDIR, so that a run can put it on a tmpfs: the record files sync and rename on
    // every input, which on a disk is most of a run's time.
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/game-fuzz-XXXXXX";
    // mkdtemp fills in the X's in place, so the result points into pattern and is copied before
    // pattern goes out of scope.
    const char* made = mkdtemp(&pattern[0]);
    if (!made) {
        std::fprintf(stderr, "fuzz: no writable folder under %s\n", pattern.c_str());
        std::abort();
    }
    g_writable = std::string(made) + "/";
    // Registered after g_writable was built, so at exit it runs before that string is destroyed.
    std::atexit(removeWritable);
    engine::Log::setEcho(getenv("FUZZ_LOG") != nullptr);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const char* res = getenv("GAME_RES_ROOT");
    files->setResourceRoot(res ? res : GAME_RES_ROOT);
    files->setWritablePath(g_writable);
    NetLibSettings net = GetNetLibSettings();
    net.connectTimeoutMs = 200;
    net.replyTimeoutMs = 100;
    net.lengthSendTimeoutMs = 100;
    net.payloadTimeoutMs = 100;
    SetNetLibSettings(net);
}

std::string Writable() { return g_writable; }

std::string WriteFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = g_writable + name;
    if (FILE* f = fopen(path.c_str(), "wb")) {
        if (size) fwrite(data, 1, size, f);
        fclose(f);
    }
    return path;
}

void WriteRecordFile(const std::string& name, const uint8_t* data, size_t size) {
    // Bit 0 picks the record path and bit 1 becomes the last argument of Write: 03 41 42 writes 41
    // 42 with true. The old file goes first, so this input does not start from what the last one
    // left.
    if (size > 0 && (data[0] & 1)) {
        remove((g_writable + name).c_str());
        CFileRD file(name.c_str());
        file.Write(data + 1, static_cast<int>(size - 1), (data[0] & 2) != 0);
        return;
    }
    WriteFile(name, size ? data + 1 : data, size ? size - 1 : 0);
}

InputPeer& InputPeer::Get() {
    static InputPeer peer;
    PeerState& state = peerState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.peer) {
        state.peer = std::make_unique<support::FakeFramePeer>(GetNetLibSettings().scrambleMask);
        state.peer->SetHandler([](const support::Bytes&) {
            PeerState& s = peerState();
            std::lock_guard<std::mutex> g(s.lock);
            // Empty input has no first byte to choose by. Otherwise 01 AA BB is answered with AA
            // BB as a frame, and 02 AA BB with the same two bytes raw.
            if (s.input.empty()) return support::PeerAction::CloseNow();
            const support::Bytes rest(s.input.begin() + 1, s.input.end());
            if (s.input[0] & 1) return support::PeerAction::Reply(rest);
            return support::PeerAction::Garbage(rest, support::PeerAction::Then::Close);
        });
    }
    return peer;
}

void InputPeer::Set(const uint8_t* data, size_t size) {
    PeerState& state = peerState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.input.assign(data, data + size);
}

uint16_t InputPeer::Port() const {
    PeerState& state = peerState();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.peer ? state.peer->Port() : 0;
}

}  // namespace fuzz
