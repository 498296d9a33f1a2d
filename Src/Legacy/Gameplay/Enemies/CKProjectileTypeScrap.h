#pragma once

#include "Legacy/Gameplay/Enemies/IKProjectileType.h"

#include <cstdint>
#include <vector>

// One piece of debris: position, velocity, tumble angle (radians, 0 to
// 2 pi), state (bit 0 alive) and its ground contact.
struct CSScrapProjectile : CSProjectile
{
    KV3d m_v3Position{};
    KV3d m_v3Velocity{0.0f, 0.0f, 1.0f};
    float m_fSpinAngle = 0.0f;
    std::uint8_t m_u8State = 0;
    CSGroundContact m_oContact;
};

// The scrap kind (12, 77; class words 4940, 4876, 12): tumbling debris of
// broken crates, stones, cages and kegs. A piece falls under its gravity
// and, at the ground or a wall, ends (or, with the bounce flag, bounces:
// the ground reflects it, a wall turns its horizontal motion back). With
// the random lifetime flag it ends once older than a limit drawn anew at
// every test within base +- spread. Launch only: LaunchAt and OnContact do
// nothing, the owner is not kept.
//
// Flags: 0x1 bounce, 0x2 spin (the node tumbles about the axis across its
// flight), 0x4 random lifetime.
//
// Level record (kind 0): the head, then gravity, restitution, life base,
// spin speed, ground offset (height of the probe point below the piece)
// and life spread (floats), then one scene node per record. Other kinds
// read nothing.
class CKProjectileTypeScrap : public IKProjectileType
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, 77);
    static constexpr std::uint32_t FlagBounce = 0x1;
    static constexpr std::uint32_t FlagSpin = 0x2;
    static constexpr std::uint32_t FlagRandomLife = 0x4;
    static constexpr std::uint8_t StateAlive = 0x1;
    static constexpr float ProbeTolerance = 0.3f;

    CKProjectileTypeScrap();

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKProjectileType::IsKindOf(a_uClassWord);
    }
    void Clear() override;
    int GetClassId() const override { return 77; }
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Move(std::uint8_t a_uIndex, float a_fDt) override;
    int Collide(std::uint8_t a_uIndex) override;
    bool IsFinished(std::uint8_t a_uIndex) override;
    void Remove(std::uint8_t a_uIndex) override;
    void PlaceNode(std::uint8_t a_uIndex) override;
    void Launch(const KV3d& a_rStart, const KV3d& a_rDirection, float a_fSpeed, IKBaseClass* a_pOwner) override;
    void LaunchAt(const KV3d&, const KV3d&, float, IKBaseClass*, const KV3d*, float) override {}
    void OnContact(void*) override {}

    // The pool: one free record per node (at most 255), each reset with its
    // node hidden.
    void InitPool(const std::vector<CSGLeaf*>& a_rNodes);
    CSScrapProjectile* GetScrap(std::uint8_t a_uIndex) const
    {
        return static_cast<CSScrapProjectile*>(GetProjectile(a_uIndex));
    }

    float m_fGravity = 0.0f;
    float m_fRestitution = 0.0f;
    float m_fLifeBase = 0.0f;
    float m_fSpinSpeed = 0.0f;
    float m_fGroundOffset = 0.0f;
    float m_fLifeSpread = 0.0f;

private:
    std::vector<CSScrapProjectile> m_vStore;
};

static_assert(CKProjectileTypeScrap::ClassWord == 4940u);
