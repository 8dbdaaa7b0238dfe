#pragma once
// The block games' pause dialog: home, replay (code 1), continue (code 0) and the leaderboard
// button, which is made hidden.
#include "blocks/common/CFreeDialog.h"

class CFreePause : public CFreeDialog {
public:
    enum { TAG_REPLAY = 0, TAG_CONTINUE = 1, TAG_HOME = 2, TAG_RANK = 3 };

    static CFreePause* create(int zOrder);
    virtual bool init(int zOrder);
    void onButton(int tag) override;

private:
    bool initUI();
};
