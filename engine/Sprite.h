#pragma once
// A picture node: a texture (or a rectangle of it, or a sprite frame), flips, tint and opacity.
// Its content size is the picture's (untrimmed) size. A missing picture still makes a sprite:
// it shows the texture cache's placeholder of the stated size.
#include <string>

#include "engine/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    static Sprite* create();  // no picture
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null (logged by the cache) when the frame is not in the sprite-frame cache.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    Sprite();
    ~Sprite() override;
    bool init() override;
    // False for an empty name.
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& frameName);

    // ---- re-picturing ----
    // The whole picture of the file; the texture rectangle and content size follow it.
    virtual void setTexture(const std::string& filename);
    // Keeps the texture rectangle (set it after when the size changes), except for a sprite that
    // had no texture, which takes the whole picture.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_texture; }
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }
    virtual void setSpriteFrame(SpriteFrame* frame);
    // No change (logged by the cache) when the frame is not there.
    virtual void setSpriteFrame(const std::string& frameName);
    void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }
    // A new frame (autoreleased) of what the sprite shows now, carrying its name.
    SpriteFrame* getSpriteFrame() const;
    SpriteFrame* displayFrame() const { return getSpriteFrame(); }
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // Shows frame `index` of an animation in the animation cache; no change when either is missing.
    void setDisplayFrameWithAnimationName(const std::string& animationName, size_t index);

    // The picture's name: the sprite frame's name or the picture file as asked for.
    const std::string& getPictureName() const { return m_pictureName; }

    // ---- flips and blending ----
    void setFlippedX(bool flipped) { m_flippedX = flipped; }
    void setFlippedY(bool flipped) { m_flippedY = flipped; }
    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }
    void setFlipX(bool flipped) { setFlippedX(flipped); }
    void setFlipY(bool flipped) { setFlippedY(flipped); }
    bool isFlipX() const { return m_flippedX; }
    bool isFlipY() const { return m_flippedY; }
    void setBlendFunc(const BlendFunc& blendFunc) { m_blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }

    // file=NAME [rect=(x,y,w,h)] [flipX] [flipY] [placeholder]
    std::string describe() const override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    // The picture in the current node space of the renderer, at the sprite's content rectangle,
    // with the given tint and opacity (0..1); for nodes that draw a sprite's picture themselves.
    void drawPicture(Renderer* renderer, const Color3B& tint, float opacity) const;

protected:
    void applyFrameGeometry(const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);

    Texture2D* m_texture = nullptr;  // retained
    Rect m_rect;
    bool m_rectRotated = false;
    Vec2 m_frameOffset;      // trim offset of a sprite frame (y up, from the centre)
    std::string m_pictureName;
    bool m_flippedX = false;
    bool m_flippedY = false;
    BlendFunc m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
