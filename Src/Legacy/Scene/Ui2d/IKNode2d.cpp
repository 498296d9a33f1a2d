#include "Legacy/Scene/Ui2d/IKNode2d.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Scene/KSceneRecords.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Scene/Ui2d/KUi2dRecords.h"

#include <unordered_set>

namespace
{
const CKTClassRegistration<CScene2d> s_oScene2dRegistration(13, 20);
} // namespace

bool KUi2dToolkitOpen()
{
    return Gfx2dGetContext()->m_iOpen != 0;
}

// ---------------------------------------------------------------- node

IKNode2d::~IKNode2d()
{
    CManager2d::ForgetInRegistry(this);
}

void IKNode2d::ClearNodeFields()
{
    m_uKind = m_uFlags = m_uHorizontalAlign = m_uVerticalAlign = 0;
    m_fX = m_fY = m_fAngle = 0.0f;
}

void IKNode2d::Clear()
{
    ClearNodeFields();
    if (m_pParent)
        m_pParent->RemoveNode2d(this);
}

int IKNode2d::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel)
        KUi2dRegisterForSaves(this);
    return 1;
}

int IKNode2d::Save(IKFile*, int)
{
    return 1;
}

int IKNode2d::Load(IKFile* a_pFile, int)
{
    // The links are taken as stored; the parent list checks them once the
    // whole file is read (CScene2d::Prepare).
    return KSceneReadValue(a_pFile, m_uKind) && KSceneReadValue(a_pFile, m_uFlags)
                   && KSceneReadValue(a_pFile, m_uHorizontalAlign) && KSceneReadValue(a_pFile, m_uVerticalAlign)
                   && KSceneReadRef(a_pFile, m_pParent) && KSceneReadRef(a_pFile, m_pPrevious)
                   && KSceneReadRef(a_pFile, m_pNext) && KSceneReadValue(a_pFile, m_fX) && KSceneReadValue(a_pFile, m_fY)
                   && KSceneReadValue(a_pFile, m_fAngle)
               ? 1
               : 0;
}

void IKNode2d::BringToFront()
{
    if (CScene2d* pParent = m_pParent; pParent && pParent->RemoveNode2d(this))
        pParent->AppendNode2d(this);
}

// ---------------------------------------------------------------- list

CScene2d::~CScene2d()
{
    CManager2d::ForgetInRegistry(this);
}

void CScene2d::Clear()
{
    m_oMembers.Invalidate();
    m_pFirst = m_pLast = nullptr;
    m_uCount = 0;
    m_uEnabled = 0;
}

int CScene2d::DeclareSave(int a_iKind)
{
    if (a_iKind >= KSaveCheckpoint && a_iKind <= KSaveOptions)
        return 1;
    KUi2dRegisterForSaves(this);
    std::uint32_t uLeft = m_uCount;
    for (IKNode2d* p = m_pFirst; p && uLeft > 0; p = p->GetNext(), --uLeft)
        p->DeclareSave(a_iKind);
    return 1;
}

int CScene2d::Save(IKFile* a_pFile, int)
{
    KSceneWriteRef(a_pFile, m_pFirst);
    KSceneWriteRef(a_pFile, m_pLast);
    KSceneWriteValue(a_pFile, m_uCount);
    KSceneWriteValue(a_pFile, m_uEnabled);
    return 1;
}

int CScene2d::Load(IKFile* a_pFile, int)
{
    return KSceneReadRef(a_pFile, m_pFirst) && KSceneReadRef(a_pFile, m_pLast) && KSceneReadValue(a_pFile, m_uCount)
                   && KSceneReadValue(a_pFile, m_uEnabled)
               ? 1
               : 0;
}

