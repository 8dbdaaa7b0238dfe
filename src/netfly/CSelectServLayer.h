#pragma once
// The game-server choice: two bars, the first server (choice 1) and the second (choice 0).
// Touching a bar stores the choice and hands it to the callback.
#include <functional>

#include "engine/Layer.h"

struct SelectServParam {
    int network = 1;  // 1 available, 0 none
    int choice = 1;   // the current server choice
};

class CSelectServLayer : public engine::LayerColor {
public:
    static CSelectServLayer* create(const SelectServParam& param, const std::function<void(int)>& callback);
    bool init(const SelectServParam& param, const std::function<void(int)>& callback);
    // What touching a bar does: the first bar is choice 1, the second 0.
    void choose(int bar);

private:
    std::function<void(int)> m_callback;
};
