/*
 * Runs a menu made of two node lists, buttons and others, which it points to but does not destroy.
 * Notify, GetRect, Scale, Render, ShowAll and HideAll go to one list after the other; a node's
 * reaction may destroy the container in between, so they hold a life guard and check it before the
 * second list. The selection is not stored here: it is read from the nodes' flags whenever a step
 * is asked for.
 */
#include "Legacy/Scene/Ui2d/CContainer2d.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Scene/KSceneRecords.h"
#include "Legacy/Scene/Ui2d/IKButton2d.h"
#include "Legacy/Scene/Ui2d/KUi2dRecords.h"

#include <algorithm>
#include <cstring>

namespace
{
const CKTClassRegistration<CContainer2d> s_oContainer2dRegistration(13, CContainer2d::ClassId);

// Calls a_fn on every node of a list (a null list has none), by the list's
// walk: a call may change the list, clear or destroy it (the walk ends).
template <class F>
void ContainerEach(CScene2d* a_pList, F a_fn)
{
    if (a_pList && !a_pList->WalkNode2dList([&a_fn](IKNode2d& a_rNode) { a_fn(&a_rNode); }))
        return;
}

bool ContainerShow(CScene2d* a_pList, bool a_bShow)
{
    // True whatever the list answers: a list a node cleared or destroyed
    // has nothing more to show or hide.
    if (a_pList)
        (void)(a_bShow ? a_pList->ShowNode2dList() : a_pList->HideNode2dList());
    return true;
}
} // namespace

CContainer2d::~CContainer2d()
{
    FreeName();
}

void CContainer2d::FreeName()
{
    delete[] m_pName;
    m_pName = nullptr;
}

// The two list pointers survive a clear; SetLists or Load replaces them.
void CContainer2d::Clear()
{
    FreeName();
    m_uWrap = 0;
    IKNode2d::Clear();
}

int CContainer2d::DeclareSave(int a_iKind)
{
    if (a_iKind >= KSaveCheckpoint && a_iKind <= KSaveOptions)
        return 1;
    KUi2dRegisterForSaves(this);
    if (m_pButtons)
        m_pButtons->DeclareSave(a_iKind);
    if (m_pOthers)
        m_pOthers->DeclareSave(a_iKind);
    return 1;
}

int CContainer2d::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    // A name the 16-bit length cannot hold is stored as none.
    if (!m_pName || !a_pFile->WriteString(m_pName))
        a_pFile->WriteString(nullptr);
    KSceneWriteRef(a_pFile, m_pButtons);
    KSceneWriteRef(a_pFile, m_pOthers);
    KSceneWriteValue(a_pFile, m_uWrap);
    return 1;
}

int CContainer2d::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKNode2d::Load(a_pFile, a_iKind))
        return 0;
    FreeName();
    std::int16_t iLength = 0;
    if (!KSceneReadValue(a_pFile, iLength))
        return 0;
    if (iLength >= 0)
    {
        const std::int64_t iLeft = a_pFile->RecordBytesLeft();
        // A length beyond what the record still holds is refused before any memory is taken: 20
        // characters with 12 bytes left return 0. A negative answer skips this test, and the count
        // read below decides instead.
        if (iLeft >= 0 && iLeft < iLength)
            return 0;
        m_pName = new char[std::size_t(iLength) + 1];
        if (a_pFile->ReadValues(m_pName, 1, iLength) != iLength)
            return 0;
        m_pName[iLength] = 0;
    }
    return KSceneReadRef(a_pFile, m_pButtons) && KSceneReadRef(a_pFile, m_pOthers) && KSceneReadValue(a_pFile, m_uWrap)
               ? 1
               : 0;
}

void CContainer2d::Notify(int a_iCode, void* a_pParameter)
{
    const oCLifeGuard oAlive(m_oLife);
    if (m_pButtons)
        m_pButtons->NotifyNode2dList(a_iCode, a_pParameter);
    if (!oAlive.IsAlive())
        return;
    if (m_pOthers)
        m_pOthers->NotifyNode2dList(a_iCode, a_pParameter);
}

