/*
 * Keeps the planes standing on one board place in arrival order and answers stack questions from
 * that list; PullIn and PullOut move no sprite, so LayOut has to follow where the stack should
 * close up.
 */
#include "flychess/CAirport.h"

#include <algorithm>
#include <map>

#include "flychess/CAirplane.h"
#include "flychess/FlyingSite.h"

CAirport::CAirport(const FlyingSite* site) : m_site(site) {}

CAirport::~CAirport() { Clear(); }

int CAirport::GetProperty() const { return m_site ? m_site->property : -1; }

int CAirport::GetId() const { return m_site ? m_site->id : -1; }

void CAirport::PullIn(CAirplane* plane) {
    if (!plane) return;
    plane->setLocalZOrder(static_cast<int>(m_planes.size()) + 1);
    m_planes.push_back(plane);
}

void CAirport::PullOut(CAirplane* plane) {
    m_planes.erase(std::remove(m_planes.begin(), m_planes.end(), plane), m_planes.end());
}

bool CAirport::HasLap() const { return GetProperty() == FLY_SITE_CELL && m_planes.size() > 1; }

bool CAirport::HasEnemyLap(const CAirplane* plane) const {
    if (!plane || m_planes.size() < 2) return false;
    std::map<int, int> byColour;
    // Counts per colour, so for a plane of colour 0 the colours 1, 2 give false and 1, 2, 1 give
    // true.
    for (const CAirplane* p : m_planes)
        if (p->GetColor() != plane->GetColor() && ++byColour[p->GetColor()] >= 2) return true;
    return false;
}

void CAirport::Clear() {
    std::vector<CAirplane*> planes;
    // The list is emptied before the planes are told, so a call back into this place cannot
    // disturb the loop.
    planes.swap(m_planes);
    for (CAirplane* p : planes) p->ForgetAirport(this);
}

engine::Vec2 CAirport::StackPosition(const engine::Vec2& sitePosition, const engine::Size& planeSize, int k) {
    return engine::Vec2(sitePosition.x + k * planeSize.width / 10.f, sitePosition.y - k * planeSize.height / 10.f);
}

void CAirport::LayOut(const engine::Vec2& sitePosition, const CAirplane* except) {
    int k = 0;
    for (CAirplane* p : m_planes) {
        // The skipped plane uses up no k, so the others close the gap.
        if (p == except) continue;
        p->setPosition(StackPosition(sitePosition, p->getContentSize(), k++));
    }
}
