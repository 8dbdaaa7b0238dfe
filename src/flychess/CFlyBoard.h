#pragma once
// The places of the classic board, built from the constant tables: the 76 ring and home cells in
// table order, four hangar places and one apron per colour. Owns them; a player only points at
// them, so the players go before the board.
#include <memory>
#include <vector>

#include "flychess/FlyChessSetting.h"

class CAirport;
class CFlyer;

class CFlyBoard {
public:
    CFlyBoard();
    ~CFlyBoard();
    CFlyBoard(const CFlyBoard&) = delete;
    CFlyBoard& operator=(const CFlyBoard&) = delete;

    // Builds every place (again); the old places go.
    void LoadAirport();
    // Every place emptied.
    void Clear();

    // The place with that id; null when none.
    CAirport* FindAirport(int id) const;
    const std::vector<std::unique_ptr<CAirport>>& GetSites() const { return m_sites; }
    // Null for a colour outside 0..3.
    const std::vector<CAirport*>* GetOrigins(int colour) const;
    CAirport* GetApron(int colour) const;
    // The home cell that the colour's own flight passes over.
    CAirport* GetObstruct(int colour) const;

    // Gives a player the route, hangar places, apron and crossing cell of its colour; false for a
    // colour outside 0..3 or before the board is loaded.
    bool SetupFlyer(CFlyer* flyer) const;

private:
    std::vector<std::unique_ptr<CAirport>> m_sites;
    std::vector<std::unique_ptr<CAirport>> m_originStore;
    std::vector<std::unique_ptr<CAirport>> m_apronStore;
    std::vector<CAirport*> m_origins[FLY_COLOR_COUNT];
    CAirport* m_aprons[FLY_COLOR_COUNT] = {};
};
