#pragma once
// Scene factories by name: every game and page registers the factory of its scene, so that a menu
// entry (or the desktop host's --scene) can open it without knowing its class.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace ns_common {

using SceneFactory = std::function<engine::Scene*()>;

// False when the name is empty or already taken (the first registration stays).
bool RegisterSceneFactory(const std::string& name, SceneFactory factory);
// A new scene, or null when the name is unknown or the factory fails.
engine::Scene* CreateRegisteredScene(const std::string& name);
bool IsSceneRegistered(const std::string& name);
// Sorted.
std::vector<std::string> RegisteredSceneNames();

// The scene the app opens after its start-up instead of the start menu; empty for the menu.
void SetFirstSceneName(const std::string& name);
std::string GetFirstSceneName();

struct SceneRegistration {
    SceneRegistration(const char* name, SceneFactory factory) { RegisterSceneFactory(name, std::move(factory)); }
};

}  // namespace ns_common

#define GAME_SCENE_CONCAT_(a, b) a##b
#define GAME_SCENE_CONCAT(a, b) GAME_SCENE_CONCAT_(a, b)
// At namespace scope in the scene's source file:
//   REGISTER_SCENE_FACTORY("CFlyingChessScene", [] { return CFlyingChessScene::create(); });
#define REGISTER_SCENE_FACTORY(NAME, ...)                                                             \
    static const ::ns_common::SceneRegistration GAME_SCENE_CONCAT(g_sceneRegistration_, __LINE__)( \
        NAME, []() -> ::engine::Scene* { return (__VA_ARGS__)(); })
