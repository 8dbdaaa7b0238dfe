#pragma once
// A node whose children show only where its stencil covers (or only where it doesn't, when
// inverted). Coverage is geometric: the filled primitives of draw nodes and the content
// rectangles of sprites, colour layers, labels, atlas labels and progress timers, in the
// stencil's subtree, visible nodes only. The stencil is placed in the clipping node's space as
// a child would be, but it is not a child and is never drawn. Without a stencil (or with a hidden
// one) nothing shows, or everything when inverted.
//
// The alpha threshold is kept; coverage by geometry counts transparent pixels of a stencil
// picture as covered at any threshold.
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ClippingNode();
    ~ClippingNode() override;
    bool init() override;
    bool init(Node* stencil);

    Node* getStencil() const { return m_stencil; }
    void setStencil(Node* stencil);
    bool hasContent() const { return !m_children.empty(); }
    float getAlphaThreshold() const { return m_alphaThreshold; }
    void setAlphaThreshold(float threshold) { m_alphaThreshold = threshold; }
    bool isInverted() const { return m_inverted; }
    void setInverted(bool inverted) { m_inverted = inverted; }

    // The stencil's coverage as world-space polygons (their union is the covered area).
    std::vector<std::vector<Vec2>> getStencilWorldPolygons() const;
    bool stencilCoversWorldPoint(const Vec2& worldPoint) const;
    // True when a child drawn at the point shows through this node: inside the stencil, or
    // outside it when inverted. Hit-testing uses it to ignore touches on clipped-away content.
    bool containsWorldPoint(const Vec2& worldPoint) const;
    // The same for every clipping node among the node's ancestors: false when any hides the point.
    static bool isWorldPointVisibleThroughClipping(const Node* node, const Vec2& worldPoint);

    // The nodes whose coverage counts, as node-space polygons; empty for one that covers nothing.
    static std::vector<std::vector<Vec2>> nodeCoverage(const Node* node);
    static bool pointInPolygon(const std::vector<Vec2>& polygon, const Vec2& point);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

    // stencil=CLASS [inverted] alpha=T
    std::string describe() const override;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;

private:
    Node* m_stencil = nullptr;  // retained
    float m_alphaThreshold = 1.f;
    bool m_inverted = false;
};

}  // namespace engine
