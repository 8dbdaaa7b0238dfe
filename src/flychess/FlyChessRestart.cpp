/*
 * Restarts a running game through its layer's replay interface, once the stored variant number is
 * in range.
 */
#include "flychess/FlyChessRestart.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "flychess/CFlyDefaultCfg.h"
#include "flychess/FlyChessSetting.h"
#include "flychess/IFlyReplayLayer.h"

bool ReplayStoredVariant(engine::Node* gameLayer) {
    const int variant = CFlyDefaultCfg::GetInstance()->GetGameId();
    if (variant < FLY_GAME_CLASSIC || variant >= FLY_GAME_COUNT) return false;
    // The cast gives null for a null node as well as for one without the interface.
    auto* layer = dynamic_cast<IFlyReplayLayer*>(gameLayer);
    if (!layer) {
        engine::log("FlyChess: no game layer to restart");
        return false;
    }
    layer->Replay(1);
    return true;
}
