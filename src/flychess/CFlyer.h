#pragma once
// A player of the classic variant: its four planes, its route of 56 places, its hangar places,
// apron and the home cell its own flight passes over. Owned by the game layer; the planes are
// children of the board panel and are retained here as well, so they live as long as the player.
#include <memory>
#include <vector>

class CAirplane;
class CAirport;
class IFlyGameHost;

class CFlyer {
public:
    // Null when a plane cannot be made.
    static std::unique_ptr<CFlyer> create(IFlyGameHost* host, int type, int count, int colour);
    virtual bool init(int type, int count, int colour);
    // The planes stop, leave their places and forget the player.
    virtual ~CFlyer();
    CFlyer(const CFlyer&) = delete;
    CFlyer& operator=(const CFlyer&) = delete;

    void AddFlySite(CAirport* site);
    void SetFlySiteVct(const std::vector<CAirport*>& route) { m_route = route; }
    void SetOriginVct(const std::vector<CAirport*>* origins) { m_origins = origins; }
    void SetApron(CAirport* apron) { m_apron = apron; }
    void SetObstructAirport(CAirport* obstruct) { m_obstruct = obstruct; }

    // Every plane not home gets the status and stops its actions.
    void SetAirplaneStatus(int status);
    // Some plane runs an action.
    bool IsRuning() const;
    // All planes are home.
    bool IsSuccess() const;
    // The first plane standing on a cell with two or more planes of other colours, else null.
    CAirplane* StayInLap() const;
    // Sends the planes back to their hangar places.
    void SetAirplaneOrigin();
    void StopRuning();
    // Starts the plane's move with the value waiting in the game, which is then cleared.
    void FlyerRun(CAirplane* plane);

    // The first hangar place holding no plane; null when all are taken.
    CAirport* FirstEmptyOrigin() const;
    bool IsOrigin(const CAirport* a) const;

    IFlyGameHost* GetHost() const { return m_host; }
    int GetIdleCount() const { return m_idleCount; }
    void SetIdleCount(int count) { m_idleCount = count; }
    const std::vector<CAirplane*>& GetPlanes() const { return m_planes; }
    const std::vector<CAirport*>& GetRoute() const { return m_route; }
    const std::vector<CAirport*>* GetOriginVct() const { return m_origins; }
    CAirport* GetApron() const { return m_apron; }
    CAirport* GetObstructAirport() const { return m_obstruct; }
    int GetType() const { return m_type; }
    int GetColor() const { return m_color; }
    int GetRank() const { return m_rank; }
    void SetRank(int rank) { m_rank = rank; }

private:
    explicit CFlyer(IFlyGameHost* host) : m_host(host) {}

    IFlyGameHost* m_host;
    int m_idleCount = 0;
    std::vector<CAirplane*> m_planes;  // retained
    std::vector<CAirport*> m_route;
    const std::vector<CAirport*>* m_origins = nullptr;
    CAirport* m_apron = nullptr;
    CAirport* m_obstruct = nullptr;
    int m_type = 0;
    int m_color = 0;
    int m_rank = 0;
};
