#pragma once
// The rate-to-unlock dialog: a modal, dimmed layer that invites the player to rate the app. Its
// confirm button (tag 1) closes it and opens the store's rating page; the reward and the unlock
// follow from the platform's comment check. Its other button (tag 2) closes it.
//
// Resources in the folder given to create: the layout folder + "/CommentUnlockLayer.json" with
// the buttons "btn_zan" (confirm) and "btn_next" (close); without that file, the pictures
// "/bg.png", "/yes.png" and "/no.png" of the folder.
#include "engine/Layer.h"
#include "engine/ui/Widget.h"

class CCommentUnlockLayer : public engine::LayerColor {
public:
    // Null when it cannot be built. The caller adds it to a node; z is its local z-order.
    static CCommentUnlockLayer* create(int z, const char* folder);

    CCommentUnlockLayer();
    ~CCommentUnlockLayer() override;
    using engine::LayerColor::init;
    virtual bool init(int z, const char* folder);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void touchEventItem(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    enum { TAG_CONFIRM = 1, TAG_CLOSE = 2 };

private:
    bool buildFromLayout(const std::string& layoutFile);
    void buildFromPictures(const std::string& folder);
};
