#pragma once
// Shared set-up of the pages' tests: a fresh engine, the score service's queue run on the test's
// thread against the fake score server, and a player with a user id.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "netlib/CCmdManager.h"
#include "netlib/NetLibSettings.h"
#include "services/CGameBaseInfo.h"
#include "services/CNetOper.h"
#include "shell/AppDelegate.h"
#include "support/FakeScoreServer.h"

namespace pagestest {

constexpr int32_t kMe = 4242;

class PageTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = GetNetLibSettings();
        NetLibSettings net = saved;
        net.replyTimeoutMs = 500;
        net.payloadTimeoutMs = 500;
        SetNetLibSettings(net);
        oper = CNetOper::GetInstance();
        oper->Stop();
        client = std::make_unique<CCmdManager>("127.0.0.1", server.Port());
        oper->SetCmdManager(client.get());
        runQueue();
        oper->TakePositionList();
        CGameBaseInfo::ResetForNewRun(24);
        for (const char* key : {"GameFlag", "GameUserName", "GameReferee"})
            engine::UserDefault::getInstance()->deleteValueForKey(key);
        CGameBaseInfo::SaveGameFlag(kMe);
        std::vector<std::string> paths = AppDelegate::searchPaths("en");
        paths.insert(paths.begin(), driver.writablePath());
        engine::FileUtils::getInstance()->setSearchPaths(paths);
    }
    void TearDown() override {
        runQueue();
        oper->SetCmdManager(nullptr);
        SetNetLibSettings(saved);
    }
    // The worker's passes, on this thread, then a frame for what they hand back.
    void runQueue() {
        while (oper->RunNextCmd()) {
        }
    }
    void answer() {
        runQueue();
        driver.step();
        driver.step();
    }

    engine::testing::TestDriver driver;
    support::FakeScoreServer server;
    NetLibSettings saved;
    std::unique_ptr<CCmdManager> client;
    CNetOper* oper = nullptr;
};

}  // namespace pagestest
