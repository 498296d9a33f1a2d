#pragma once

#include "Engine/Animation/oIAnimNode.h"

#include <cstdint>

#include <vector>

// A cross-fading stack of nodes: the newest entry fades in over its blend
// time above the others (effective weight of an entry: its own weight times
// what the entries above it leave); once the top is at full weight the
// entries below it are dropped. Only entries of non-zero effective weight
// are updated and evaluated. The nodes are not owned.
class oCAnimMultiBlendNode : public oIAnimNode
{
    oMETA_CLASS_DECLARE(oCAnimMultiBlendNode);

public:
    static constexpr std::uint32_t ClassId = 0xFA89E0D;

    oMETA_CLASS_VIRTUALS()
    struct oSEntry
    {
        oIAnimNode* m_pNode = nullptr;
        float m_fWeight = 0.0f;
        float m_fRate = 0.0f;
    };

    void Update(const oSTime& a_rTime) override;
    void Evaluate(oSAnimPose& a_rPose) override;

    // Blends to the node over the duration: below 1e-7 s (or not a number)
    // the stack is emptied and the node shown at full weight; a node already
    // on the stack goes to the top with its effective weight.
    void BlendTo(oIAnimNode* a_pNode, float a_fDuration);
    void RemoveNode(oIAnimNode* a_pNode);
    const std::vector<oSEntry>& GetEntries() const { return m_vEntries; }
    // The entry's own weight times what the entries above it leave.
    float GetEffectiveWeight(std::size_t a_uIndex) const;

private:
    std::vector<oSEntry> m_vEntries;
    oSAnimPose m_oScratch;
};
