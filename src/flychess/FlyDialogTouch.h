#pragma once
// Shared by the aeroplane-chess dialogs: a dialog takes every touch that reaches it, so nothing
// under it reacts while it is open. Its own buttons are drawn above it and hear touches first.
#include <functional>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"

// Registers a swallowing one-by-one listener on the layer whose begin handler claims the touch.
void FlyDialogSwallowTouches(engine::Node* layer);

// Calls handler(widget) when a touch on the widget ends on it; the widget keeps itself alive
// through the handler even when the handler removes the dialog.
void FlyDialogOnRelease(engine::ui::Widget* widget, const std::function<void(engine::ui::Widget*)>& handler);
