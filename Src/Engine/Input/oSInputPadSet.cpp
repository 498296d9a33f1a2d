/*
 * Keeps a fixed array of pad records matched to physical pads and turns their polled states into
 * input keys. The setters feed OnMaxChanged, which works out how many pads may be connected and
 * lets Scan attach or Trim detach until the count fits. Attach, Detach and PollAll all go through
 * Assign, which tells the connection listeners and then updates driver and slot. The connected
 * list, the slot table and the first and tool pointers all refer to the same records, so they have
 * to change together. UpdatePadKeys publishes what the last PollAll left in the states and in the
 * union.
 */
#include "Engine/Input/oSInputPadSet.h"

#include "Engine/Input/oInputDevices.h"
#include "Engine/Input/oInputKeys.h"

oSInputPadSet& oSInputPadSet::Get()
{
    // Built on the first call, so callers do not depend on the order in which static objects are
    // initialised.
    static oSInputPadSet s_oPadSet;
    return s_oPadSet;
}

oSInputPadSet::oSInputPadSet() = default;

void oInputPadSetSearch()
{
    oSInputPadSet::Get().Scan(true);
}

void oSInputPadSet::OnMaxChanged(bool a_bTellListeners)
{
    // While pads are ignored the maximum is 0, but both counts are kept, so clearing the flag
    // brings the old sum back: 1 requested and 1 extra give 2, then 0, then 2 again.
    const uint32_t uNew = m_bPadsIgnored ? 0u : uint32_t(m_uRequestedPadCount) + m_uExtraPadCount;
    if (uNew == m_uMaxPadCount)
        return;
    if (a_bTellListeners)
    {
        // A listener may remove itself or others (and destroy them): one
        // removed before its turn is not called; one added waits for the
        // next change; a listener that destroys the set ends the change.
        const uint32_t uOld = m_uMaxPadCount;
        if (!m_vCountListeners.ForEach(
                [uOld, uNew](const oSCountListener& r) { r.m_pfnCall(r.m_pObject, uOld, uNew); }))
            return;
    }
    // Scan and Trim both work against this value, so it is stored before them. After a rise only
    // Scan has work, after a drop only Trim.
    m_uMaxPadCount = uNew;
    Scan(true);
    Trim();
    if (a_bTellListeners)
        PollAll(true);
}

void oSInputPadSet::SetPadsIgnored(bool a_bIgnored)
{
    m_bPadsIgnored = a_bIgnored;
    // Count listeners are not told and no poll follows, but pads that Trim detaches here still
    // reach the connection listeners through Assign.
    OnMaxChanged(false);
}

void oSInputPadSet::SetRequestedPadCount(uint8_t a_uCount)
{
    m_uRequestedPadCount = a_uCount;
    OnMaxChanged(true);
}

void oSInputPadSet::SetExtraPadCount(uint32_t a_uCount)
{
    // Four pads at most can connect; the bound also keeps the sum defined.
    m_uExtraPadCount = a_uCount > 0xFFFFu ? 0xFFFFu : a_uCount;
    OnMaxChanged(true);
}

void oSInputPadSet::ClearSlots()
{
    // Only the lookup table is emptied; the records keep their own m_iSlot and stay in the
    // connected list.
    for (oSRecord*& rpSlot : m_apSlots)
        rpSlot = nullptr;
}

void oSInputPadSet::SetVibrationScale(float a_fScale)
{
    m_fVibrationScale = a_fScale < 0.0f ? 0.0f : a_fScale > 1.0f ? 1.0f : a_fScale;
    // NaN fails both comparisons of the clamp and passes through it unchanged; it is also the one
    // value unequal to itself, so this turns it into 0.
    if (!(m_fVibrationScale == m_fVibrationScale))
        m_fVibrationScale = 0.0f;
}

const oSInputPadState& oSInputPadSet::GetFirstPadState() const
{
    return m_pFirst ? m_pFirst->m_oState : m_oNeutral;
}

const oSInputPadState& oSInputPadSet::GetToolPadState() const
{
    return m_pTool ? m_pTool->m_oState : GetFirstPadState();
}

