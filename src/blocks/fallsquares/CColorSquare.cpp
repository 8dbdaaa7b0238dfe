/*
 * Shows one square by using a colour from 0 to 5 as the index of its picture and scaling that
 * picture to SIZE; the property is stored but has no effect on the picture.
 */
#include "blocks/fallsquares/CColorSquare.h"

#include "common/PUB_Random.h"

namespace {

const char* const kPictures[6] = {"cell/1.png", "cell/2.png", "cell/3.png", "cell/4.png", "cell/5.png", "cell/6.png"};

}  // namespace

CColorSquare* CColorSquare::create(int colour, int property) {
    return engine::createInstance<CColorSquare>(colour, property);
}

CColorSquare* CColorSquare::create() { return create(PUB_GetRandWithRange(0, 5), 0); }

// The copy takes colour and property alone; row, column and destroyMark start from their defaults.
CColorSquare* CColorSquare::clone() const { return create(m_colour, m_property); }

bool CColorSquare::init(int colour, int property) {
    if (colour < 0 || colour > 5 || !engine::Sprite::initWithFile(kPictures[colour])) return false;
    SetColorAndProperty(colour, property);
    return true;
}

void CColorSquare::SetColorAndPropertyByRand() { SetColorAndProperty(PUB_GetRandWithRange(0, 5), m_property); }

void CColorSquare::SetColorAndProperty(int colour, int property) {
    m_colour = colour;
    m_property = property;
    SetIconByColorAndProperty(colour, property);
}

void CColorSquare::SetIconByColorAndProperty(int colour, int) {
    if (colour < 0 || colour > 5) return;
    setTexture(kPictures[colour]);
    const float width = getContentSize().width;
    // A picture 148 wide gets the scale 74 / 148 = 0.5; a width of 0 must not reach the division.
    if (width > 0) setScale(SIZE / width);
}
