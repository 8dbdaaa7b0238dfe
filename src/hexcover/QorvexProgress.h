#pragma once
// The chosen level and pass as the screens read them: each brought into its range when read (a
// damaged store must not open a map that does not exist, or draw "61 / 60").

class QorvexProgress {
public:
    // No level has more passes than this.
    static constexpr int kMaxPasses = 1000;

    // 0 to qorvex::kLevels - 1.
    static int chosenLevel();
    // The level's pass count as stored (default qorvex::kPackagedPasses), at most kMaxPasses.
    static int passCount(int level);
    // 0 to the chosen level's pass count - 1.
    static int chosenPass();
};
