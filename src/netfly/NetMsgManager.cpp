/*
 * Keeps the link to the game server and turns its messages into stored state. A connect thread
 * asks the dispatcher for the game server's address and installs the client; the engine's frame
 * update then polls that client, sends heartbeats and passes messages to HandleSocketMsg. Each
 * handled message is decoded, written to UserInfoManager and, in most cases, handed to the one
 * registered receiver. m_lock guards the client and the receiver, which both threads can reach.
 * After a lost link the state query sent on connecting leads to a silent re-login and, if needed,
 * back into the room.
 */
#include "netfly/NetMsgManager.h"

#include <cstring>
#include <new>
#include <vector>

#include "android/native/ShareKitDictionary.h"
#include "common/PUB_FeatureSwitch.h"
#include "common/PUB_String.h"
#include "common/PUB_Thread.h"
#include "common/PUB_Time.h"
#include "common/QuenzilCommon.h"
#include "common/QuenzilLogin.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/UserDefault.h"
#include "netfly/HttpPicLoader.h"
#include "netfly/NetFlyProtocol.h"
#include "netfly/NetFlySettings.h"
#include "netfly/WireBytes.h"
#include "netfly/UserInfoManager.h"
#include "netlib/NetLibSettings.h"
#include "netlib/SWL_Gethostbyname.h"
#include "netlib/SWL_Public.h"
#include "netlib/VYKClient.h"
#include "shell/CNetMsgManagerBase.h"

using namespace NetFlyProtocol;

namespace {

const char* const kServerChoiceKey = "NetFly_Tag_SelServ";
const char* const kLastLoginTypeKey = "user_last_login_type";
const char* const kQQAccountKey = "cur_player_qq_num";
const char* const kUserIdKey = "net_manager_user_ID";
const char* const kFirstPlayKey = "Net_fly_is_first_play";
const char* const kDefaultHeadKey = "net_fly_deafult_user_head";
const char* const kNoDevice = "00000000-0000-0000-0000-000000000000";
const unsigned int kConnectPollMs = 100;
const int kDefaultHeads = 5;  // per gender

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

UserInfoManager* store() { return UserInfoManager::GetInstance(); }

const uint8_t* bytes(const char* data) { return reinterpret_cast<const uint8_t*>(data); }

// Goes straight to SendDataToServer. Through SendData a finished login message would be read as a
// login request and routed again.
int sendBody(NetMsgManager* manager, uint16_t id, const Bytes& body) {
    return manager->SendDataToServer(id, reinterpret_cast<const char*>(body.data()), static_cast<int>(body.size()));
}

// The stored wealth's amounts from a push (int32, sign-extended).
void storePushedWealth(const WealthPush& push) {
    user_gamesinfo* wealth = store()->getUserGameInfo();
    wealth->gold = push.gold;
    wealth->diamonds = push.diamonds;
    wealth->thirdAmount = push.thirdAmount;
}

}  // namespace

namespace {
std::atomic<NetMsgManager*> g_madeManager{nullptr};
}

NetMsgManager* NetMsgManager::GetInstance() {
    // Lives until the process ends; its destructor stops the connect thread.
    static NetMsgManager instance;
    g_madeManager = &instance;
    return &instance;
}

// Clears the receiver only if it is still this one, so an object that goes away late does not
// disconnect its successor.
void NetMsgManager::ForgetReceiver(CNetMsgManagerBase* receiver) {
    // Reads the pointer instead of calling GetInstance, which would create the manager and its
    // thread just to forget a receiver.
    NetMsgManager* manager = g_madeManager;
    if (!manager) return;
    CPUB_AutoLock guard(manager->m_lock);
    if (manager->m_receiver == receiver) manager->m_receiver = nullptr;
}

NetMsgManager::NetMsgManager() {
    engine::Director::getInstance()->getScheduler()->scheduleUpdateCallback([this](float dt) { update(dt); }, this, 0,
                                                                            false);
    m_thread = PUB_CreateThread(&NetMsgManager::connectThread, this, &m_running);
    if (!m_thread) engine::log("NetMsgManager: no connect thread");
}

