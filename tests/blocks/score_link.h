#pragma once
// The score service as a new process finds it, talking to the fake score server, its queue run
// on the test's thread: the block games' screens read its result lists from their updates.
#include <cstring>
#include <memory>

#include "engine/UserDefault.h"
#include "netlib/CCmdManager.h"
#include "netlib/NetLibSettings.h"
#include "services/CGameBaseInfo.h"
#include "services/CNetOper.h"
#include "support/FakeScoreServer.h"

namespace blocks_test {

class ScoreLink {
public:
    // With a player id of 0 none is stored, so the first command asks for one.
    explicit ScoreLink(int32_t playerId) {
        m_saved = GetNetLibSettings();
        NetLibSettings net = m_saved;
        net.connectTimeoutMs = 2000;
        net.replyTimeoutMs = 300;
        net.payloadTimeoutMs = 300;
        SetNetLibSettings(net);
        m_oper = CNetOper::GetInstance();
        m_oper->Stop();
        m_oper->SetCmdManager(nullptr);
        while (m_oper->RunNextCmd()) {
        }
        CGameBaseInfo::ResetForNewRun(24);
        for (const char* key : {"GameFlag", "GameUserName"}) engine::UserDefault::getInstance()->deleteValueForKey(key);
        std::remove(CNetOper::DatabasePath().c_str());
        drain();
        if (playerId != 0) CGameBaseInfo::SaveGameFlag(playerId);
        m_client = std::make_unique<CCmdManager>("127.0.0.1", server.Port());
        m_oper->SetCmdManager(m_client.get());
    }
    ~ScoreLink() {
        m_oper->SetCmdManager(nullptr);
        drain();
        SetNetLibSettings(m_saved);
    }
    ScoreLink(const ScoreLink&) = delete;
    ScoreLink& operator=(const ScoreLink&) = delete;

    void runQueue() {
        while (m_oper->RunNextCmd()) {
        }
    }
    void drain() {
        m_oper->TakeBestValueList();
        m_oper->TakeMyRankList();
        m_oper->TakeTotalRankList();
        m_oper->TakeScoreRankList();
        m_oper->TakePositionList();
    }
    CNetOper* oper() { return m_oper; }

    support::FakeScoreServer server;

private:
    NetLibSettings m_saved;
    std::unique_ptr<CCmdManager> m_client;
    CNetOper* m_oper = nullptr;
};

}  // namespace blocks_test
