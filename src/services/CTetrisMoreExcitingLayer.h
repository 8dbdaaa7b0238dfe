#pragma once
// The block games' recommended-apps list: the same list, portrait only, its columns placed from
// the horizontal centre so that wider screens keep the rows centred.
#include <functional>

#include "services/CMoreExcitingLayer.h"

class CTetrisMoreExcitingLayer : public CMoreExcitingLayer {
public:
    static CTetrisMoreExcitingLayer* create(std::function<void()> onBack);
    using CMoreExcitingLayer::init;
    bool init(std::function<void()> onBack);
    void CreateBgLayout() override;

protected:
    CommendAppList::Columns listColumns(bool landscape) const override;
    const char* sourceFile() const override { return __FILE__; }
};