int CScene2d::Prepare(int)
{
    // A stored list is taken as far as its chain holds together: from the
    // first node along the next links, every node that names this list as
    // its parent and was not met before; the chain ends at the first node
    // that does not. The links, the last node and the count are then made
    // to agree, so that no walk of the list can leave it or loop.
    std::unordered_set<const IKNode2d*> oSeen;
    IKNode2d* pPrevious = nullptr;
    std::uint32_t uCount = 0;
    for (IKNode2d* p = m_pFirst; p && p->GetParent() == this && oSeen.insert(p).second; p = p->GetNext())
    {
        p->SetPrevious(pPrevious);
        pPrevious = p;
        ++uCount;
    }
    if (pPrevious)
        pPrevious->SetNext(nullptr);
    else
        m_pFirst = nullptr;
    m_pLast = pPrevious;
    m_uCount = uCount;
    return 1;
}

void CScene2d::LinkBefore(IKNode2d* a_pNode, IKNode2d* a_pBefore)
{
    a_pNode->EndListed();
    IKNode2d* pAfter = a_pBefore ? a_pBefore->GetPrevious() : m_pLast;
    a_pNode->SetPrevious(pAfter);
    a_pNode->SetNext(a_pBefore);
    if (pAfter)
        pAfter->SetNext(a_pNode);
    else
        m_pFirst = a_pNode;
    if (a_pBefore)
        a_pBefore->SetPrevious(a_pNode);
    else
        m_pLast = a_pNode;
    a_pNode->SetParent(this);
    ++m_uCount;
}

void CScene2d::Unlink(IKNode2d* a_pNode)
{
    a_pNode->EndListed();
    IKNode2d* pPrevious = a_pNode->GetPrevious();
    IKNode2d* pNext = a_pNode->GetNext();
    if (pPrevious)
        pPrevious->SetNext(pNext);
    else
        m_pFirst = pNext;
    if (pNext)
        pNext->SetPrevious(pPrevious);
    else
        m_pLast = pPrevious;
    a_pNode->SetPrevious(nullptr);
    a_pNode->SetNext(nullptr);
    a_pNode->SetParent(nullptr);
    --m_uCount;
}

int CScene2d::AppendNode2d(IKNode2d* a_pNode)
{
    if (!a_pNode || a_pNode->GetParent())
        return -1;
    const std::uint32_t uIndex = m_uCount;
    LinkBefore(a_pNode, nullptr);
    return int(uIndex);
}

int CScene2d::InsertNode2d(IKNode2d* a_pNode, std::uint32_t a_uIndex)
{
    if (!a_pNode || a_pNode->GetParent() || a_uIndex > m_uCount)
        return -1;
    LinkBefore(a_pNode, a_uIndex == m_uCount ? nullptr : GetNode2dAt(a_uIndex));
    return int(a_uIndex);
}

IKNode2d* CScene2d::RemoveNode2d(IKNode2d* a_pNode)
{
    if (!a_pNode || a_pNode->GetParent() != this || m_uCount == 0)
        return nullptr;
    // A node that names this list but is not linked where it says (a node of
    // a damaged file the list did not take) is left alone.
    IKNode2d* pPrevious = a_pNode->GetPrevious();
    IKNode2d* pNext = a_pNode->GetNext();
    if ((pPrevious ? pPrevious->GetNext() != a_pNode : m_pFirst != a_pNode)
        || (pNext ? pNext->GetPrevious() != a_pNode : m_pLast != a_pNode))
        return nullptr;
    Unlink(a_pNode);
    return a_pNode;
}

IKNode2d* CScene2d::RemoveNode2dAt(std::uint32_t a_uIndex)
{
    return RemoveNode2d(GetNode2dAt(a_uIndex));
}

IKNode2d* CScene2d::GetNode2dAt(std::uint32_t a_uIndex) const
{
    if (a_uIndex >= m_uCount)
        return nullptr;
    IKNode2d* p = m_pFirst;
    for (std::uint32_t i = 0; p && i < a_uIndex; ++i)
        p = p->GetNext();
    return p;
}

bool CScene2d::MoveNode2dTowardsTail(IKNode2d* a_pNode)
{
    if (!IsNode2dInList(a_pNode) || !a_pNode->GetNext())
        return false;
    IKNode2d* pNext = a_pNode->GetNext();
    if (!RemoveNode2d(pNext))
        return false;
    LinkBefore(pNext, a_pNode);
    return true;
}

