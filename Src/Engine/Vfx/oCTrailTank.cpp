/*
 * Owns the trail records of a tank and moves them through their life. A trail comes from
 * AcquireTrail or CreateTrail, gains nodes through CommitEmitPoint and loses dead ones from its
 * front in Age. ReleaseTrail puts it in the pool, where Age goes on emptying it until AcquireTrail
 * can hand it out again. The pool is a doubly linked list threaded through records that m_vpTrails
 * owns, so a single trail must be unlinked before it is deleted. Serialize stores nodes only and
 * replaces the whole set on a successful load.
 */
#include "Engine/Vfx/oCTrailTank.h"

#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Engine/Render/Module/oIRenderModule.h"

#include <cmath>
#include <utility>

oMETA_CLASS_DEFINE_CONCRETE(oCTrailTank, oCTrailTank::ClassId, oIResource, oEMetaRoute::Static)

namespace
{
// A stored node: position, side, colour and life; the other fields keep
// their defaults. A read refuses non-finite values, which would reach the
// bounds and the render module.
bool SerializeStoredNode(oISerializer& s, oSTrailNode& r)
{
    // This index list is the stored layout, and words 6 to 8 are left out of it, so changing its
    // order or length makes existing files unreadable.
    for (uint32_t u : {0u, 1u, 2u, 3u, 4u, 5u, 9u, 10u, 11u, 12u, 13u})
    {
        if (!s.SerializeFloat(&r.m_afWords[u], nullptr))
            return false;
        if (!s.IsWriting() && !std::isfinite(r.m_afWords[u]))
            return false;
    }
    return true;
}

// The smallest stored trail: its node count, four bytes in binary files,
// at least one character in text files.
constexpr uint64_t BinaryTrailBytes = 4;
constexpr uint64_t TextTrailBytes = 1;

// Tells the callers whether taking this node away calls for a full ComputeBox. The node's two
// ends, position minus and plus side, are compared with the box limits exactly, without a
// tolerance. A node at x 4 with side x 1 has ends at 3 and 5, so a box whose maximum x is 5 counts
// as touched.
bool TouchesBox(const oSTrailNode& a_rNode, const oCBox3& a_rBox)
{
    const oCVec3 v3P = a_rNode.GetPosition();
    const oCVec3 v3S = a_rNode.GetSide();
    const oCVec3 v3Ends[2] = {v3P - v3S, v3P + v3S};
    for (const oCVec3& v3 : v3Ends)
        for (int i = 0; i < 3; ++i)
            if (v3[i] == a_rBox.m_v3Min[i] || v3[i] == a_rBox.m_v3Max[i])
                return true;
    return false;
}
} // namespace

oCONTAINER_RECORD(oSTrailNode, SerializeStoredNode);

// The label the trail tank's registration has always carried (the render
// target's text).
void oCTrailTank::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("RenderTarget"));
}

namespace
{
oCTLibrary<oCTrailTank> s_oTrailTankLibrary;
} // namespace

oCTLibrary<oCTrailTank>& oCTrailTank::GetLibrary()
{
    return s_oTrailTankLibrary;
}

bool oCTrailTank::CreateApiObject()
{
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    // Running without a render module counts as success, since there is no device object to build.
    return !pModule || pModule->CreateTrailTank(this);
}

bool oCTrailTank::ReleaseApiObject()
{
    // The module that built the device object comes first; the current instance is asked only when
    // none was recorded.
    oIRenderModule* pModule = m_pDeviceModule != nullptr ? m_pDeviceModule : oIRenderModule::GetInstance();
    return !pModule || pModule->ReleaseTrailTank(this);
}

oCTrailTank::~oCTrailTank()
{
    // The trails go first, so the module is handed a tank that is already empty. A tank without
    // device data makes no module call.
    Clear();
    if (m_pDeviceData != nullptr && m_pDeviceModule != nullptr)
        m_pDeviceModule->ReleaseTrailTank(this);
}

