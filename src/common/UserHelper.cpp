/*
 * Keeps the player's gold total in the settings store and changes it under one lock shared by the
 * calling threads. getInstance makes the helper on first use, and changeUserGold reads and writes
 * through the virtual getter and setter, so a subclass that overrides them has its own storage
 * used. A destroyed helper takes itself out of m_userHelper, and the next getInstance makes a new
 * one.
 */
#include "common/UserHelper.h"

#include <climits>
#include <mutex>
#include <new>

#include "common/QuenzilAd.h"
#include "engine/UserDefault.h"

const char* UserGold_Key = "User_Gold";

UserHelper* UserHelper::m_userHelper = nullptr;

namespace {
// The natives' thread and the main thread may both make the instance or change the total.
std::recursive_mutex& goldMutex() {
    // Recursive because getInstance holds it through Create, which may delete a helper whose init
    // failed, and the destructor locks again.
    static std::recursive_mutex m;
    return m;
}
}  // namespace

UserHelper* UserHelper::getInstance() {
    std::lock_guard<std::recursive_mutex> lock(goldMutex());
    if (!m_userHelper) m_userHelper = Create();
    return m_userHelper;
}

UserHelper* UserHelper::Create() {
    auto* helper = new (std::nothrow) UserHelper();
    if (helper && !helper->init()) {
        delete helper;
        return nullptr;
    }
    return helper;
}

UserHelper::~UserHelper() {
    std::lock_guard<std::recursive_mutex> lock(goldMutex());
    if (m_userHelper == this) m_userHelper = nullptr;
}

bool UserHelper::init() { return true; }

engine::UserDefault* UserHelper::getUserSaveData() { return engine::UserDefault::getInstance(); }

bool UserHelper::changeUserGold(int delta) {
    if (delta == 0) return true;
    std::lock_guard<std::recursive_mutex> lock(goldMutex());
    long long total = static_cast<long long>(getTotalUserGold()) + delta;
    // Only spending can be refused; a gain is accepted even if a negative total stays below zero.
    if (delta < 0 && total < 0) return false;
    // A huge gain must not wrap the total round to a negative one.
    if (total > INT_MAX) total = INT_MAX;
    setTotalUserGold(static_cast<int>(total));
    return true;
}

int UserHelper::getTotalUserGold() { return getUserSaveData()->getIntegerForKey(UserGold_Key, 0); }

void UserHelper::setTotalUserGold(int gold) { getUserSaveData()->setIntegerForKey(UserGold_Key, gold); }

void UserHelper::showGoldGet() {
    if (QuenzilAd::isSupportAdsWall()) QuenzilAd::showAdsWall();
}
