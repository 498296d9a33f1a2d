/*
 * Keeps a linear history of actions that it owns, grouped by stop points, and undoes one group at
 * a time. Push puts an action on the list, executes it, and then either lets it absorb its
 * predecessor or rolls it back. Undo and Trim drop groups from the newest and the oldest end, and
 * removals go through RemoveAt, which notifies listeners and deletes the action. Actions and
 * listeners may change or destroy the stack from inside a call, so the code holds life guards and
 * looks up positions again after calling out.
 */
#include "Engine/Editor/oCUndoStack.h"

#include <cstring>

// --- Actions ----------------------------------------------------------------

void oIUndoAction::GetName(oCTString<char>& a_rsOut) const
{
    a_rsOut = GetClassName();
}

oSStringRef oIUndoAction::GetIconPath() const
{
    return oSStringRef("Editor\\Icon\\info-16.png");
}

std::uint32_t oIUndoAction::GetMemorySize() const
{
    // A nominal size that Trim adds up; an action holding real data has to override it to weigh
    // against the memory limit.
    return 8;
}

bool oIUndoAction::MergeWith(oIUndoAction*)
{
    return false;
}

bool oIUndoAction::IsStopPoint() const
{
    const oSStringRef rName = GetClassName();
    const std::size_t uLength = std::strlen(oCStopPointUndoAction::ClassName);
    // The lengths are compared first, so memcmp never reads past the shorter name.
    return rName.Length() == uLength && std::memcmp(rName.GetText(), oCStopPointUndoAction::ClassName, uLength) == 0;
}

void oCStopPointUndoAction::GetName(oCTString<char>& a_rsOut) const
{
    a_rsOut = oSStringRef("StopPoint");
}

oSStringRef oCStopPointUndoAction::GetClassName() const
{
    return oSStringRef(ClassName);
}

oSStringRef oCStopPointUndoAction::GetIconPath() const
{
    return oSStringRef("Editor\\Icon\\16-square-red.png");
}

bool oCStopPointUndoAction::Do()
{
    // Success without any effect; false would make Push remove the stop point again.
    return true;
}

void oCStopPointUndoAction::Undo(bool)
{
}

// --- Listeners --------------------------------------------------------------

oIUndoListener::~oIUndoListener()
{
    // Keeps the stack from holding a dangling pointer. A stack destroyed first has already set
    // m_pStack to null.
    if (m_pStack)
        m_pStack->RemoveListener(this);
}

void oIUndoListener::OnPushed(oCUndoStack&, oIUndoAction&)
{
}

void oIUndoListener::OnRemoved(oCUndoStack&, oIUndoAction&)
{
}

void oIUndoListener::OnDone(oCUndoStack&, oIUndoAction&)
{
}

void oIUndoListener::OnUndone(oCUndoStack&, oIUndoAction&)
{
}

void oIUndoListener::OnMerged(oCUndoStack&, oIUndoAction&)
{
}

// --- Stack ------------------------------------------------------------------

oCUndoStack::~oCUndoStack()
{
    // Runs while the listeners are still attached, so they hear OnRemoved for the remaining
    // actions.
    Clear();
    // Through a copy: a notice running on the list (a listener of it
    // destroys the stack) would not visit listeners added meanwhile, and
    // they too must let go of the stack. Nothing is called out here.
    oCTReentrantList<oIUndoListener*> lAll(m_oListeners);
    (void)lAll.ForEach([](oIUndoListener* a_pListener) { a_pListener->m_pStack = nullptr; });
}

void oCUndoStack::AddListener(oIUndoListener* a_pListener)
{
    if (!a_pListener || a_pListener->m_pStack == this)
        return;
    // A listener belongs to one stack at a time, because it has a single back pointer for its
    // destructor to use.
    if (a_pListener->m_pStack)
        a_pListener->m_pStack->RemoveListener(a_pListener);
    a_pListener->m_pStack = this;
    m_oListeners.Add(a_pListener);
}