void oCTrailTank::Unlink(oSTrail* a_pTrail)
{
    // Makes the call harmless for a trail outside the pool, which DestroyTrail relies on. It also
    // keeps the pool count from dropping below the real number of links.
    if (!a_pTrail->m_bInPool)
        return;
    if (a_pTrail->m_pPoolPrev)
        a_pTrail->m_pPoolPrev->m_pPoolNext = a_pTrail->m_pPoolNext;
    else
        m_pPoolFirst = a_pTrail->m_pPoolNext;
    if (a_pTrail->m_pPoolNext)
        a_pTrail->m_pPoolNext->m_pPoolPrev = a_pTrail->m_pPoolPrev;
    a_pTrail->m_pPoolNext = nullptr;
    a_pTrail->m_pPoolPrev = nullptr;
    a_pTrail->m_bInPool = false;
    --m_uPoolCount;
}

oSTrail* oCTrailTank::AcquireTrail()
{
    // Pooled trails that still have nodes are fading out and are passed over. Taking one would cut
    // its ribbon short and join the new one to it.
    for (oSTrail* p = m_pPoolFirst; p; p = p->m_pPoolNext)
    {
        if (!p->m_vNodes.IsEmpty())
            continue;
        Unlink(p);
        p->m_fLifeTime = 1.0f;
        p->m_fDamping = 1.0f;
        p->m_fAge = 0.0f;
        p->m_b3Box = oCBox3::Empty();
        return p;
    }
    return CreateTrail();
}

oSTrail* oCTrailTank::CreateTrail()
{
    oSTrail* pTrail = new oSTrail();
    m_vpTrails.Add(pTrail);
    return pTrail;
}

void oCTrailTank::ReleaseTrail(oSTrail* a_pTrail)
{
    if (!a_pTrail)
        return;
    // A negative age marks a released trail: Age counts it further down from -1, and AcquireTrail
    // sets it back to 0.
    a_pTrail->m_fAge = -1.0f;
    // A second release of the same trail only moves it to the front; linking it twice would break
    // the list and the count.
    if (a_pTrail->m_bInPool)
        Unlink(a_pTrail);
    a_pTrail->m_pPoolNext = m_pPoolFirst;
    a_pTrail->m_pPoolPrev = nullptr;
    if (m_pPoolFirst)
        m_pPoolFirst->m_pPoolPrev = a_pTrail;
    m_pPoolFirst = a_pTrail;
    a_pTrail->m_bInPool = true;
    ++m_uPoolCount;
}

void oCTrailTank::DestroyTrail(oSTrail* a_pTrail)
{
    uint32_t uIndex;
    // The pointer is looked up by value before it is followed, so null or a trail this tank does
    // not hold is ignored.
    if (!a_pTrail || m_vpTrails.IsEmpty() || !m_vpTrails.Find(a_pTrail, &uIndex))
        return;
    Unlink(a_pTrail);
    m_vpTrails.RemoveAt(uIndex);
    delete a_pTrail;
}

void oCTrailTank::Clear()
{
    // Deletes pooled and active trails alike, as both are in this array. Trail pointers held
    // elsewhere, such as an emit point's, dangle afterwards.
    for (oSTrail* p : m_vpTrails)
        delete p;
    m_vpTrails.Clear();
    m_pPoolFirst = nullptr;
    m_uPoolCount = 0;
}

void oCTrailTank::AppendNode(oSTrail& a_rTrail, const oSTrailNode& a_rNode)
{
    a_rNode.GrowBounds(a_rTrail.m_b3Box);
    a_rTrail.m_vNodes.Add(a_rNode);
}

void oCTrailTank::SetLastNode(oSTrail& a_rTrail, const oSTrailNode& a_rNode)
{
    a_rNode.GrowBounds(a_rTrail.m_b3Box);
    // The trail must have a node, because Count() - 1 wraps on an empty one. The box only grows
    // here: the replaced node's extent stays in it until the next ComputeBox.
    a_rTrail.m_vNodes[a_rTrail.m_vNodes.Count() - 1] = a_rNode;
}

