/*
 * Keeps one process-wide table of scene factories by name, together with the name of the scene to
 * open first. Static initialisers can fill it through REGISTER_SCENE_FACTORY; later code asks for
 * a scene by name and gets what its factory returns. One mutex guards both the map and the first
 * name, and it is not held while a factory runs.
 */
#include "shell/SceneRegistry.h"

#include <map>
#include <mutex>

#include "engine/Log.h"
#include "engine/Scene.h"

namespace ns_common {

namespace {

// Function-local, so registrations from other files' static initialisers find it built.
struct Registry {
    std::mutex lock;
    std::map<std::string, SceneFactory> factories;
    std::string firstScene;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

bool RegisterSceneFactory(const std::string& name, SceneFactory factory) {
    if (name.empty() || !factory) return false;
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.factories.emplace(name, std::move(factory)).second;
}

engine::Scene* CreateRegisteredScene(const std::string& name) {
    SceneFactory factory;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> guard(r.lock);
        auto it = r.factories.find(name);
        if (it == r.factories.end()) {
            engine::log("no scene is registered as \"%s\"", name.c_str());
            return nullptr;
        }
        // Copied out so that the lock is released before the factory runs: a factory that itself
        // registers or looks up a scene would otherwise lock the same non-recursive mutex twice.
        factory = it->second;
    }
    engine::Scene* scene = factory();
    if (!scene) engine::log("the scene \"%s\" could not be made", name.c_str());
    return scene;
}

bool IsSceneRegistered(const std::string& name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.factories.count(name) != 0;
}

std::vector<std::string> RegisteredSceneNames() {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    std::vector<std::string> names;
    for (const auto& kv : r.factories) names.push_back(kv.first);
    return names;
}

// The name is stored unchecked, so it may be set before its scene is registered.
void SetFirstSceneName(const std::string& name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.firstScene = name;
}

std::string GetFirstSceneName() {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.firstScene;
}

}  // namespace ns_common
