/*
 * Holds a texture, a rectangle of it and its trim data, and turns them into one draw call. Loading
 * from a file, texture or frame goes through setTexture and then applyFrameGeometry, which also
 * sets the content size. The picture name is written last, because setTexture replaces it with the
 * texture's path. The sprite owns one reference to its texture, swapped in setTexture and dropped
 * in the destructor.
 */
#include "engine/Sprite.h"

#include <cstdio>

#include "engine/Animation.h"
#include "engine/AnimationCache.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

// Autoreleases the sprite only once init has succeeded. A failed one is in no pool yet, so it is
// deleted directly, and deleting null after a failed allocation does nothing.
template <typename Init>
Sprite* makeSprite(Init init) {
    Sprite* sprite = new (std::nothrow) Sprite();
    if (sprite && init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

}  // namespace

Sprite::Sprite() { m_anchorPoint = Vec2::ANCHOR_MIDDLE; }

Sprite::~Sprite() {
    if (m_texture) m_texture->release();
}

Sprite* Sprite::create() { return createInstance<Sprite>(); }

Sprite* Sprite::create(const std::string& filename) {
    return makeSprite([&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return makeSprite([&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrameName(frameName); });
}

bool Sprite::init() {
    if (!Node::init()) return false;
    // The empty rectangle gives a zero content size and lets the first setTexture call take the
    // whole picture.
    setTextureRect(Rect::ZERO);
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    if (filename.empty()) return false;
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture || !initWithTexture(texture)) return false;
    // Replaces the texture's path, stored by initWithTexture, with the name the caller asked for.
    m_pictureName = filename;
    return true;
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    if (filename.empty()) return false;
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture || !initWithTexture(texture, rect)) return false;
    m_pictureName = filename;
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture || !Node::init()) return false;
    // The order matters: on a sprite without a picture setTexture may pick the whole texture, and
    // the next call then puts the requested rectangle in place, even an empty one.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    // Set here as well because setTexture returns early, leaving the name alone, when the texture
    // is already the current one.
    m_pictureName = texture->getPath();
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    // A frame without a texture is refused here, whereas setSpriteFrame accepts one and clears the
    // sprite's texture.
    if (!frame || !frame->getTexture() || !Node::init()) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    return frame && initWithSpriteFrame(frame);
}

void Sprite::setTexture(const std::string& filename) {
    if (filename.empty()) return;
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return;
    setTexture(texture);
    // A sprite that already had a picture would keep its old rectangle otherwise. This call also
    // clears the rotation and trim offset left by an earlier sprite frame.
    setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
    m_pictureName = filename;
}

// Null drops the texture but leaves the rectangle, content size and name. A sprite showing 64x64
// that is set to null and then given a 128x128 texture therefore still shows a 64x64 rectangle.
void Sprite::setTexture(Texture2D* texture) {
    if (texture == m_texture) return;
    // Must be read before m_texture changes, since the whole-picture default below depends on it.
    bool hadNone = m_texture == nullptr;
    if (texture) texture->retain();
    if (m_texture) m_texture->release();
    m_texture = texture;
    if (texture) {
        m_pictureName = texture->getPath();
        if (hadNone && m_rect.size.width <= 0 && m_rect.size.height <= 0)
            setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
    }
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    applyFrameGeometry(rect, rotated, Vec2::ZERO, untrimmedSize);
}

// Replaces all the placement data together, so nothing of the previous frame lingers. One positive
// side is enough for originalSize to be used: 0x20 is kept as it is, while 0x0 falls back to the
// rectangle's size.
void Sprite::applyFrameGeometry(const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize) {
    m_rect = rect;
    m_rectRotated = rotated;
    m_frameOffset = offset;
    setContentSize(originalSize.width > 0 || originalSize.height > 0 ? originalSize : rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    RefPtr<SpriteFrame> keep(frame);  // the frame may be the only owner of its texture
    setTexture(frame->getTexture());
    applyFrameGeometry(frame->getRect(), frame->isRotated(), frame->getOffset(), frame->getOriginalSize());
    m_pictureName = frame->getName();
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (!m_texture) return nullptr;
    // The current content size serves as the untrimmed size, so the frame reflects whatever last
    // set it.
    SpriteFrame* frame = SpriteFrame::createWithTexture(m_texture, m_rect, m_rectRotated, m_frameOffset, m_contentSize);
    if (frame) frame->setName(m_pictureName);
    return frame;
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Only texture and rectangle are compared. Two frames with different names, offsets or
    // rotation count as the same when those two match.
    return frame && frame->getTexture() == m_texture && frame->getRect().equals(m_rect);
}

void Sprite::setDisplayFrameWithAnimationName(const std::string& animationName, size_t index) {
    Animation* animation = AnimationCache::getInstance()->getAnimation(animationName);
    // The index is unsigned, so the upper bound is the only check needed: with three frames, 0 to
    // 2 are accepted.
    if (!animation || index >= animation->getFrames().size()) return;
    setSpriteFrame(animation->getFrames()[index]->getSpriteFrame());
}

std::string Sprite::describe() const {
    std::string out = "file=" + m_pictureName;
    // The rectangle is printed only when it differs from the whole texture. Four floats in %g form
    // need about 60 bytes with the surrounding text, which fits the buffer.
    if (m_texture && !(m_rect.origin == Vec2::ZERO && m_rect.size.equals(m_texture->getContentSize()))) {
        char buf[96];
        snprintf(buf, sizeof buf, " rect=(%g,%g,%g,%g)", m_rect.origin.x, m_rect.origin.y, m_rect.size.width,
                 m_rect.size.height);
        out += buf;
    }
    if (m_flippedX) out += " flipX";
    if (m_flippedY) out += " flipY";
    if (m_texture && m_texture->isPlaceholder()) out += " placeholder";
    return out;
}

void Sprite::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    // drawPicture works in the renderer's current node space, so the transform has to be set
    // first; when setTransform returns false nothing is drawn.
    if (!m_texture || !renderer->setTransform(nodeToWorld)) return;
    drawPicture(renderer, m_displayedColor, m_displayedOpacity / 255.f);
}

// Content of 100x80 with a 60x40 rectangle and offset (5,-3) gives a destination at (25,17), still
// 60x40. Content larger than the rectangle thus centres the picture and does not stretch it.
void Sprite::drawPicture(Renderer* renderer, const Color3B& tint, float opacity) const {
    if (!m_texture) return;
    // A trimmed frame sits inside the untrimmed box, moved by its offset from the centre.
    Rect dest((m_contentSize.width - m_rect.size.width) * 0.5f + m_frameOffset.x,
              (m_contentSize.height - m_rect.size.height) * 0.5f + m_frameOffset.y, m_rect.size.width,
              m_rect.size.height);
    if (m_texture->isPlaceholder()) {
        // The placeholder box takes the whole content, whatever part of the sheet was asked for.
        renderer->drawPlaceholder(m_pictureName, Rect(Vec2::ZERO, m_contentSize), m_flippedX, m_flippedY, tint,
                                  opacity);
        return;
    }
    renderer->drawTexture(m_texture, m_rect, m_rectRotated, dest, m_flippedX, m_flippedY, tint, opacity);
}

}  // namespace engine
