#include "Legacy/Gameplay/Framework/KHookTransfer.h"

#include "Legacy/Gameplay/Framework/IKBaseGroup.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"

namespace
{
std::uint8_t s_u8GroupLevelMode = 0;

// Unlinks a leaf from a list; false when it is not there.
bool TransferUnlink(CSGroupLeaf** a_ppHead, CSGroupLeaf* a_pLeaf)
{
    std::uint32_t uCount = 0;
    for (CSGroupLeaf** pp = a_ppHead; *pp && uCount < KMaxFrameworkList; pp = &(*pp)->m_pSibling, ++uCount)
        if (*pp == a_pLeaf)
        {
            *pp = a_pLeaf->m_pSibling;
            a_pLeaf->m_pSibling = nullptr;
            return true;
        }
    return false;
}

// The leaf out of whichever list of the branch holds it.
void TransferTakeOut(CSGroupBranch* a_pBranch, CSGroupLeaf* a_pLeaf)
{
    if (!TransferUnlink(&a_pBranch->m_pShown, a_pLeaf))
        TransferUnlink(&a_pBranch->m_pParked, a_pLeaf);
}

// Every group from the target up to its first top group (or the root) takes
// the hook.
bool TransferAccepts(IKBaseGroup* a_pTarget, IKHook* a_pHook)
{
    int iDepth = 0;
    for (IKBaseGroup* p = a_pTarget; p && iDepth <= KMaxGroupDepth; p = p->m_pParent, ++iDepth)
    {
        if (!p->Accepts(a_pHook))
            return false;
        if (p->IsTopGroup())
            return true;
    }
    return iDepth <= KMaxGroupDepth;
}

// The leaf names the target's class or a parent's below the first top
// group, and the target takes it.
bool TransferAcceptsLeaf(IKBaseGroup* a_pTarget, CSGroupLeaf* a_pLeaf)
{
    bool bNamed = false;
    int iDepth = 0;
    for (IKBaseGroup* p = a_pTarget; p && !bNamed && iDepth <= KMaxGroupDepth; p = p->m_pParent, ++iDepth)
    {
        if (p != a_pTarget && p->IsTopGroup())
            break;
        bNamed = a_pLeaf->m_iGroupClassId == p->GetClassId();
    }
    return bNamed && a_pTarget->AcceptsLeaf(a_pLeaf);
}

void TransferLinkLeaf(CSGroupLeaf* a_pLeaf, IKHook* a_pHook)
{
    a_pLeaf->m_pHook = a_pHook;
    a_pLeaf->OnHookLink(a_pHook);
}

// The leaf moved out of the list that holds it into a branch, shown again
// when it was.
void TransferPlace(CSGroupBranch* a_pFrom, CSGroupBranch* a_pTo, CSGroupLeaf* a_pLeaf, bool a_bWasShown)
{
    TransferTakeOut(a_pFrom, a_pLeaf);
    if (a_bWasShown && KGroupLevelMode() != 2)
        a_pLeaf->OnHide();
    InsertChild(a_pTo, a_pLeaf, a_bWasShown);
}
} // namespace

std::uint8_t& KGroupLevelMode()
{
    return s_u8GroupLevelMode;
}

CSGroupLeaf* InsertChildByPriority(CSGroupLeaf** a_ppHead, CSGroupLeaf* a_pLeaf)
{
    CSGroupLeaf* pAfter = nullptr;
    CSGroupLeaf** pp = a_ppHead;
    std::uint32_t uCount = 0;
    while (*pp && (*pp)->m_u8Priority > a_pLeaf->m_u8Priority && uCount < KMaxFrameworkList)
    {
        pAfter = *pp;
        pp = &(*pp)->m_pSibling;
        ++uCount;
    }
    a_pLeaf->m_pSibling = *pp;
    *pp = a_pLeaf;
    return pAfter;
}

