#pragma once
// The board shown when a match has ended for this client: the colours' places with the gold of
// the first two, the own place, and the share, play-again and leave buttons (their actions are
// the match screen's). A player put out of the match gets the timed-out board without places.
#include <functional>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"
#include "netfly/NetFlyRecords.h"

class NetFlyEndLayer : public engine::LayerColor {
public:
    enum Kind { RESULT = 0, TIMED_OUT = 1 };
    enum { TAG_SHARE = 11, TAG_PLAY_AGAIN = 12, TAG_LEAVE = 13 };

    // Null when the board cannot be built (its layout is missing).
    static NetFlyEndLayer* createLayer(int kind);
    bool initWithKind(int kind);

    // Who pressed which button (a tag above).
    void setButtonHandler(std::function<void(int tag)> handler) { m_handler = std::move(handler); }

    // The places of the colours (-1 empty), the own colour's place highlighted; the name of the
    // player at each place from the desk's players and their seats' colours.
    void setRank(const int order[4], int ownColour, int variant, const player_info players[4],
                 const int colourBySeat[4], const int planeSkinBySeat[4]);
    // Seats put out (kind above 1) lose the gold of their first or second place.
    void setPlayerOverType(const int kindsBySeat[4], const int colourBySeat[4]);

    int kind() const { return m_kind; }
    int ownPlace() const { return m_ownPlace; }
    engine::ui::Widget* widget() const { return m_widget; }

private:
    int m_kind = RESULT;
    int m_order[4] = {-1, -1, -1, -1};
    int m_ownPlace = -1;
    bool m_creatorLeft = false;
    engine::ui::Widget* m_widget = nullptr;
    std::function<void(int)> m_handler;
};
