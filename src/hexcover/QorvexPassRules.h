#pragma once
// The pass chooser's rules: pages of 20 passes, each pass won, open or locked by the level's
// unlock count, the treasure box of every fourth pass and its hints, and the grid places.

class QorvexPassRules {
public:
    static constexpr int kPassesPerPage = 20;
    enum class Face { Won, Open, Locked };

    static int pageCount(int passes) { return passes / kPassesPerPage; }
    // A stored page outside the pages that exist is taken as the nearest one.
    static int clampPage(int page, int pages);
    // Pass t (0-based) by the level's first pass not yet won.
    static Face faceOf(int pass, int unlocked);
    // The hints in the box of the 1-based pass k: 0 for a pass without a box.
    static int boxAward(int k);
    // Place of pass t on its page.
    static float passX(int pass);
    static float passY(int pass);
};