void oCUndoStack::RemoveListener(oIUndoListener* a_pListener)
{
    if (!a_pListener || a_pListener->m_pStack != this)
        return;
    m_oListeners.Remove(a_pListener);
    a_pListener->m_pStack = nullptr;
}

void oCUndoStack::Notify(oFnNotify a_pfnNotify, oIUndoAction& a_rAction)
{
    // A listener may remove the action, which deletes it; the remaining listeners must not receive
    // it then.
    oCLifeGuard oActionAlive(a_rAction.GetLife());
    // The answer (false: a listener destroyed the stack) is each caller's to
    // act on: each holds its own guard on the stack and on the action.
    (void)m_oListeners.ForEach([&](oIUndoListener* a_pListener) {
        (a_pListener->*a_pfnNotify)(*this, a_rAction);
        return oActionAlive.IsAlive();
    });
}

std::int32_t oCUndoStack::IndexOf(const oIUndoAction* a_pAction) const
{
    // Compares addresses only and never looks into the action.
    for (std::uint32_t i = 0; i < m_vpActions.Count(); ++i)
        if (m_vpActions[i] == a_pAction)
            return static_cast<std::int32_t>(i);
    return -1;
}

// Takes ownership of the action and returns what its Do answered, or false if the action is null
// or did not survive the OnPushed notice.
bool oCUndoStack::Push(oIUndoAction* a_pAction)
{
    if (!a_pAction)
        return false;
    oCLifeGuard oStackAlive(m_oLife);
    oCLifeGuard oActionAlive(a_pAction->GetLife());
    a_pAction->m_pOwner = this;
    const std::uint32_t uOldCount = m_vpActions.Count();
    // Added before Do runs, so actions that Do pushes itself land above it and can be rolled back
    // with it.
    m_vpActions.Add(a_pAction);
    Notify(&oIUndoListener::OnPushed, *a_pAction);
    if (!oStackAlive.IsAlive() || !oActionAlive.IsAlive())
        return false;

    const bool bDone = a_pAction->Do();
    // With the stack gone, only the local result may still be used.
    if (!oStackAlive.IsAlive())
        return bDone;
    if (oActionAlive.IsAlive())
        Notify(&oIUndoListener::OnDone, *a_pAction);
    if (!oStackAlive.IsAlive())
        return bDone;

    if (bDone)
    {
        // The action and the one just before it, wherever handlers left them.
        const std::int32_t iAt = oActionAlive.IsAlive() ? IndexOf(a_pAction) : -1;
        // Index 0 has no predecessor to merge with.
        if (iAt > 0)
        {
            oIUndoAction* pPrevious = m_vpActions[static_cast<std::uint32_t>(iAt - 1)];
            oCLifeGuard oPreviousAlive(pPrevious->GetLife());
            // The newer action absorbs the older one, which is then removed: [A, B] becomes [B].
            const bool bMerged = a_pAction->MergeWith(pPrevious);
            if (bMerged && oStackAlive.IsAlive() && oPreviousAlive.IsAlive())
            {
                // Looked up again because MergeWith may have changed the list.
                const std::int32_t iPrevious = IndexOf(pPrevious);
                if (iPrevious >= 0)
                    RemoveAt(static_cast<std::uint32_t>(iPrevious));
                if (oStackAlive.IsAlive() && oActionAlive.IsAlive())
                    Notify(&oIUndoListener::OnMerged, *a_pAction);
            }
        }
        return bDone;
    }

    // A failed action leaves no trace: it and what its Do pushed go, newest
    // first.
    while (oStackAlive.IsAlive())
    {
        const std::uint32_t uCount = m_vpActions.Count();
        // Example: the stack is [A], P is pushed, and its Do pushes C and then fails, leaving [A,
        // P, C]. C goes first, then P. P's guard is now dead, so the old count of 1 ends the loop
        // and A stays. While P lives, its presence on the list decides instead.
        if (oActionAlive.IsAlive())
        {
            const std::int32_t iAt = IndexOf(a_pAction);
            if (iAt < 0 || uCount == 0)
                break;
        }
        else if (uCount <= uOldCount)
        {
            break;
        }
        RemoveAt(uCount - 1);
    }
    return bDone;
}

