#pragma once
// Pictures of the current frame: the director's running scene drawn at the design resolution
// (one pixel per design point), y of the world flipped so the picture stands upright.
#include <string>

namespace engine {

class Image;
class Node;

// Null (autoreleased otherwise) when no scene runs or the design size is empty.
Image* captureSnapshot();
// A new snapshot the caller owns and releases (from any thread: no pool holds it), or null.
Image* newSnapshot();
// Any node's subtree as it stands in the world, over a transparent background.
Image* captureNode(Node* node);
// Writes the snapshot as PNG (a relative path is taken below the writable folder); false when
// there is nothing to draw or the write fails.
bool saveSnapshot(const std::string& path);

}  // namespace engine
