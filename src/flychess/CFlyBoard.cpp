/*
 * Turns the constant cell tables into CAirport objects and hands them out as plain pointers.
 * LoadAirport must run first; SetupFlyer then resolves a colour's route ids through FindAirport
 * and passes the player its other places.
 */
#include "flychess/CFlyBoard.h"

#include "flychess/CAirport.h"
#include "flychess/CFlyer.h"
#include "flychess/FlyingSite.h"

CFlyBoard::CFlyBoard() = default;
CFlyBoard::~CFlyBoard() = default;

// Calling this again destroys the old places, so pointers handed out earlier dangle and each
// player needs SetupFlyer again.
void CFlyBoard::LoadAirport() {
    m_sites.clear();
    m_originStore.clear();
    m_apronStore.clear();
    for (int i = 0; i < g_iFlysiteAll; ++i) m_sites.push_back(std::make_unique<CAirport>(&g_arrFlysiteAll[i]));
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        m_origins[c].clear();
        const FlyingSite* origins = GetOriginSites(c);
        for (int k = 0; k < FLY_ORIGIN_SITE_COUNT; ++k) {
            m_originStore.push_back(std::make_unique<CAirport>(&origins[k]));
            // The plain pointer stays good while the store grows, because a reallocation moves the
            // unique_ptr and not the airport it owns.
            m_origins[c].push_back(m_originStore.back().get());
        }
        m_apronStore.push_back(std::make_unique<CAirport>(GetApronSite(c)));
        m_aprons[c] = m_apronStore.back().get();
    }
}

void CFlyBoard::Clear() {
    for (auto& a : m_sites) a->Clear();
    for (auto& a : m_originStore) a->Clear();
    for (auto& a : m_apronStore) a->Clear();
}

// A linear search through the three stores in this order; if an id occurred twice, the first match
// would win.
CAirport* CFlyBoard::FindAirport(int id) const {
    for (const auto* store : {&m_sites, &m_originStore, &m_apronStore})
        for (const auto& a : *store)
            if (a->GetId() == id) return a.get();
    return nullptr;
}

const std::vector<CAirport*>* CFlyBoard::GetOrigins(int colour) const {
    return colour >= 0 && colour < FLY_COLOR_COUNT ? &m_origins[colour] : nullptr;
}

CAirport* CFlyBoard::GetApron(int colour) const {
    return colour >= 0 && colour < FLY_COLOR_COUNT ? m_aprons[colour] : nullptr;
}

CAirport* CFlyBoard::GetObstruct(int colour) const {
    if (colour < 0 || colour >= FLY_COLOR_COUNT) return nullptr;
    // quickCross holds the colour plus one: colour 2 looks for 3, and a cell with 0 matches no
    // colour.
    for (const auto& a : m_sites)
        if (a->GetSite()->quickCross == colour + 1) return a.get();
    return nullptr;
}

bool CFlyBoard::SetupFlyer(CFlyer* flyer) const {
    if (!flyer || m_sites.empty()) return false;
    const int colour = flyer->GetColor();
    const int* route = GetFlysiteRoute(colour);
    if (!route) return false;
    for (int i = 0; i < FLY_ROUTE_LENGTH; ++i) flyer->AddFlySite(FindAirport(route[i]));
    flyer->SetOriginVct(GetOrigins(colour));
    flyer->SetApron(GetApron(colour));
    flyer->SetObstructAirport(GetObstruct(colour));
    return true;
}