const oSInputPadState& oSInputPadSet::GetSlotState(uint32_t a_uSlot) const
{
    const oSRecord* pRecord = GetRecordBySlot(a_uSlot);
    return pRecord ? pRecord->m_oState : m_oNeutral;
}

oSInputPadSet::oSRecord* oSInputPadSet::GetRecordByDriver(const oIInputPadDriver* a_pDriver)
{
    // Compares addresses, not contents: only a pointer to the driver held inside a record matches,
    // never a copy of it. A negative slot marks a free record.
    for (oSRecord& rRecord : m_aRecords)
        if (rRecord.m_iSlot >= 0 && &rRecord.m_oDriver == a_pDriver)
            return &rRecord;
    return nullptr;
}

oSInputPadSet::oSRecord* oSInputPadSet::GetRecordWithHighestSlot() const
{
    oSRecord* pHighest = nullptr;
    for (uint32_t i = 0; i < m_uConnectedCount; ++i)
        if (!pHighest || m_apConnected[i]->m_iSlot > pHighest->m_iSlot)
            pHighest = m_apConnected[i];
    return pHighest;
}

// Serves three cases: a free record with a driver takes the lowest unused slot, a connected record
// with a driver keeps its slot and swaps drivers, and a null driver frees the record. With slots 0
// and 2 taken, a new pad gets 1.
void oSInputPadSet::Assign(oSRecord& a_rRecord, const oCWindowsPadDriver* a_pDriver)
{
    int32_t iSlot = a_rRecord.m_iSlot;
    if (iSlot < 0 && a_pDriver)
    {
        for (int32_t i = 0; i < int32_t(MaxPads) && iSlot < 0; ++i)
        {
            bool bUsed = false;
            for (const oSRecord& rOther : m_aRecords)
                bUsed = bUsed || rOther.m_iSlot == i;
            if (!bUsed)
                iSlot = i;
        }
    }
    // Sent before anything changes, so the old driver is still intact during the call. The new
    // driver is a local of the caller, so a listener must not keep that pointer.
    const oSConnectionEvent oEvent{a_rRecord.m_iSlot >= 0 ? &a_rRecord.m_oDriver : nullptr, a_pDriver, iSlot};
    // A listener removed (and destroyed) before its turn is not called; one
    // added waits for the next event; one that destroys the set ends it.
    if (!m_vConnectionListeners.ForEach([&oEvent](const oSConnectionListener& r) { r.m_pfnCall(r.m_pObject, oEvent); }))
        return;
    // Has to run before the copy below, which overwrites the old driver.
    if (a_rRecord.m_iSlot >= 0)
        a_rRecord.m_oDriver.Update();
    if (a_pDriver)
    {
        a_rRecord.m_oDriver = *a_pDriver;
        // Points at the record's own copy, since a_pDriver does not outlive the caller.
        a_rRecord.m_oState.m_pDriver = &a_rRecord.m_oDriver;
        if (a_rRecord.m_iSlot < 0 && iSlot >= 0)
        {
            a_rRecord.m_iSlot = iSlot;
            m_apSlots[iSlot] = &a_rRecord;
        }
    }
    else
    {
        a_rRecord.m_oState.NeutralReset();
        a_rRecord.m_oState.m_pDriver = nullptr;
        if (a_rRecord.m_iSlot >= 0 && a_rRecord.m_iSlot < int32_t(MaxPads))
            m_apSlots[a_rRecord.m_iSlot] = nullptr;
        a_rRecord.m_iSlot = -1;
    }
}

