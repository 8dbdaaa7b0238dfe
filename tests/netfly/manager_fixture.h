#pragma once
// The message manager's tests share this fixture: the fake game server behind the dispatcher
// host of the settings, the test clock for the heartbeat, and a receiver that records what it
// is handed. Each case runs in a process of its own, so each has a fresh manager and store.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/PUB_Time.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "netfly/NetFlyProtocol.h"
#include "netfly/NetFlySettings.h"
#include "netfly/NetMsgManager.h"
#include "netfly/UserInfoManager.h"
#include "netlib/HostLookupSettings.h"
#include "netlib/NetLibSettings.h"
#include "shell/CNetMsgManagerBase.h"
#include "support/FakeGameServer.h"

namespace manager_test {

using namespace NetFlyProtocol;
using support::Bytes;
using support::PeerAction;

inline const time_t kStart = 1767225600;
inline const char* const kPassword = "testword";

inline int32_t le32(const Bytes& b, size_t at) {
    return static_cast<int32_t>(b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 |
                                static_cast<uint32_t>(b.at(at + 3)) << 24);
}

inline engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

class Receiver : public CNetMsgManagerBase {
public:
    struct Got {
        uint16_t id;
        bool withData;
        Bytes body;
    };
    int HandleNetMsg(unsigned short id, char* data, int length) override {
        got.push_back({id, data != nullptr, data ? Bytes(data, data + length) : Bytes()});
        return 0;
    }
    void HandleUserOffLine() override { ++offline; }
    int count(uint16_t id) const {
        int n = 0;
        for (const Got& g : got) n += g.id == id;
        return n;
    }
    const Got* last(uint16_t id) const {
        for (auto it = got.rbegin(); it != got.rend(); ++it)
            if (it->id == id) return &*it;
        return nullptr;
    }
    std::vector<Got> got;
    int offline = 0;
};

class MessageManager : public ::testing::Test {
protected:
    MessageManager() {
        PUB_SetTestClock(kStart);
        NetLibSettings net = GetNetLibSettings();
        net.dispatcherPort = server.DispatcherPort();
        net.connectTimeoutMs = 1000;
        net.replyTimeoutMs = 1000;
        net.payloadTimeoutMs = 1000;
        SetNetLibSettings(net);
        HostLookupSettings lookup = GetHostLookupSettings();
        lookup.baseAddress = "http://127.0.0.1:" + std::to_string(support::ClosedLoopbackPort()) + "/";
        lookup.waitForFileMs = 20;
        SetHostLookupSettings(lookup);
        NetFlySettings online;
        online.dispatcherHostFirst = "127.0.0.1";
        online.dispatcherHostSecond = "127.0.0.2";  // nothing listens there
        online.loginPassword = kPassword;
        SetNetFlySettings(online);
        manager = NetMsgManager::GetInstance();
    }
    ~MessageManager() override {
        manager->SetMsgProcessObj(nullptr);
        PUB_ClearTestClock();
    }

    // Frames until done; the server is real, so its answers take real (short) time.
    bool until(const std::function<bool()>& done, int ms = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            driver.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Frames for a while, for checks that something does not happen.
    void settle() { until([] { return false; }, 60); }

    int received(uint16_t id) const {
        int n = 0;
        for (uint16_t m : server.MessageIds()) n += m == id;
        return n;
    }
    const support::GameMessage lastReceived(uint16_t id) const {
        support::GameMessage found;
        for (const support::GameMessage& m : server.Messages())
            if (m.id == id) found = m;
        return found;
    }

    int loginRequest(int kind) {
        Bytes body(4, 0);
        body[0] = static_cast<uint8_t>(kind);
        return manager->SendData(MSG_LOGIN, reinterpret_cast<const char*>(body.data()), 4);
    }

    void connectAndLogIn() {
        ASSERT_EQ(manager->ConnectToServerInner(), 0);
        manager->SetMsgProcessObj(&receiver);
        ASSERT_EQ(loginRequest(NetMsgManager::LOGIN_REQUEST_GUEST), 0);
        ASSERT_TRUE(until([this] { return UserInfoManager::GetInstance()->isGetAllGoodInfo(); }));
    }

    // One heartbeat period of the test clock, then frames until the server has the heartbeat.
    void heartbeat(int expectedSoFar) {
        PUB_AdvanceTestClock(NetMsgManager::HEARTBEAT_MS + 1);
        driver.step();
        ASSERT_TRUE(until([&] { return received(MSG_HEARTBEAT) >= expectedSoFar; }));
        settle();
    }

    engine::testing::TestDriver driver;
    support::FakeGameServer server;
    Receiver receiver;
    NetMsgManager* manager = nullptr;
};

}  // namespace manager_test
