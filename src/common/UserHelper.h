#pragma once
// The platform layer's base for the player's data: one instance whose virtual operations read
// and change the gold total, kept here in the engine's settings store under "User_Gold". The
// app's own store derives from it; the Java part's gold natives work through getInstance().
namespace engine {
class UserDefault;
}

extern const char* UserGold_Key;

class UserHelper {
public:
    // The one instance; made on first use (a plain UserHelper unless a subclass registered itself).
    static UserHelper* getInstance();
    // A new UserHelper after init(); null when init fails.
    static UserHelper* Create();

    UserHelper() = default;
    virtual ~UserHelper();
    UserHelper(const UserHelper&) = delete;
    UserHelper& operator=(const UserHelper&) = delete;

    virtual bool init();
    virtual engine::UserDefault* getUserSaveData();
    // 0 changes nothing and succeeds; a change that would make the total negative is refused.
    virtual bool changeUserGold(int delta);
    virtual int getTotalUserGold();
    virtual void setTotalUserGold(int gold);

    // Opens the ads wall where the advertising offers one (it offers none).
    void showGoldGet();

protected:
    // A subclass that wants the natives and the base's callers to reach it sets itself here.
    static UserHelper* m_userHelper;
};