bool CScene2d::MoveNode2dTowardsHead(IKNode2d* a_pNode)
{
    if (!IsNode2dInList(a_pNode) || !a_pNode->GetPrevious())
        return false;
    IKNode2d* pPrevious = a_pNode->GetPrevious();
    if (!RemoveNode2d(a_pNode))
        return false;
    LinkBefore(a_pNode, pPrevious);
    return true;
}

std::uint32_t CScene2d::CountNode2dKind(std::uint8_t a_uKind) const
{
    std::uint32_t uFound = 0, uLeft = m_uCount;
    for (const IKNode2d* p = m_pFirst; p && uLeft > 0; p = p->GetNext(), --uLeft)
        if (p->GetKind() == a_uKind)
            ++uFound;
    return uFound;
}

IKNode2d* CScene2d::FindNode2dKind(std::uint32_t a_uN, std::uint8_t a_uKind) const
{
    if (a_uN >= m_uCount)
        return nullptr;
    std::uint32_t uLeft = m_uCount;
    for (IKNode2d* p = m_pFirst; p && uLeft > 0; p = p->GetNext(), --uLeft)
        if (p->GetKind() == a_uKind && a_uN-- == 0)
            return p;
    return nullptr;
}

bool CScene2d::RenderNode2dList(IKTime* a_pTime)
{
    if (!IsEnabled())
        return false;
    // A node's drawing may change the list (see WalkNode2dList).
    return WalkNode2dList([a_pTime](IKNode2d& a_rNode) { (void)a_rNode.Render(a_pTime); });
}

bool CScene2d::ShowNode2dList()
{
    return WalkNode2dList([](IKNode2d& a_rNode) {
        if (!a_rNode.IsLocked())
            a_rNode.Show();
    });
}

bool CScene2d::HideNode2dList()
{
    return WalkNode2dList([](IKNode2d& a_rNode) {
        if (!a_rNode.IsLocked())
            a_rNode.Hide();
    });
}

void CScene2d::NotifyNode2dList(int a_iCode, void* a_pParameter)
{
    // A node's notice may change the list (see WalkNode2dList).
    if (!WalkNode2dList([a_iCode, a_pParameter](IKNode2d& a_rNode) { a_rNode.Notify(a_iCode, a_pParameter); }))
        return;
}

bool CScene2d::PurgeNode2dList()
{
    const CKCoreFactory* pFactory = oGetLegacyFactory();
    if (!pFactory)
        return true;
    // A node's destruction may remove, destroy or add nodes (see
    // WalkNode2dList), or clear or destroy the list (false).
    return WalkNode2dList([this, pFactory](IKNode2d& a_rNode) {
        if (a_rNode.IsLocked())
            return;
        // Out of the list first: the node's own release must not walk it
        // (one the list cannot take out, linked against its own links, is
        // left alone).
        if (RemoveNode2d(&a_rNode))
            pFactory->Destroy(&a_rNode);
    });
}

KRect2d KAlignedRect2d(const float* a_pfPosition, float a_fWidth, float a_fHeight, std::uint8_t a_uHAlign,
                       std::uint8_t a_uVAlign)
{
    const float x = a_pfPosition[0], y = a_pfPosition[1];
    KRect2d oRect{x, y, x, y};
    switch (a_uHAlign)
    {
    case 0: oRect.m_fRight = x + a_fWidth; break;
    case 1:
        oRect.m_fLeft = x - a_fWidth / 2.0f;
        oRect.m_fRight = x + a_fWidth / 2.0f;
        break;
    case 2: oRect.m_fLeft = x - a_fWidth; break;
    default: break;
    }
    switch (a_uVAlign)
    {
    case 0: oRect.m_fBottom = y - a_fHeight; break;
    case 1:
        oRect.m_fBottom = y - a_fHeight / 2.0f;
        oRect.m_fTop = y + a_fHeight / 2.0f;
        break;
    case 2: oRect.m_fTop = y + a_fHeight; break;
    default: break;
    }
    return oRect;
}