void CContainer2d::GetRect(KRect2d* a_pOut)
{
    *a_pOut = KRect2d{1.0f, 1.0f, 0.0f, 0.0f};
    // Grows the result by one child. From the start values a child spanning 0.2 to 0.4 across
    // gives left min(1, 0.2) = 0.2 and right max(0, 0.4) = 0.4. With no children the start values
    // remain, left 1 being greater than right 0.
    const auto Extend = [a_pOut](IKNode2d* a_pNode) {
        KRect2d oRect;
        a_pNode->GetRect(&oRect);
        a_pOut->m_fLeft = std::min(a_pOut->m_fLeft, oRect.m_fLeft);
        a_pOut->m_fBottom = std::min(a_pOut->m_fBottom, oRect.m_fBottom);
        a_pOut->m_fRight = std::max(a_pOut->m_fRight, oRect.m_fRight);
        a_pOut->m_fTop = std::max(a_pOut->m_fTop, oRect.m_fTop);
    };
    const oCLifeGuard oAlive(m_oLife);
    ContainerEach(m_pButtons, Extend);
    if (!oAlive.IsAlive())
        return;
    ContainerEach(m_pOthers, Extend);
}

void CContainer2d::Scale(const float* a_pfFactors)
{
    const auto ScaleNode = [a_pfFactors](IKNode2d* a_pNode) { a_pNode->Scale(a_pfFactors); };
    const oCLifeGuard oAlive(m_oLife);
    ContainerEach(m_pButtons, ScaleNode);
    if (!oAlive.IsAlive())
        return;
    ContainerEach(m_pOthers, ScaleNode);
}

bool CContainer2d::Render(IKTime* a_pTime)
{
    if (!IsVisible())
        return false;
    Gfx2dPush();
    const oCLifeGuard oAlive(m_oLife);
    // The buttons are rendered even when the other nodes answer false; only the container's death
    // skips them, as m_pButtons is then gone.
    const bool bOthers = !m_pOthers || m_pOthers->RenderNode2dList(a_pTime);
    const bool bButtons = oAlive.IsAlive() && (!m_pButtons || m_pButtons->RenderNode2dList(a_pTime));
    // The matrix pushed is the context's, not the container's: popped even
    // when a node destroyed the container.
    Gfx2dPop();
    return bOthers && bButtons;
}

void CContainer2d::SetName(const char* a_pName)
{
    if (!a_pName)
        return;
    const std::size_t uLength = std::strlen(a_pName);
    // Copied before the old name is freed, so a_pName may be the container's own GetName pointer.
    // The menu key is this pointer, so a key taken earlier no longer matches after the call.
    char* pCopy = new char[uLength + 1];
    std::memcpy(pCopy, a_pName, uLength + 1);
    FreeName();
    m_pName = pCopy;
}

bool CContainer2d::SelectAt(std::uint32_t a_uIndex)
{
    // A null node, or one that is no IKButton2d, casts to null and gives false. Visibility is not
    // checked here, unlike in Walk.
    IKButton2d* pButton = m_pButtons ? dynamic_cast<IKButton2d*>(m_pButtons->GetNode2dAt(a_uIndex)) : nullptr;
    if (!pButton)
        return false;
    pButton->Select();
    return true;
}

int CContainer2d::AddNode(IKNode2d* a_pNode)
{
    // The kind, not the type, picks the list, here and in RemoveNode, so a node's kind must not
    // change while it is in one. A null node is left to the other list to answer.
    if (!a_pNode || a_pNode->GetKind() != KindButton)
        return m_pOthers ? m_pOthers->AppendNode2d(a_pNode) : -1;
    const int iIndex = m_pButtons ? m_pButtons->AppendNode2d(a_pNode) : -1;
    if (iIndex >= 0)
        if (IKButton2d* pButton = dynamic_cast<IKButton2d*>(a_pNode))
            pButton->Select();
    return iIndex;
}

IKNode2d* CContainer2d::RemoveNode(IKNode2d* a_pNode)
{
    CScene2d* pList = a_pNode && a_pNode->GetKind() == KindButton ? m_pButtons : m_pOthers;
    return pList ? pList->RemoveNode2d(a_pNode) : nullptr;
}

IKNode2d* CContainer2d::RemoveButtonAt(std::uint32_t a_uIndex)
{
    return m_pButtons ? m_pButtons->RemoveNode2dAt(a_uIndex) : nullptr;
}

IKNode2d* CContainer2d::RemoveOtherAt(std::uint32_t a_uIndex)
{
    return m_pOthers ? m_pOthers->RemoveNode2dAt(a_uIndex) : nullptr;
}

