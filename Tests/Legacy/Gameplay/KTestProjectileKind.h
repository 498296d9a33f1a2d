#pragma once

#include "Legacy/Gameplay/Enemies/IKProjectileType.h"

#include <cstdint>

// A projectile kind that keeps no pool: it counts the launches and
// contacts it is handed and keeps the last launch's values, for the tests
// of the hooks that throw.
class KTestProjectileKind : public IKProjectileType
{
public:
    void Clear() override {}
    int Load(IKFile*, int) override { return 1; }
    void Move(std::uint8_t, float) override {}
    int Collide(std::uint8_t) override { return 3; }
    bool IsFinished(std::uint8_t) override { return false; }
    void Remove(std::uint8_t) override {}
    void PlaceNode(std::uint8_t) override {}
    void Launch(const KV3d& a_rStart, const KV3d& a_rDirection, float a_fSpeed, IKBaseClass* a_pOwner) override
    {
        ++m_uLaunches;
        m_vLastStart = a_rStart;
        m_vLastDirection = a_rDirection;
        m_fLastSpeed = a_fSpeed;
        m_pLastExtra = a_pOwner;
    }
    void LaunchAt(const KV3d& a_rStart, const KV3d& a_rTarget, float a_fSpeed, IKBaseClass* a_pOwner, const KV3d*,
                  float) override
    {
        ++m_uAimedLaunches;
        m_vLastStart = a_rStart;
        m_vLastTarget = a_rTarget;
        m_fLastSpeed = a_fSpeed;
        m_pLastExtra = a_pOwner;
    }
    void OnContact(void*) override { ++m_uContacts; }

    std::uint32_t m_uLaunches = 0;
    std::uint32_t m_uAimedLaunches = 0;
    std::uint32_t m_uContacts = 0;
    KV3d m_vLastStart{};
    KV3d m_vLastDirection{};
    KV3d m_vLastTarget{};
    float m_fLastSpeed = 0.0f;
    IKBaseClass* m_pLastExtra = nullptr;
};
