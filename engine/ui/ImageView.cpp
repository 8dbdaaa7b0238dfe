/*
 * Shows one picture as a protected child and ties the widget's size to it. Both init() overloads
 * end in loadTexture(), which swaps the renderer, records its source and passes the picture's size
 * on. onSizeChanged() refits the picture.
 */
#include "engine/ui/ImageView.h"

#include "engine/Sprite.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {
namespace ui {

ImageView::ImageView() = default;

ImageView* ImageView::create() { return createInstance<ImageView>(); }

ImageView* ImageView::create(const std::string& imageFileName, TextureResType texType) {
    // A nothrow new gives null on failure and deleting null does nothing, so one exit serves a
    // failed allocation and a failed init().
    ImageView* view = new (std::nothrow) ImageView();
    if (view && view->init(imageFileName, texType)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool ImageView::init() { return init("", TextureResType::LOCAL); }

bool ImageView::init(const std::string& imageFileName, TextureResType texType) {
    if (!Widget::init()) return false;
    m_ignoreSize = true;
    loadTexture(imageFileName, texType);
    return true;
}

void ImageView::loadTexture(const std::string& fileName, TextureResType texType) {
    if (m_image) removeProtectedChild(m_image);
    m_image = createWidgetPicture(fileName, texType);
    if (m_image) addProtectedChild(m_image, 0);
    // Recorded even when no picture was created, so getRenderFile() tells what was asked for.
    m_file = fileName;
    m_type = texType;
    updateContentSizeWithRendererSize(getVirtualRendererSize());
}

Size ImageView::getVirtualRendererSize() const { return m_image ? m_image->getContentSize() : Size::ZERO; }

Node* ImageView::getVirtualRenderer() { return m_image; }

void ImageView::onSizeChanged() {
    Widget::onSizeChanged();
    if (m_image) fitRenderer(m_image, m_image->getContentSize());
}

std::string ImageView::describe() const {
    std::string out;
    if (!m_file.empty()) describeField(out, "image", m_file);
    std::string base = Widget::describe();
    if (!base.empty()) out += out.empty() ? base : " " + base;
    return out;
}

}  // namespace ui
}  // namespace engine
