/*
 * Collects raised events and, once per update, sends each due event's messages to its listeners.
 * Events lie in one array as three consecutive runs, any-input, accumulating and same-frame, and
 * an event's index alone decides its rule. Listeners and messages are parallel arrays, in which
 * each event owns a run. A listener may clear or destroy the service while being called, so Fire
 * reports whether Update may go on.
 */
#include "Legacy/Services/Event/CKSrvEvent.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Services/KServiceRecord.h"

#include <string>

namespace
{
const CKTClassRegistration<CKSrvEvent> s_oServiceEventRegistration(1, CKSrvEvent::ClassId);
} // namespace

CKSrvEvent::CKSrvEvent()
{
    m_uPriority = 130;
    KFileInPages(&CKYellowPages::SetEventService, this);
}

CKSrvEvent::~CKSrvEvent()
{
    KWithdrawFromPages(&CKYellowPages::GetEventService, &CKYellowPages::SetEventService, this);
}

void CKSrvEvent::Clear()
{
    // Marks the table as gone for a Fire still on the call stack, which then stops before it
    // indexes the emptied arrays.
    m_oTable.Invalidate();
    std::vector<CSEvent>().swap(m_vEvents);
    std::vector<std::uint32_t>().swap(m_vFirstListener);
    std::vector<IKBaseClass*>().swap(m_vListeners);
    std::vector<std::uint16_t>().swap(m_vMessages);
    m_uAnyInput = m_uAccumulating = m_uSameFrame = 0;
    m_uPending = 0;
}

int CKSrvEvent::DeclareSave(int)
{
    KRegisterForSave(this);
    return 1;
}

int CKSrvEvent::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveCheckpoint)
        return 1;
    // Accumulating events keep an incomplete raised value between updates, so theirs are the bytes
    // saved. With 4 any-input and 3 accumulating events, these are indices 4 to 6.
    for (std::size_t i = m_uAnyInput; i < std::size_t(m_uAnyInput) + m_uAccumulating; ++i)
        if (a_pFile->WriteValues(&m_vEvents[i].m_uRaised, 1, 1) != 1)
            return 0;
    return 1;
}

int CKSrvEvent::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveCheckpoint)
    {
        // No count is stored, so the level must already be loaded with the same event counts as
        // when saving.
        for (std::size_t i = m_uAnyInput; i < std::size_t(m_uAnyInput) + m_uAccumulating; ++i)
            if (!KReadValue(a_pFile, m_vEvents[i].m_uRaised))
                return 0;
        return 1;
    }
    if (a_iKind != KSaveLevel)
        return 1;
    Clear();
    std::uint16_t auCounts[4] = {};
    for (std::uint16_t& ru : auCounts)
        if (!KReadValue(a_pFile, ru))
            return 0;
    const std::size_t uEvents = std::size_t(auCounts[0]) + auCounts[1] + auCounts[2];
    const std::size_t uListeners = auCounts[3];
    // Two bytes per event and six per listener (4 for the reference, 2 for the message): 4 events
    // and 5 listeners need 38 bytes.
    if (!KRecordHolds(a_pFile, std::int64_t(uEvents) * 2 + std::int64_t(uListeners) * 6))
        return 0;
    std::vector<CSEvent> vEvents(uEvents);
    std::vector<std::uint32_t> vFirst(uEvents);
    std::size_t uSum = 0;
    for (std::size_t i = 0; i < uEvents; ++i)
    {
        if (!KReadValue(a_pFile, vEvents[i].m_uListenerCount) || !KReadValue(a_pFile, vEvents[i].m_uRequired))
            return 0;
        // The running sum gives each event's first listener: counts 2, 0, 3 yield 0, 2, 2.
        vFirst[i] = std::uint32_t(uSum);
        uSum += vEvents[i].m_uListenerCount;
    }
    // Listeners past the table would be read from beyond it.
    if (uSum > uListeners)
        return 0;
    std::vector<IKBaseClass*> vListeners(uListeners, nullptr);
    for (IKBaseClass*& rpListener : vListeners)
    {
        if (a_pFile->ReadInt(&rpListener) != 4)
            return 0;
        // Fire skips null listeners, but the slot remains so that listeners and messages keep
        // matching indices.
        if (!a_pFile->GetReader())
            rpListener = nullptr;
    }
    std::vector<std::uint16_t> vMessages(uListeners, 0);
    for (std::uint16_t& ru : vMessages)
        if (!KReadValue(a_pFile, ru))
            return 0;
    m_vEvents = std::move(vEvents);
    m_vFirstListener = std::move(vFirst);
    m_vListeners = std::move(vListeners);
    m_vMessages = std::move(vMessages);
    m_uAnyInput = auCounts[0];
    m_uAccumulating = auCounts[1];
    m_uSameFrame = auCounts[2];
    return 1;
}

void CKSrvEvent::Stop()
{
    // Partial progress of accumulating events is dropped too.
    m_uPending = 0;
    for (CSEvent& rEvent : m_vEvents)
        rEvent.m_uRaised = 0;
}

// Sends the event's messages in table order. False means the service or its table went away during
// a call, even the last one; the caller must then touch no member.
bool CKSrvEvent::Fire(std::size_t a_uEvent)
{
    const oCLifeGuard oAlive(m_oLife);
    const oCLifeGuard oTable(m_oTable);
    const std::size_t uFirst = m_vFirstListener[a_uEvent];
    const std::size_t uEnd = uFirst + m_vEvents[a_uEvent].m_uListenerCount;
    for (std::size_t i = uFirst; i < uEnd; ++i)
        if (IKBaseClass* pListener = m_vListeners[i])
        {
            pListener->OnMessage(m_vMessages[i], nullptr);
            if (!oAlive.IsAlive() || !oTable.IsAlive())
                return false;
        }
    return true;
}

void CKSrvEvent::Update(IKTime*)
{
    if (m_uPending == 0)
        return;
    std::uint32_t uLeft = m_uPending;
    // Reset before any listener runs, so a count added during this pass is kept for the next
    // update.
    m_uPending = 0;
    const std::size_t uAccumulating = std::size_t(m_uAnyInput);
    const std::size_t uSameFrame = uAccumulating + m_uAccumulating;
    // The count drops only for events that fire, so the scan ends early once that many have fired.
    for (std::size_t i = 0; i < m_vEvents.size() && uLeft != 0; ++i)
    {
        CSEvent& rEvent = m_vEvents[i];
        const std::uint8_t uRaised = rEvent.m_uRaised;
        if (uRaised == 0)
            continue;
        bool bFires = true;
        if (i >= uSameFrame)
        {
            // Cleared whether or not it fires: with 3 required, a value of 1 is lost here, while
            // an accumulating event keeps it until the value reaches 3. In all three cases
            // clearing comes before Fire, so a listener's new raise of the same event is not
            // wiped.
            rEvent.m_uRaised = 0;
            bFires = uRaised == rEvent.m_uRequired;
        }
        else if (i >= uAccumulating)
        {
            bFires = uRaised == rEvent.m_uRequired;
            if (bFires)
                rEvent.m_uRaised = 0;
        }
        else
            rEvent.m_uRaised = 0;
        if (!bFires)
            continue;
        if (!Fire(i))
            return;
        --uLeft;
    }
}

void CKSrvEvent::RecordRaise(std::uint32_t a_uEventId) const
{
    // Only logs the call, for example "Service5.Raise(12)"; no event state changes.
    KRecordCall("Service5.Raise(" + std::to_string(a_uEventId) + ")");
}
