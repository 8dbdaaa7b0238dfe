/*
 * Keeps a cairo image surface inside a texture and draws into it with a Renderer of its own
 * between begin and end. The sprite shares that texture, so what was drawn shows when the node
 * itself is drawn. Drawing and clearing mark the texture dirty once the pixels have changed. A
 * deferred save holds one pending request, and the scheduled closure that carries it out keeps a
 * reference to the node until then.
 */
#include "engine/RenderTexture.h"

#include <cairo.h>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"

namespace engine {

namespace {
const char* kSaveKey = "RenderTexture.saveToFile";
}

RenderTexture::RenderTexture() { m_anchorPoint = Vec2::ANCHOR_MIDDLE; }

// An open drawing is ended first, because end() still uses the texture's surface.
RenderTexture::~RenderTexture() {
    // No schedule can be left here: a pending save's schedule holds a reference to this.
    if (m_drawing) end();
    if (m_sprite) m_sprite->release();
    if (m_texture) m_texture->release();
}

RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format) {
    return create(width, height, format, 0);
}

RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format,
                                     unsigned int depthStencilFormat) {
    RenderTexture* rt = new (std::nothrow) RenderTexture();
    if (rt && rt->initWithWidthAndHeight(width, height, format, depthStencilFormat)) {
        rt->autorelease();
        return rt;
    }
    delete rt;
    return nullptr;
}

// The requested pixel format is only recorded for getPixelFormat; the surface is ARGB32 in every
// case, and the depth-stencil argument is ignored. After a failure the members set so far stay
// owned, and the destructor releases them.
bool RenderTexture::initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format, unsigned int) {
    if (!Node::init() || width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide) return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    Texture2D* texture = new (std::nothrow) Texture2D();
    bool ok = texture && texture->initWithSurface(surface, "RenderTexture");
    cairo_surface_destroy(surface);  // the texture holds its own reference
    if (!ok) {
        delete texture;
        return false;
    }
    // The reference from new is taken over here, so no retain is needed; the destructor gives it
    // back.
    m_texture = texture;
    m_sprite = Sprite::createWithTexture(texture);
    if (!m_sprite) return false;
    m_sprite->retain();
    m_sprite->setAnchorPoint(Vec2::ZERO);
    m_sprite->setPosition(Vec2::ZERO);
    m_width = width;
    m_height = height;
    m_format = format;
    setContentSize(Size(float(width), float(height)));
    return true;
}

// A second begin while drawing does nothing, so begins do not nest and one end() closes the
// drawing. World size and device rectangle are the same here, which makes the renderer's scale 1.
void RenderTexture::begin() {
    if (m_drawing || !m_texture) return;
    m_drawContext = cairo_create(m_texture->getSurface());
    m_drawing = std::make_unique<Renderer>(m_drawContext, Size(float(m_width), float(m_height)),
                                           Rect(0, 0, float(m_width), float(m_height)));
}

// Clearing comes first and works through a context of its own. If a drawing is already open, clear
// uses that context and begin changes nothing.
void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    clear(r, g, b, a);
    begin();
}

void RenderTexture::end() {
    if (!m_drawing) return;
    // The renderer goes before the context, since its destructor still restores the context's
    // saved state. The flush then completes pending drawing before the pixels are used elsewhere.
    m_drawing.reset();
    cairo_destroy(m_drawContext);
    m_drawContext = nullptr;
    cairo_surface_flush(m_texture->getSurface());
    m_texture->markDirty();
}

Renderer* RenderTexture::getRenderer() const { return m_drawing.get(); }