NetMsgManager::~NetMsgManager() { Destroy(); }

void NetMsgManager::Destroy() {
    // The destructor calls this too, so a second call must do nothing.
    if (m_destroyed) return;
    m_destroyed = true;
    // The thread is ended before the client is dropped, because a connect still running could
    // otherwise install a new client afterwards.
    PUB_ExitThread(&m_thread, &m_running);
    engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    CPUB_AutoLock guard(m_lock);
    m_client.reset();
}

// Waits for work by polling m_connectDone: 0 means a connect is wanted, 1 that it has been taken.
void* NetMsgManager::connectThread(void* self) {
    NetMsgManager* manager = static_cast<NetMsgManager*>(self);
    while (manager->m_running) {
        int expected = 0;
        // The exchange takes the request before the attempt starts. A failed attempt leaves the
        // flag at 1, so the thread does not retry until ConnectToServer asks again.
        if (manager->m_connectDone.compare_exchange_strong(expected, 1)) manager->ConnectToServerInner();
        PUB_Sleep(kConnectPollMs);
    }
    return nullptr;
}

// Only places the request and returns 0 at once; the result shows later through isConnected or the
// store.
int NetMsgManager::ConnectToServer() {
    // The choice must be written before the flag, since the thread may start the attempt as soon
    // as it sees 0.
    m_serverChoice = settings()->getIntegerForKey(kServerChoiceKey, 1);
    m_connectDone = 0;
    return 0;
}

// Makes the same attempt on the caller's own thread, which blocks it meanwhile. The exchange lets
// either this call or the connect thread take a request, not both.
void NetMsgManager::scheduleConnect(float) {
    int expected = 0;
    if (m_connectDone.compare_exchange_strong(expected, 1) && ConnectToServerInner() == 0)
        store()->setISConnectServer(true);
}

// Works in two hops: resolve and ask the dispatcher, then connect to the game server it names.
// Returns 0 once the new client is connected and -1 on any failure; failures before the swap leave
// the old client in place.
int NetMsgManager::ConnectToServerInner() {
    const NetFlySettings online = GetNetFlySettings();
    std::string host;
    const int choice = m_serverChoice;
    // Region 0 overrides the stored choice. Any choice other than 0 or 1 ends the attempt.
    if (PUB_getAppLocal() == 0 || choice == 0)
        host = online.dispatcherHostSecond;
    else if (choice == 1)
        host = online.dispatcherHostFirst;
    else
        return -1;

    // Room for a dotted IPv4 address, at most 15 characters and the closing zero.
    char address[20] = {0};
    if (SWL_Gethostbyname4(host.c_str(), address) != 0) return -1;

    DispatcherReply where;
    {
        // The inner block ends the dispatcher's client before the game server's is made.
        VYKClient dispatcher(address, GetNetLibSettings().dispatcherPort);
        Bytes request = EncodeDispatcherRequest(quenzil::common::getAppPkgName());
        char* reply = nullptr;
        int length = 0;
        const bool answered = dispatcher.Connected() &&
                              dispatcher.SendAndRecv(reinterpret_cast<char*>(request.data()),
                                                     static_cast<int>(request.size()), &reply, &length);
        // Takes over the reply before the check, so it is freed on the failing path too.
        std::unique_ptr<char[]> owned(reply);
        if (!answered || !DecodeDispatcherReply(bytes(reply), length, &where)) return -1;
    }

    char gameAddress[20] = {0};
    SWL_inet_ntoa_r(where.address, gameAddress);
    // Connected before the lock is taken, so the frame's poll never waits for a connect.
    std::unique_ptr<VYKClient> client(new (std::nothrow) VYKClient(gameAddress, where.port));
    if (!client) return -1;
    // Every game-server message starts with the application header's 0 and 1.
    client->SetPayloadHead({0, 1});
    CPUB_AutoLock guard(m_lock);
    // Replaces the old client even when the new one did not connect; isConnected then reports
    // false.
    m_client = std::move(client);
    if (!m_client->Connected()) return -1;
    m_connected = true;
    store()->setISConnectServer(true);
    // The lock is still held here and SendDataToServer takes it again, so m_lock must allow the
    // same thread to lock it twice.
    requestStateInfo();
    return 0;
}

