/*
 * Limits the drawing of a node's children to an area described by polygons taken from a separate
 * stencil subtree. The same polygons feed the renderer's mask in visit() and the point tests used
 * for hit-testing, so what is seen and what can be touched agree. The stencil is not in the child
 * list, so this class has to hold its reference and pass on the enter, exit and cleanup calls
 * itself.
 */
#include "engine/ClippingNode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/Layer.h"
#include "engine/ProgressTimer.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"

namespace engine {

namespace {

// Walks the subtree and appends each node's coverage in world space. A hidden node ends the walk
// for everything below it, while a visible node without coverage of its own still has its children
// visited.
void collect(const Node* node, const AffineTransform& parentToWorld, std::vector<std::vector<Vec2>>* out) {
    if (!node || !node->isVisible()) return;
    AffineTransform toWorld = node->getNodeToParentTransform().concat(parentToWorld);
    for (auto& polygon : ClippingNode::nodeCoverage(node)) {
        for (Vec2& p : polygon) p = toWorld.apply(p);
        out->push_back(std::move(polygon));
    }
    for (const Node* child : node->getChildren()) collect(child, toWorld, out);
}

}  // namespace

ClippingNode::ClippingNode() = default;

ClippingNode::~ClippingNode() {
    if (m_stencil) m_stencil->release();
}

ClippingNode* ClippingNode::create() { return createInstance<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) { return createInstance<ClippingNode>(stencil); }

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

// The new stencil is retained before the old one is released, in case the old one held the last
// reference to it, for example as its child. While this node is running, the old stencil is sent
// its exit calls and the new one its enter calls.
void ClippingNode::setStencil(Node* stencil) {
    if (stencil == m_stencil) return;
    if (stencil) stencil->retain();
    if (m_stencil) {
        if (m_running) {
            m_stencil->onExitTransitionDidStart();
            m_stencil->onExit();
        }
        m_stencil->release();
    }
    m_stencil = stencil;
    if (m_stencil && m_running) {
        m_stencil->onEnter();
        // If the transition is still under way, this call is left to onEnterTransitionDidFinish(),
        // which passes it on later.
        if (m_transitionFinished) m_stencil->onEnterTransitionDidFinish();
    }
}

// A draw node gives its own shapes; the listed kinds give their content rectangle, and a sprite
// needs a texture to count. Other kinds, and empty sizes, cover nothing.
std::vector<std::vector<Vec2>> ClippingNode::nodeCoverage(const Node* node) {
    if (auto* drawNode = dynamic_cast<const DrawNode*>(node)) return drawNode->coveragePolygons();
    bool rectangular = (dynamic_cast<const Sprite*>(node) && static_cast<const Sprite*>(node)->getTexture()) ||
                       dynamic_cast<const LayerColor*>(node) || dynamic_cast<const Label*>(node) ||
                       dynamic_cast<const LabelAtlas*>(node) || dynamic_cast<const ProgressTimer*>(node);
    const Size& s = node->getContentSize();
    if (!rectangular || s.width <= 0 || s.height <= 0) return {};
    return {{Vec2(0, 0), Vec2(s.width, 0), Vec2(s.width, s.height), Vec2(0, s.height)}};
}

bool ClippingNode::pointInPolygon(const std::vector<Vec2>& polygon, const Vec2& point) {
    // Non-zero winding, as the drawing fills; points on an edge count as inside.
    int winding = 0;
    size_t n = polygon.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[(i + 1) % n];
        // Twice the signed area of the triangle a, b, point. Divided by the edge's length it is
        // the distance from the line, hence the tolerance scaled by length. The range checks then
        // keep the point within the segment's ends.
        float cross = (b - a).cross(point - a);
        bool onSegment = std::fabs(cross) <= 1e-4f * std::max(1.f, (b - a).length()) &&
                         point.x >= std::min(a.x, b.x) - 1e-4f && point.x <= std::max(a.x, b.x) + 1e-4f &&
                         point.y >= std::min(a.y, b.y) - 1e-4f && point.y <= std::max(a.y, b.y) + 1e-4f;
        if (onSegment) return true;
        // Counts edges crossing the point's height, upward ones as +1 and downward ones as -1, if
        // the point lies to their left or right respectively. For the square (0,0) to (10,10) and
        // the point (5,5), only the right edge counts, so winding is 1. For (-5,5) both sides
        // count and cancel to 0. Taking one end with <= and the other with > counts a shared
        // corner once.
        if (a.y <= point.y) {
            if (b.y > point.y && cross > 0) ++winding;
        } else if (b.y <= point.y && cross < 0) {
            --winding;
        }
    }
    return winding != 0;
}

std::vector<std::vector<Vec2>> ClippingNode::getStencilWorldPolygons() const {
    std::vector<std::vector<Vec2>> out;
    if (m_stencil) collect(m_stencil, getNodeToWorldTransform(), &out);
    return out;
}

bool ClippingNode::stencilCoversWorldPoint(const Vec2& worldPoint) const {
    for (const auto& polygon : getStencilWorldPolygons())
        if (pointInPolygon(polygon, worldPoint)) return true;
    return false;
}

bool ClippingNode::containsWorldPoint(const Vec2& worldPoint) const {
    // Inequality flips the answer when inverted. With no stencil nothing is covered, so the result
    // is simply m_inverted.
    return stencilCoversWorldPoint(worldPoint) != m_inverted;
}

bool ClippingNode::isWorldPointVisibleThroughClipping(const Node* node, const Vec2& worldPoint) {
    // Starts at the parent, since a clipping node limits its children and not itself. A null node
    // counts as visible.
    for (const Node* n = node ? node->getParent() : nullptr; n; n = n->getParent()) {
        auto* clip = dynamic_cast<const ClippingNode*>(n);
        if (clip && !clip->containsWorldPoint(worldPoint)) return false;
    }
    return true;
}

// On entering, the node goes before its stencil; on exit and cleanup the stencil goes first, so it
// is active only while its owner is.
void ClippingNode::onEnter() {
    Node::onEnter();
    if (m_stencil) m_stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (m_stencil) m_stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (m_stencil) m_stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (m_stencil) m_stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (m_stencil) m_stencil->cleanup();
    Node::cleanup();
}

std::string ClippingNode::describe() const {
    char buf[48];
    snprintf(buf, sizeof buf, " alpha=%g", m_alphaThreshold);
    return std::string("stencil=") + (m_stencil ? m_stencil->getClassName() : std::string("none")) +
           (m_inverted ? " inverted" : "") + buf;
}

// The mask is opened even with no polygons, because that hides everything, or nothing when
// inverted. Each beginMask needs its endMask, so a new early return must not come between them.
void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    if (!m_visible) return;
    AffineTransform toWorld = getNodeToParentTransform().concat(parentToWorld);
    std::vector<std::vector<Vec2>> polygons;
    if (m_stencil) collect(m_stencil, toWorld, &polygons);
    renderer->beginMask(polygons, m_inverted);
    size_t i = 0;
    // Children with negative order are drawn behind the node's own drawing: orders -2, -1, 0, 3
    // put two before draw() and two after. The loop stops at the first order of 0 or more, so it
    // relies on m_children being sorted.
    for (; i < m_children.size() && m_children[i]->getLocalZOrder() < 0; ++i) m_children[i]->visit(renderer, toWorld);
    draw(renderer, toWorld);
    for (; i < m_children.size(); ++i) m_children[i]->visit(renderer, toWorld);
    renderer->endMask();
}

}  // namespace engine
