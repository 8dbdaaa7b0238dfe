#pragma once
// The rate-the-app prompt that the games' end boards offer, and its entry point
// showReputationDialog, which applies the prompt rule (VykReputation.h). The prompt is modal and
// takes one of four forms by the resources the app carries: the "gameover_comment/" pictures,
// the layout "reputation/GameReputationLayer.json" (with its language folders), the pictures in
// the language folders of "reputation/", or the pictures with a language suffix in "reputation/".
// Rating opens the store's rating page; the layout form may also offer feedback.
#include "engine/EventDispatcher.h"
#include "engine/Layer.h"
#include "engine/Ref.h"
#include "engine/ui/Widget.h"

// Set by the platform's forced-rating button: the next prompt is the plain one whatever the mode.
// Cleared when a prompt is shown. Main thread only.
extern bool s_forceShowReputation;

class GameReputationLayer : public engine::LayerColor {
public:
    ENGINE_CREATE_FUNC(GameReputationLayer)

    // Rate-to-unlock while the platform's comment reward has not been given.
    static bool needReputation();
    // Counts a game over; when a prompt is due adds one to node (z-order 999, at the origin) and
    // answers true. True as well when the rule answers -1; false otherwise.
    static bool showReputationDialog(engine::Node* node, int minRequests, int maxTimes);

    GameReputationLayer();
    bool init() override;

    virtual void confirmCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void cancelCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void feedbackCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void menuYesCallback(engine::Ref* sender);
    void menuNoCallback(engine::Ref* sender);

private:
    void initCommentPictures(bool plain);
    bool initLayout(const std::string& folderFile, bool plain);
    void initLanguagePictures(bool plain);
    void initSuffixPictures(bool plain);
    // The confirm and cancel buttons right- and left-aligned under the background.
    void addButtonsUnder(engine::Node* background, const std::string& yes, const std::string& no);
    void swallowTouches();

    engine::RefPtr<engine::EventListenerTouchOneByOne> m_listener;
};