bool NetMsgManager::isConnected() {
    CPUB_AutoLock guard(m_lock);
    return m_client && m_client->Connected();
}

void NetMsgManager::SetMsgProcessObj(CNetMsgManagerBase* receiver) {
    CPUB_AutoLock guard(m_lock);
    m_receiver = receiver;
}

// The entry for callers outside the manager. Most messages pass through unchanged, but a login
// body is only a request: its first int32 picks the kind of login, and the real message is built
// in requestLogin.
int NetMsgManager::SendData(uint16_t id, const char* body, int length) {
    if (id == MSG_ENTER_ROOM) {
        // Remembered because the handler of MSG_ROOM_ENTERED takes the room id from the store, not
        // from the answer.
        if (body && length >= 4) store()->setRequestRoomID(wire::getI32(bytes(body)));
        return SendDataToServer(id, body, length);
    }
    if (id != MSG_LOGIN) return SendDataToServer(id, body, length);

    // During a silent re-login a second login is refused, so the two cannot mix.
    if (m_reconnecting || !body || length < 4) return -1;
    switch (wire::getI32(bytes(body))) {
    case LOGIN_REQUEST_GUEST:
        m_autoLogin = false;
        m_loginType = LOGIN_GUEST;
        return requestLogin("", "", LOGIN_GUEST);
    case LOGIN_REQUEST_QQ:
        m_autoLogin = false;
        m_loginType = LOGIN_QQ;
        // The login continues in loginByQQ when the platform calls back. The 0 returned below
        // therefore means started, not sent.
        PUB_LoginBtnClickActionNoCreateBtn(QQ_PLATFORM, [this](const ShareKitDictionary& d) { loginByQQ(d); });
        return 0;
    case LOGIN_REQUEST_LAST:
        m_autoLogin = true;
        return continueLastLogin();
    default:
        return -1;
    }
}

int NetMsgManager::SendDataToServer(uint16_t id, const char* body, int length) {
    // A null body is allowed when the length is 0, as the heartbeat uses it.
    if (length < 0 || (length > 0 && !body)) return -1;
    Bytes payload = BuildPayload(id, bytes(body), length);
    // The client may be replaced by the connect thread at any moment: it is used under the
    // manager's lock, which always comes before the client's own.
    CPUB_AutoLock guard(m_lock);
    if (!m_client) return -1;
    return m_client->SendAllData(reinterpret_cast<char*>(payload.data()), static_cast<int>(payload.size())) ? 0 : -1;
}

// For messages within a match: the current room, desk and user ids from the store are added to the
// body, so those must be set before it is called.
int NetMsgManager::sendGameData(uint16_t id, const char* body, int length) {
    if (length < 0 || (length > 0 && !body)) return -1;
    UserInfoManager* s = store();
    Bytes full = BuildMatchBody(s->getEnterRoomID(), s->getCurDeskID(), s->getUserID(), bytes(body), length);
    return sendBody(this, id, full);
}

// The receiver runs with the lock held, so ForgetReceiver on another thread waits until the call
// is over. A receiver that takes long also holds up sending and connecting.
void NetMsgManager::SendDataToBase(uint16_t id, char* data, int length) {
    CPUB_AutoLock guard(m_lock);
    if (m_receiver) m_receiver->HandleNetMsg(id, data, length);
}

