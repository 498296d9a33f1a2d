#pragma once

#include "Engine/Scene/oTQuadTreeLayered.h"

#include <cfloat>
#include <cstdint>

// The 3D layered tree keeps whole boxes: cells split in the ground plane and
// keep the height range of their contents, widened as agents arrive and
// recomputed by the rebalance pass. Its setters always relocate; agents,
// layer arrays and child blocks come from the heap.
struct oSQuadTree3Traits
{
    using Box = oCBox3;
    static constexpr bool Pooled = false;
    static constexpr bool HasHeights = true;
    static constexpr bool SkipsSameBox = false;

    static Box ZeroBox() { return oCBox3(oCVec3(0, 0, 0), oCVec3(0, 0, 0)); }
    static Box ResetBox()
    {
        return oCBox3(oCVec3(-FLT_MAX, -FLT_MAX, -FLT_MAX), oCVec3(-FLT_MAX, -FLT_MAX, -FLT_MAX));
    }
    static Box FromBox3(const oCBox3& a_rBox) { return a_rBox; }
    static Box Sphere(const oCVec3& a_v3Centre, float a_fRadius)
    {
        const oCVec3 v3R(a_fRadius, a_fRadius, a_fRadius);
        return oCBox3(a_v3Centre - v3R, a_v3Centre + v3R);
    }
    // Inclusive on the three axes.
    static bool Overlaps(const Box& a_rA, const Box& a_rB)
    {
        return a_rA.m_v3Max.m_fX >= a_rB.m_v3Min.m_fX && a_rA.m_v3Max.m_fY >= a_rB.m_v3Min.m_fY &&
               a_rA.m_v3Max.m_fZ >= a_rB.m_v3Min.m_fZ && a_rB.m_v3Max.m_fX >= a_rA.m_v3Min.m_fX &&
               a_rB.m_v3Max.m_fY >= a_rA.m_v3Min.m_fY && a_rB.m_v3Max.m_fZ >= a_rA.m_v3Min.m_fZ;
    }
    // A cell with an empty height range is a flat grey box from -0.1 to 0.1
    // and its children are not drawn; any other its 3D box.
    static bool CellDrawBox(const Box& a_rBounds, uint32_t, oCBox3& a_rOut, oCColor& a_rColor)
    {
        a_rOut = a_rBounds;
        if (a_rBounds.m_v3Max.m_fY > a_rBounds.m_v3Min.m_fY)
            return true;
        a_rOut.m_v3Min.m_fY = -0.1f;
        a_rOut.m_v3Max.m_fY = 0.1f;
        a_rColor = oCColor(0.5f, 0.5f, 0.5f, 1.0f);
        return false;
    }
    static oCBox3 AgentDrawBox(const Box& a_rBox) { return a_rBox; }
};

using oSQuadTree3Cell = oTSQuadTreeCell<oSQuadTree3Traits>;
using oCQuadTree3Agent = oTCQuadTreeAgent<oSQuadTree3Traits>;
using oCQuadTree3Traverser = oTCQuadTreeTraverser<oSQuadTree3Traits>;
using oCQuadTree3AgentList = oTCQuadTreeAgentList<oSQuadTree3Traits>;

extern template struct oTSQuadTreeCell<oSQuadTree3Traits>;
extern template class oTCQuadTreeAgent<oSQuadTree3Traits>;
extern template class oTCQuadTreeTraverser<oSQuadTree3Traits>;
extern template class oTCQuadTree<oSQuadTree3Traits>;

// The layered quad tree over 3D boxes.
class oCQuadTree3 final : public oTCQuadTree<oSQuadTree3Traits>
{
public:
    using oTCQuadTree::oTCQuadTree;
};