void SetChildShown(CSGroupLeaf* a_pLeaf, bool a_bShown, CSGroupBranch* a_pBranch)
{
    if (!a_pLeaf || !a_pBranch)
        return;
    if (a_bShown)
    {
        if (!a_pLeaf->IsParked() || !TransferUnlink(&a_pBranch->m_pParked, a_pLeaf))
            return;
        InsertChildByPriority(&a_pBranch->m_pShown, a_pLeaf);
        a_pLeaf->m_u16Flags &= std::uint16_t(~CSGroupLeaf::FlagParked);
        if (KGroupLevelMode() == 0)
            a_pLeaf->OnShow();
        return;
    }
    if (a_pLeaf->IsParked() || !TransferUnlink(&a_pBranch->m_pShown, a_pLeaf))
        return;
    a_pLeaf->m_pSibling = a_pBranch->m_pParked;
    a_pBranch->m_pParked = a_pLeaf;
    a_pLeaf->m_u16Flags |= CSGroupLeaf::FlagParked;
    if (KGroupLevelMode() == 0)
        a_pLeaf->OnHide();
}

void InsertChild(CSGroupBranch* a_pBranch, CSGroupLeaf* a_pLeaf, bool a_bShown)
{
    if (a_bShown)
        a_pLeaf->m_u16Flags &= std::uint16_t(~CSGroupLeaf::FlagParked);
    else
        a_pLeaf->m_u16Flags |= CSGroupLeaf::FlagParked;
    if (a_bShown)
        InsertChildByPriority(&a_pBranch->m_pShown, a_pLeaf);
    else
    {
        a_pLeaf->m_pSibling = a_pBranch->m_pParked;
        a_pBranch->m_pParked = a_pLeaf;
    }
    if (KGroupLevelMode() != 2)
        a_pLeaf->OnShow();
    if (KGroupLevelMode() == 1)
        a_pLeaf->OnThird();
}

bool MoveHookToGroup(IKHook* a_pHook, IKBaseGroup* a_pTarget, IKBaseGroup* a_pSource, CSGroupLeaf* a_pLeaf)
{
    if (!a_pHook || !a_pSource || (a_pSource->m_u32Flags & IKBaseGroup::FlagKeepsHooks))
        return false;
    if (!a_pSource->RemoveHook(a_pHook))
        return false;
    a_pSource->OnHookLeft(a_pHook);
    bool bMoved = false;
    if (a_pTarget && !(a_pTarget->m_u32Flags & IKBaseGroup::FlagTakesNoHook) &&
        TransferAccepts(a_pTarget, a_pHook))
    {
        a_pTarget->AddHook(a_pHook);
        a_pTarget->OnHookJoined(a_pHook);
        if (!a_pLeaf)
            return true;
        const bool bWasShown = !a_pLeaf->IsParked();
        SetChildShown(a_pLeaf, false, &a_pSource->m_oLeafBranch);
        a_pLeaf->m_u16Flags |= CSGroupLeaf::FlagParked;
        if (a_pLeaf->m_pHook)
            TransferLinkLeaf(a_pLeaf, nullptr);
        if (TransferAcceptsLeaf(a_pTarget, a_pLeaf))
        {
            TransferLinkLeaf(a_pLeaf, a_pHook);
            TransferPlace(&a_pSource->m_oLeafBranch, &a_pTarget->m_oLeafBranch, a_pLeaf, bWasShown);
            return true;
        }
        TransferLinkLeaf(a_pLeaf, a_pHook);
        TransferPlace(&a_pSource->m_oLeafBranch, &a_pSource->m_oLeafBranch, a_pLeaf, bWasShown);
        // The hook always leaves the target again, even one that keeps its
        // hooks: left in it, it would be in two lists at once once the
        // source takes it back.
        a_pTarget->RemoveHook(a_pHook);
        a_pTarget->OnHookLeft(a_pHook);
    }
    if (!(a_pSource->m_u32Flags & IKBaseGroup::FlagTakesNoHook) && a_pSource->Accepts(a_pHook))
    {
        a_pSource->AddHook(a_pHook);
        a_pSource->OnHookJoined(a_pHook);
    }
    return bMoved;
}
