#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Engine/Game/Scheduling/oIScheduleStep.h"

#include <cstdint>

// The queue of delayed game calls of a game scene, a step of its main
// scheduler. Each node is one call due at a game time; a node goes before
// the first queued node due at the same time or later, so among equal due
// times the newest runs first. A run invokes, earliest first, every node
// due at or before the game time's total, including nodes queued by the
// calls it invokes. The invoke function receives the call and the node's
// argument words.
class oCGameCallScheduleStep : public oIScheduleStep
{
public:
    using oFnInvoke = void (*)(void* a_pCall, const std::uint32_t* a_pu32Args);
    static constexpr std::uint32_t ArgWords = 4;

    struct oSNode
    {
        float m_fDue = 0.0f;
        oFnInvoke m_pfnInvoke = nullptr;
        void* m_pCall = nullptr;
        std::uint32_t m_au32Args[ArgWords] = {0, 0, 0, 0};
    };

    oCGameCallScheduleStep() : oIScheduleStep(-2000) {}
    ~oCGameCallScheduleStep() override = default;

    void Queue(const oSNode& a_rNode);
    void Run(const oSTime& a_rTime) override;
    // Drops every queued node of the call without running it.
    void RemoveCallsOf(const void* a_pCall);
    // Drops every node without running it.
    void Clear() { m_vNodes.Clear(); }
    std::uint32_t GetQueuedCount() const { return m_vNodes.Count(); }
    const oCTVector<oSNode>& GetNodes() const { return m_vNodes; }

private:
    oCTVector<oSNode> m_vNodes; // earliest due first
};
