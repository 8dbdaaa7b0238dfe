#pragma once
// The aeroplane-chess settings: the last set-up of the classic and the fight variant, the chosen
// variant and the guide flags. Everything lives in the engine's settings store; every setter writes
// its key at once.
class CFlyDefaultCfg {
public:
    // The one instance; the first call writes the first-run values (Load).
    static CFlyDefaultCfg* GetInstance();

    // Writes the first-run values once per process; always 1.
    int Load();
    // The first-run step on its own: writes the values unless "isFlyExist" says a previous start
    // did (then it logs "exist true" and writes nothing).
    static void WriteFirstRunValues();

    // Classic variant.
    void SetFlyMode(int rule);
    int GetFlyMode();
    void SetFlyerType(int colour, int kind);
    int GetFlyerType(int colour);
    void SetLevel(int level);
    int GetLevel();
    void SetGuideFly(int flag);
    int GetGuideFly();

    // Fight variant.
    void SetFlyMode2(int rule);
    int GetFlyMode2();
    void SetFlyerType2(int colour, int kind);
    int GetFlyerType2(int colour);
    void SetFightGuide(int flag);
    int GetFightGuide();

    // The last chosen variant.
    void SetGameId(int game);
    int GetGameId();

    // Keyed by game id as well; kept for completeness, nothing in play uses them.
    void SetFlyModeBy(int game, int rule);
    int GetFlyModeBy(int game);
    void SetFlyerTypeBy(int game, int colour, int kind);
    int GetFlyerTypeBy(int game, int colour);
    void SetLevelBy(int game, int level);
    int GetLevelBy(int game);

    CFlyDefaultCfg(const CFlyDefaultCfg&) = delete;
    CFlyDefaultCfg& operator=(const CFlyDefaultCfg&) = delete;

private:
    CFlyDefaultCfg();

    int m_word0;
    int m_word1;
    int m_word2;
};
