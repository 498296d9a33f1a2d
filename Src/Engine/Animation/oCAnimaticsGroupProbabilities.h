#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>

class oCAnimaticsGroup;

// A stored set of weights (class 126369050, version 1.0) attached to a
// group and copied into its current probabilities. The record and its group
// unlink each other when either is destroyed. Stored form: the values, then
// a list of resource references nothing uses.
class oCAnimaticsGroupProbabilities : public oISerializable
{
    oMETA_CLASS_DECLARE(oCAnimaticsGroupProbabilities);

public:
    static constexpr std::uint32_t ClassId = 126369050;
    // The reflected "Probabilities".
    static constexpr std::uint32_t ValuesMemberId = 0x0681A7B7;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCAnimaticsGroupProbabilities() = default;
    // A copy is not attached.
    oCAnimaticsGroupProbabilities(const oCAnimaticsGroupProbabilities& a_rOther);
    oCAnimaticsGroupProbabilities& operator=(const oCAnimaticsGroupProbabilities& a_rOther);
    ~oCAnimaticsGroupProbabilities() override;

    bool Serialize(oISerializer& a_rSerializer) override;

    // Detaches from a previous group first.
    void AttachToGroup(oCAnimaticsGroup* a_pGroup);
    // Attaches and takes the group's default probabilities.
    void AttachToGroupWithDefaults(oCAnimaticsGroup* a_pGroup);
    void DetachFromGroup();
    // The group's current probabilities become the values; refused (false)
    // without a group or when the count is not the group's alternates'.
    bool ApplyToGroup() const;
    // In index order, single precision.
    float GetValueSum() const;
    // 1 / count when the sum is below 1e-7; 0 for an index out of range.
    float GetNormalizedValue(std::uint32_t a_uIndex) const;

    oCAnimaticsGroup* m_pTargetGroup = nullptr;
    oCTVector<float> m_vfValues;
    oCTVector<oCResourceRef> m_vResources;
};
