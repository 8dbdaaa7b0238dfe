#pragma once
// The video hint offer and the end-of-pass hook. A rewarded video watched anywhere in the puzzle
// raises the flag; the first of the puzzle's scenes whose update sees it shows the offer of one hint.
#include "engine/Ref.h"
#include "engine/ui/Widget.h"

namespace engine {
class Node;
}

extern int g_sQORVEX_WATCH_VIDEO_FLAG;

// Result callback of the puzzle's rewarded-video buttons; the result code does not matter.
void watchVideoCallback(int result);
// The offer of one hint over node, even over another pop-up.
void CreateQorvexVideoUI(engine::Node* node);
void QorvexVideoBtnCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
// For the scenes' update: shows the offer on the scene when a video reward came in.
void QorvexShowVideoOfferIfDue(engine::Node* scene);
// At the end of a pass: the rating prompt where the build region asks for it, else an interstitial.
void Qorvex_OverShow(int flag, engine::Node* node);
