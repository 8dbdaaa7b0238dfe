#pragma once
// What the player has paid for but not yet been given, kept in the settings store so that a kill
// never loses it: a confirmed gift code with its reply text, and a coin-game play (the dial's or
// the slot machine's) whose cost is taken and whose drawn prize is still to be paid. Each is
// written in the same transaction as the payment or confirmation it stands for, and whatever a kill
// left behind is paid at the next start.
#include <string>

namespace ns_common {

class OwedRewards {
public:
    // ---- gift codes (the score service confirmed them; gold still to be given) ----
    // Keeps the gift and returns once it is on disk, so that the server's copy may go: called on
    // the worker that talks to the server. False when it could not be stored.
    static bool KeepGift(const std::string& code, const std::string& reply);
    static bool HasGift(const std::string& code);
    // Gives the kept gift of the code through the user-data store's gift reply and drops it, in
    // one commit; message is the text to show. False when none is kept.
    static bool PayGift(const std::string& code, std::string& message);

    // ---- coin games ("luckydial", "tigermachine") ----
    // One commit: the cost taken from the purse, and the play (today's count after it and the
    // drawn prize) owed. A play still owed is paid first.
    static void StartCoinPlay(const char* game, int cost, int playsAfter, int prize);
    // One commit: the owed prize paid and the play marked paid; its record stays until the next
    // start (or play) knows its count is in the coin database. False when no prize was owed.
    static bool FinishCoinPlay(const char* game);
    // Whether a play's prize is still to be paid.
    static bool CoinPlayOwed(const char* game);

    // At start: brings the coin database's counts up to the recorded plays, then pays every owed
    // prize and gift and drops the records.
    static void SettleAll();
};

}  // namespace ns_common
