#pragma once

#include "Engine/Animation/oIAnimNode.h"

#include <cstdint>

#include <vector>

// Mixes two inputs by a weight (0 the first, 1 the second) that moves
// toward a target at a rate per second (an infinite rate takes the target
// at the next update); in per-bone mode each bone's weight is scaled by its
// entry of the weight array. An input of zero weight is neither updated nor
// evaluated. The inputs are not owned.
class oCAnimAutoLerpNode : public oIAnimNode
{
    oMETA_CLASS_DECLARE(oCAnimAutoLerpNode);

public:
    static constexpr std::uint32_t ClassId = 0x30F9959;

    oMETA_CLASS_VIRTUALS()
    void Update(const oSTime& a_rTime) override;
    void Evaluate(oSAnimPose& a_rPose) override;

    void SetInputs(oIAnimNode* a_pFirst, oIAnimNode* a_pSecond)
    {
        m_pFirst = a_pFirst;
        m_pSecond = a_pSecond;
    }
    oIAnimNode* GetFirst() const { return m_pFirst; }
    oIAnimNode* GetSecond() const { return m_pSecond; }

    float m_fCurrentWeight = 0.0f;
    float m_fTargetWeight = 0.0f;
    float m_fRate = 5.0f;
    bool m_bPerBone = false;
    std::vector<float> m_vfBoneWeights;

private:
    oIAnimNode* m_pFirst = nullptr;
    oIAnimNode* m_pSecond = nullptr;
    oSAnimPose m_oScratch;
};
