/*
 * Shows a rules plane as a sprite and turns taps on it into calls of the tap handler. Bind must
 * come first: without a bound state touches are refused and both SetFeijiTextureBy forms do
 * nothing. The picture is chosen from the cell, the colour, the shared g_iFightIndexMap and, for
 * jumps, the board's current path.
 */
#include "flychess/CFeiJi.h"

#include "engine/EventDispatcher.h"
#include "engine/Log.h"

// Read only when a picture is chosen, so planes already shown keep theirs until SetFeijiTextureBy
// runs again.
int g_iFightIndexMap = 0;

CFeiJi* CFeiJi::create(int colour, int kind) { return engine::createInstance<CFeiJi>(colour, kind); }

bool CFeiJi::init(int c, int k) {
    colour = c;
    kind = k;
    picture = FightPlanePicture(c, 0);
    if (!engine::Sprite::initWithFile(picture)) return false;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void CFeiJi::Bind(FightBoard* b, FightPlane* plane) {
    board = b;
    state = plane;
}

bool CFeiJi::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!isVisible() || !state) return false;
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    const engine::Size& size = getContentSize();
    if (!engine::Rect(0, 0, size.width, size.height).containsPoint(p)) return false;
    if (!onTap) return false;
    // The handler may release this plane, which has to outlive the call.
    engine::RefPtr<CFeiJi> keep(this);
    return onTap(this);
}

void CFeiJi::onTouchMoved(engine::Touch*, engine::Event*) {}
void CFeiJi::onTouchEnded(engine::Touch*, engine::Event*) {}

void CFeiJi::Show(const char* file) {
    picture = file;
    setTexture(file);
}

void CFeiJi::SetFeijiTextureBy(const PathPoint& cell) {
    if (!state) return;
    state->pos = cell;
    const int c = state->colour;
    const int index = FightPictureIndex(cell.id, g_iFightIndexMap);
    // Tested before the path, so the flight picture wins where a cell would match both.
    if (cell.special == FIGHT_SPECIAL_ENTRY && cell.stop == 1) {
        Show(FightFlightPicture(c, index));
        return;
    }
    if (board) {
        const std::vector<PathPoint>& path = board->GetPath();
        // The last entry is left out because the move ends there: of three entries only 0 and 1
        // can give the jump picture.
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            const PathPoint& e = path[i];
            if (e.id == cell.id && e.stop == 1 && e.colour == c) {
                Show(FightJumpPicture(c, index));
                return;
            }
        }
    }
    Show(FightPlanePicture(c, index));
}

void CFeiJi::SetFeijiTextureBy() {
    if (!state) return;
    Show(FightPlanePicture(state->colour, FightPictureIndex(state->pos.id, g_iFightIndexMap)));
}
