#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/Animation/oIAnimNode.h"

#include <cstdint>

#include <vector>

// Mixes two children by a weight: 0 shows the first (A), 1 the second (B),
// rotations by slerp, translations linearly. In per-bone mode bone i blends
// by weight x its entry of the table (a bone past the table by the weight
// alone), and both children are updated and evaluated whatever the weight;
// otherwise a child whose share is 0 is neither updated nor evaluated. A
// missing child, or an empty child pose where two are mixed, gives an empty
// pose. The children are borrowed: owners clear the links before destroying
// one.
class oCAnimLerpNode : public oIAnimNode
{
    oMETA_CLASS_DECLARE(oCAnimLerpNode);

public:
    static constexpr std::uint32_t ClassId = 0x2F5A7FC;

    oMETA_CLASS_VIRTUALS()
    void Update(const oSTime& a_rTime) override;
    void Evaluate(oSAnimPose& a_rPose) override;

    void SetInputs(oIAnimNode* a_pFirst, oIAnimNode* a_pSecond)
    {
        m_pChildA = a_pFirst;
        m_pChildB = a_pSecond;
    }
    oIAnimNode* GetFirst() const { return m_pChildA; }
    oIAnimNode* GetSecond() const { return m_pChildB; }

    bool m_bPerBone = false;
    float m_fWeight = 0.0f;
    std::vector<float> m_vfBoneWeights;

protected:
    oIAnimNode* m_pChildA = nullptr;
    oIAnimNode* m_pChildB = nullptr;

private:
    oSAnimPose m_oPoseA;
    oSAnimPose m_oPoseB;
    oCLifeAnchor m_oLife;
};
