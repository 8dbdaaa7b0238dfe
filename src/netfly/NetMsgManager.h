#pragma once
// The one connection to the game server. A worker thread asks the dispatcher which game server
// to use and connects; the main thread logs the user in (guest, QQ, or the last login type
// again), sends every screen's messages, polls the connection once a frame, stores what the
// user store keeps from each reply and hands every message to the one current receiver. A
// heartbeat every 5 s tells when the server stops answering; the receiver is then told the
// user is offline, and the manager reconnects, logs in again and, when the user was in a
// running match, enters the room again. A broken stream (closed, out of step, stalled) counts as
// a lost link in the frame it is found.
//
// Locks: the manager's recursive lock is held while the client is polled, used or replaced,
// while the receiver is set and while the receiver runs (so it may send and re-register from
// its handler). The client's own lock is always taken after the manager's, never before.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "common/CPUB_Lock.h"
#include "engine/Ref.h"

class CNetMsgManagerBase;
class ShareKitDictionary;
class VYKClient;

class NetMsgManager : public engine::Ref {
public:
    enum {
        LOGIN_REQUEST_GUEST = 0,
        LOGIN_REQUEST_QQ = 1,
        LOGIN_REQUEST_LAST = 2,
        QQ_PLATFORM = 24,
        HEARTBEAT_MS = 5000,
        HEARTBEAT_MISSES = 2,  // one more and the user is offline
    };

    // Made on first use (main thread): schedules the per-frame poll and starts the connect
    // thread, which connects only when asked.
    static NetMsgManager* GetInstance();
    ~NetMsgManager() override;
    // Stops the thread, the poll and the client.
    void Destroy();

    // The connect thread makes one attempt within 100 ms. Returns 0.
    int ConnectToServer();
    bool isConnected();
    // The one current receiver (null: none); not owned.
    void SetMsgProcessObj(CNetMsgManagerBase* receiver);
    // A receiver that goes away: no longer the current one, when it was (and when a manager
    // was ever made).
    static void ForgetReceiver(CNetMsgManagerBase* receiver);

    // The screens' send: 0 when sent, -1 otherwise. 0xB010 is a login request whose body's
    // first int32 is its kind (LOGIN_REQUEST_*), dropped while a re-login runs.
    int SendData(uint16_t id, const char* body, int length);
    // The application header and the body, as one frame: 0 when sent, -1 otherwise.
    int SendDataToServer(uint16_t id, const char* body, int length);
    // A match message: the room, desk and user ids before the body.
    int sendGameData(uint16_t id, const char* body, int length);
    void SendDataToBase(uint16_t id, char* data, int length);

    // 0 when the login went out; -1 when it could not (no usable device id, a QQ login without
    // account or password, or no connection).
    int requestLogin(const char* account, const char* password, int type);
    // The QQ login's profile.
    void loginByQQ(const ShareKitDictionary& profile);
    // A login of the stored last type; -1 when none went out.
    int continueLastLogin();

    int requestUserInfo();
    int requestRoomInfo();
    int requestShopGoodsInfo();
    int requestOwnGoodsInfo();
    // Not sent while the stored user id is -1.
    int requestStateInfo();
    int requestEnterUserRoom();
    void requestTaskInfo() {}

    // The per-frame poll and heartbeat.
    void update(float dt);
    void HandleSocketMsg(uint16_t id, char* data, int length);
    void reconnectWhenOffline();
    // One connect attempt when one was asked for (nothing schedules it).
    void scheduleConnect(float dt);
    // One attempt: the dispatcher, then the game server; 0 when connected.
    int ConnectToServerInner();

private:
    NetMsgManager();
    static void* connectThread(void* self);
    void onLoginAccepted(char* data, int length);
    // Past the misses allowed, with a receiver: the receiver is told the user is offline, the
    // link is dropped with what it still holds, and a new one is asked for.
    void offlineWhenMissed();
    void dropped(uint16_t id, int length);

    std::unique_ptr<VYKClient> m_client;
    CPUB_Lock m_lock;
    int m_heartbeatMiss = 0;
    CNetMsgManagerBase* m_receiver = nullptr;
    std::atomic<bool> m_connected{false};
    long m_thread = 0;
    std::atomic<bool> m_running{false};
    std::atomic<int> m_connectDone{1};
    int m_loginType = 0;
    bool m_autoLogin = false;
    bool m_reconnecting = false;
    int m_userState = -1;
    std::atomic<int> m_serverChoice{1};
    bool m_heartbeatStarted = false;
    unsigned int m_lastHeartbeat = 0;
    bool m_destroyed = false;
};