void oCTrailTank::ShiftAppendNode(oSTrail& a_rTrail, const oSTrailNode& a_rNode)
{
    if (a_rTrail.m_vNodes.IsEmpty())
    {
        AppendNode(a_rTrail, a_rNode);
        return;
    }
    const oSTrailNode oRemoved = a_rTrail.m_vNodes[0];
    a_rTrail.m_vNodes.RemoveAt(0);
    a_rTrail.m_vNodes.Add(a_rNode);
    // The new node is already in the array, so ComputeBox covers it too; otherwise growing the old
    // box is enough.
    if (TouchesBox(oRemoved, a_rTrail.m_b3Box))
        ComputeBox(a_rTrail);
    else
        a_rNode.GrowBounds(a_rTrail.m_b3Box);
}

void oCTrailTank::RemoveOldestNode(oSTrail& a_rTrail)
{
    if (a_rTrail.m_vNodes.IsEmpty())
        return;
    const oSTrailNode oRemoved = a_rTrail.m_vNodes[0];
    a_rTrail.m_vNodes.RemoveAt(0);
    if (TouchesBox(oRemoved, a_rTrail.m_b3Box))
        ComputeBox(a_rTrail);
}

void oCTrailTank::ComputeBox(oSTrail& a_rTrail)
{
    a_rTrail.m_b3Box = oCBox3::Empty();
    for (const oSTrailNode& r : a_rTrail.m_vNodes)
        r.GrowBounds(a_rTrail.m_b3Box);
}

void oCTrailTank::CommitEmitPoint(oCTrailEmitPoint& a_rPoint)
{
    oSTrail* pTrail = a_rPoint.m_pTrail;
    if (!pTrail)
        return;
    const oSTrailNode& rHead = a_rPoint;
    const uint32_t n = pTrail->m_vNodes.Count();
    if (n == 0)
    {
        // The start node copies the head in everything but position, so a new trail has two nodes
        // at once, whatever the head's maximum.
        oSTrailNode oStart = rHead;
        oStart.SetPosition(a_rPoint.m_v3Origin);
        AppendNode(*pTrail, oStart);
        AppendNode(*pTrail, rHead);
        return;
    }
    // Distance is measured from the node before the last, because the last one follows the head.
    // With a segment length of 2 and that node at x 0, a head at x 1.5 (2.25 <= 4) moves the last
    // node, while a head at x 3 (9 > 4) adds one. With a single node, that node is both the
    // reference and the one moved.
    const oCVec3 v3Frozen = pTrail->m_vNodes[n >= 2 ? n - 2 : 0].GetPosition();
    const float fSegment = a_rPoint.m_fSegmentLength;
    if ((rHead.GetPosition() - v3Frozen).SquaredLength() <= fSegment * fSegment)
        SetLastNode(*pTrail, rHead);
    else if (n >= a_rPoint.m_uMaxNodes)
    {
        // At the cap (or past it, should the cap have been lowered) the
        // count does not grow.
        ShiftAppendNode(*pTrail, rHead);
    }
    else
        AppendNode(*pTrail, rHead);
}

