#pragma once
// What the block-dialog tests share: the packaged resources with the stated picture sizes, an
// owner that records the result codes, and buttons found by tag under a dialog.
#include <cstdlib>
#include <string>
#include <vector>

#include "blocks/common/CFreeDialog.h"
#include "engine/FileUtils.h"
#include "engine/Node.h"

namespace blocks_test {

inline std::string resRoot() {
    const char* root = std::getenv("GAME_RES_ROOT");
    if (root) return root;
    const std::string here = __FILE__;
    return here.substr(0, here.rfind("/tests/")) + "/res";
}

inline void useBlockResources() {
    engine::FileUtils::getInstance()->setResourceRoot(resRoot());
    engine::FileUtils::getInstance()->setSearchPaths({"free_skin1/pub", "free_skin1/en", "star_skins/pub", "star_skins/en",
                                                      "PublicRes/pub", "PublicRes/en"});
}

class CodeOwner : public engine::Node {
public:
    static CodeOwner* create() { return engine::createInstance<CodeOwner>(); }
    void onCode(engine::Node* node, void* code) {
        nodes.push_back(node);
        codes.push_back(*static_cast<int*>(code));
    }
    void listen(CFreeDialog* dialog) { dialog->setCallbackFunc(this, freedialog_selector(CodeOwner::onCode)); }
    std::vector<int> codes;
    std::vector<engine::Node*> nodes;
};

// Depth-first under root (root excluded).
inline engine::Node* findTag(engine::Node* root, int tag) {
    if (!root) return nullptr;
    for (engine::Node* child : root->getChildren()) {
        if (child->getTag() == tag) return child;
        if (engine::Node* found = findTag(child, tag)) return found;
    }
    return nullptr;
}

inline engine::Vec2 worldCentre(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

}  // namespace blocks_test