void RenderTexture::renderNode(Node* node) {
    if (m_drawing && node) m_drawing->drawNode(node);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    if (!m_texture) return;
    m_clearColor = Color4F(r, g, b, a);
    cairo_t* cr = m_drawContext ? m_drawContext : cairo_create(m_texture->getSurface());
    // Transform and clip are dropped inside a save, so the fill reaches every pixel and an open
    // drawing gets its state back afterwards. SOURCE replaces the pixels, alpha included: with the
    // default operator, clearing to (0, 0, 0, 0) would change nothing.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_reset_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, r, g, b, a);
    cairo_paint(cr);
    cairo_restore(cr);
    // Only a context made for this call is destroyed; the one of an open drawing stays for end().
    if (cr != m_drawContext) cairo_destroy(cr);
    m_texture->markDirty();
}

Image* RenderTexture::newImage(bool flipImage) {
    if (!m_texture || !m_texture->getSurface()) return nullptr;
    // Pending cairo drawing must be in the pixels before they are copied.
    cairo_surface_flush(m_texture->getSurface());
    Image* image = Image::create();
    if (!image || !image->initWithSurface(m_texture->getSurface())) return nullptr;
    // The surface is kept upright; a GL texture would read back bottom row first.
    if (!flipImage) image->flipVertically();
    return image;
}

bool RenderTexture::saveToFile(const std::string& filename, bool isRGBA, const SaveCallback& callback) {
    Image::Format format = Image::formatForFileName(filename) == Image::Format::JPG ? Image::Format::JPG
                                                                                       : Image::Format::PNG;
    return saveToFile(filename, format, isRGBA, callback);
}

bool RenderTexture::saveToFile(const std::string& filename, Image::Format format, bool isRGBA,
                               const SaveCallback& callback) {
    if (filename.empty() || !m_texture || (format != Image::Format::PNG && format != Image::Format::JPG))
        return false;
    // One request is kept at a time. A second call before the save has run replaces the path,
    // format and callback of the first and uses the schedule already in place, so only the later
    // request is written.
    bool wasPending = m_pendingSave != nullptr;
    m_pendingSave.reset(new PendingSave{FileUtils::getInstance()->getWritablePath() + filename, format, isRGBA,
                                        callback});
    if (!wasPending) {
        // The schedule keeps the texture alive until the save has run (or the schedule is dropped).
        RefPtr<RenderTexture> self(this);
        Director::getInstance()->getScheduler()->schedule([self](float) { self->runPendingSave(); }, this, 0.f, 0,
                                                          0.f, false, kSaveKey);
    }
    return true;
}

void RenderTexture::runPendingSave() {
    // The request is moved out before anything runs, so a callback that asks for another save
    // creates a new request instead of overwriting the one in use.
    std::unique_ptr<PendingSave> save = std::move(m_pendingSave);
    if (save) {
        m_saveFormat = save->format;
        onSaveToFile(save->fullPath, save->isRGBA);
        if (save->callback) save->callback(this, save->fullPath);
    }
}

void RenderTexture::onSaveToFile(const std::string& fullPath, bool isRGBA) {
    RefPtr<Image> image(newImage(true));
    // runPendingSave sets the format beforehand. In a direct call it is UNKNOWN, so the extension
    // decides, and PNG is used when that tells nothing. The member is reset so that a later direct
    // call does not inherit this one's format.
    Image::Format format = m_saveFormat;
    if (format == Image::Format::UNKNOWN) format = Image::formatForFileName(fullPath);
    if (format == Image::Format::UNKNOWN) format = Image::Format::PNG;
    m_saveFormat = Image::Format::UNKNOWN;
    m_lastSaveOk = image && image->saveToFile(fullPath, format, !isRGBA);
    if (!m_lastSaveOk) log("RenderTexture: saving \"%s\" failed", fullPath.c_str());
}

std::string RenderTexture::describe() const {
    return "size=" + std::to_string(m_width) + "x" + std::to_string(m_height);
}

void RenderTexture::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    // A picture being drawn into is not drawn into itself.
    if (!m_sprite || renderer == m_drawing.get()) return;
    // The sprite is not a child, so it is visited from here with this node's transform as its
    // parent's.
    m_sprite->visit(renderer, nodeToWorld);
}

}  // namespace engine
