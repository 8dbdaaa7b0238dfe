#include "services/OwedRewards.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/JsonRead.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "services/CCoinGiftDBManager.h"
#include "services/CNetOper.h"
#include "services/CoinGameRules.h"
#include "shell/MyUserHelper.h"

namespace ns_common {

namespace {

const char* const kGiftsKey = "GiftOwed";
const char* const kCoinGames[] = {"luckydial", "tigermachine"};

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

// The kept gifts: a JSON object of code to reply text.
void readGifts(rapidjson::Document& doc) {
    const std::string text = settings()->getStringForKey(kGiftsKey, "");
    if (text.empty() || !engine::parseJson(doc, text.data(), text.size()) || !doc.IsObject()) doc.SetObject();
}

void writeGifts(const rapidjson::Document& doc) {
    if (doc.MemberCount() == 0) {
        settings()->deleteValueForKey(kGiftsKey);
        return;
    }
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> out(text);
    doc.Accept(out);
    settings()->setStringForKey(kGiftsKey, std::string(text.GetString(), text.GetSize()));
}

std::string coinKey(const char* game) { return std::string("CoinPlayOwed_") + game; }

struct OwedPlay {
    std::string date;
    int plays = 0;
    int prize = 0;
};

bool readPlay(const char* game, OwedPlay* play) {
    const std::string text = settings()->getStringForKey(coinKey(game).c_str(), "");
    if (text.empty()) return false;
    char date[16] = {};
    if (std::sscanf(text.c_str(), "%15[0-9];%d;%d", date, &play->plays, &play->prize) != 3) {
        engine::log("coin games: owed play of %s does not read (%s); dropped", game, text.c_str());
        play->plays = play->prize = 0;
    }
    play->date = date;
    return true;
}

int maxPlays(const char* game) {
    return std::strcmp(game, "luckydial") == 0 ? CoinGameRules::kDialMaxPlays : CoinGameRules::kSlotMaxSpins;
}

}  // namespace

void OwedRewards::KeepGift(const std::string& code, const std::string& reply) {
    rapidjson::Document doc;
    readGifts(doc);
    auto& a = doc.GetAllocator();
    doc.RemoveMember(code.c_str());
    doc.AddMember(rapidjson::Value(code.c_str(), a), rapidjson::Value(reply.c_str(), a), a);
    writeGifts(doc);
}

bool OwedRewards::HasGift(const std::string& code) {
    rapidjson::Document doc;
    readGifts(doc);
    return doc.HasMember(code.c_str());
}

bool OwedRewards::PayGift(const std::string& code, std::string& message) {
    rapidjson::Document doc;
    readGifts(doc);
    auto it = doc.FindMember(code.c_str());
    if (it == doc.MemberEnd()) return false;
    std::vector<char> reply;
    if (it->value.IsString()) reply.assign(it->value.GetString(), it->value.GetString() + it->value.GetStringLength());
    reply.push_back('\0');
    doc.RemoveMember(it);
    settings()->writeTogether([&] {
        MyUserHelper::getInstance()->dealCashGiftCode(reply.data(), message);
        writeGifts(doc);
    });
    return true;
}

void OwedRewards::StartCoinPlay(const char* game, int cost, int playsAfter, int prize) {
    FinishCoinPlay(game);
    char text[64];
    std::snprintf(text, sizeof text, "%s;%d;%d", CoinGameRules::TodayKey().c_str(), playsAfter, prize);
    settings()->writeTogether([&] {
        if (cost > 0) MyUserHelper::getInstance()->changeUserGold(-cost);
        settings()->setStringForKey(coinKey(game).c_str(), text);
    });
}

bool OwedRewards::FinishCoinPlay(const char* game) {
    OwedPlay play;
    if (!readPlay(game, &play)) return false;
    settings()->writeTogether([&] {
        if (play.prize > 0) MyUserHelper::getInstance()->changeUserGold(play.prize);
        settings()->deleteValueForKey(coinKey(game).c_str());
    });
    return true;
}

bool OwedRewards::CoinPlayOwed(const char* game) { return settings()->hasKey(coinKey(game).c_str()); }

void OwedRewards::SettleAll() {
    for (const char* game : kCoinGames) {
        OwedPlay play;
        if (!readPlay(game, &play)) continue;
        // The count is brought up first: paying and dropping the play comes last.
        if (play.date == CoinGameRules::TodayKey()) {
            int stored = 0;
            CCoinGiftDBManager* db = CCoinGiftDBManager::getInstance();
            db->ReadPlaysToday(game, &stored, maxPlays(game));
            if (stored < play.plays) db->WritePlaysToday(game, play.plays);
        }
        engine::log("coin games: the %s play left unpaid gives %d coins now", game, play.prize);
        FinishCoinPlay(game);
    }
    rapidjson::Document doc;
    readGifts(doc);
    std::vector<std::string> codes;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) codes.emplace_back(it->name.GetString());
    for (const std::string& code : codes) {
        // The score service's kept copy goes first, so that it can never be given again.
        _spend_gift gift;
        std::memset(&gift, 0, sizeof gift);
        std::strncpy(gift.code, code.c_str(), sizeof gift.code - 1);
        if (CNetOper::GetInstance()->AfterSpendGift(gift) != 0) continue;
        std::string message;
        engine::log("gift code %s confirmed before the last exit is given now", code.c_str());
        PayGift(code, message);
    }
}

}  // namespace ns_common
