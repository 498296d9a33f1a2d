#pragma once

#include "Engine/World/GameObjects/States/oIGoState.h"

class oCGameObject;

// A stored list of states, one per target object in target order (null for
// a target without state): authored alternatives of a group of objects,
// loaded with the level and applied at run time. Owns its states; a copy
// holds clones of them.
class oCGoStateBuffer : public oISerializable
{
    oMETA_CLASS_DECLARE(oCGoStateBuffer);

public:
    static constexpr std::uint32_t ClassId = 0x06AD6CF1;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGoStateBuffer() = default;
    oCGoStateBuffer(const oCGoStateBuffer& a_rOther);
    oCGoStateBuffer& operator=(const oCGoStateBuffer&) = delete;
    ~oCGoStateBuffer() override { Clear(); }

    // The states as owned references (null allowed); an object of another
    // class fails the read.
    bool Serialize(oISerializer& a_rSerializer) override;

    // Target i loads state i when both exist; states beyond the targets and
    // targets beyond the states are left alone. The targets are followed as
    // given: for targets no load can destroy (an apply object, whose loads
    // may, looks each one up at its turn instead).
    void Apply(const oCTVector<oCGameObject*>& a_rvpTargets) const;
    void Clear() { oDestroyGoStates(m_vpGoStates); }

    oCTVector<oIGoState*> m_vpGoStates;
};
