/*
 * Extends the engine's menu by letting callers switch its listener's swallowing and ask which item
 * lies under a touch. Creation fails when the base class leaves no listener, so a menu from
 * createWithArray has one to switch.
 */
#include "shell/VYK_Menu.h"

#include <new>

#include "engine/EventDispatcher.h"

VYK_Menu* VYK_Menu::createWithArray(const std::vector<engine::MenuItem*>& items) {
    auto* menu = new (std::nothrow) VYK_Menu();
    if (menu && menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool VYK_Menu::init() { return initWithArray({}); }

bool VYK_Menu::initWithArray(const std::vector<engine::MenuItem*>& items) {
    // The engine's menu keeps its listener for subclasses; that is the one switched here.
    return engine::Menu::initWithArray(items) && m_touchListener != nullptr;
}

void VYK_Menu::setSwallowTouches(bool swallow) {
    if (m_touchListener) m_touchListener->setSwallowTouches(swallow);
}

engine::MenuItem* VYK_Menu::checkOnTouch(engine::Touch* touch) {
    if (!isEnabled() || !isVisible()) return nullptr;
    // isVisible is asked of every ancestor in turn, since a menu can be visible itself while a
    // parent hides it.
    for (engine::Node* node = getParent(); node; node = node->getParent())
        if (!node->isVisible()) return nullptr;
    return getItemForTouch(touch);
}
