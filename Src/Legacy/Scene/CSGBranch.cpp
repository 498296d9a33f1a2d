/*
 * Keeps a scene branch's list of children consistent while they are added, removed, saved, loaded
 * and traversed. Membership shows in four places that have to agree: the list link, the child's
 * parent pointer, the frame hierarchy and the mirror data. AddChild sets them and RemoveChild
 * undoes them. After a load, PrepareChildren checks the list as it was read, and only then does
 * PrepareLeaf link the branch to its own parent.
 */
#include "Legacy/Scene/CSGBranch.h"

#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Scene/KSceneRecords.h"

namespace
{
const CKTClassRegistration<CSGBranch> s_oBranchRegistration(11, 9);
} // namespace

void CSGBranch::Clear()
{
    // The head moves on before the child's link is cleared, since that link is the only way to the
    // rest of the list.
    while (CSGLeaf* pChild = m_pFirstChild)
    {
        m_pFirstChild = pChild->m_pNext;
        pChild->m_pNext = nullptr;
        pChild->m_pParent = nullptr;
        pChild->m_uBoneIndex = NoBone;
    }
    // The base release orphans the child frames, so the loop above leaves them alone.
    CSGLeaf::Clear();
}

int CSGBranch::DeclareSave(int a_iKind)
{
    CSGLeaf::DeclareSave(a_iKind);
    if (a_iKind == KSaveLevel)
        for (CSGLeaf* pChild = m_pFirstChild; pChild; pChild = pChild->m_pNext)
            pChild->DeclareSave(a_iKind);
    return 1;
}

int CSGBranch::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    SaveLeafRecord(a_pFile);
    // The leaf record takes 75 bytes and this reference 4, which makes 79; LoadBranchRecord has to
    // read in the same order.
    KSceneWriteRef(a_pFile, m_pFirstChild);
    return 1;
}

int CSGBranch::LoadBranchRecord(IKFile* a_pFile)
{
    return LoadLeafRecord(a_pFile) && KSceneReadRef(a_pFile, m_pFirstChild) ? 1 : 0;
}

int CSGBranch::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    return LoadBranchRecord(a_pFile);
}

int CSGBranch::PrepareChildren()
{
    // Every child must name this branch as its parent: a list that loops
    // comes back to a child already counted, whose parent check then cannot
    // tell, so the walk is also bounded by what a level can hold.
    std::uint32_t uCount = 0;
    for (const CSGLeaf* pChild = m_pFirstChild; pChild; pChild = pChild->m_pNext)
        if (pChild->m_pParent != this || ++uCount > CKLoadingManager::MaxLevelObjects || pChild == this)
            return 0;
    return 1;
}

int CSGBranch::Prepare(int a_iKind)
{
    (void)a_iKind;
    // The list check comes first, so a bad list fails the load before this branch's frame is hung
    // or the mirror is told.
    return PrepareChildren() && PrepareLeaf() ? 1 : 0;
}

void CSGBranch::TraverseChildren(void* a_pAccumulators, IKTime* a_pTime)
{
    // The link is read after the child's Traverse returns, so a child unlinked during that call
    // would end the walk early.
    for (CSGLeaf* pChild = m_pFirstChild; pChild; pChild = pChild->m_pNext)
        pChild->Traverse(a_pAccumulators, a_pTime);
}

void CSGBranch::Traverse(void* a_pAccumulators, IKTime* a_pTime)
{
    if (m_uFlags & FlagHidden)
        return;
    m_uStamp = KSceneFrameCounter();
    TraverseChildren(a_pAccumulators, a_pTime);
}

// Looks at direct children alone and stops at the capacity, so a full result may mean that more
// are marked.
int CSGBranch::CollectMarkedChildren(CSGLeaf** a_ppOut, int a_iCapacity)
{
    int iStored = 0;
    for (CSGLeaf* pChild = m_pFirstChild; pChild && iStored < a_iCapacity; pChild = pChild->m_pNext)
        if (pChild->m_uFlags & FlagMarked)
            a_ppOut[iStored++] = pChild;
    return iStored;
}

void CSGBranch::AddChild(CSGLeaf* a_pLeaf)
{
    // A leaf that still hangs somewhere, or one of this branch's ancestors,
    // would corrupt the lists.
    if (!a_pLeaf || a_pLeaf->m_pParent)
        return;
    for (const CSGLeaf* p = this; p; p = p->m_pParent)
        if (p == a_pLeaf)
            return;
    // Adding A and then B leaves the list as B, A.
    a_pLeaf->m_pNext = m_pFirstChild;
    m_pFirstChild = a_pLeaf;
    if (m_pFrame && a_pLeaf->GetFrame())
        GfxFrameAddChild(m_pFrame, a_pLeaf->GetFrame());
    a_pLeaf->m_pParent = this;
    KMirrorAttach(this, a_pLeaf, a_pLeaf->m_uBoneIndex);
}

void CSGBranch::RemoveChild(CSGLeaf* a_pLeaf)
{
    if (!a_pLeaf || a_pLeaf->m_pParent != this)
        return;
    if (a_pLeaf->GetFrame())
        GfxFrameRemoveChild(a_pLeaf->GetFrame());
    UnlinkSceneLeaf(&m_pFirstChild, a_pLeaf);
    a_pLeaf->m_pParent = nullptr;
    a_pLeaf->m_uBoneIndex = NoBone;
    KMirrorDetach(this, a_pLeaf);
}

void CSGBranch::DetachAllChildren()
{
    // Unlike Clear, this also takes the child frames out of the hierarchy and tells the mirror
    // about each child.
    while (CSGLeaf* pChild = m_pFirstChild)
    {
        if (pChild->GetFrame())
            GfxFrameRemoveChild(pChild->GetFrame());
        KMirrorDetach(this, pChild);
        m_pFirstChild = pChild->m_pNext;
        pChild->m_pNext = nullptr;
        pChild->m_pParent = nullptr;
        pChild->m_uBoneIndex = NoBone;
    }
}
