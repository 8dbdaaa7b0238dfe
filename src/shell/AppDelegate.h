#pragma once
// The app's one application object, made by the engine's start hook. Built, it gives the
// first-run gold; when launching has finished it sets the language's search paths, loads the
// text tables, sets the design resolution and the frame rate and runs the start menu; it stops
// and starts the frames, the audio and the running scene when the app leaves and comes back.
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Director.h"

class AppDelegate : public engine::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // From the locale that the Java part reports.
    int getCurrentLanguageEx() override;

    // The design area every screen is laid out in.
    static constexpr float kDesignWidth = 720;
    static constexpr float kDesignHeight = 1280;

    // The 22 resource search paths, in order, for a language folder.
    static std::vector<std::string> searchPaths(const std::string& language);
    // Show-all for frames less than 1.5 times as high as wide, else exact fit.
    static engine::ResolutionPolicy resolutionPolicy(const engine::Size& frame);
    // What the settings store, the coin games' counts and the record files still hold goes to
    // disk: the app's end and going to the background.
    static void StorePending();
    // The maker's host names, ports and addresses from the app's config file; a key the file
    // lacks keeps the built-in value. Runs before anything connects.
    static void applyServiceSettings();
};