bool oSInputPadSet::Attach(const oCWindowsPadDriver& a_rDriver)
{
    oSRecord* pRecord = nullptr;
    for (oSRecord& rRecord : m_aRecords)
        if (rRecord.m_iSlot < 0 && m_uConnectedCount < MaxPads)
        {
            pRecord = &rRecord;
            break;
        }
    if (pRecord == nullptr)
        return false;
    oCWindowsPadDriver oDriver = a_rDriver;
    // A trial poll: a device that does not answer is refused before any listener hears of it, and
    // the record stays free.
    if (!oDriver.Poll(pRecord->m_oState))
        return false;
    Assign(*pRecord, &oDriver);
    m_apConnected[m_uConnectedCount++] = pRecord;
    if (!m_pFirst)
        m_pFirst = pRecord;
    // The tool pad moves off the first pad as soon as there is another. Pad A becomes both first
    // and tool, B then takes over as tool, and a third pad C changes nothing because the tool
    // already differs from the first.
    if (!m_pTool || m_pTool == m_pFirst)
        m_pTool = pRecord;
    UpdateCurrentDevice();
    return true;
}

void oSInputPadSet::Unlink(oSRecord& a_rRecord)
{
    uint32_t uIndex = 0;
    while (uIndex < m_uConnectedCount && m_apConnected[uIndex] != &a_rRecord)
        ++uIndex;
    if (uIndex == m_uConnectedCount)
        return;
    // Closes the gap while keeping the order of connection, so the head is the pad connected
    // longest and is next in line as first.
    for (uint32_t i = uIndex + 1; i < m_uConnectedCount; ++i)
        m_apConnected[i - 1] = m_apConnected[i];
    m_apConnected[--m_uConnectedCount] = nullptr;

    oSRecord* pHead = m_uConnectedCount ? m_apConnected[0] : nullptr;
    oSRecord* pTail = m_uConnectedCount ? m_apConnected[m_uConnectedCount - 1] : nullptr;
    if (m_pFirst == &a_rRecord)
        m_pFirst = pHead;
    if (m_pTool == &a_rRecord)
    {
        if (m_uConnectedCount <= 1)
            m_pTool = pHead;
        else
            m_pTool = pHead != m_pFirst ? pHead : pTail;
    }
    UpdateCurrentDevice();
}

void oSInputPadSet::Detach(oSRecord& a_rRecord)
{
    // One poll into a reset state sends zero to the motors.
    oSInputPadState oStop;
    a_rRecord.m_oDriver.Poll(oStop);
    Assign(a_rRecord, nullptr);
    Unlink(a_rRecord);
}

bool oSInputPadSet::Poll(oSRecord& a_rRecord, bool a_bKeepState)
{
    oSInputPadState& rState = a_rRecord.m_oState;
    // The driver's poll sends the motor values of the state, so with vibration off they are zeroed
    // for the poll and put back afterwards; the requested strengths survive until vibration is
    // enabled again.
    const float afMotors[2] = {rState.m_fLeftMotor, rState.m_fRightMotor};
    if (!m_bVibrationEnabled)
        rState.m_fLeftMotor = rState.m_fRightMotor = 0.0f;
    const bool bOk = a_rRecord.m_oDriver.Poll(rState);
    if (!m_bVibrationEnabled)
    {
        rState.m_fLeftMotor = afMotors[0];
        rState.m_fRightMotor = afMotors[1];
    }
    // The device is polled even when its input is to be discarded, so the motors are still served
    // and a lost pad is still noticed.
    if (!a_bKeepState)
        rState.NeutralReset();
    return bOk;
}

bool oSInputPadSet::FindFreeDevice(oCWindowsPadDriver& a_rDriver) const
{
    const oCWindowsPadDriver* apInUse[MaxPads] = {};
    // A pad whose poll has just failed is still connected when PollAll searches, so its driver is
    // in this list too.
    for (uint32_t i = 0; i < m_uConnectedCount; ++i)
        apInUse[i] = &m_apConnected[i]->m_oDriver;
    return oCWindowsPadDriver::FindPadDevice(a_rDriver, apInUse, m_uConnectedCount);
}