void oCTrailTank::Age(float a_fDt)
{
    for (oSTrail* pTrail : m_vpTrails)
    {
        // Released trails count away from zero, so their age stays negative: -1 becomes -1.1 after
        // 0.1 seconds.
        pTrail->m_fAge += pTrail->m_fAge < 0.0f ? -a_fDt : a_fDt;
        // The velocity is damped before it moves the node. With damping 1 and dt 0.1 the factor is
        // 0.9, so a speed of 10 becomes 9 and the node moves 0.9.
        const float fDamp = 1.0f - pTrail->m_fDamping * a_fDt;
        oCTVector<oSTrailNode>& rvNodes = pTrail->m_vNodes;
        for (uint32_t u = rvNodes.Count(); u-- > 0;)
        {
            oSTrailNode& r = rvNodes[u];
            r.SetLife(r.GetLife() - a_fDt);
            const oCVec3 v3Velocity = r.GetVelocity() * fDamp;
            r.SetVelocity(v3Velocity);
            r.SetPosition(r.GetPosition() + v3Velocity * a_fDt);
        }
        // Dead nodes leave from the front in one move, not one at a time:
        // count them first.
        uint32_t uDead = 0;
        const uint32_t n = rvNodes.Count();
        // A node goes only if its successor is dead as well. Lives 0, 0, 0, 5 give uDead 2 and
        // leave 0, 5; lives 0, 0, 0 reach the last pair and empty the trail.
        while (uDead < n && rvNodes[uDead].GetLife() <= 0.0f &&
               (uDead + 1 == n || rvNodes[uDead + 1].GetLife() <= 0.0f))
        {
            if (n - uDead <= 2)
            {
                uDead = n;
                break;
            }
            ++uDead;
        }
        if (uDead == n && n > 0)
            rvNodes.Clear();
        else if (uDead > 0)
        {
            // Copying front to back is needed here: each target lies before its source, so no node
            // is overwritten before it has been read.
            for (uint32_t u = uDead; u < n; ++u)
                rvNodes[u - uDead] = rvNodes[u];
            rvNodes.Truncate(n - uDead);
        }
    }
}

bool oCTrailTank::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    if (s.IsWriting())
    {
        uint32_t uCount = m_vpTrails.Count();
        if (!oSerializeVec3(s, m_b3Box.m_v3Min) || !oSerializeVec3(s, m_b3Box.m_v3Max) ||
            !s.SerializeUInt32(&uCount, nullptr))
            return false;
        for (oSTrail* p : m_vpTrails)
            if (!oTSerializeVector(s, p->m_vNodes, nullptr))
                return false;
        return true;
    }

    oCBox3 b3Box;
    uint32_t uCount = 0;
    if (!oSerializeVec3(s, b3Box.m_v3Min) || !oSerializeVec3(s, b3Box.m_v3Max) || !s.SerializeUInt32(&uCount, nullptr))
        return false;
    const float afBox[6] = {b3Box.m_v3Min.m_fX, b3Box.m_v3Min.m_fY, b3Box.m_v3Min.m_fZ,
                            b3Box.m_v3Max.m_fX, b3Box.m_v3Max.m_fY, b3Box.m_v3Max.m_fZ};
    // Only NaN is refused for the box; infinite limits pass, unlike in the node values.
    for (float f : afBox)
        if (std::isnan(f))
            return false;
    // Trails are made only for counts the bytes left can hold.
    const uint64_t uTrailBytes = s.HasPlainWords() ? BinaryTrailBytes : TextTrailBytes;
    // Keeps a damaged count from reserving huge memory below: with 40 bytes left, a binary file
    // may announce at most 10 trails.
    if (uCount > s.GetBytesLeft() / uTrailBytes)
        return false;
    oCTVector<oSTrail*> vpRead;
    vpRead.SetCapacity(uCount);
    bool bRead = true;
    for (uint32_t u = 0; u < uCount && bRead; ++u)
    {
        oSTrail* pTrail = new oSTrail();
        // Added before its nodes are read, so the cleanup below also frees a trail whose read
        // failed.
        vpRead.Add(pTrail);
        bRead = oTSerializeVector(s, pTrail->m_vNodes, nullptr);
        // The trail boxes are not stored, so each is rebuilt from its nodes.
        if (bRead)
            ComputeBox(*pTrail);
    }
    if (!bRead)
    {
        for (oSTrail* p : vpRead)
            delete p;
        return false;
    }
    // Nothing can fail from here on, so the old trails are given up only now. The pool is empty
    // after a load.
    Clear();
    m_vpTrails = std::move(vpRead);
    m_b3Box = b3Box;
    // Rises only when a load has replaced the trails, which tells a holder of old trail pointers
    // that they are gone.
    ++m_uLoadCount;
    return true;
}
