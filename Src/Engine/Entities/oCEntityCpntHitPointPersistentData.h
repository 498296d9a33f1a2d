#pragma once

#include "Engine/Entities/oCEntityCpntPersistentData.h"

#include <cstdint>

// The saved state of hit points (class 0x0FDFFBF6, 1.3, "HitPoint
// Persistent Data"): whether the next activation is the first since the
// record was filled (it then starts at the initial hit points) and the hit
// points as a ratio of the maximum, so that a later activation or a reload
// restarts at the same ratio.
//
// Stored form (no member names): the base record; from 1.2 the ratio; a
// 1.0 file holds the hit points and a 1.1 file the hit points and the
// maximum, from which the ratio is computed (kept at 1 for a maximum not
// above 1e-7); from 1.3 the first-use flag. A ratio read or computed is
// held in [0, 1], one that is not a number giving 1.
//
// Script method "Sc_ResetHitPoint": the active hit-point component bound
// to the record refills to its maximum; nothing without one.
class oCEntityCpntHitPointPersistentData : public oCEntityCpntPersistentData
{
    oMETA_CLASS_DECLARE(oCEntityCpntHitPointPersistentData);

public:
    static constexpr std::uint32_t ClassId = 0x0FDFFBF6;
    static constexpr std::uint16_t VersionMinor = 3;
    using oFnReset = void (*)(void* a_pObject);
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntHitPointPersistentData() = default;
    // A copy takes the saved fields, not the reset callback.
    oCEntityCpntHitPointPersistentData(const oCEntityCpntHitPointPersistentData& a_rOther)
        : oCEntityCpntPersistentData(a_rOther), m_bFirstUse(a_rOther.m_bFirstUse), m_fRatio(a_rOther.m_fRatio)
    {
    }
    oCEntityCpntHitPointPersistentData& operator=(const oCEntityCpntHitPointPersistentData&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    void CopyFrom(const oCEntityCpntPersistentData& a_rOther) override;

    void SetResetCallback(void* a_pObject, oFnReset a_pfn)
    {
        m_pResetObject = a_pObject;
        m_pfnReset = a_pfn;
    }
    bool HasResetCallback() const { return m_pfnReset != nullptr; }
    void Sc_ResetHitPoint();

    // [0, 1]; not a number gives 1.
    static float ClampRatio(float a_fRatio);

    bool m_bFirstUse = false;
    float m_fRatio = 1.0f;

private:
    void* m_pResetObject = nullptr;
    oFnReset m_pfnReset = nullptr;
};
