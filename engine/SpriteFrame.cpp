/*
 * Builds autoreleased frames that tie a texture to a rectangle, rotation, trim offset and
 * untrimmed size. The factories end in the longest createWithTexture, whose initWithTexture call
 * supplies a default name and untrimmed size. Each frame owns one reference to its texture, so a
 * clone shares the pixels and not the frame object.
 */
#include "engine/SpriteFrame.h"

#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

SpriteFrame::~SpriteFrame() {
    if (m_texture) m_texture->release();
}

SpriteFrame* SpriteFrame::create(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;
    SpriteFrame* frame = createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
    // initWithTexture has already used the texture's path as the name; the requested file name
    // takes its place.
    if (frame) frame->setName(filename);
    return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    return create(filename, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;
    SpriteFrame* frame = createWithTexture(texture, rect, rotated, offset, originalSize);
    if (frame) frame->setName(filename);
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    SpriteFrame* frame = new (std::nothrow) SpriteFrame();
    if (frame && frame->initWithTexture(texture, rect, rotated, offset, originalSize)) {
        frame->autorelease();
        return frame;
    }
    delete frame;
    return nullptr;
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
    if (!texture) return false;
    setTexture(texture);
    m_rect = rect;
    m_rotated = rotated;
    m_offset = offset;
    // Both sides must be positive here, so an original size of 0x0 or 0x20 becomes the rectangle's
    // size.
    m_originalSize = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
    // A name set earlier survives a second initialisation.
    if (m_name.empty()) m_name = texture->getPath();
    return true;
}

SpriteFrame* SpriteFrame::clone() const {
    // Yields null for a frame without a texture, because initWithTexture refuses one.
    SpriteFrame* copy = createWithTexture(m_texture, m_rect, m_rotated, m_offset, m_originalSize);
    if (copy) copy->setName(m_name);
    return copy;
}

// Null is accepted and leaves the frame without a texture; the rectangle and other geometry stay
// unchanged.
void SpriteFrame::setTexture(Texture2D* texture) {
    if (texture == m_texture) return;
    if (texture) texture->retain();
    if (m_texture) m_texture->release();
    m_texture = texture;
}

}  // namespace engine
