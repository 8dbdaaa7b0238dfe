/*
 * Walks the resource tree, keeps the regular files whose names end in the list suffix, sorts them
 * and feeds them one by one to the texture cache, adding up the counts it returns. A list that
 * cannot be read is logged and left out of the total, and a walk that breaks off still loads the
 * lists found until then.
 */
#include "PlaceholderSizes.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "HostLog.h"
#include "engine/TextureCache.h"

namespace {

const char kListSuffix[] = "Placeholders.txt";

bool isSizeList(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const size_t suffix = sizeof kListSuffix - 1;
    return name.size() >= suffix && name.compare(name.size() - suffix, suffix, kListSuffix) == 0;
}

}  // namespace

int loadPlaceholderSizeLists(const std::string& resourceRoot) {
    namespace fs = std::filesystem;
    std::vector<fs::path> lists;
    std::error_code ec;
    fs::recursive_directory_iterator it(resourceRoot, fs::directory_options::skip_permission_denied, ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && isSizeList(it->path())) lists.push_back(it->path());
    }
    if (ec) hostLog("picture sizes: %s could not be walked whole (%s)", resourceRoot.c_str(), ec.message().c_str());
    // A directory walk yields its entries in no fixed order; sorting makes the lists load in the
    // same order on every run.
    std::sort(lists.begin(), lists.end());

    engine::TextureCache* cache = engine::TextureCache::getInstance();
    int total = 0;
    for (const fs::path& list : lists) {
        const int read = cache->loadPlaceholderSizes(list.string());
        if (read < 0) {
            hostLog("picture sizes: %s could not be read", list.string().c_str());
            continue;
        }
        total += read;
    }
    hostLog("loaded %d picture sizes from %zu lists", total, lists.size());
    return total;
}
