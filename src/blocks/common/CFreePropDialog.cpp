/*
 * Builds the dialogs that offer a prop for gold, one template instance per kind. init() looks up
 * the kind's row in the offer table and lays out its picture, name, price, description and the
 * player's gold from the board's size. setGold() fills in the gold, which reads 0 until then. The
 * sure button reports the row's code to the owner and closes the dialog; cancel closes it without
 * a report, and no gold is taken here.
 */
#include "blocks/common/CFreePropDialog.h"

#include <string>

#include "blocks/common/TetrisTexts.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {
const engine::Color3B kTextColour(200, 200, 200);

// Indexed by FreePropKind without a range check, so the rows must stay in the order of the enum.
// The texts are held as addresses of the text pointers, so each dialog reads the text that is
// current when it is made.
const FreePropOffer kOffers[] = {
    {"main/ico_reset_controller.png", &Ln_RefreshBlockName, &Ln_RefreshBlockInfo, FREE_CODE_REFRESH},
    {"main/ico_add_cell.png", &Ln_AddBlockName, &Ln_AddBlockInfo, FREE_CODE_ADD_CELL},
    {"main/ico_del_cell.png", &Ln_DeleteBlockName, &Ln_DeleteBlockInfo, FREE_CODE_DEL_CELL},
};

engine::ui::Text* addText(engine::Node* board, const char* text, float size, const engine::Vec2& position) {
    // A null text becomes an empty one, as a string cannot be built from null.
    engine::ui::Text* label = engine::ui::Text::create(text ? text : "", "", size);
    label->setPosition(position);
    label->setColor(kTextColour);
    board->addChild(label, 2);
    return label;
}
}  // namespace

const FreePropOffer& FreePropOfferOf(FreePropKind kind) { return kOffers[kind]; }

template <FreePropKind Kind>
bool CFreePropDialog<Kind>::init(int zOrder, int n) {
    if (!initDialog(zOrder, "")) return false;
    m_n = n;
    const FreePropOffer& offer = FreePropOfferOf(Kind);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* board = engine::Sprite::create("main/ico_dialogBg.png");
    if (!board) return false;
    board->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(board, 1);
    const engine::Size box = board->getContentSize();

    engine::Sprite* prop = engine::Sprite::create(offer.picture);
    const engine::Size propSize = prop->getContentSize();
    // Placed from the board's top left: an 80 by 80 picture on a board 600 high stands at x 120, y
    // 600 - 40 - 70 = 490.
    prop->setPosition(engine::Vec2(propSize.width + 40, box.height - propSize.height / 2 - 70));
    board->addChild(prop, 1);

    engine::ui::Text* name = addText(board, *offer.name, 36, engine::Vec2(box.width / 3 + 60, prop->getPositionY()));
    // Follows the name's height: a name at y 490 that is 40 high puts the price at 490 - 20 - 50 =
    // 420.
    const float priceY = name->getPositionY() - name->getContentSize().height / 2 - 50;
    engine::ui::Text* price =
        addText(board, TetrisTextWithNumber(Ln_PopALiveInfo, PRICE).c_str(), 26,
                engine::Vec2(box.width / 3, priceY));
    price->setTextColor(engine::Color4B(222, 222, 0, 255));

    engine::ui::Text* info = addText(board, *offer.info, 32, engine::Vec2(box.width / 2, box.height / 2));
    info->setTextAreaSize(engine::Size(500, 180));
    info->setTextHorizontalAlignment(engine::TextHAlignment::CENTER);
    info->setTextVerticalAlignment(engine::TextVAlignment::CENTER);

    m_gold = addText(board, "0", 36, engine::Vec2(box.width * 7 / 8, box.height / 2 + 150));
    engine::Sprite* goldIcon = engine::Sprite::create("main/ico_gold.png");
    goldIcon->setPosition(engine::Vec2(box.width * 3 / 4, box.height / 2 + 150));
    board->addChild(goldIcon, 2);

    // These two sprites only give their heights for placing the buttons and are not added to the
    // board; a picture 60 high puts its button at y 70.
    engine::Sprite* cancelPicture = engine::Sprite::create("main/ico_cancel.png");
    engine::Sprite* surePicture = engine::Sprite::create("main/ico_sure.png");
    addButton(board, "main/ico_cancel.png",
              engine::Vec2(box.width / 4, cancelPicture->getContentSize().height / 2 + 40), TAG_CANCEL, 2);
    addButton(board, "main/ico_sure.png",
              engine::Vec2(box.width * 3 / 4, surePicture->getContentSize().height / 2 + 40), TAG_SURE, 2);
    listenForTouches();
    return true;
}

template <FreePropKind Kind>
void CFreePropDialog<Kind>::setGold(int gold) {
    if (m_gold) m_gold->setString(std::to_string(gold));
}

template <FreePropKind Kind>
void CFreePropDialog<Kind>::onButton(int tag) {
    if (tag == TAG_SURE) {
        report(FreePropOfferOf(Kind).code);
        removeFromParent();
    } else if (tag == TAG_CANCEL) {
        removeFromParent();
    }
}

// The member bodies live here and the header declares these instances extern, so a new kind needs
// a line in both places as well as a table row.
template class CFreePropDialog<FREE_PROP_REFRESH>;
template class CFreePropDialog<FREE_PROP_ADD_CELL>;
template class CFreePropDialog<FREE_PROP_DEL_CELL>;
