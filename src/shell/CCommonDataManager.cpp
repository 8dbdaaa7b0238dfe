/*
 * Looks a store up by file name and makes it on the first miss, so that requests for the same name
 * share one object and one record file.
 */
#include "shell/CCommonDataManager.h"

#include <new>

namespace ns_common {

CCommonDataManager* CCommonDataManager::GetInstance() {
    static CCommonDataManager instance;
    return &instance;
}

CCommonDataManager::~CCommonDataManager() = default;

CComonGameData* CCommonDataManager::GetCommonData(std::string fileName) {
    auto found = m_stores.find(fileName);
    if (found != m_stores.end()) return found->second.get();
    std::unique_ptr<CComonGameData> store(new (std::nothrow) CComonGameData(fileName));
    if (!store) return nullptr;
    CComonGameData* raw = store.get();
    // The object moves into the map without changing its address, so raw stays valid.
    m_stores.emplace(std::move(fileName), std::move(store));
    return raw;
}

}  // namespace ns_common