bool CContainer2d::MoveButtonTowardsHead(IKNode2d* a_pNode)
{
    return m_pButtons && m_pButtons->MoveNode2dTowardsHead(a_pNode);
}

bool CContainer2d::MoveButtonTowardsTail(IKNode2d* a_pNode)
{
    return m_pButtons && m_pButtons->MoveNode2dTowardsTail(a_pNode);
}

bool CContainer2d::MoveOtherTowardsHead(IKNode2d* a_pNode)
{
    return m_pOthers && m_pOthers->MoveNode2dTowardsHead(a_pNode);
}

bool CContainer2d::MoveOtherTowardsTail(IKNode2d* a_pNode)
{
    return m_pOthers && m_pOthers->MoveNode2dTowardsTail(a_pNode);
}


IKButton2d* CContainer2d::GetSelectedChild(int* a_piIndex) const
{
    IKButton2d* pFound = nullptr;
    int iIndex = -1;
    int iPosition = 0;
    // The callback has no way to stop the walk, so pFound keeps the first match and later nodes
    // are only counted. Hidden nodes count too: with the flag on the third node the index is 2. A
    // flagged node that is no IKButton2d leaves pFound null and the search goes on.
    ContainerEach(m_pButtons, [&](IKNode2d* a_pNode) {
        if (!pFound && a_pNode->GetFlags() & FlagSelected)
        {
            pFound = dynamic_cast<IKButton2d*>(a_pNode);
            iIndex = pFound ? iPosition : -1;
        }
        ++iPosition;
    });
    if (a_piIndex)
        *a_piIndex = iIndex;
    return pFound;
}

// With buttons A, B and C, C selected, A hidden and wrap on, a step forwards meets the end,
// restarts at A, passes over it and selects B. With wrap off the same call returns false. Only
// Select is called on the button reached; nothing here calls Deselect on the one left.
bool CContainer2d::Walk(bool a_bForwards)
{
    IKButton2d* pCurrent = GetSelectedChild();
    if (!pCurrent)
        return false;
    const auto Step = [a_bForwards](IKNode2d* a_pNode) { return a_bForwards ? a_pNode->GetNext() : a_pNode->GetPrevious(); };
    IKNode2d* pStart = a_bForwards ? m_pButtons->GetFirst() : m_pButtons->GetLast();
    IKNode2d* pCandidate = Step(pCurrent);
    // Every step moves along the list or wraps once to its end: a walk of
    // more steps than the list holds has met the current button again.
    for (std::uint32_t i = 0; i <= m_pButtons->GetCount(); ++i)
    {
        if (!pCandidate)
        {
            if (!m_uWrap)
                return false;
            pCandidate = pStart;
        }
        // Back at the start after a wrap with no other visible node met, as in a list of one.
        if (pCandidate == pCurrent)
            return false;
        if (pCandidate->IsVisible())
        {
            IKButton2d* pButton = dynamic_cast<IKButton2d*>(pCandidate);
            if (!pButton)
                return false;
            pButton->Select();
            return true;
        }
        pCandidate = Step(pCandidate);
    }
    return false;
}

bool CContainer2d::SelectPrevious()
{
    return Walk(false);
}

bool CContainer2d::SelectNext()
{
    return Walk(true);
}

bool CContainer2d::HideButtons()
{
    return ContainerShow(m_pButtons, false);
}

bool CContainer2d::HideOthers()
{
    return ContainerShow(m_pOthers, false);
}

bool CContainer2d::HideAll()
{
    const oCLifeGuard oAlive(m_oLife);
    // HideButtons answers true whatever happens, so a false after it means the container died; the
    // check must come before HideOthers reads m_pOthers.
    return HideButtons() && oAlive.IsAlive() && HideOthers();
}

bool CContainer2d::ShowButtons()
{
    return ContainerShow(m_pButtons, true);
}

bool CContainer2d::ShowOthers()
{
    return ContainerShow(m_pOthers, true);
}

bool CContainer2d::ShowAll()
{
    const oCLifeGuard oAlive(m_oLife);
    return ShowButtons() && oAlive.IsAlive() && ShowOthers();
}

IKNode2d* CContainer2d::GetFirstNode() const
{
    // An empty button list falls through to the other nodes, just like a missing one.
    if (m_pButtons && m_pButtons->GetFirst())
        return m_pButtons->GetFirst();
    return m_pOthers ? m_pOthers->GetFirst() : nullptr;
}
