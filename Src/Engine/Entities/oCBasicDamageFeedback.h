#pragma once

#include <cstdint>

// What a delivered hit did, filled in by its receivers (class 0x0FF9143E,
// never saved): whether a hittable took it, whether the target's hit points
// are 0 after it, and the hit points actually removed and added. All false
// and zero when made.
class oCBasicDamageFeedback
{
public:
    static constexpr std::uint32_t ClassId = 0x0FF9143E;

    oCBasicDamageFeedback() = default;
    oCBasicDamageFeedback(const oCBasicDamageFeedback&) = default;
    oCBasicDamageFeedback& operator=(const oCBasicDamageFeedback&) = default;
    virtual ~oCBasicDamageFeedback() = default;

    virtual std::uint32_t GetClassId() const { return ClassId; }

    bool m_bHit = false;
    bool m_bKilled = false;
    float m_fDamageDealt = 0.0f;
    float m_fHealed = 0.0f;
};
