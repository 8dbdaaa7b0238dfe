#pragma once
// Hands out one CComonGameData per file name, made and loaded on first request, owned here.
#include <map>
#include <memory>
#include <string>

#include "shell/CComonGameData.h"

namespace ns_common {

class CCommonDataManager {
public:
    static CCommonDataManager* GetInstance();
    virtual ~CCommonDataManager();

    // Null only when the store cannot be made.
    CComonGameData* GetCommonData(std::string fileName);

private:
    CCommonDataManager() = default;
    std::map<std::string, std::unique_ptr<CComonGameData>> m_stores;
};

}  // namespace ns_common
