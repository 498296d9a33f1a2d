/*
 * Turns the edges of a 2D mesh into placed segments with bounding boxes, and keeps them filed in a
 * quad tree for line-of-sight queries. The mesh and transform setters only store their input;
 * Update computes the segments from it, and Register or Unregister links them to a tree or takes
 * them out. The tree is handed pointers into m_vEdges, so the array may change size only after
 * Unregister.
 */
#include "Engine/Entities/Perception/oSLosOccluderShape.h"

#include "Engine/Entities/Perception/oC2dEdgeMesh.h"

#include <algorithm>
#include <cfloat>

oSLosOccluderEdge::oSLosOccluderEdge()
{
    m_oBox = oSQuadBox2{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    m_bActive = true;
}

// A copy is outside any tree: only the geometry is copied.
oSLosOccluderEdge::oSLosOccluderEdge(const oSLosOccluderEdge& a_rOther)
    : oSBasicQuadTree2Item(), m_fStartX(a_rOther.m_fStartX), m_fStartZ(a_rOther.m_fStartZ),
      m_fVectorX(a_rOther.m_fVectorX), m_fVectorZ(a_rOther.m_fVectorZ)
{
    m_oBox = a_rOther.m_oBox;
    m_bActive = true;
}

// The target keeps its own tree membership; only geometry and box come from the other edge.
oSLosOccluderEdge& oSLosOccluderEdge::operator=(const oSLosOccluderEdge& a_rOther)
{
    m_fStartX = a_rOther.m_fStartX;
    m_fStartZ = a_rOther.m_fStartZ;
    m_fVectorX = a_rOther.m_fVectorX;
    m_fVectorZ = a_rOther.m_fVectorZ;
    // A filed edge changes its box through SetBox so that the tree can move it; a plain write
    // would leave it in its old cell.
    if (!m_pTree)
        m_oBox = a_rOther.m_oBox;
    else
        SetBox(a_rOther.m_oBox);
    return *this;
}

void oSLosOccluderShape::SetTransform(float a_fA, float a_fB, float a_fC, float a_fD, float a_fTx, float a_fTz)
{
    m_fA = a_fA;
    m_fB = a_fB;
    m_fC = a_fC;
    m_fD = a_fD;
    m_fTx = a_fTx;
    m_fTz = a_fTz;
}

void oSLosOccluderShape::Register(oCBasicQuadTree2* a_pTree)
{
    // Runs before the new tree is stored because it clears m_pTree. Registering twice in one tree
    // therefore files each edge once.
    Unregister();
    m_pTree = a_pTree;
    if (!a_pTree)
        return;
    // Before the first Update there are no edges to file, but the tree is remembered and Update
    // files them.
    for (std::uint32_t i = 0; i < m_vEdges.Count(); ++i)
        a_pTree->Insert(&m_vEdges[i]);
}

void oSLosOccluderShape::Unregister()
{
    for (std::uint32_t i = 0; i < m_vEdges.Count(); ++i)
        if (m_vEdges[i].m_pTree)
            m_vEdges[i].m_pTree->Remove(&m_vEdges[i]);
    m_pTree = nullptr;
}

void oSLosOccluderShape::Update()
{
    const std::uint32_t uEdges = m_pMesh ? m_pMesh->m_vEdges.Count() : 0;
    bool bRefile = false;
    // Only a changed edge count rebuilds the array; otherwise the edges are rewritten in place and
    // stay filed.
    if (uEdges != m_vEdges.Count())
    {
        // Unregister forgets the tree, so it is saved here and put back for the refiling at the
        // end.
        oCBasicQuadTree2* pTree = m_pTree;
        Unregister();
        m_pTree = pTree;
        m_vEdges.Clear();
        for (std::uint32_t i = 0; i < uEdges; ++i)
            m_vEdges.Add(oSLosOccluderEdge());
        bRefile = pTree != nullptr;
    }
    for (std::uint32_t i = 0; i < uEdges; ++i)
    {
        const oS2dEdge& rEdge = m_pMesh->m_vEdges[i];
        const std::uint32_t uVertices = m_pMesh->m_vVertices.Count();
        const oCVec2 v2P0 = rEdge.m_uFirst < uVertices ? m_pMesh->m_vVertices[rEdge.m_uFirst] : oCVec2(0.0f, 0.0f);
        // A bad second index repeats the first point, which gives a zero vector.
        const oCVec2 v2P1 = rEdge.m_uSecond < uVertices ? m_pMesh->m_vVertices[rEdge.m_uSecond] : v2P0;
        // With {0, 1, -1, 0, 10, 20}, mesh point (2, 3) lands at x = -3 + 10 = 7, z = 2 + 20 = 22.
        const float x0 = m_fA * v2P0.m_fX + m_fC * v2P0.m_fY + m_fTx, z0 = m_fB * v2P0.m_fX + m_fD * v2P0.m_fY + m_fTz;
        const float x1 = m_fA * v2P1.m_fX + m_fC * v2P1.m_fY + m_fTx, z1 = m_fB * v2P1.m_fX + m_fD * v2P1.m_fY + m_fTz;
        oSLosOccluderEdge& rSegment = m_vEdges[i];
        rSegment.m_fStartX = x0;
        rSegment.m_fStartZ = z0;
        rSegment.m_fVectorX = x1 - x0;
        rSegment.m_fVectorZ = z1 - z0;
        // Re-filed by SetBox when filed and changed.
        rSegment.SetBox(oSQuadBox2{std::min(x0, x1), std::min(z0, z1), std::max(x0, x1), std::max(z0, z1)});
    }
    // New edges are inserted only now, since until the loop above they held inverted boxes.
    if (bRefile)
        for (std::uint32_t i = 0; i < m_vEdges.Count(); ++i)
            m_pTree->Insert(&m_vEdges[i]);
}