// Builds and sends the login message. Account and password are used for a QQ login and stay empty
// for a guest, who is known by the device id alone.
int NetMsgManager::requestLogin(const char* account, const char* password, int type) {
    LoginFields fields;
    fields.type = type;
    fields.version = "A" + quenzil::common::getAppVersion();
    fields.packageName = quenzil::common::getAppPkgName();
    store()->setLoginType(type);
    fields.deviceId = quenzil::common::getDevId();
    // Either kind of login needs a device id; an empty one or kNoDevice stops it here with -1.
    if (fields.deviceId.empty() || fields.deviceId == kNoDevice) return -1;
    if (type == LOGIN_QQ) {
        if (!account || !*account || !password || !*password) return -1;
        fields.account = account;
        fields.password = password;
    }
    return sendBody(this, MSG_LOGIN, EncodeLogin(fields));
}

void NetMsgManager::loginByQQ(const ShareKitDictionary& profile) {
    int ret = -1;
    // A result that is not a number, or any number but 0, ends the login without a message.
    if (PUB_atoi(profile.textOr("ret").c_str(), ret) != 0 || ret != 0) return;
    const std::string openid = profile.textOr("openid");
    // The prefix is part of the account: openid "AB12" becomes "qq_AB12". It is saved in this
    // form, so continueLastLogin can use it as it stands.
    const std::string account = m_loginType == LOGIN_QQ ? "qq_" + openid : openid;
    userInfo_qq info;
    wire::setText(info.openid, account.c_str());
    wire::setText(info.nickname, profile.textOr("nickname").c_str());
    wire::setText(info.headUrl, profile.textOr("figureurl_qq_1").c_str());
    wire::setText(info.province, profile.textOr("province").c_str());
    wire::setText(info.city, profile.textOr("city").c_str());
    info.gender = profile.textOr("gender") == "男" ? 1 : 0;
    // Stored before the login goes out, because onLoginAccepted reads the profile back to fetch
    // the picture and send it to the server.
    store()->setUserQQInfo(&info);
    settings()->setStringForKey(kQQAccountKey, account);
    requestLogin(account.c_str(), GetNetFlySettings().loginPassword.c_str(), m_loginType);
}

// Repeats the login kind saved by the last login the user made by hand. It calls requestLogin
// directly, so the m_reconnecting check in SendData does not stop a re-login. An unknown kind
// gives -1.
int NetMsgManager::continueLastLogin() {
    m_loginType = settings()->getIntegerForKey(kLastLoginTypeKey, 0);
    const std::string account = settings()->getStringForKey(kQQAccountKey, "");
    if (m_loginType == LOGIN_GUEST) return requestLogin("", "", LOGIN_GUEST);
    if (m_loginType == LOGIN_QQ)
        return requestLogin(account.c_str(), GetNetFlySettings().loginPassword.c_str(), LOGIN_QQ);
    return -1;
}

int NetMsgManager::requestUserInfo() { return sendBody(this, MSG_WEALTH_QUERY, EncodeWealthQuery(store()->getUserID())); }

int NetMsgManager::requestRoomInfo() { return sendBody(this, MSG_ROOMS, EncodeRoomQuery(store()->getUserID())); }

int NetMsgManager::requestShopGoodsInfo() {
    return sendBody(this, MSG_SHOP_GOODS_QUERY, EncodeShopGoodsQuery(store()->getUserID()));
}

int NetMsgManager::requestOwnGoodsInfo() {
    return sendBody(this, MSG_OWN_GOODS_QUERY, EncodeOwnGoodsQuery(store()->getUserID()));
}

int NetMsgManager::requestStateInfo() {
    const int userId = settings()->getIntegerForKey(kUserIdKey, -1);
    // Without a saved user id there is no session to ask about. Otherwise the answer,
    // MSG_USER_STATE, starts the re-login.
    if (userId == -1) return -1;
    return sendBody(this, MSG_STATE_QUERY, EncodeStateQuery(userId));
}

// Used after a re-login; the room id is the one MSG_USER_STATE put into the store.
int NetMsgManager::requestEnterUserRoom() {
    return sendBody(this, MSG_ENTER_ROOM, EncodeEnterRoom(store()->getEnterRoomID(), store()->getUserID()));
}

