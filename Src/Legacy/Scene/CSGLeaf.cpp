/*
 * Gives a movable its place in the scene tree and carries it through saving, loading, linking,
 * world matrix updates and traversal. Loading restores the references alone; PrepareLeaf then
 * checks the parent chain, hangs the frame and attaches the mirror. For world matrices,
 * BringWorldUpToDate and ComputeChildWorldMatrix call each other up to the top of the chain, so
 * its depth has to stay bounded. Visibility is a comparison of the stamp with the shared frame
 * counter, and needs no reset between frames.
 */
#include "Legacy/Scene/CSGLeaf.h"

#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Scene/KSceneRecords.h"

namespace
{
const CKTClassRegistration<CSGLeaf> s_oLeafRegistration(11, 8);
} // namespace

std::uint16_t g_uSceneFrameCounter = 0;

bool UnlinkSceneLeaf(CSGLeaf** a_ppHead, CSGLeaf* a_pLeaf)
{
    if (!a_ppHead || !a_pLeaf)
        return false;
    // The list of a level that failed its load may loop (its objects are
    // released all the same): the walk gives up after as many leaves as a
    // level can hold.
    std::uint32_t uSteps = 0;
    // ppLink addresses the link to rewrite, either the head or some leaf's m_pNext, so removing
    // the first leaf needs no case of its own.
    for (CSGLeaf** ppLink = a_ppHead; *ppLink && uSteps++ <= CKLoadingManager::MaxLevelObjects;
         ppLink = &(*ppLink)->m_pNext)
        if (*ppLink == a_pLeaf)
        {
            *ppLink = a_pLeaf->m_pNext;
            a_pLeaf->m_pNext = nullptr;
            return true;
        }
    return false;
}

void CSGLeaf::Clear()
{
    if (m_pParent)
    {
        // Bone children of animated nodes live in another list, kept by those
        // nodes; a plain parent holds its children in one list.
        UnlinkSceneLeaf(&m_pParent->m_pFirstChild, this);
        m_uBoneIndex = NoBone;
        m_pParent = nullptr;
    }
    KMirrorRelease(this);
    CSGMovable::Clear();
}

int CSGLeaf::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel)
        if (const CKYellowPages* pPages = oGetLegacyYellowPages())
            if (IKSavingInterfaces* pSaving = pPages->GetSavingManager())
                pSaving->RegisterObject(this, nullptr);
    return 1;
}

void CSGLeaf::SaveLeafRecord(IKFile* a_pFile)
{
    // LoadLeafRecord relies on this order: 64 bytes of matrix, 4 of parent, 2 of flags, 1 of bone
    // index and 4 of next make the 75.
    CSGMovable::Save(a_pFile, 0);
    KSceneWriteRef(a_pFile, m_pParent);
    KSceneWriteValue(a_pFile, m_uFlags);
    KSceneWriteValue(a_pFile, m_uBoneIndex);
    KSceneWriteRef(a_pFile, m_pNext);
}

int CSGLeaf::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    SaveLeafRecord(a_pFile);
    return 1;
}

int CSGLeaf::LoadLeafRecord(IKFile* a_pFile)
{
    if (!CSGMovable::Load(a_pFile, 0))
        return 0;
    // Reading stops at the first failure, and the fields after it keep their former values.
    const bool bRead = KSceneReadRef(a_pFile, m_pParent) && KSceneReadValue(a_pFile, m_uFlags)
                       && KSceneReadValue(a_pFile, m_uBoneIndex) && KSceneReadRef(a_pFile, m_pNext);
    m_uStamp = 0;
    return bRead ? 1 : 0;
}

int CSGLeaf::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    return LoadLeafRecord(a_pFile);
}

int CSGLeaf::PrepareLeaf()
{
    // Walks the parent chain before anything is linked: a loop or a chain
    // deeper than MaxDepth would make every later walk endless.
    int iDepth = 0;
    // A loop that does not pass through this leaf is caught by the count: 1024 ancestors pass, one
    // more fails.
    for (const CSGLeaf* p = m_pParent; p; p = p->m_pParent)
        if (++iDepth > MaxDepth || p == this)
            return 0;
    if (!m_pParent)
        return 1;
    // A leaf on a bone is not hung on the parent's own frame here; its bone index goes to
    // KMirrorAttach instead.
    if (m_uBoneIndex == NoBone && m_pFrame && m_pParent->GetFrame())
        GfxFrameAddChildNoUpdate(m_pParent->GetFrame(), m_pFrame);
    KMirrorAttach(m_pParent, this, m_uBoneIndex);
    return 1;
}

int CSGLeaf::Prepare(int a_iKind)
{
    (void)a_iKind;
    return PrepareLeaf();
}

void CSGLeaf::BringWorldUpToDate()
{
    if (m_pParent)
        m_pParent->ComputeChildWorldMatrix(this);
    else if (m_pFrame)
    {
        m_pFrame->m_oWorld = m_pFrame->m_oModel;
        m_pFrame->m_oObject.m_uPrivateFlags &= std::uint8_t(~GfxFrameSubtreeMatrices);
        GfxBoundsChanged();
    }
}

void CSGLeaf::UpdateWorldMatrix()
{
    if (m_pFrame && (m_pFrame->m_pRoot->m_oObject.m_uPrivateFlags & GfxFrameRootMatrices))
        BringWorldUpToDate();
}

void CSGLeaf::ComputeChildWorldMatrix(CSGLeaf* a_pChild)
{
    // This object's world matrix has to be current before the child's is derived from it. Without
    // rotation, a child at local (1, 0, 0) under a world position of (5, 0, 0) comes out at (6, 0,
    // 0).
    BringWorldUpToDate();
    GfxFrame* pChild = a_pChild ? a_pChild->GetFrame() : nullptr;
    if (!m_pFrame || !pChild)
        return;
    GfxMatrixMultiply(&pChild->m_oWorld, &pChild->m_oModel, &m_pFrame->m_oWorld);
    pChild->m_oObject.m_uPrivateFlags &= std::uint8_t(~GfxFrameSubtreeMatrices);
    GfxBoundsChanged();
}

void CSGLeaf::Traverse(void* a_pAccumulators, IKTime* a_pTime)
{
    (void)a_pAccumulators;
    (void)a_pTime;
    // A hidden leaf keeps its old stamp, which is how IsVisibleThisFrame tells it from one reached
    // in this frame.
    if (m_uFlags & FlagHidden)
        return;
    m_uStamp = KSceneFrameCounter();
}

int CSGLeaf::CollectMarkedChildren(CSGLeaf** a_ppOut, int a_iCapacity)
{
    (void)a_ppOut;
    (void)a_iCapacity;
    return 0;
}

bool CSGLeaf::IsHierarchyClean() const
{
    return !m_pFrame || !(m_pFrame->m_pRoot->m_oObject.m_uPrivateFlags & GfxFrameRootMatrices);
}

bool CSGLeaf::IsVisibleThisFrame() const
{
    return m_uStamp == KSceneFrameCounter();
}
