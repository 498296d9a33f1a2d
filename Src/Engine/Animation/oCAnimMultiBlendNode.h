#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/Animation/oIAnimNode.h"

#include <cstdint>

#include <vector>

// A stack of nodes that fade in over each other, bottom first: each update
// raises every entry's weight by its rate (at most 1), forces the bottom
// one's to 1 and frees the entries a full-weight entry above covers; the
// result blends every layer bottom up by its own weight. The nodes are
// borrowed: owners remove them before destroying one.
class oCAnimMultiBlendNode : public oIAnimNode
{
    oMETA_CLASS_DECLARE(oCAnimMultiBlendNode);

public:
    static constexpr std::uint32_t ClassId = 0xFA89E0D;

    oMETA_CLASS_VIRTUALS()
    struct oSEntry
    {
        float m_fRate = 0.0f;
        float m_fWeight = 0.0f;
        oIAnimNode* m_pNode = nullptr;
    };

    void Update(const oSTime& a_rTime) override;
    void Evaluate(oSAnimPose& a_rPose) override;

    // Puts the node on top to fade in over a_fFadeIn seconds and returns the
    // top entry (valid until the stack next changes; null for no node). Below 1e-7 s (or not a number) the stack is cleared and the
    // node shows at once; a node already on top only takes the new rate; one
    // further down moves to the top with its visible share as weight.
    oSEntry* Push(oIAnimNode* a_pNode, float a_fFadeIn);
    // Frees every entry of the node.
    void Remove(oIAnimNode* a_pNode);
    void Clear();

    // Bottom first.
    const std::vector<oSEntry>& GetEntries() const { return m_vStack; }
    // The entry's weight times what the entries above it leave.
    float GetEffectiveWeight(std::size_t a_uIndex) const;

    // Former names, kept for the callers that use them.
    void BlendTo(oIAnimNode* a_pNode, float a_fDuration) { Push(a_pNode, a_fDuration); }
    void RemoveNode(oIAnimNode* a_pNode) { Remove(a_pNode); }

private:
    std::vector<oSEntry> m_vStack;
    oSAnimPose m_oAccumulated;
    oSAnimPose m_oLayer;
    oCLifeAnchor m_oLife;
};
