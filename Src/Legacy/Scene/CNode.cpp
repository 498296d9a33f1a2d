/*
 * Keeps a scene node's linked list of geometries, ties their atomics to the node's frame and
 * decides each frame whether the node is in view. Loading restores the list and the name, and
 * preparing then attaches the atomics. Traverse asks UpdateGeometryVisibility, stamps the node
 * with the frame counter if it is visible and goes on to the children. The two root classes reuse
 * parts of this with their own prepare and load steps.
 */
#include "Legacy/Scene/CNode.h"

#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Scene/CGeometry.h"
#include "Legacy/Scene/CParticleGeometry.h"
#include "Legacy/Scene/CSGRootNode.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Scene/KSceneRecords.h"

#include <cstring>

namespace
{
const CKTClassRegistration<CNode> s_oNodeRegistration(11, 3);
const CKTClassRegistration<CSGRootNode> s_oRootNodeRegistration(11, 1);
const CKTClassRegistration<CSGSectorRoot> s_oSectorRootRegistration(11, 2);

void NodeAttachAtomic(CGeometry* a_pGeometry, GfxFrame* a_pFrame)
{
    if (GfxAtomic* pAtomic = a_pGeometry->GetAtomic(); pAtomic && a_pFrame)
        GfxAtomicSetFrame(pAtomic, a_pFrame);
}

void NodeDetachAtomic(CGeometry* a_pGeometry)
{
    if (GfxAtomic* pAtomic = a_pGeometry->GetAtomic(); pAtomic && GfxAtomicGetFrame(pAtomic))
    {
        GfxObjectUnlinkFromFrame(&pAtomic->m_oHead);
        pAtomic->m_oHead.m_oObject.m_pParent = nullptr;
        GfxAtomicMarkWorldSphere(pAtomic);
    }
}

bool NodeSphereVisible(const oSPlaneSet& a_rPlanes, const GfxSphere& a_rSphere)
{
    const oCVec3 v3Centre(a_rSphere.m_vCentre.x, a_rSphere.m_vCentre.y, a_rSphere.m_vCentre.z);
    return !a_rPlanes.IsSphereOutside(v3Centre, a_rSphere.m_fRadius);
}
} // namespace

void CNode::Clear()
{
    // Only the list head is dropped here. Unlike RemoveAllGeometries, this does not detach the
    // atomics or reset the m_pNext links.
    m_pGeometries = nullptr;
    CSGBranch::Clear();
}

void CNode::SetName(const char* a_pName)
{
    std::strncpy(m_acName, a_pName ? a_pName : "", NameCapacity - 1);
    // strncpy writes no terminator when the name fills its limit, so the last byte is set by hand.
    m_acName[NameCapacity - 1] = 0;
}

int CNode::LoadNodeRecord(IKFile* a_pFile)
{
    if (!LoadBranchRecord(a_pFile) || !KSceneReadRef(a_pFile, m_pGeometries))
        return 0;
    // The longest name accepted is NameCapacity - 1, which leaves room for the terminator. A
    // length of 0 or less reads no characters and gives an empty name.
    std::int16_t iLength = 0;
    if (!KSceneReadValue(a_pFile, iLength) || iLength >= NameCapacity)
        return 0;
    m_acName[0] = 0;
    if (iLength > 0)
    {
        if (a_pFile->ReadValues(m_acName, 1, iLength) != iLength)
        {
            m_acName[0] = 0;
            return 0;
        }
        m_acName[iLength] = 0;
    }
    return 1;
}

int CNode::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    return LoadNodeRecord(a_pFile);
}

int CNode::PrepareNode()
{
    // The count also ends the walk over a list that loops back on itself, before the attaching
    // loop below would run on it forever.
    std::uint32_t uCount = 0;
    for (const CGeometry* p = m_pGeometries; p; p = p->m_pNext)
        if (++uCount > CKLoadingManager::MaxLevelObjects)
            return 0;
    if (!PrepareChildren() || !PrepareLeaf())
        return 0;
    for (CGeometry* p = m_pGeometries; p; p = p->m_pNext)
        NodeAttachAtomic(p, m_pFrame);
    return 1;
}

int CNode::Prepare(int a_iKind)
{
    (void)a_iKind;
    return PrepareNode();
}

void CNode::AddGeometry(CGeometry* a_pGeometry)
{
    if (!a_pGeometry)
        return;
    // New geometries go to the front: adding A, then B gives B, A. The link is overwritten, so the
    // geometry must not be in another list.
    a_pGeometry->m_pNext = m_pGeometries;
    m_pGeometries = a_pGeometry;
    NodeAttachAtomic(a_pGeometry, m_pFrame);
}

void CNode::RemoveGeometry(CGeometry* a_pGeometry)
{
    // Walking the links rather than the geometries lets the head and later entries be unlinked
    // alike. A geometry that is not in the list is left untouched.
    for (CGeometry** pp = &m_pGeometries; *pp; pp = &(*pp)->m_pNext)
        if (*pp == a_pGeometry)
        {
            *pp = a_pGeometry->m_pNext;
            a_pGeometry->m_pNext = nullptr;
            NodeDetachAtomic(a_pGeometry);
            return;
        }
}

