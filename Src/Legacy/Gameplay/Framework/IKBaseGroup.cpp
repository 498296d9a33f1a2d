/*
 * Stores, reads and checks the links that place a group in the tree, and edits its hook list. Load
 * fills the links from a record, and Prepare then makes sure that following them ends, which
 * DeclareSave relies on when it recurses without a bound of its own. The list head belongs to the
 * subclass and is reached through GetHookList. The header's walks run over the copies that
 * TakeHooks and TakeChildren make, while RemoveHook and ClearGroup invalidate the anchors those
 * walks watch.
 */
#include "Legacy/Gameplay/Framework/IKBaseGroup.h"

#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Services/CKBundle.h"
#include "Legacy/Services/KServiceRecord.h"

int IKBaseGroup::DeclareSave(int a_iKind)
{
    // Prepare made the tree finite (children name this group as parent, the
    // depth is bounded, no list loops); groups made at run time are the
    // program's own.
    for (IKBaseGroup* p = m_pFirstChild; p; p = p->m_pNextGroup)
        p->DeclareSave(a_iKind);
    for (IKHook* p = *GetHookList(); p; p = p->m_pNextHook)
        p->DeclareSave(a_iKind);
    return 1;
}

int IKBaseGroup::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    // The order must match Load: next group, parent, second group, bundle, flags, first child,
    // first hook. These are seven 4-byte words, which make up RecordSize (28).
    KWriteObjectRef(a_pFile, m_pNextGroup);
    KWriteObjectRef(a_pFile, m_pParent);
    KWriteObjectRef(a_pFile, m_pSecondGroup);
    KWriteObjectRef(a_pFile, m_pBundle);
    a_pFile->WriteValues(&m_u32Flags, 4, 1);
    KWriteObjectRef(a_pFile, m_pFirstChild);
    KWriteObjectRef(a_pFile, *GetHookList());
    return 1;
}

int IKBaseGroup::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    if (!KRecordHolds(a_pFile, RecordSize))
        return 0;
    IKBaseClass* apRun[3] = {nullptr, nullptr, nullptr};
    if (!KReadKindRef(a_pFile, m_pNextGroup, ClassWord) || a_pFile->ReadInts(apRun, 3) != 12
        || a_pFile->ReadValues(&m_u32Flags, 4, 1) != 4 || !KReadKindRef(a_pFile, m_pFirstChild, ClassWord)
        || !KReadKindRef(a_pFile, *GetHookList(), IKHook::ClassWord))
        return 0;
    if (!a_pFile->GetReader())
        apRun[0] = apRun[1] = apRun[2] = nullptr;
    // Taken without a kind test, unlike the parent and the bundle from the same run, so nothing
    // may assume that it is a group.
    m_pSecondGroup = apRun[1];
    return KTakeKindRef(apRun[0], m_pParent, ClassWord) && KTakeKindRef(apRun[2], m_pBundle, CKBundle::ClassWord) ? 1
                                                                                                                 : 0;
}

int IKBaseGroup::Prepare(int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    const auto NextGroup = [](const IKBaseGroup* a_p) { return a_p->m_pNextGroup; };
    // This test comes first because the parent check below follows the same list without a bound.
    if (!KFrameworkListEnds(m_pFirstChild, NextGroup))
        return KFrameworkReport(this, "the child list loops"), 0;
    for (const IKBaseGroup* p = m_pFirstChild; p; p = p->m_pNextGroup)
        if (p->m_pParent != this)
            return KFrameworkReport(this, "a child names another parent"), 0;
    int iDepth = 0;
    // Comparing with this catches a loop through this group; a loop further up that misses it is
    // caught by the depth count. A chain of exactly KMaxGroupDepth parents still passes.
    for (const IKBaseGroup* p = m_pParent; p; p = p->m_pParent)
        if (++iDepth > KMaxGroupDepth || p == this)
            return KFrameworkReport(this, "the parent chain loops or is too deep"), 0;
    IKHook* pFirst = *GetHookList();
    if (!KFrameworkListEnds(pFirst, [](const IKHook* a_p) { return a_p->m_pNextHook; }))
        return KFrameworkReport(this, "the hook list loops"), 0;
    for (const IKHook* p = pFirst; p; p = p->m_pNextHook)
        if (!p->IsKindOf(GetHookKindWord()))
            return KFrameworkReport(this, "the hook list holds a hook of another kind"), 0;
    return 1;
}

void IKBaseGroup::AddHook(IKHook* a_pHook)
{
    IKHook** ppFirst = GetHookList();
    if (!a_pHook)
        return;
    for (const IKHook* p = *ppFirst; p; p = p->m_pNextHook)
        if (p == a_pHook)
            return;
    // Only this group's list was searched. A hook still linked in another list must leave it
    // first, because its one m_pNextHook is overwritten here.
    a_pHook->m_pNextHook = *ppFirst;
    *ppFirst = a_pHook;
}

bool IKBaseGroup::RemoveHook(IKHook* a_pHook)
{
    if (!a_pHook)
        return false;
    // ppLink is the address of the link that leads to the hook, so the head needs no special case:
    // in A, B, C, removing B stops at A's m_pNextHook and writes C there.
    for (IKHook** ppLink = GetHookList(); *ppLink; ppLink = &(*ppLink)->m_pNextHook)
        if (*ppLink == a_pHook)
        {
            *ppLink = a_pHook->m_pNextHook;
            a_pHook->m_pNextHook = nullptr;
            a_pHook->m_oGroupPlace.Invalidate();
            return true;
        }
    return false;
}

void IKBaseGroup::ClearGroup()
{
    m_pFirstChild = nullptr;
    *GetHookList() = nullptr;
    // Also makes a parent's WalkChildren pass over this group, since ChildPlace returns the same
    // anchor. The hooks keep their own m_pNextHook.
    m_oLife.Invalidate();
}

std::vector<IKHook*> IKBaseGroup::TakeHooks()
{
    std::vector<IKHook*> vpHooks;
    for (IKHook* p = *GetHookList(); p && vpHooks.size() < KMaxFrameworkList; p = p->m_pNextHook)
        vpHooks.push_back(p);
    return vpHooks;
}

std::vector<IKBaseGroup*> IKBaseGroup::TakeChildren()
{
    std::vector<IKBaseGroup*> vpChildren;
    for (IKBaseGroup* p = m_pFirstChild; p && vpChildren.size() < KMaxFrameworkList; p = p->m_pNextGroup)
        vpChildren.push_back(p);
    return vpChildren;
}

const oCLifeAnchor& IKBaseGroup::HookPlace(IKHook& a_rHook)
{
    return a_rHook.m_oGroupPlace;
}
