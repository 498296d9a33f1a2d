/*
 * Keeps a set of ropes, each one a trail in the object's tank, and turns them into a ribbon mesh
 * once per step. AddRope lays the nodes. The scheduled _UpdateNodeCallback then pins the ends,
 * relaxes the inner nodes, refreshes each trail's box and rebuilds the shared mesh. Ropes are
 * owned here and their trails by the tank, so the two are always freed together.
 */
#include "Engine/Vfx/Trails/oCRopeTrail3dObject.h"

#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oI3dGraphNode.h"
#include "Engine/Scheduling/oCTArrayScheduleStep.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCRopeTrail3dObject, oCRopeTrail3dObject::ClassId, oITrailGraphic3dObject,
                            oEMetaRoute::Virtual)

namespace
{
using oCRopeStep = oCTArrayScheduleStep<oCRopeTrail3dObject, &oCRopeTrail3dObject::_UpdateNodeCallback>;
} // namespace

oCRopeTrail3dObject::~oCRopeTrail3dObject()
{
    // Must run in this destructor: once the derived part is gone, the virtual call would reach the
    // base's empty version and the step would keep a dead pointer.
    Unschedule();
    for (oSRope* p : m_vpRopes)
    {
        m_oTank.DestroyTrail(p->m_pTrail);
        delete p;
    }
    m_vpRopes.Clear();
}

void oCRopeTrail3dObject::Schedule()
{
    // Both attach hooks lead here, so a host already held means the step is joined; otherwise it
    // waits until node, graph and host all exist.
    if (m_pStepHost || !GetNode() || !GetNode()->GetGraph() || !GetNode()->GetGraph()->GetStepHost())
        return;
    m_pStepHost = GetNode()->GetGraph()->GetStepHost();
    oCRopeStep::Schedule(*m_pStepHost, this, StepPriority, ClassId, false);
}

void oCRopeTrail3dObject::Unschedule()
{
    if (!m_pStepHost)
        return;
    oCRopeStep::Unschedule(*m_pStepHost, this, StepPriority, ClassId);
    m_pStepHost = nullptr;
}

oSRope* oCRopeTrail3dObject::AddRope(const oCVec3& a_v3Start, const oCVec3& a_v3End, uint32_t a_uNodes)
{
    // A rope has two ends: fewer nodes would index before its first node.
    const uint32_t n = std::max(a_uNodes, 2u);
    oSRope* pRope = new oSRope();
    pRope->m_uNodeCount = n;
    pRope->m_v3Start = a_v3Start;
    pRope->m_v3End = a_v3End;
    pRope->m_pTrail = m_oTank.CreateTrail();
    pRope->m_pTrail->m_fLifeTime = 2.0f;
    oCTVector<oSTrailNode>& rv = pRope->m_pTrail->m_vNodes;
    rv.SetCapacity(n);
    for (uint32_t i = 0; i < n; ++i)
    {
        oSTrailNode oNode;
        if (i == 0)
        {
            oNode.SetPosition(a_v3Start);
            oNode.SetLife(0.0f);
        }
        else if (i == n - 1)
        {
            oNode.SetPosition(a_v3End);
            oNode.SetLife(1.0f);
        }
        else
        {
            const float d = 1.0f - 0.5f * float(i) / float(n);
            oNode.SetPosition(a_v3Start * (1.0f - d) + a_v3End * d);
            oNode.SetLife(float(i) / float(n));
        }
        rv.Add(oNode);
    }
    m_vpRopes.Add(pRope);
    return pRope;
}

void oCRopeTrail3dObject::RemoveRope(oSRope* a_pRope)
{
    uint32_t uIndex;
    // The pointer is only compared until it is found in the list, so a rope already removed is
    // never dereferenced.
    if (!a_pRope || m_vpRopes.IsEmpty() || !m_vpRopes.Find(a_pRope, &uIndex))
        return;
    m_vpRopes.RemoveAt(uIndex);
    m_oTank.DestroyTrail(a_pRope->m_pTrail);
    delete a_pRope;
}

void oCRopeTrail3dObject::Relax(oSRope& a_rRope, float a_fDt)
{
    oCTVector<oSTrailNode>& rv = a_rRope.m_pTrail->m_vNodes;
    const uint32_t n = rv.Count();
    rv[0].SetPosition(a_rRope.m_v3Start);
    rv[0].SetLife(0.0f);
    rv[n - 1].SetPosition(a_rRope.m_v3End);
    rv[n - 1].SetLife(1.0f);
    const float r = (rv[0].GetPosition() - rv[n - 1].GetPosition()).Length() / a_rRope.m_fLength;
    // Blend weight per frame: at a delta of 0.02, a rope whose ends are half its rest length apart
    // gets 0.5 * 0.06 + 1 * 0.5 = 0.53, and one with coinciding ends only 0.06.
    const float e = (1.0f - r) * 3.0f * a_fDt + std::min(1.0f, 50.0f * a_fDt) * r;
    const float g = 1.0f - e;
    if (n >= 3)
    {
        // Works in place: node k - 1 has already moved this frame while k + 1 still holds its old
        // position.
        for (uint32_t k = 1; k + 1 < n; ++k)
            rv[k].SetPosition(rv[k].GetPosition() * g +
                              (rv[k - 1].GetPosition() * 0.5f + rv[k + 1].GetPosition() * 0.5f) * e);
        // A second pass, because a side needs the final positions of both neighbours.
        for (uint32_t k = 1; k + 1 < n; ++k)
        {
            const oCVec3 w = rv[k + 1].GetPosition() - rv[k - 1].GetPosition();
            oCVec3 v3Side = rv[k].GetSide();
            const float fSq = w.SquaredLength();
            if (fSq > oDegenerateSquaredLength)
            {
                const float fLength = std::sqrt(fSq);
                // Perpendicular to the neighbours' span in the xy plane, divided by the full 3D
                // length: a span of (3, 0, 4) gives (0, -0.6). The side's z is left as it was.
                v3Side.m_fX = w.m_fY / fLength;
                v3Side.m_fY = -w.m_fX / fLength;
            }
            else
            {
                v3Side.m_fX = 0.0f;
                v3Side.m_fY = 0.0f;
            }
            rv[k].SetSide(v3Side);
        }
    }
    rv[0].SetSide(rv[1].GetSide());
    rv[n - 1].SetSide(rv[n - 2].GetSide());
}

void oCRopeTrail3dObject::_UpdateNodeCallback(const oSTime& a_rTime)
{
    bool bAny = false;
    for (oSRope* p : m_vpRopes)
    {
        if (!p->m_pTrail || p->m_pTrail->m_vNodes.Count() < 2)
            continue;
        bAny = true;
        m_oTank.Lock();
        Relax(*p, a_rTime.m_fDelta);
        m_oTank.Unlock();
        oCTrailTank::ComputeBox(*p->m_pTrail);
    }
    // With no rope left, a mesh that still holds vertices is rebuilt once more, since RemoveRope
    // does not touch it.
    if (!bAny && IsMeshEmpty())
        return;
    RebuildMesh();
}