// Called by the engine once per frame. It takes at most one message, then looks after the
// heartbeat.
void NetMsgManager::update(float) {
    char* frame = nullptr;
    int length = 0;
    int got = 0;
    {
        CPUB_AutoLock guard(m_lock);
        // Only the poll needs the lock. The message is handled after it is released.
        if (m_client) got = m_client->RecvAllData(&frame, &length, 0);
    }
    std::unique_ptr<char[]> owned(frame);
    uint16_t id = 0;
    // The body points into the frame, which is freed when this call ends, so a receiver must copy
    // what it wants to keep. A message of just the header gets a null body.
    if (length > 0 && DecodeAppHeader(bytes(frame), length, &id))
        HandleSocketMsg(id, length > HEADER_SIZE ? frame + HEADER_SIZE : nullptr, length - HEADER_SIZE);
    // A broken stream is a lost link now, not three heartbeats later.
    if (got < 0 && m_connected) {
        engine::log("NetMsgManager: the link to the game server broke");
        // One above the limit, because offlineWhenMissed does nothing at the limit itself.
        m_heartbeatMiss = HEARTBEAT_MISSES + 1;
        offlineWhenMissed();
    }

    const unsigned int now = PUB_GetTickCount();
    if (!m_heartbeatStarted) {
        // The first call sets the starting time, so the first heartbeat is not measured from tick
        // 0.
        m_heartbeatStarted = true;
        m_lastHeartbeat = now;
    }
    // Unsigned, so the tick counter's wrap does not stop the heartbeat.
    if (!m_connected || now - m_lastHeartbeat <= static_cast<unsigned int>(HEARTBEAT_MS)) return;
    bool hasClient;
    {
        CPUB_AutoLock guard(m_lock);
        hasClient = m_client != nullptr;
    }
    if (hasClient) {
        // Counts heartbeats without an answer: each one sent adds 1, and MSG_HEARTBEAT from the
        // server sets the count back to 0.
        ++m_heartbeatMiss;
        SendDataToServer(MSG_HEARTBEAT, nullptr, 0);
    }
    m_lastHeartbeat = now;
    offlineWhenMissed();
}

// Declares the link lost once the count is above HEARTBEAT_MISSES. Without a receiver nothing
// changes, the count included, so the loss is reported at a later check when there is one.
void NetMsgManager::offlineWhenMissed() {
    if (m_heartbeatMiss <= HEARTBEAT_MISSES) return;
    {
        CPUB_AutoLock guard(m_lock);
        if (m_receiver) {
            m_connected = false;
            m_heartbeatMiss = 0;
            // Nothing more of a lost link is applied: what it still holds goes with it.
            m_client.reset();
            m_receiver->HandleUserOffLine();
        }
    }
    // Outside the block above, so the reconnect starts after the lock is released and the receiver
    // has been told.
    if (!m_connected) reconnectWhenOffline();
}

// If the link is in fact up, asking for the user's state is enough, since its answer sets
// m_connected again. Otherwise the dead client goes and the connect thread gets a new request.
void NetMsgManager::reconnectWhenOffline() {
    if (isConnected()) {
        requestStateInfo();
        return;
    }
    {
        CPUB_AutoLock guard(m_lock);
        m_client.reset();
    }
    ConnectToServer();
}

// Used for bodies that do not decode. The handlers call it before they change the store or tell
// the receiver, so a bad message leaves both as they were.
void NetMsgManager::dropped(uint16_t id, int length) {
    engine::log("NetMsgManager: message 0x%04X of %d bytes dropped", id, length);
}

