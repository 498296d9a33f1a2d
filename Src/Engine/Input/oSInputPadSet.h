#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Engine/Input/oCWindowsPadDriver.h"
#include "Engine/Input/oSInputPadState.h"

#include <cstdint>

// The pads of the input module: up to four connected pads, each in a record
// with its driver, its state and a slot index 0-3 (the lowest free one when
// it connects). Pads are found through the platform's pad driver, polled
// once a frame, merged into a union pad and turned into the pad keys 94-261
// of the key table. The first pad is the first connected, the tool pad the
// second (or the first when it is alone). The maximum pad count is the
// requested plus the extra count, 0 while pads are ignored; a change scans
// and trims at once, otherwise pads are looked for every 60th frame.
// One static object; main thread only.
class oSInputPadSet
{
public:
    static constexpr uint32_t MaxPads = 4;
    static constexpr uint32_t ScanPeriod = 60;

    struct oSRecord
    {
        oCWindowsPadDriver m_oDriver;
        oSInputPadState m_oState;
        int32_t m_iSlot = -1; // -1 while free
    };

    // {previous driver or none, new driver or none, slot}.
    struct oSConnectionEvent
    {
        const oIInputPadDriver* m_pPrevious;
        const oIInputPadDriver* m_pNew;
        int32_t m_iSlot;
    };
    struct oSConnectionListener
    {
        void* m_pObject;
        void (*m_pfnCall)(void* a_pObject, const oSConnectionEvent& a_rEvent);
        bool operator==(const oSConnectionListener& a_rOther) const
        {
            return m_pObject == a_rOther.m_pObject && m_pfnCall == a_rOther.m_pfnCall;
        }
    };
    struct oSCountListener
    {
        void* m_pObject;
        void (*m_pfnCall)(void* a_pObject, uint32_t a_uPrevious, uint32_t a_uNew);
        bool operator==(const oSCountListener& a_rOther) const
        {
            return m_pObject == a_rOther.m_pObject && m_pfnCall == a_rOther.m_pfnCall;
        }
    };

    static oSInputPadSet& Get();

    void SetPadsIgnored(bool a_bIgnored);
    void SetRequestedPadCount(uint8_t a_uCount);
    void SetExtraPadCount(uint32_t a_uCount);
    uint32_t GetMaxPadCount() const { return m_uMaxPadCount; }
    uint32_t GetExtraPadCount() const { return m_uExtraPadCount; }
    bool ArePadsIgnored() const { return m_bPadsIgnored; }

    // Empties the slot references (the module's Init).
    void ClearSlots();
    // Polls every connected pad (a pad that fails is replaced by a free
    // device that answers, else released) and merges them into the union.
    // With a_bKeepState false every state is neutral afterwards.
    void PollAll(bool a_bKeepState);
    // Attaches free devices while fewer pads than the maximum are
    // connected; unforced, only every 60th call looks.
    void Scan(bool a_bForce);
    // Detaches the pads with the highest slot index beyond the maximum.
    void Trim();
    // Forgets every pad without telling the listeners (the module's
    // Shutdown); counts back to 0, pads no longer ignored.
    void ReleaseAll();

    // The key-table update of the pad keys (first, tool, union, indexed).
    void UpdatePadKeys(float a_fFrameTime, float a_fTotalTime);

    const oSInputPadState& GetNeutralState() const { return m_oNeutral; }
    const oSInputPadState& GetUnionState() const { return m_oUnion; }
    // The first pad's state, else the neutral state.
    const oSInputPadState& GetFirstPadState() const;
    // The tool pad's, else the first pad's, else the neutral state.
    const oSInputPadState& GetToolPadState() const;
    // The state of slot 0-3, else the neutral state.
    const oSInputPadState& GetSlotState(uint32_t a_uSlot) const;
    int32_t GetFirstPadSlot() const { return m_pFirst ? m_pFirst->m_iSlot : -1; }
    int32_t GetToolPadSlot() const { return m_pTool ? m_pTool->m_iSlot : -1; }
    oSRecord* GetRecordBySlot(uint32_t a_uSlot) const { return a_uSlot < MaxPads ? m_apSlots[a_uSlot] : nullptr; }
    oSRecord* GetRecordByDriver(const oIInputPadDriver* a_pDriver);
    oSRecord* GetRecordWithHighestSlot() const;
    uint32_t GetConnectedCount() const { return m_uConnectedCount; }
    // Connected records in attachment order.
    oSRecord* GetConnected(uint32_t a_uIndex) const
    {
        return a_uIndex < m_uConnectedCount ? m_apConnected[a_uIndex] : nullptr;
    }

    void SetVibrationEnabled(bool a_bEnabled) { m_bVibrationEnabled = a_bEnabled; }
    bool IsVibrationEnabled() const { return m_bVibrationEnabled; }
    void SetVibrationScale(float a_fScale);
    float GetVibrationScale() const { return m_fVibrationScale; }

    void AddConnectionListener(const oSConnectionListener& a_rListener) { m_vConnectionListeners.Add(a_rListener); }
    void RemoveConnectionListener(const oSConnectionListener& a_rListener)
    {
        m_vConnectionListeners.Remove(a_rListener);
    }
    void AddCountListener(const oSCountListener& a_rListener) { m_vCountListeners.Add(a_rListener); }
    void RemoveCountListener(const oSCountListener& a_rListener) { m_vCountListeners.Remove(a_rListener); }

private:
    oSInputPadSet();

    void Assign(oSRecord& a_rRecord, const oCWindowsPadDriver* a_pDriver);
    bool Attach(const oCWindowsPadDriver& a_rDriver);
    void Detach(oSRecord& a_rRecord);
    // Unlinks a record from the connected list and mends the first and tool pads.
    void Unlink(oSRecord& a_rRecord);
    bool Poll(oSRecord& a_rRecord, bool a_bKeepState);
    bool FindFreeDevice(oCWindowsPadDriver& a_rDriver) const;
    void OnMaxChanged(bool a_bTellListeners);
    void UpdateCurrentDevice();

    oSInputPadState m_oNeutral;
    oSInputPadState m_oUnion;
    oSRecord m_aRecords[MaxPads];
    oSRecord* m_apSlots[MaxPads] = {};
    oSRecord* m_apConnected[MaxPads] = {};
    uint32_t m_uConnectedCount = 0;
    oSRecord* m_pFirst = nullptr;
    oSRecord* m_pTool = nullptr;
    uint8_t m_uRequestedPadCount = 0;
    uint32_t m_uMaxPadCount = 0;
    uint32_t m_uExtraPadCount = 0;
    uint32_t m_uScanCounter = 0;
    bool m_bPadsIgnored = false;
    bool m_bVibrationEnabled = true;
    float m_fVibrationScale = 1.0f;
    // Walked while listeners run: removed ones are passed over, added ones
    // wait for the next event.
    oCTReentrantList<oSConnectionListener> m_vConnectionListeners;
    oCTReentrantList<oSCountListener> m_vCountListeners;
};

// The pad set's forced scan, installed as the process's device search
// (oInputDevices.h) by the input module.
void oInputPadSetSearch();
