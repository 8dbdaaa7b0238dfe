#pragma once
// A node that owns a picture to draw into: between begin() and end(), nodes drawn with
// renderNode() (or visited with getRenderer()) land in it, world points one to one with its
// pixels, origin at its bottom left. It shows its picture through its sprite.
//
// saveToFile writes the picture at the end of the frame: a one-shot schedule of the director's
// scheduler calls onSaveToFile (which subclasses may extend), then the callback. The file goes
// below the writable folder. newImage() + Image::saveToFile saves at once.
#include <functional>
#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Texture2D.h"

typedef struct _cairo cairo_t;

namespace engine {

class Renderer;
class Sprite;

class RenderTexture : public Node {
public:
    using SaveCallback = std::function<void(RenderTexture*, const std::string&)>;

    static RenderTexture* create(int width, int height,
                                 Texture2D::PixelFormat format = Texture2D::PixelFormat::RGBA8888);
    static RenderTexture* create(int width, int height, Texture2D::PixelFormat format,
                                 unsigned int depthStencilFormat);
    RenderTexture();
    ~RenderTexture() override;
    bool initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format,
                                unsigned int depthStencilFormat = 0);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    bool isDrawing() const { return m_drawing != nullptr; }
    // Draws the node's subtree where it stands in the world; only between begin and end.
    void renderNode(Node* node);
    // The renderer between begin and end (null otherwise), for node->visit(renderer, transform).
    Renderer* getRenderer() const;
    // Fills the whole picture (no begin needed).
    void clear(float r, float g, float b, float a);
    void setClearColor(const Color4F& color) { m_clearColor = color; }
    const Color4F& getClearColor() const { return m_clearColor; }

    Sprite* getSprite() const { return m_sprite; }
    Texture2D* getTexture() const { return m_texture; }
    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Texture2D::PixelFormat getPixelFormat() const { return m_format; }

    // A copy of the picture (autoreleased): upright, top row first, when flipImage; else bottom
    // row first, as a GL read-back gives it. Null before the picture exists.
    Image* newImage(bool flipImage = true);

    // The format from the name's extension (.jpg / .jpeg: JPEG, otherwise PNG). JPEG carries no
    // alpha, so it is written as RGB whatever isRGBA says. False when the name is empty.
    bool saveToFile(const std::string& filename, bool isRGBA = true, const SaveCallback& callback = nullptr);
    bool saveToFile(const std::string& filename, Image::Format format, bool isRGBA = true,
                    const SaveCallback& callback = nullptr);
    // The deferred save itself: writes the picture to `fullPath`, as RGB when !isRGBA.
    virtual void onSaveToFile(const std::string& fullPath, bool isRGBA);
    // Whether the last write of onSaveToFile succeeded.
    bool lastSaveSucceeded() const { return m_lastSaveOk; }
    bool hasPendingSave() const { return m_pendingSave != nullptr; }

    std::string describe() const override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

private:
    struct PendingSave {
        std::string fullPath;
        Image::Format format;
        bool isRGBA;
        SaveCallback callback;
    };
    void runPendingSave();

    int m_width = 0;
    int m_height = 0;
    Texture2D::PixelFormat m_format = Texture2D::PixelFormat::RGBA8888;
    Texture2D* m_texture = nullptr;  // retained; holds the surface
    Sprite* m_sprite = nullptr;      // retained, not a child
    cairo_t* m_drawContext = nullptr;
    std::unique_ptr<Renderer> m_drawing;
    Color4F m_clearColor{0, 0, 0, 0};
    std::unique_ptr<PendingSave> m_pendingSave;
    Image::Format m_saveFormat = Image::Format::UNKNOWN;  // for the onSaveToFile of a pending save
    bool m_lastSaveOk = false;
};

}  // namespace engine
