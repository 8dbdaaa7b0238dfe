#pragma once
// One square of the falling colour-squares game: a picture per colour, scaled to the square size.
#include "engine/Sprite.h"

class CColorSquare : public engine::Sprite {
public:
    static constexpr int SIZE = 74;  // g_SizeColorSquare

    static CColorSquare* create(int colour, int property);
    // A random colour.
    static CColorSquare* create();
    CColorSquare* clone() const;
    using engine::Sprite::init;
    virtual bool init(int colour, int property);
    virtual void SetColorAndPropertyByRand();
    virtual void SetColorAndProperty(int colour, int property);
    void SetIconByColorAndProperty(int colour, int property);
    void SetProperty(int property) { m_property = property; }

    int getColour() const { return m_colour; }
    int getProperty() const { return m_property; }
    int row = -1;
    int column = -1;
    int destroyMark = 0;

private:
    int m_colour = 0;
    int m_property = 0;
};