bool oCUndoStack::PushAndMark(oIUndoAction* a_pAction)
{
    oCLifeGuard oStackAlive(m_oLife);
    // The former value is put back at the end, so a nested call does not clear the flag for the
    // outer one.
    const bool bWasMarking = m_bPushAndMark;
    m_bPushAndMark = true;
    const bool bDone = Push(a_pAction);
    if (oStackAlive.IsAlive() && bDone)
        AddStopPoint();
    if (oStackAlive.IsAlive())
        m_bPushAndMark = bWasMarking;
    return bDone;
}

void oCUndoStack::PushDone(oIUndoAction* a_pAction)
{
    if (!a_pAction)
        return;
    // For work already carried out: Do is not called, OnDone is not sent and no merge is tried.
    m_vpActions.Add(a_pAction);
    Notify(&oIUndoListener::OnPushed, *a_pAction);
}

void oCUndoStack::AddStopPoint()
{
    // Stop points never open an empty stack or follow each other directly, so each one closes a
    // group with something in it.
    if (m_vpActions.Count() == 0 || m_vpActions.Last()->IsStopPoint())
        return;
    oCLifeGuard oStackAlive(m_oLife);
    Push(new oCStopPointUndoAction());
    if (oStackAlive.IsAlive())
        Trim();
}

// Walks from newest to oldest, summing sizes and counting stop points, and cuts only at a stop
// point so that no group is split. With a limit of 2 stop points, [A, S1, B, S2, C, S3] exceeds it
// at S1, the third one met; A and S1 go and [B, S2, C, S3] remains.
void oCUndoStack::Trim()
{
    oCLifeGuard oStackAlive(m_oLife);
    const std::uint32_t uCount = m_vpActions.Count();
    // 64 bits, so adding up 32-bit sizes does not wrap round.
    std::uint64_t uMemory = 0;
    std::uint32_t uStopPoints = 0;
    std::int32_t iCut = -1;
    for (std::uint32_t i = uCount; i-- > 0;)
    {
        const oIUndoAction* pAction = m_vpActions[i];
        // The size and the class name are the action's own answers: a stack
        // they changed is not trimmed on a stale walk.
        oCLifeGuard oActionAlive(pAction->GetLife());
        uMemory += pAction->GetMemorySize();
        if (!oStackAlive.IsAlive() || !oActionAlive.IsAlive() || m_vpActions.Count() != uCount)
            return;
        const bool bStopPoint = pAction->IsStopPoint();
        if (!oStackAlive.IsAlive() || !oActionAlive.IsAlive() || m_vpActions.Count() != uCount)
            return;
        if (!bStopPoint)
            continue;
        ++uStopPoints;
        // A memory limit crossed inside a group takes effect at the next older stop point, so that
        // group stays whole.
        if (uStopPoints > m_uMaxStopPoints || uMemory > m_uMaxMemory)
        {
            iCut = static_cast<std::int32_t>(i);
            break;
        }
    }
    if (iCut < 0)
        return;
    // Oldest first, up to and including the stop point.
    oIUndoAction* pCut = m_vpActions[static_cast<std::uint32_t>(iCut)];
    oCLifeGuard oCutAlive(pCut->GetLife());
    // RemoveAt deletes the cut stop point last, and its dead guard ends the loop. A fixed number
    // of removals would go wrong if a handler changed the list.
    while (oStackAlive.IsAlive() && oCutAlive.IsAlive() && m_vpActions.Count() > 0)
        RemoveAt(0);
}

