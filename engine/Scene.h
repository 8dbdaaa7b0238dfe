#pragma once
// The root of a screen. Its content size is the window (design) size.
#include "engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    // Public for createInstance; make nodes with create().
    Scene();

protected:
};

}  // namespace engine
