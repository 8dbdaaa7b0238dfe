/*
 * Checks by reference counts that a Shapes object keeps its cell sprite and tray node alive and
 * lets go of them when it is released. The test first takes its own reference to both, so they
 * outlive the shape and their counts can still be read afterwards.
 */
#include <gtest/gtest.h>

#include "blocks/common/Shapes.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"

TEST(ShapePictures, shapeHoldsItsCellSpritesAndTrayNodeUntilItGoes) {
    engine::Sprite* cell = engine::Sprite::create("cell/4.png");
    engine::LayerColor* tray = engine::LayerColor::create();
    ASSERT_TRUE(cell && tray);
    cell->retain();
    tray->retain();
    const unsigned int cellRefs = cell->getReferenceCount();
    const unsigned int trayRefs = tray->getReferenceCount();

    Shapes* shape = Shapes::initShape(10);
    shape->addCellSprite(cell);
    shape->setTrayNode(tray);
    EXPECT_EQ(cell->getReferenceCount(), cellRefs + 1);
    EXPECT_EQ(tray->getReferenceCount(), trayRefs + 1);
    shape->setTrayNode(tray);
    EXPECT_EQ(tray->getReferenceCount(), trayRefs + 1) << "setting the same node again keeps one reference";

    shape->release();
    EXPECT_EQ(cell->getReferenceCount(), cellRefs);
    EXPECT_EQ(tray->getReferenceCount(), trayRefs);
    cell->release();
    tray->release();
}
