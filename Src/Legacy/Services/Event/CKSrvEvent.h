#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Services/IKService.h"

#include <cstdint>
#include <vector>

// One event of the event service: its listeners' count, the inputs it needs
// and the inputs raised so far (bit i for input i).
struct CSEvent
{
    std::uint8_t m_uListenerCount = 0;
    std::uint8_t m_uRequired = 0;
    std::uint8_t m_uRaised = 0;
};

// The event service (1, 5; class word 321): level objects trigger each other
// through it by 16-bit event ids (event number * 8 + input, 0xFFF8 and above
// naming none). Raising an id sets the input's bit; once a frame the update
// fires events and sends each listener of a fired event its message. The
// events come in three runs: any-input events fire on any raised input,
// accumulating events once all their required inputs have been raised over
// any number of frames (their progress is saved with checkpoints), same-frame
// events only when all required inputs are raised in one frame.
//
// Level record (kind 0): the three counts and the listener count (16 bits
// each); per event its listener count and required mask (1 byte each); the
// listener objects (object references), then their messages (16 bits each).
// Listener counts summing past the listener table fail the load.
//
// A listener told of an event may raise events (they are counted for the
// next update), clear or load the service or release the level (the table
// goes: the update ends there, and a new table's events wait for the next
// update) or destroy it (the update ends and touches nothing of it).
class CKSrvEvent : public IKService
{
public:
    static constexpr int ClassId = 5;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(1, ClassId);
    // The first id that names no event.
    static constexpr std::uint32_t FirstNoEvent = 0xFFF8;

    CKSrvEvent();
    ~CKSrvEvent() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKService::IsKindOf(a_uClassWord);
    }
    // Forgets the events and listeners.
    void Clear() override;
    int GetClassCategory() const override { return 1; }
    int GetClassId() const override { return ClassId; }
    // Registers with the saving manager (any kind). 1.
    int DeclareSave(int a_iKind) override;
    // Checkpoints: the accumulating events' raised bytes.
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Start() override {}
    // Clears every raised bit and the pending count.
    void Stop() override;
    void Pause() override {}
    void Resume() override {}
    // Fires the events the frame's raises complete.
    void Update(IKTime* a_pTime) override;
    int Init() override { return 1; }
    void Shutdown() override {}
    // The level's objects are freed before the services release the level,
    // so the table that names them goes with it (as Clear does): nothing
    // left fires, raises or saves before the next level's table is loaded.
    void ReleaseLevel() override { Clear(); }

    // Sets the input's bit of an event of the table and counts the raise
    // for the next update; ids naming none or past the table do nothing.
    void Raise(std::uint32_t a_uEventId)
    {
        if (a_uEventId >= FirstNoEvent)
            return;
        // The game loop's tests follow the raises in the call record.
        if (KIsCallRecording())
            RecordRaise(a_uEventId);
        const std::uint32_t uEvent = a_uEventId >> 3;
        if (uEvent >= m_vEvents.size())
            return;
        m_vEvents[uEvent].m_uRaised = std::uint8_t(m_vEvents[uEvent].m_uRaised | (1u << (a_uEventId & 7)));
        // Counted without wrapping: a wrapped count would hold the frame back.
        if (m_uPending != UINT32_MAX)
            ++m_uPending;
    }
    // Clears the input's bit of an event of the table; the count of raises
    // stays. Ids naming none or past the table do nothing.
    void Lower(std::uint32_t a_uEventId)
    {
        const std::uint32_t uEvent = a_uEventId >> 3;
        if (a_uEventId >= FirstNoEvent || uEvent >= m_vEvents.size())
            return;
        m_vEvents[uEvent].m_uRaised = std::uint8_t(m_vEvents[uEvent].m_uRaised & ~(1u << (a_uEventId & 7)));
    }
    // Whether the id's input bit is raised (false for ids past the table).
    bool IsRaised(std::uint32_t a_uEventId) const
    {
        const std::uint32_t uEvent = a_uEventId >> 3;
        return a_uEventId < FirstNoEvent && uEvent < m_vEvents.size()
            && (m_vEvents[uEvent].m_uRaised >> (a_uEventId & 7)) & 1u;
    }
    // The raises since the last update.
    std::uint32_t GetPendingCount() const { return m_uPending; }
    int GetEventCount() const { return int(m_vEvents.size()); }
    const CSEvent* GetEvent(int a_iEvent) const
    {
        return a_iEvent >= 0 && std::size_t(a_iEvent) < m_vEvents.size() ? &m_vEvents[std::size_t(a_iEvent)] : nullptr;
    }
    int GetAnyInputCount() const { return m_uAnyInput; }
    int GetAccumulatingCount() const { return m_uAccumulating; }
    int GetSameFrameCount() const { return m_uSameFrame; }

private:
    void RecordRaise(std::uint32_t a_uEventId) const;
    // Sends the event's listeners their messages. False when a listener
    // dropped the table (Clear, Load) or destroyed the service: the caller
    // then touches nothing of either.
    [[nodiscard]] bool Fire(std::size_t a_uEvent);

    std::vector<CSEvent> m_vEvents;
    // Each event's first listener, and the listener table.
    std::vector<std::uint32_t> m_vFirstListener;
    std::vector<IKBaseClass*> m_vListeners;
    std::vector<std::uint16_t> m_vMessages;
    std::uint16_t m_uAnyInput = 0;
    std::uint16_t m_uAccumulating = 0;
    std::uint16_t m_uSameFrame = 0;
    std::uint32_t m_uPending = 0;
    // The table's life ends when Clear drops it; the service's with it.
    oCLifeAnchor m_oTable;
    oCLifeAnchor m_oLife;
};
