#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/KMath.h"

#include <cstdint>

// A kind of projectile (category 12, class 76; class words 4876 and 12;
// abstract): the shots, debris and bombs the hooks throw. Hooks hold one by
// reference and launch projectiles of it, and hand it the contacts of the
// projectiles they are hit by.
class IKProjectileType : public IKSerializable
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, 76);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    int GetClassCategory() const override { return 12; }
    // Starts one projectile from a point in a direction (or with a
    // velocity) at a speed; the last value is the owner (the machine gun) or
    // null.
    virtual void Launch(const KV3d& a_rStart, const KV3d& a_rDirection, float a_fSpeed, IKBaseClass* a_pExtra) = 0;
    // One element of a contact list (message 0x0301) a hit object hands on.
    virtual void OnContact(void* a_pElement) = 0;
};

// The scrap kind (12, 77; class words 4940, 4876, 12): the debris of broken
// crates and stones. In this least form it keeps no projectile pool: it
// counts and records each launch as "Scrap.Launch" (and each contact as
// "Scrap.OnContact") and keeps the last launch's values. Its record is
// empty.
class CKProjectileTypeScrap : public IKProjectileType
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, 77);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKProjectileType::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return 77; }
    // Kind 0 registers with the saving manager. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    void Launch(const KV3d& a_rStart, const KV3d& a_rDirection, float a_fSpeed, IKBaseClass* a_pExtra) override;
    void OnContact(void* a_pElement) override;

    std::uint32_t m_uLaunches = 0;
    std::uint32_t m_uContacts = 0;
    KV3d m_vLastStart{};
    KV3d m_vLastDirection{};
    float m_fLastSpeed = 0.0f;
    IKBaseClass* m_pLastExtra = nullptr;
};

static_assert(IKProjectileType::ClassWord == 4876u && CKProjectileTypeScrap::ClassWord == 4940u);
