#pragma once
// The block games' prop offers: redeal the offered shapes, fill a cell, empty a cell. They only
// ask; the owner checks gold and limits when the sure button reports the prop's code. The three
// differ only in their picture, texts and code, so one template serves them.
#include "blocks/common/CFreeDialog.h"

namespace engine {
namespace ui {
class Text;
}
}  // namespace engine

enum FreePropKind { FREE_PROP_REFRESH, FREE_PROP_ADD_CELL, FREE_PROP_DEL_CELL };

struct FreePropOffer {
    const char* picture;
    const char* const* name;  // table texts, read when the dialog is made
    const char* const* info;
    int code;
};
const FreePropOffer& FreePropOfferOf(FreePropKind kind);

template <FreePropKind Kind>
class CFreePropDialog : public CFreeDialog {
public:
    enum { TAG_SURE = 1, TAG_CANCEL = 2 };
    // The price the offer names.
    static constexpr int PRICE = 100;

    // n is kept and not otherwise used.
    static CFreePropDialog* create(int zOrder, int n = 0) {
        return engine::createInstance<CFreePropDialog>(zOrder, n);
    }
    virtual bool init(int zOrder, int n);
    void setGold(int gold);
    void onButton(int tag) override;

    engine::ui::Text* getGoldLabel() const { return m_gold; }

private:
    engine::ui::Text* m_gold = nullptr;
    int m_n = 0;
};

using CFreePropRefresh = CFreePropDialog<FREE_PROP_REFRESH>;
using CFreeAddCell = CFreePropDialog<FREE_PROP_ADD_CELL>;
using CFreeDelCell = CFreePropDialog<FREE_PROP_DEL_CELL>;

extern template class CFreePropDialog<FREE_PROP_REFRESH>;
extern template class CFreePropDialog<FREE_PROP_ADD_CELL>;
extern template class CFreePropDialog<FREE_PROP_DEL_CELL>;
