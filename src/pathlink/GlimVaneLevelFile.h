#pragma once
// The colour-path game's level files: which file and which entry a level and pass read, the
// packaged files or the downloaded ones in "glimVane_update/", an entry checked whole before any
// board is filled from it, and taking a downloaded pack's update record into use.
#include <string>
#include <vector>

// One board of a level file, checked: side 1 to 15, side x side stars (0 empty, 1 to 10 a star
// of colour v - 1, two per colour, each on its own colour's path) and solution values 1 to 10,
// both row by row from the bottom row.
struct GlimVaneLevelEntry {
    int side = 0;
    std::vector<int> stars;
    std::vector<int> solution;
};

class GlimVaneLevelFile {
public:
    static constexpr int LEVELS = 5;
    static constexpr int PASSES_PER_FILE = 50;
    // No level has more passes than this (twenty files).
    static constexpr int MAX_PASSES = 1000;
    static const char* const kUpdateFolder;  // "glimVane_update/"
    static const char* const kUpdateRecord;  // "game_levels_update.txt"

    // 5, 6, 8, 9, 10 for levels 0 to 4; 0 for any other level.
    static int boardSize(int level);
    // Element of the root array that serves the pass.
    static int entryIndex(int pass);
    // The file a level's pass reads: a bare name (found through the search paths) or one in the
    // update folder under the writable path. Empty for a level out of range or a negative pass.
    static std::string fileName(int level, int pass, bool hadUpdated, const std::string& writablePath);

    // The entry of the document, checked whole; false with the reason when the text is not a
    // JSON array, the index lies beyond it or the entry is malformed.
    static bool parseEntry(const std::string& jsonText, int index, GlimVaneLevelEntry* out, std::string* why);

    // The board of the stored level and pass ("glim_vane_choose_level", "glim_vane_choose_pass")
    // through the engine's files. A pass below 50 that the update folder lacks (no file, or no
    // good entry) is read from the packaged file.
    static bool loadChosen(GlimVaneLevelEntry* out, std::string* why);
    static bool loadFrom(const std::string& name, int pass, GlimVaneLevelEntry* out, std::string* why);

    // "version" of the update record in the folder, "1.0" when there is none.
    static std::string readVersion(const std::string& folderPath);
    // The passes a level's files can serve: the first file's 50 and 50 for each update file in
    // the folder, numbered on from 0 without a gap; at most MAX_PASSES.
    static int passesHeld(int level, const std::string& folderPath);
    // Takes the update record of the folder into use: each level's "curPassNum_%d" becomes its
    // pass count, at most passesHeld (a level whose key is missing or not a count keeps the count
    // it has), then
    // "glim_vane_had_updated" is set. The levels whose count grew and which are open are
    // listed in grown. False when the folder has no record.
    static bool applyUpdateRecord(const std::string& folderPath, std::vector<int>* grown);
};
