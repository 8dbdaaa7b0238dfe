/*
 * Builds and tears down one player's planes and answers what the turn logic asks about them:
 * whether one is still moving, whether all are home, which one stands on an enemy stack. Places
 * are borrowed pointers, while each plane carries one reference taken in init and given back in
 * the destructor. A turn ends up in FlyerRun, which takes the waiting dice value from the host and
 * hands it to the chosen plane.
 */
#include "flychess/CFlyer.h"

#include <new>

#include "flychess/CAirplane.h"
#include "flychess/CAirport.h"
#include "flychess/IFlyGameHost.h"

std::unique_ptr<CFlyer> CFlyer::create(IFlyGameHost* host, int type, int count, int colour) {
    std::unique_ptr<CFlyer> flyer(new (std::nothrow) CFlyer(host));
    if (!flyer || !flyer->init(type, count, colour)) return nullptr;
    return flyer;
}

bool CFlyer::init(int type, int count, int colour) {
    m_type = type;
    m_color = colour;
    for (int i = 0; i < count; ++i) {
        CAirplane* plane = CAirplane::create(colour, i, this);
        if (!plane) return false;
        // The destructor gives this reference back, also for a half-filled list when a later plane
        // cannot be made.
        plane->retain();
        m_planes.push_back(plane);
    }
    return true;
}

CFlyer::~CFlyer() {
    for (CAirplane* plane : m_planes) {
        plane->stopAllActions();
        if (CAirport* a = plane->GetAirport()) {
            a->PullOut(plane);
            plane->ForgetAirport(a);
        }
        // The board panel may still hold the plane after the release, so it must not keep a
        // pointer to this player.
        plane->ForgetFlyer();
        plane->release();
    }
}

void CFlyer::AddFlySite(CAirport* site) { m_route.push_back(site); }

void CFlyer::SetAirplaneStatus(int status) {
    for (CAirplane* plane : m_planes) {
        if (plane->GetStatus() == CAirplane::STATUS_HOME) continue;
        plane->SetStatus(status);
        plane->stopAllActions();
    }
}

bool CFlyer::IsRuning() const {
    for (const CAirplane* plane : m_planes)
        if (plane->getNumberOfRunningActions() > 0) return true;
    return false;
}

bool CFlyer::IsSuccess() const {
    // A player without planes counts as finished.
    for (const CAirplane* plane : m_planes)
        if (plane->GetStatus() != CAirplane::STATUS_HOME) return false;
    return true;
}

CAirplane* CFlyer::StayInLap() const {
    for (CAirplane* plane : m_planes)
        if (plane->HasEnemyLap(plane->GetAirport())) return plane;
    return nullptr;
}

void CFlyer::SetAirplaneOrigin() {
    const size_t places = m_origins ? m_origins->size() : 0;
    for (size_t i = 0; i < m_planes.size() && i < places; ++i) m_planes[i]->ReturnToOrigin();
}

void CFlyer::StopRuning() {
    for (CAirplane* plane : m_planes) {
        plane->setScale(1.f);
        plane->stopAllActions();
    }
}

void CFlyer::FlyerRun(CAirplane* plane) {
    if (!plane || !m_host) return;
    const int value = m_host->GetCurPoints();
    // This must come before Fly: it stops the actions of every plane not yet home, and would stop
    // the new move too.
    SetAirplaneStatus(CAirplane::STATUS_WAITING);
    plane->Fly(value);
    m_host->SetCurPoints(-1);
}

CAirport* CFlyer::FirstEmptyOrigin() const {
    if (!m_origins) return nullptr;
    for (CAirport* a : *m_origins)
        if (a && a->GetPlanes().empty()) return a;
    return nullptr;
}

bool CFlyer::IsOrigin(const CAirport* a) const {
    if (!m_origins || !a) return false;
    for (const CAirport* o : *m_origins)
        if (o == a) return true;
    return false;
}
