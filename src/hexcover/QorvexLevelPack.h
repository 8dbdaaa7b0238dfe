#pragma once
// Level packs of the puzzle in the writable folder "hex_update": the version file's pass counts
// (60 + 20 n a level) and "new" marks are applied only once the pack holds the maps of every pass
// it adds, so a pass never shows before its map is there. Also the copies of the tile pictures in
// "lumtra_pass".
#include <string>
#include <vector>

class QorvexLevelPack {
public:
    static const char* const kFolder;       // "hex_update"
    static const char* const kVersionFile;  // "hex_update/game_levels_update.txt"

    // "version" of the installed version file; "1.2" when it is missing or empty.
    static std::string version();
    // The 20-pass packs the version file adds to the level (1 to 4); 0 when missing or unreadable.
    static int packsOf(int level);
    // True when a version file is installed and every pass it adds has its map in the folder.
    static bool isInstalled();
    // Applies the counts; returns the levels (0 to 3) whose pass count grew. Sets "had updated".
    static std::vector<int> apply();
    // Copies block.png and block2.png of the packaged maps into writable "lumtra_pass" once.
    static void copyTilePictures();
};
