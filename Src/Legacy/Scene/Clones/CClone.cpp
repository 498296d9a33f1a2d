/*
 * Reads a placed clone from its record, links it and decides at each traversal whether it lies in
 * view. The sphere and instance come from the clone manager through Bind; until then TestView
 * answers -1 and stamps nothing. A visible clone writes the frame counter into its node and its
 * instance, and CCloneManager::SyncInstances later compares the instance's stamp with that same
 * counter to switch the member on or off.
 */
#include "Legacy/Scene/Clones/CClone.h"

#include "Kernel/Hash/oHash.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Graphics/Extensions/GfxClone.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/KSceneRecords.h"

namespace
{
const CKTClassRegistration<CClone> s_oCloneRegistration(11, 12);
} // namespace

bool KSCloneModel::LoadName(IKFile* a_pFile)
{
    std::string sName;
    if (!KSceneReadName(a_pFile, NameLengthLimit, sName))
        return false;
    m_sName = sName;
    m_iNameLength = std::int16_t(m_sName.size());
    // An empty name takes hash 0, which also skips the mesh lookup below.
    m_uNameHash = m_sName.empty() ? 0 : oStringHashNoCase(m_sName.c_str(), m_sName.size(), 1);
    // Both references are reset first, so a second load with an empty name does not keep the
    // meshes of the earlier one.
    m_aMeshRefs[0] = KSGeometryMeshRef{};
    m_aMeshRefs[1] = KSGeometryMeshRef{};
    if (m_uNameHash != 0)
    {
        KBridgeResolveGeometryMesh(m_sName.c_str(), &m_aMeshRefs[0], 0);
        KBridgeResolveGeometryMesh(m_sName.c_str(), &m_aMeshRefs[1], 1);
    }
    return true;
}

int KSCloneModel::TestView(CSGLeaf* a_pNode, GfxFrame* a_pFrame)
{
    if (!m_pSphere || !a_pFrame)
        return -1;
    GfxVector3 vCentre = m_pSphere->m_vCentre;
    GfxVector3TransformPoint(&vCentre, &m_pSphere->m_vCentre, GfxFrameGetWorldMatrix(a_pFrame));
    a_pFrame->m_oObject.m_uPrivateFlags &= std::uint8_t(~GfxFrameSubtreeObjects);
    const oSPlaneSet& rPlanes = KGetSceneGameLayer().m_oViewPlanes;
    const oCVec3 v3Centre(vCentre.x, vCentre.y, vCentre.z);
    // Leaving here keeps the old stamps, which is what lets SyncInstances see the instance as out
    // of view.
    if (rPlanes.IsSphereOutside(v3Centre, m_pSphere->m_fRadius))
        return 0;
    const std::uint16_t uFrame = KSceneFrameCounter();
    a_pNode->m_uStamp = uFrame;
    if (m_pInstance)
    {
        m_pInstance->m_uSceneWord = uFrame;
        // With no view planes the sphere counts as wholly inside, so the crossing bit is cleared.
        if (rPlanes.m_uCount == 0 || rPlanes.ContainsSphere(v3Centre, m_pSphere->m_fRadius))
            m_pInstance->m_uFlags &= ~KCloneInstanceCrossing;
        else
            m_pInstance->m_uFlags |= KCloneInstanceCrossing;
    }
    return 1;
}

void CClone::Clear()
{
    KMirrorForgetClone(this, false);
    m_oModel.Unbind();
    m_pGeometries = nullptr;
    CSGBranch::Clear();
}

int CClone::DeclareSave(int a_iKind)
{
    // The branch registers itself and its children for kind 0.
    return CSGBranch::DeclareSave(a_iKind);
}

int CClone::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    KSceneWriteValue(a_pFile, m_oModel.m_uCloneWord);
    return 1;
}

int CClone::Load(IKFile* a_pFile, int a_iKind)
{
    if (!LoadNodeRecord(a_pFile) || !KSceneReadValue(a_pFile, m_oModel.m_uCloneWord))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    if (!m_oModel.LoadName(a_pFile))
        return 0;
    KMirrorRefreshClone(this, false);
    return 1;
}

int CClone::Prepare(int a_iKind)
{
    (void)a_iKind;
    // A failure among the children ends the preparation before the leaf is linked.
    return PrepareChildren() && PrepareLeaf() ? 1 : 0;
}

void CClone::Traverse(void* a_pAccumulators, IKTime* a_pTime)
{
    // A hidden clone gets no stamp either, so its instance goes inactive and its children are not
    // visited.
    if (m_uFlags & FlagHidden)
        return;
    // The answer is not used: children are traversed even when this sphere is out of view.
    m_oModel.TestView(this, m_pFrame);
    TraverseChildren(a_pAccumulators, a_pTime);
}