void CNode::RemoveAllGeometries()
{
    while (CGeometry* p = m_pGeometries)
    {
        m_pGeometries = p->m_pNext;
        p->m_pNext = nullptr;
        NodeDetachAtomic(p);
    }
}

bool CNode::UpdateGeometryVisibility()
{
    // Bits 3 and 4 hold the mode. Mode 0 refreshes the spheres when needed and tests them, mode 1
    // refreshes them once and then tests the stored ones, and modes 2 and 3 refresh them and
    // report any node with geometries as visible, untested.
    const int iMode = (m_uFlags >> 3) & 3;
    const oSPlaneSet& rPlanes = KGetSceneGameLayer().m_oViewPlanes;
    // Nothing a world sphere is made from changed since the copy was taken.
    const std::uint64_t uEpoch = GfxBoundsEpoch();
    // Only the sphere is reused; it is tested against the current planes on each call. Comparing
    // the head pointer catches a geometry added in front since the copy.
    if (iMode == 0 && m_uBoundsEpoch == uEpoch && m_pBoundsGeometry == m_pGeometries)
        return NodeSphereVisible(rPlanes, m_oBoundsCopy);
    // Written only when set: a frame that did not move stays a clean line.
    const auto ClearObjectsBit = [this] {
        if (m_pFrame && (m_pFrame->m_oObject.m_uPrivateFlags & GfxFrameSubtreeObjects))
            m_pFrame->m_oObject.m_uPrivateFlags &= std::uint8_t(~GfxFrameSubtreeObjects);
    };
    if (iMode >= 2)
    {
        for (CGeometry* p = m_pGeometries; p; p = p->m_pNext)
            if (p->GetAtomic())
                p->GetWorldBoundingSphere();
        ClearObjectsBit();
        return m_pGeometries != nullptr;
    }
    if (iMode == 1 && m_uStamp == 0)
    {
        // A stamp other than 0 marks the single refresh as done. Traverse replaces it with the
        // frame counter once the node is visible.
        m_uStamp = 65535;
        for (CGeometry* p = m_pGeometries; p; p = p->m_pNext)
            if (p->GetAtomic())
                p->GetWorldBoundingSphere();
        ClearObjectsBit();
    }
    bool bVisible = false;
    for (CGeometry* p = m_pGeometries; p; p = p->m_pNext)
    {
        GfxAtomic* pAtomic = p->GetAtomic();
        if (!pAtomic)
            continue;
        const GfxSphere& rSphere = iMode == 0 ? p->GetWorldBoundingSphere() : pAtomic->m_oWorldSphere;
        // The loop does not stop at the first visible sphere, because in mode 0 the later ones
        // must be refreshed too before the frame's bit is cleared.
        if (NodeSphereVisible(rPlanes, rSphere))
            bVisible = true;
    }
    if (iMode == 0)
    {
        ClearObjectsBit();
        // The copy is taken at the epoch read before the refresh: a refresh
        // that moved it (a hierarchy brought up to date) is redone next time.
        // Particle geometries work their spheres out from their own arrays.
        CGeometry* p = m_pGeometries;
        // There is room for one sphere, so a node with several geometries keeps no copy and is
        // worked out on each call.
        const bool bKeep = p && !p->m_pNext && p->GetAtomic() && !p->IsKindOf(CParticleGeometry::ClassWord);
        m_uBoundsEpoch = bKeep ? uEpoch : 0;
        m_pBoundsGeometry = bKeep ? p : nullptr;
        if (bKeep)
            m_oBoundsCopy = p->GetAtomic()->m_oWorldSphere;
    }
    return bVisible;
}

void CNode::Traverse(void* a_pAccumulators, IKTime* a_pTime)
{
    // A hidden node also hides its whole subtree, whereas one merely out of view still has its
    // children traversed.
    if (m_uFlags & FlagHidden)
        return;
    if (UpdateGeometryVisibility())
        m_uStamp = KSceneFrameCounter();
    TraverseChildren(a_pAccumulators, a_pTime);
}

// ---------------------------------------------------------------- roots

int CSGRootNode::Prepare(int a_iKind)
{
    (void)a_iKind;
    if (!PrepareChildren() || !PrepareLeaf())
        return 0;
    // Preparing the root again keeps the mirror it already has.
    if (!m_pMirror)
        KMirrorCreate(this);
    return 1;
}

int CSGSectorRoot::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    KSceneWriteRef(a_pFile, m_pCompanion);
    return 1;
}

int CSGSectorRoot::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    // The companion's reference is read after the node record, and only if that record was read
    // successfully.
    return LoadNodeRecord(a_pFile) && KSceneReadRef(a_pFile, m_pCompanion) ? 1 : 0;
}
