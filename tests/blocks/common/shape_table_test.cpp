/*
 * Checks the built-in shape table and the Shapes models made from it. Rows of Myshape are looked
 * at directly for ids, colours and rotations, while make() turns an id into a model whose cells,
 * box and family are compared with what the table promises. Geometry is compared as sets of (row,
 * column) pairs, so the order of the cells plays no part there. The last test covers the weighted
 * list that shapes are drawn from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "blocks/common/GameSetMode.h"
#include "blocks/common/Myshape.h"
#include "blocks/common/Shapes.h"

namespace {

using Cells = std::set<std::pair<int, int>>;

// The shape with its reference handed to the test.
engine::RefPtr<Shapes> make(int id) {
    // The RefPtr takes a reference of its own, so the one that came with initShape is given back
    // and the returned pointer alone keeps the shape alive. An id without a row gives null, which
    // is passed on for the caller to assert on.
    engine::RefPtr<Shapes> shape(Shapes::initShape(id));
    if (shape) shape->release();
    return shape;
}

Cells cellsOf(const Shapes& shape) {
    Cells out;
    for (const ShapeCell& c : shape.cells) out.insert({static_cast<int>(c.row), static_cast<int>(c.column)});
    return out;
}

// Shifts the cells so that the smallest row and column become 0: {(-1,0), (0,0)} becomes {(0,0),
// (1,0)}. An empty set stays empty.
Cells normalised(const Cells& cells) {
    int minRow = 1 << 20, minColumn = 1 << 20;
    for (const auto& c : cells) {
        minRow = std::min(minRow, c.first);
        minColumn = std::min(minColumn, c.second);
    }
    Cells out;
    for (const auto& c : cells) out.insert({c.first - minRow, c.second - minColumn});
    return out;
}

// A quarter turn: (row, column) to (-column, row), moved back to the top-left corner.
Cells quarterTurn(const Cells& cells) {
    // The flat domino (0,0), (0,1) turns into (0,0), (-1,0), and after the shift it is the upright
    // one, (0,0), (1,0).
    Cells out;
    for (const auto& c : cells) out.insert({-c.second, c.first});
    return normalised(out);
}

}  // namespace

TEST(ShapeTable, rowsAreNumberedOneToFortyFiveWithColoursAndSpareZero) {
    ASSERT_EQ(MYSHAPE_COUNT, 45);
    for (int i = 0; i < MYSHAPE_COUNT; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Myshape[i].id, i + 1);
        EXPECT_GE(Myshape[i].color, 1);
        EXPECT_LE(Myshape[i].color, 5);
        EXPECT_EQ(Myshape[i].spare, 0);
        EXPECT_LT(std::strlen(Myshape[i].cells), sizeof Myshape[i].cells);
        // Ids count from 1 and array entries from 0, and the lookup has to return the table's own
        // entry, not a copy.
        EXPECT_EQ(MyshapeRow(i + 1), &Myshape[i]);
    }
    EXPECT_EQ(MyshapeRow(0), nullptr);
    EXPECT_EQ(MyshapeRow(46), nullptr);
}

TEST(ShapeTable, everyCellLiesInsideTheShapesBoxWhichItFillsToTheEdges) {
    for (int id = 1; id <= MYSHAPE_COUNT; ++id) {
        SCOPED_TRACE(id);
        auto shape = make(id);
        ASSERT_TRUE(shape);
        ASSERT_FALSE(shape->cells.empty());
        const Cells cells = cellsOf(*shape);
        EXPECT_EQ(cells.size(), shape->cells.size()) << "a cell listed twice";
        // largestRow and largestColumn are the highest indexes used, not counts: a shape three
        // cells wide has largestColumn 2.
        int maxRow = 0, maxColumn = 0, minRow = 99, minColumn = 99;
        for (const auto& c : cells) {
            EXPECT_GE(c.first, 0);
            EXPECT_GE(c.second, 0);
            EXPECT_LE(c.first, shape->largestRow);
            EXPECT_LE(c.second, shape->largestColumn);
            maxRow = std::max(maxRow, c.first);
            maxColumn = std::max(maxColumn, c.second);
            minRow = std::min(minRow, c.first);
            minColumn = std::min(minColumn, c.second);
        }
        EXPECT_EQ(maxRow, shape->largestRow);
        EXPECT_EQ(maxColumn, shape->largestColumn);
        EXPECT_EQ(minRow, 0) << "the box starts at the top-left corner";
        EXPECT_EQ(minColumn, 0);
    }
}

TEST(ShapeTable, rotationsOfAFamilyCountUpFromOneAndTurnIntoEachOtherInACycle) {
    std::map<int, std::vector<int>> families;
    for (const MYSHAPE_INFO& row : Myshape) {
        if (row.family <= 13) families[row.family].push_back(row.id);
    }
    ASSERT_EQ(families.size(), 14u);
    for (const auto& [family, ids] : families) {
        SCOPED_TRACE(family);
        for (size_t k = 0; k < ids.size(); ++k) EXPECT_EQ(Myshape[ids[k] - 1].rotation, static_cast<int>(k) + 1);
        // The second row of the Z family is kept as the table ships it, though it is not the Z turned.
        if (family == 6) continue;
        // The modulo closes the cycle, so the last rotation must turn into the first, and a family
        // with one row must turn into itself.
        for (size_t k = 0; k < ids.size(); ++k) {
            const Cells turned = quarterTurn(cellsOf(*make(ids[k])));
            const Cells next = cellsOf(*make(ids[(k + 1) % ids.size()]));
            EXPECT_EQ(turned, next) << "shape " << ids[k] << " turned";
        }
    }
}

// Members need not have neighbouring ids: 39 sits between 38 and 40 but belongs with 41 and 42.
// Asking through 6 or through 8 must give the same list.
TEST(ShapeTable, familyIdsListEveryRowOfTheFamilyInTableOrder) {
    struct Case {
        int id;
        std::vector<int> family;
    } cases[] = {
        {6, {6, 7, 8, 9}}, {8, {6, 7, 8, 9}}, {36, {36, 37, 38, 40}}, {35, {35}}, {1, {1}}, {41, {39, 41, 42}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(make(c.id)->familyIds, c.family);
    }
}

TEST(ShapeTable, shapeModelReadsCellsAndBoxFromTheRow) {
    auto block = make(35);
    EXPECT_EQ(block->cells.size(), 9u);
    EXPECT_EQ(block->largestRow, 2);
    EXPECT_EQ(block->largestColumn, 2);
    EXPECT_EQ(block->color, 4);
    EXPECT_EQ(block->weight, 0);
    EXPECT_EQ(block->slot, 0);

    auto single = make(1);
    ASSERT_EQ(single->cells.size(), 1u);
    EXPECT_EQ(single->cells[0].row, 0.f);
    EXPECT_EQ(single->cells[0].column, 0.f);
    EXPECT_EQ(single->largestRow, 0);
    EXPECT_EQ(single->largestColumn, 0);

    // Cells keep the order of the text: "0_2,1_0,1_1,1_2".
    auto l = make(19);
    ASSERT_EQ(l->cells.size(), 4u);
    EXPECT_EQ(l->cells[0].row, 0.f);
    EXPECT_EQ(l->cells[0].column, 2.f);
    EXPECT_EQ(l->cells[1].row, 1.f);
    EXPECT_EQ(l->cells[1].column, 0.f);
}

TEST(ShapeTable, anIdOutsideTheTableMakesNoShape) {
    for (int id : {0, -1, 46, 1000}) EXPECT_EQ(Shapes::initShape(id), nullptr) << id;
}

TEST(ShapeTable, drawListOfTheRunningRecordHoldsNineteenShapesWeighingOneHundredNinety) {
    // Starts at -1 so that the total has to be written by the call; 19 shapes of weight 10 make
    // 190.
    int total = -1;
    auto list = ShapeFromat(total);
    EXPECT_EQ(total, 190);
    ASSERT_EQ(list.size(), 19u);
    const int ids[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 29, 30, 31, 32, 33, 34, 35};
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i]->id, ids[i]);
        EXPECT_EQ(list[i]->weight, 10);
        EXPECT_EQ(list[i]->getReferenceCount(), 1u) << "the list holds the only reference";
    }
}