// Stores first and informs the receiver second, so the receiver finds the new values when it reads
// the store. Where it gets a null body, the store is its source for the content.
void NetMsgManager::HandleSocketMsg(uint16_t id, char* data, int length) {
    const uint8_t* body = bytes(data);
    UserInfoManager* s = store();
    switch (id) {
    case MSG_HEARTBEAT:
        m_heartbeatMiss = 0;
        return;
    case MSG_LOGIN_OK:
        onLoginAccepted(data, length);
        return;
    case MSG_WEALTH: {
        user_gamesinfo wealth;
        if (!DecodeWealth(body, length, &wealth)) return dropped(id, length);
        s->setUserGameInfo(&wealth);
        // The login result holds the same three amounts, so they are copied there to keep both
        // records equal.
        user_back* result = s->getUserLogonResult();
        result->thirdAmount = wealth.thirdAmount;
        result->gold = wealth.gold;
        result->diamonds = wealth.diamonds;
        s->setGetUserGameInfo(true);
        return SendDataToBase(id, data, length);
    }
    case MSG_ROOMS: {
        std::vector<room_info> rooms;
        if (!DecodeRooms(body, length, &rooms)) return dropped(id, length);
        for (const room_info& r : rooms) s->addRoom(&r);
        // An empty list does not count as received, though the receiver is still told.
        if (!rooms.empty()) s->setGetRoomInfo(true);
        return SendDataToBase(id, nullptr, 0);
    }
    case MSG_SHOP_GOODS: {
        std::vector<goods_info> goods;
        if (!DecodeShopGoods(body, length, &goods)) return dropped(id, length);
        // The catalogue arrives without notice to the receiver; the answer about owned goods,
        // requested after it, gives the signal for both.
        for (const goods_info& g : goods) s->addGood(&g);
        return;
    }
    case MSG_OWN_GOODS: {
        std::vector<goods_using_info> goods;
        if (!DecodeOwnGoods(body, length, &goods)) return dropped(id, length);
        for (const goods_using_info& g : goods) s->addOwnGood(&g);
        if (!goods.empty()) s->setGetOwnGoodInfo(true);
        for (int i = 0; i < static_cast<int>(goods.size()); ++i) {
            const goods_using_info* owned = s->getOwnGoodInfoByIndex(i);
            if (owned && owned->inUse == 1) s->setCurUsingGoods(owned->goodsId / GOODS_PER_TYPE, owned->goodsId);
        }
        s->setGetAllGoodInfo(true);
        return SendDataToBase(id, nullptr, 0);
    }
    case MSG_BUY_RESULT:
    case MSG_USE_RESULT: {
        GoodsResult result;
        if (!DecodeGoodsResult(body, length, &result)) return dropped(id, length);
        // Result 0 is success. The new ownership, and after a purchase the new balance, are asked
        // from the server instead of being worked out here. The receiver hears of failures as
        // well.
        if (result.result == 0) {
            requestOwnGoodsInfo();
            if (id == MSG_BUY_RESULT) requestUserInfo();
        }
        return SendDataToBase(id, data, length);
    }
    case MSG_USER_STATE: {
        UserState state;
        if (!DecodeUserState(body, length, &state)) return dropped(id, length);
        // The server answers: the session is alive again, and so is the heartbeat.
        m_connected = true;
        m_userState = state.state;
        s->setUserState(state.state);
        s->setEnterRoomID(state.roomId);
        // A negative state means no re-login, and the receiver is not told.
        if (state.state < 0) return;
        // Both flags must be set before the login is sent: onLoginAccepted uses them to skip
        // saving the login and to decide about returning to the room.
        m_reconnecting = true;
        m_autoLogin = true;
        // A re-login that could not go out would block every later login.
        if (continueLastLogin() != 0) m_reconnecting = false;
        return SendDataToBase(id, data, length);
    }
    case MSG_ROOM_ENTERED:
        m_reconnecting = false;
        s->setEnterRoomID(s->getRequestRoomID());
        return SendDataToBase(id, nullptr, 0);
    case MSG_WEALTH_PUSH: {
        WealthPush push;
        if (!DecodeWealthPush(body, length, &push)) return dropped(id, length);
        storePushedWealth(push);
        return SendDataToBase(id, data, length);
    }
    case MSG_WEALTH_PUSH_USER: {
        WealthPush push;
        if (!DecodeWealthPushForUser(body, length, &push)) return dropped(id, length);
        // A push for another user leaves the stored wealth alone, but the receiver is told in
        // either case.
        if (push.userId == s->getUserID()) storePushedWealth(push);
        return SendDataToBase(id, nullptr, 0);
    }
    case MSG_DESK_PLAYERS: {
        std::vector<player_info> players;
        if (!DecodeDeskPlayers(body, length, &players)) return dropped(id, length);
        if (!players.empty()) {
            // The first entry is taken as the user's own, and its desk and amounts go into the
            // store. An empty list changes nothing there.
            const player_info& own = players.front();
            s->setCurDeskID(own.deskId);
            user_gamesinfo* wealth = s->getUserGameInfo();
            wealth->gold = own.gold;
            wealth->diamonds = own.diamonds;
            wealth->thirdAmount = own.thirdAmount;
        }
        return SendDataToBase(id, data, length);
    }
    case MSG_DESK_ENTERED:
    case MSG_DESK_ENTERED_TOO: {
        DeskEntered desk;
        if (!DecodeDeskEntered(body, length, &desk)) return dropped(id, length);
        s->setEnterKey(desk.enterKey);
        s->setEnterRoomID(desk.roomId);
        s->setCurDeskID(desk.deskId);
        s->setCreateUserID(desk.creatorId);
        return SendDataToBase(id, data, length);
    }
    case MSG_SERVER_DATE:
        // Decoded only to check it: the null target means that nothing is stored.
        if (!DecodeServerDate(body, length, nullptr)) return dropped(id, length);
        return SendDataToBase(id, data, length);
    default:
        // A refused login also ends a re-login, so that the next login request is not dropped.
        if (id >= MSG_LOGIN_REFUSED_FIRST && id <= MSG_LOGIN_REFUSED_LAST) m_reconnecting = false;
        return SendDataToBase(id, data, length);
    }
}