// Undoes one group and deletes its actions, so nothing is kept for a redo. From [A, S1, B, C, S2]
// it takes S2, C and B, then halts at S1 and leaves [A, S1].
void oCUndoStack::Undo()
{
    oCLifeGuard oStackAlive(m_oLife);
    if (m_vpActions.Count() == 0)
        return;
    bool bFirst = true;
    while (oStackAlive.IsAlive() && m_vpActions.Count() > 0)
    {
        oIUndoAction* pAction = m_vpActions.Last();
        oCLifeGuard oActionAlive(pAction->GetLife());
        const bool bStopPoint = pAction->IsStopPoint();
        if (!oStackAlive.IsAlive() || !oActionAlive.IsAlive())
            return;
        // A stop point on top closes the group being undone and is taken with it; the next one met
        // belongs to the older group and stays.
        if (bStopPoint && !bFirst)
            return;
        bFirst = false;
        pAction->Undo(bStopPoint);
        if (!oStackAlive.IsAlive())
            return;
        if (oActionAlive.IsAlive())
            Notify(&oIUndoListener::OnUndone, *pAction);
        if (!oStackAlive.IsAlive())
            return;
        // OnUndone is sent while the action is still on the stack; the removal then sends
        // OnRemoved and deletes it.
        if (oActionAlive.IsAlive())
        {
            const std::int32_t iAt = IndexOf(pAction);
            if (iAt >= 0)
                RemoveAt(static_cast<std::uint32_t>(iAt));
        }
    }
}

void oCUndoStack::Clear()
{
    oCLifeGuard oStackAlive(m_oLife);
    // Newest first, so an action goes before those it was built upon.
    while (oStackAlive.IsAlive() && m_vpActions.Count() > 0)
        RemoveAt(m_vpActions.Count() - 1);
}

void oCUndoStack::RemoveAt(std::uint32_t a_uIndex)
{
    if (a_uIndex >= m_vpActions.Count())
        return;
    oIUndoAction* pAction = m_vpActions[a_uIndex];
    oCLifeGuard oStackAlive(m_oLife);
    oCLifeGuard oActionAlive(pAction->GetLife());
    // Sent while the action is still listed and intact, so listeners can inspect it.
    Notify(&oIUndoListener::OnRemoved, *pAction);
    if (!oStackAlive.IsAlive() || !oActionAlive.IsAlive())
        return;
    // A handler may have moved it, or removed it already (then it is gone).
    const std::int32_t iAt = IndexOf(pAction);
    if (iAt < 0)
        return;
    // Unlinked before the delete, so the list never holds a pointer to an action being destroyed.
    m_vpActions.RemoveAt(static_cast<std::uint32_t>(iAt));
    delete pAction;
}

void oCUndoStack::RemoveLast()
{
    if (m_vpActions.Count() > 0)
        RemoveAt(m_vpActions.Count() - 1);
}

void oCUndoStack::Remove(oIUndoAction* a_pAction)
{
    // An action that is not on this stack is ignored and not deleted.
    const std::int32_t iAt = IndexOf(a_pAction);
    if (iAt >= 0)
        RemoveAt(static_cast<std::uint32_t>(iAt));
}

void oCUndoStack::SetMaxMemory(std::uint32_t a_uBytes)
{
    // Only a lower limit can put the present content over it. The new value is stored before Trim,
    // which reads it.
    const bool bLower = a_uBytes < m_uMaxMemory;
    m_uMaxMemory = a_uBytes;
    if (bLower)
        Trim();
}

void oCUndoStack::SetMaxStopPoints(std::uint32_t a_uCount)
{
    // Same order as for the memory limit: going from 10 to 5 trims at once, going from 5 to 10
    // removes nothing.
    const bool bLower = a_uCount < m_uMaxStopPoints;
    m_uMaxStopPoints = a_uCount;
    if (bLower)
        Trim();
}
