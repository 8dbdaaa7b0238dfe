/*
 * Keeps debts to the player as texts in the settings store and pays them exactly where the record
 * changes, inside one writeTogether. A gift goes through KeepGift, then PayGift; a coin play goes
 * through StartCoinPlay, then FinishCoinPlay. SettleAll runs at start and works off what is still
 * recorded. A play's record outlives its payment, because it also carries the day's count until
 * the coin database is seen to hold it.
 */
#include "services/OwedRewards.h"

#include <algorithm>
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
    // A missing, unreadable or non-object text becomes an empty object, so callers can look up and
    // add members without a check.
    const std::string text = settings()->getStringForKey(kGiftsKey, "");
    if (text.empty() || !engine::parseJson(doc, text.data(), text.size()) || !doc.IsObject()) doc.SetObject();
}

void writeGifts(const rapidjson::Document& doc) {
    // With no gift left the key itself is removed, which readGifts takes as an empty object.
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

// "date;count after the play;prize", and ";paid" once the prize is given: the record stays until
// its count is known to be in the coin database, which its own writer thread fills.
const char* const kPaidMark = "paid";

struct OwedPlay {
    std::string date;
    int plays = 0;
    int prize = 0;
    bool paid = false;
};

// Three plays and a prize of 50 give "<date>;3;50", and "<date>;3;50;paid" once paid. readPlay
// must be changed together with this format.
std::string playText(const OwedPlay& play) {
    char text[64];
    std::snprintf(text, sizeof text, "%s;%d;%d%s%s", play.date.c_str(), play.plays, play.prize,
                  play.paid ? ";" : "", play.paid ? kPaidMark : "");
    return text;
}

bool readPlay(const char* game, OwedPlay* play) {
    const std::string text = settings()->getStringForKey(coinKey(game).c_str(), "");
    if (text.empty()) return false;
    char date[16] = {};
    char mark[8] = {};
    // The result counts the parts read: 3 for an unpaid record, 4 when a mark follows the prize.
    const int read = std::sscanf(text.c_str(), "%15[0-9];%d;%d;%7s", date, &play->plays, &play->prize, mark);
    play->paid = read == 4 && std::strcmp(mark, kPaidMark) == 0;
    // A record that does not parse is returned as a paid play with count and prize 0. No prize
    // comes from it, and because the result is still true, SettleAll goes on to delete it.
    if (read < 3 || (read == 4 && !play->paid)) {
        engine::log("coin games: owed play of %s does not read (%s); dropped", game, text.c_str());
        play->plays = play->prize = 0;
        play->paid = true;
    }
    play->date = date;
    return true;
}

int maxPlays(const char* game) {
    return std::strcmp(game, "luckydial") == 0 ? CoinGameRules::kDialMaxPlays : CoinGameRules::kSlotMaxSpins;
}

}  // namespace

bool OwedRewards::KeepGift(const std::string& code, const std::string& reply) {
    settings()->writeTogether([&] {
        rapidjson::Document doc;
        readGifts(doc);
        auto& a = doc.GetAllocator();
        // AddMember does not look for an existing name, so the old entry goes first; otherwise a
        // code kept twice would appear twice.
        doc.RemoveMember(code.c_str());
        doc.AddMember(rapidjson::Value(code.c_str(), a), rapidjson::Value(reply.c_str(), a), a);
        writeGifts(doc);
    });
    return settings()->sync();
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
    // The reply is copied before RemoveMember, which would invalidate the text inside the
    // document. The terminator is added because the receiver gets a bare pointer; a value that is
    // no string gives an empty reply.
    std::vector<char> reply;
    if (it->value.IsString()) reply.assign(it->value.GetString(), it->value.GetString() + it->value.GetStringLength());
    reply.push_back('\0');
    doc.RemoveMember(it);
    // The gold and the shortened gift list go into one commit, so a kill leaves either both or
    // neither.
    settings()->writeTogether([&] {
        MyUserHelper::getInstance()->dealCashGiftCode(reply.data(), message);
        writeGifts(doc);
    });
    return true;
}

void OwedRewards::StartCoinPlay(const char* game, int cost, int playsAfter, int prize) {
    // Must come before the new record is written under the same key, or a prize still owed would
    // be overwritten.
    FinishCoinPlay(game);
    OwedPlay play;
    play.date = CoinGameRules::TodayKey();
    play.plays = playsAfter;
    play.prize = prize;
    // Replaces the last play's record: this count is the higher one and is brought up in its place.
    settings()->writeTogether([&] {
        if (cost > 0) MyUserHelper::getInstance()->changeUserGold(-cost);
        settings()->setStringForKey(coinKey(game).c_str(), playText(play));
    });
}

bool OwedRewards::FinishCoinPlay(const char* game) {
    OwedPlay play;
    // A play already marked paid stops here, so calling this twice pays once.
    if (!readPlay(game, &play) || play.paid) return false;
    play.paid = true;
    settings()->writeTogether([&] {
        if (play.prize > 0) MyUserHelper::getInstance()->changeUserGold(play.prize);
        settings()->setStringForKey(coinKey(game).c_str(), playText(play));
    });
    return true;
}

bool OwedRewards::CoinPlayOwed(const char* game) {
    OwedPlay play;
    return readPlay(game, &play) && !play.paid;
}

void OwedRewards::SettleAll() {
    for (const char* game : kCoinGames) {
        OwedPlay play;
        if (!readPlay(game, &play)) continue;
        // The count is brought up first; the record goes only once the coin database holds it.
        bool counted = true;
        // The database is asked for today's count, so a record of another day has no count to
        // bring up.
        if (play.date == CoinGameRules::TodayKey()) {
            // A stored count is read clamped, so the record's is too.
            const int plays = std::min(play.plays, maxPlays(game));
            int stored = 0;
            CCoinGiftDBManager* db = CCoinGiftDBManager::getInstance();
            db->ReadPlaysToday(game, &stored, maxPlays(game));
            if (stored < plays) {
                db->WritePlaysToday(game, plays);
                // Reset so that a failed read cannot pass the earlier value off as the result of
                // the write.
                stored = 0;
                db->ReadPlaysToday(game, &stored, maxPlays(game));  // after the write
                counted = stored >= plays;
            }
        }
        if (!play.paid) engine::log("coin games: the %s play left unpaid gives %d coins now", game, play.prize);
        if (!counted) {
            engine::log("coin games: the %s count %d is not stored yet; kept for the next start", game, play.plays);
            // Pays now and marks the record paid. The next start then finds it for its count,
            // without giving the prize a second time.
            FinishCoinPlay(game);
            continue;
        }
        settings()->writeTogether([&] {
            if (!play.paid && play.prize > 0) MyUserHelper::getInstance()->changeUserGold(play.prize);
            settings()->deleteValueForKey(coinKey(game).c_str());
        });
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
        // Any result but 0 leaves the gift in the store, to be tried again at the next start.
        if (CNetOper::GetInstance()->AfterSpendGift(gift) != 0) continue;
        std::string message;
        engine::log("gift code %s confirmed before the last exit is given now", code.c_str());
        PayGift(code, message);
    }
}

}  // namespace ns_common