void NetMsgManager::onLoginAccepted(char* data, int length) {
    user_back result;
    if (!DecodeLoginResult(bytes(data), length, &result)) return dropped(MSG_LOGIN_OK, length);
    UserInfoManager* s = store();
    m_connected = true;
    s->setUserLogonResult(&result);
    settings()->setBoolForKey(kFirstPlayKey, false);
    const int userId = result.userId;
    // A login made by hand is remembered for later silent ones. A silent login skips this, since
    // it was started from these same values.
    if (!m_autoLogin) {
        settings()->setIntegerForKey(kLastLoginTypeKey, m_loginType);
        settings()->setIntegerForKey(kUserIdKey, userId);
        // Gives each user a fixed default picture. User id 1234567 leaves 4 after % 11, and 4
        // again after % 6 and % 5, so the picture is 4, or 9 when gender is 0. The two groups are
        // 0 to 4 and 5 to 9.
        const int head = ((userId % 11) % 6) % kDefaultHeads;
        settings()->setIntegerForKey(kDefaultHeadKey, result.gender ? head : head + kDefaultHeads);
        if (m_loginType == LOGIN_QQ) {
            userInfo_qq* profile = s->getUserQQInfo();
            // loginByQQ could not know the user id; it must be filled in before the profile is
            // encoded.
            profile->userId = userId;
            // The picture is fetched once and not again while its file exists.
            if (!engine::FileUtils::getInstance()->isFileExist(HttpPicLoader::headPath(userId)))
                HttpPicLoader::getInstance()->downLoadQQHeadByUrl(profile->headUrl, userId);
            sendBody(this, MSG_QQ_PROFILE, EncodeQQProfile(*profile));
        }
    }
    // With a state above 1 the user goes back into the room. m_reconnecting stays set until
    // MSG_ROOM_ENTERED clears it, and the receiver gets no MSG_LOGIN_OK. In other states the login
    // ends here like a normal one.
    if (m_reconnecting && m_userState > 1) {
        requestEnterUserRoom();
    } else {
        m_reconnecting = false;
        SendDataToBase(MSG_LOGIN_OK, nullptr, 0);
    }
    requestUserInfo();
    requestRoomInfo();
    // The catalogue is asked for before the owned goods, because the handler of MSG_OWN_GOODS
    // marks all goods information as received.
    requestShopGoodsInfo();
    requestOwnGoodsInfo();
}
