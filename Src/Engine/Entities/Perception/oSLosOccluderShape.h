#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Scene/oCBasicQuadTree2.h"

#include <cstdint>

class oC2dEdgeMesh;

// One occluder segment as an item of the line-of-sight tree (always in the
// node list of its cell): start (x, z) and vector (end - start). The box
// starts inverted (min = +FLT_MAX, max = -FLT_MAX).
struct oSLosOccluderEdge : public oSBasicQuadTree2Item
{
    oSLosOccluderEdge();
    oSLosOccluderEdge(const oSLosOccluderEdge&);
    oSLosOccluderEdge& operator=(const oSLosOccluderEdge&);

    float m_fStartX = 0.0f;
    float m_fStartZ = 0.0f;
    float m_fVectorX = 0.0f;
    float m_fVectorZ = 0.0f;
};

// The segments of one occluder: a 2D edge mesh (not owned) placed by a 2D
// transform {a, b, c, d, tx, tz} that maps a mesh point (x, y) to
// (a x + c y + tx, b x + d y + tz), one segment per mesh edge. Update makes
// the segments follow the mesh and the transform; a filed segment whose box
// changed is re-filed. Destroying a shape unregisters it first. Main thread
// only.
class oSLosOccluderShape
{
public:
    oSLosOccluderShape() = default;
    oSLosOccluderShape(const oSLosOccluderShape&) = delete;
    oSLosOccluderShape& operator=(const oSLosOccluderShape&) = delete;
    ~oSLosOccluderShape() { Unregister(); }

    void SetMesh(const oC2dEdgeMesh* a_pMesh) { m_pMesh = a_pMesh; }
    void SetTransform(float a_fA, float a_fB, float a_fC, float a_fD, float a_fTx, float a_fTz);
    // Files every segment in the tree (item count + 1 each); a shape filed
    // elsewhere leaves that tree first.
    void Register(oCBasicQuadTree2* a_pTree);
    // Unfiles every segment (item count - 1 each) and forgets the tree.
    void Unregister();
    // Segments from the mesh's edges through the transform. An edge naming
    // a vertex the mesh does not have gives an empty segment at the origin.
    void Update();

    const oCTVector<oSLosOccluderEdge>& GetEdges() const { return m_vEdges; }
    oCBasicQuadTree2* GetTree() const { return m_pTree; }

    float m_fA = 1.0f, m_fB = 0.0f, m_fC = 0.0f, m_fD = 1.0f, m_fTx = 0.0f, m_fTz = 0.0f;

private:
    const oC2dEdgeMesh* m_pMesh = nullptr;
    oCBasicQuadTree2* m_pTree = nullptr;
    // Resized only while no segment is filed (filed items are linked).
    oCTVector<oSLosOccluderEdge> m_vEdges;
};
