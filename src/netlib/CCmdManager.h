#pragma once
// The score service's command client (see ICmdManager.h). It keeps only its host and port, so
// calls may come from any thread, each on a connection of its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "netlib/ICmdManager.h"

class CCmdManager : public ICmdManager {
public:
    // The app's one client: made by the first call with a usable host (see
    // ICmdManager::GetInterfaceInstance), which also counts a user of the socket layer.
    static CCmdManager* GetInstance(const char* host, unsigned short port);
    static void DestroyInstance();

    // A client of its own (the app uses GetInstance). host must not be empty nor longer than 99.
    CCmdManager(const char* host, unsigned short port);
    ~CCmdManager() override;
    CCmdManager(const CCmdManager&) = delete;
    CCmdManager& operator=(const CCmdManager&) = delete;

    static bool UsableHost(const char* host);

    int32_t CreateUser(const SUserCreateParam& param) override;
    int ModifyUserName(const SUserInfo& info) override;
    int SetMissionPoints(const SPointSetParam& param, std::vector<eErrCode>& codes) override;
    int SearchRankOnce(const SRankParam& param, SRankResult& result) override;
    int SearchUserRank(const SPointSearchRankParam& param, std::vector<SPointSearchRankResult>& results) override;
    int SearchMultiPoints(const SPointSearchNtoMParam& param, std::vector<SPointSearchNtoMResult>& rows) override;
    int SearchUserNearByPoints(const SPointSearchNearByParam& param,
                               std::vector<SPointSearchNearByResult>& rows) override;
    int GiftRequest(const SGiftParam& param, SGiftReply& reply) override;
    int GiftConfirm(const SGiftParam& param) override;
    int ChaptRequest(const SChaptReqParam& param, std::vector<SChaptID>& ids) override;
    int ChaptURL(const SChaptURLParam& param, SChaptURLResult& result) override;
    int SearchMyPostion(const SPointSearchMyPostion& param, std::vector<SPointSearchMyPostionResult>& rows) override;
    int FixReferee(const SFixReferee& param, SFixRefereeResult& result) override;
    int SearchReferee(const SSearchReferee& param, SSearchRefereeResult& result) override;

    // Sends the caller's bytes as the given command; the 4-byte answer is the result.
    int setCustomData(const char* data, int len, uint32_t command);
    // Sends the caller's bytes as the given command and copies the answer's body to out
    // (eErrCode_Param when it is larger than outSize), its length to *outLen.
    int getCustomData(const char* data, int len, char* out, int outSize, int* outLen, uint32_t command);

    const std::string& Host() const { return m_host; }
    unsigned short Port() const { return m_port; }

private:
    // One exchange: the reply's body when it is a reply to command, else false.
    bool Exchange(uint32_t command, const std::vector<uint8_t>& body, std::vector<uint8_t>& replyBody);
    int ListQuery(uint32_t command, const std::vector<uint8_t>& body, std::vector<SPointSearchRow>& rows);

    std::string m_host;
    unsigned short m_port;
};
