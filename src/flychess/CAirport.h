#pragma once
// One board place and the planes standing on it, in order of arrival (not owned).
#include <vector>

#include "engine/Types.h"

struct FlyingSite;
class CAirplane;

class CAirport {
public:
    explicit CAirport(const FlyingSite* site);
    // The planes still standing here forget the place.
    virtual ~CAirport();
    CAirport(const CAirport&) = delete;
    CAirport& operator=(const CAirport&) = delete;

    int GetProperty() const;
    int GetId() const;
    const FlyingSite* GetSite() const { return m_site; }
    const std::vector<CAirplane*>& GetPlanes() const { return m_planes; }

    // The plane's z-order becomes its place in the stack (counted from 1), then it is appended.
    void PullIn(CAirplane* plane);
    // Removes every entry that is the plane.
    void PullOut(CAirplane* plane);
    // A ring or home cell holding more than one plane.
    bool HasLap() const;
    // At least two planes of one colour other than the plane's.
    bool HasEnemyLap(const CAirplane* plane) const;
    // Empties the place.
    void Clear();

    // Where the k-th plane (from 0) of a stack on a place drawn at sitePosition stands: each one
    // a tenth of a plane further right and lower.
    static engine::Vec2 StackPosition(const engine::Vec2& sitePosition, const engine::Size& planeSize, int k);
    // Lays the planes out again in list order, `except` left where it is (null for none).
    void LayOut(const engine::Vec2& sitePosition, const CAirplane* except = nullptr);

private:
    std::vector<CAirplane*> m_planes;
    const FlyingSite* m_site;
};
