#pragma once

#include "Engine/Scene/oSQuadBox2.h"
#include "Engine/Scene/oTQuadTreeLayered.h"

#include <cstdint>

// The 2D layered tree keeps the plane box (X and Z) of its agents; its
// setters skip an unchanged box; agents, layer arrays and child blocks come
// from the kernel's fixed-size pools.
struct oSQuadTree2Traits
{
    using Box = oSQuadBox2;
    static constexpr bool Pooled = true;
    static constexpr bool HasHeights = false;
    static constexpr bool SkipsSameBox = true;

    static Box ZeroBox() { return oSQuadBox2{0.0f, 0.0f, 0.0f, 0.0f}; }
    static Box ResetBox() { return oSQuadBox2::Reset(); }
    static Box FromBox3(const oCBox3& a_rBox) { return oQuadPlaneBox(a_rBox); }
    static Box Sphere(const oCVec3& a_v3Centre, float a_fRadius)
    {
        return oSQuadBox2{a_v3Centre.m_fX - a_fRadius, a_v3Centre.m_fZ - a_fRadius, a_v3Centre.m_fX + a_fRadius,
                          a_v3Centre.m_fZ + a_fRadius};
    }
    static bool Overlaps(const Box& a_rA, const Box& a_rB) { return a_rA.Overlaps(a_rB); }
    // A cell drawn from -depth / 2 to depth / 2 + 10 on the height axis;
    // its children are drawn too.
    static bool CellDrawBox(const Box& a_rBounds, uint32_t a_uDepth, oCBox3& a_rOut, oCColor&)
    {
        const float fDepth = float(a_uDepth);
        a_rOut = oCBox3(oCVec3(a_rBounds.m_fMinX, -fDepth * 0.5f, a_rBounds.m_fMinY),
                        oCVec3(a_rBounds.m_fMaxX, fDepth * 0.5f + 10.0f, a_rBounds.m_fMaxY));
        return true;
    }
    static oCBox3 AgentDrawBox(const Box& a_rBox)
    {
        return oCBox3(oCVec3(a_rBox.m_fMinX, -1.0f, a_rBox.m_fMinY), oCVec3(a_rBox.m_fMaxX, 1.0f, a_rBox.m_fMaxY));
    }
};

using oSQuadTree2Cell = oTSQuadTreeCell<oSQuadTree2Traits>;
using oCQuadTree2Agent = oTCQuadTreeAgent<oSQuadTree2Traits>;
using oCQuadTree2Traverser = oTCQuadTreeTraverser<oSQuadTree2Traits>;
using oCQuadTree2AgentList = oTCQuadTreeAgentList<oSQuadTree2Traits>;

extern template struct oTSQuadTreeCell<oSQuadTree2Traits>;
extern template class oTCQuadTreeAgent<oSQuadTree2Traits>;
extern template class oTCQuadTreeTraverser<oSQuadTree2Traits>;
extern template class oTCQuadTree<oSQuadTree2Traits>;

// The layered 2D quad tree over the ground plane.
class oCQuadTree2 final : public oTCQuadTree<oSQuadTree2Traits>
{
public:
    using oTCQuadTree::oTCQuadTree;
};