void oSInputPadSet::PollAll(bool a_bKeepState)
{
    m_oUnion.NeutralReset();
    // A copy of the list: a failing pad leaves it during the walk.
    oSRecord* apConnected[MaxPads] = {};
    const uint32_t uCount = m_uConnectedCount;
    for (uint32_t i = 0; i < uCount; ++i)
        apConnected[i] = m_apConnected[i];
    for (uint32_t i = 0; i < uCount; ++i)
    {
        oSRecord& rRecord = *apConnected[i];
        if (!Poll(rRecord, a_bKeepState))
        {
            oCWindowsPadDriver oReplacement;
            // The candidate is tried on a copy, so the record's state is untouched if it fails as
            // well.
            oSInputPadState oProbe = rRecord.m_oState;
            if (FindFreeDevice(oReplacement) && oReplacement.Poll(oProbe))
            {
                // The record keeps its slot, its place in the list and its role as first or tool
                // pad, so the replacement carries on for the same player.
                Assign(rRecord, &oReplacement);
                Poll(rRecord, a_bKeepState);
                UpdateCurrentDevice();
            }
            else
            {
                Assign(rRecord, nullptr);
                Unlink(rRecord);
                continue;
            }
        }
        m_oUnion.Merge(rRecord.m_oState);
    }
}

void oSInputPadSet::Scan(bool a_bForce)
{
    // Unforced calls search only on every ScanPeriod-th call; forced ones leave the counter alone.
    if (!a_bForce && (++m_uScanCounter % ScanPeriod) != 0)
        return;
    while (m_uConnectedCount < m_uMaxPadCount && m_uConnectedCount < MaxPads)
    {
        oCWindowsPadDriver oDriver;
        // Each turn either connects one more pad or returns, so the loop ends.
        if (!FindFreeDevice(oDriver) || !Attach(oDriver))
            return;
    }
}

void oSInputPadSet::Trim()
{
    // Higher slots go first: with slots 0, 1 and 2 and a maximum of 1, slot 2 leaves, then 1.
    // Detach shortens the list each time, which ends the loop.
    while (m_uConnectedCount > m_uMaxPadCount)
        Detach(*GetRecordWithHighestSlot());
}

// Unlike Detach, this calls no listeners and sends no stop poll. With the maximum at 0, Scan
// connects nothing until a setter raises it.
void oSInputPadSet::ReleaseAll()
{
    while (m_uConnectedCount != 0)
    {
        oSRecord& rRecord = *m_apConnected[--m_uConnectedCount];
        m_apConnected[m_uConnectedCount] = nullptr;
        rRecord.m_oDriver.Update();
        rRecord.m_oState.m_pDriver = nullptr;
        rRecord.m_iSlot = -1;
    }
    m_pFirst = nullptr;
    m_pTool = nullptr;
    m_uMaxPadCount = 0;
    m_uExtraPadCount = 0;
    m_uRequestedPadCount = 0;
    m_bPadsIgnored = false;
    UpdateCurrentDevice();
}

// Bit b of the buttons drives key b of a block, so bit 3 of slot 2 is key oInputIndexedPadBlock +
// 2 * oInputPadBlockSize + 3. One press can set keys in several blocks. Slots without a record are
// written too, from the neutral state, so a departed pad leaves no key held.
void oSInputPadSet::UpdatePadKeys(float a_fFrameTime, float a_fTotalTime)
{
    const auto UpdateBlock = [&](uint32_t a_uFirstKey, const oSInputPadState& a_rState)
    {
        for (uint32_t b = 0; b < oInputPadBlockSize; ++b)
            oInputSetKeyDown(a_uFirstKey + b, (a_rState.m_uButtons >> b) & 1u, a_fFrameTime, a_fTotalTime);
    };
    UpdateBlock(oInputFirstPadBlock, GetFirstPadState());
    UpdateBlock(oInputToolPadBlock, GetToolPadState());
    UpdateBlock(oInputUnionPadBlock, m_oUnion);
    for (uint32_t p = 0; p < MaxPads; ++p)
        UpdateBlock(oInputIndexedPadBlock + oInputPadBlockSize * p, GetSlotState(p));
}

// Follows the first pad only, so it has to run whenever m_pFirst changes or that record's driver
// is replaced.
void oSInputPadSet::UpdateCurrentDevice()
{
    if (m_pFirst)
        oSetCurrentInputDevice(m_pFirst->m_oDriver.GetDeviceId(), m_pFirst->m_oDriver.m_sModelLabel.GetText());
    else
        oSetCurrentInputDevice(0, nullptr);
}
