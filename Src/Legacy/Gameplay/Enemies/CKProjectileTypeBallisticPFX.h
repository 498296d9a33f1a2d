#pragma once

#include "Legacy/Gameplay/Enemies/IKProjectileType.h"

#include <cstdint>
#include <vector>

class CParticlesNodeFx;
class CTrailNodeFx;

// One ballistic shot: position and the position before its last move,
// unit direction and speed, its hit sphere (or none), ground contact, state
// (bit 0 alive, bit 2 resting), age and its number in the store (fixed at
// loading; it names the shot's trail strip).
struct CSBallisticProjectile : CSProjectile
{
    KV3d m_v3Position{};
    KV3d m_v3PrevPosition{};
    KV3d m_v3Direction{0.0f, 0.0f, 1.0f};
    float m_fSpeed = 0.0f;
    CKDynBSphereProjectile* m_pHitSphere = nullptr;
    CSGroundContact m_oContact;
    std::uint8_t m_u8State = 0;
    std::uint8_t m_u8Index = 0;
};

// The ballistic kind (12, 80; class words 5132, 4876, 12): shots of bosses
// and war machines, flying under gravity and drag, with a hit sphere of the
// collision service's pool that other objects detect (its owner is the
// launching hook, which hands the sphere's contacts back to OnContact),
// particles on impact and in flight and one trail strip per shot.
//
// Modes: plain (the first contact ends the shot), land (0x04: the first
// contact makes it rest where it is: it still ages and is placed, its
// sphere no longer tested), bounce (0x02, wins over land: the ground and
// the walls reflect it, and so do sphere contacts). Flags: 0x01 the node
// faces the flight, 0x08 ends below speed 0.1, 0x10 ends past the maximum
// age, 0x20 impact particles above the effects speed, 0x40 flight particles
// above it, 0x80 a trail strip.
//
// Level record (kind 0): the head; gravity, restitution, drag, maximum age,
// radius (of the hit sphere; the probe point lies that far below the
// centre), effects speed, trail half height (floats); impact particles,
// flight particles (particle nodes), trail (references); the sphere's flag
// word (2 bytes) and kind byte; one scene node per record. Other kinds
// read nothing.
class CKProjectileTypeBallisticPFX : public IKProjectileType
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, 80);
    static constexpr std::uint32_t FlagOrient = 0x01;
    static constexpr std::uint32_t FlagBounce = 0x02;
    static constexpr std::uint32_t FlagLand = 0x04;
    static constexpr std::uint32_t FlagEndSlow = 0x08;
    static constexpr std::uint32_t FlagEndOld = 0x10;
    static constexpr std::uint32_t FlagImpactFx = 0x20;
    static constexpr std::uint32_t FlagFlightFx = 0x40;
    static constexpr std::uint32_t FlagTrail = 0x80;
    static constexpr std::uint8_t StateAlive = 0x1;
    static constexpr std::uint8_t StateResting = 0x4;
    static constexpr float SlowSpeed = 0.1f;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKProjectileType::IsKindOf(a_uClassWord);
    }
    // The live shots' spheres given back, then the pool goes.
    void Clear() override;
    int GetClassId() const override { return 80; }
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Move(std::uint8_t a_uIndex, float a_fDt) override;
    int Collide(std::uint8_t a_uIndex) override;
    bool IsFinished(std::uint8_t a_uIndex) override;
    void Remove(std::uint8_t a_uIndex) override;
    void PlaceNode(std::uint8_t a_uIndex) override;
    void Launch(const KV3d& a_rStart, const KV3d& a_rDirection, float a_fSpeed, IKBaseClass* a_pOwner) override;
    // Aims with BallisticVelocity; the speed is at most 999 (a faster
    // solution flies along its direction and falls short). The target's
    // velocity and the lead are not used.
    void LaunchAt(const KV3d& a_rStart, const KV3d& a_rTarget, float a_fSpeed, IKBaseClass* a_pOwner,
                  const KV3d* a_pTargetVelocity, float a_fLead) override;
    // Bounce mode only: the first live shot whose sphere the contact names
    // is reflected off the contact (when it moves into it) and loses speed.
    void OnContact(void* a_pElement) override;

    // The pool: one free record per node (at most 255), numbered in order,
    // each reset with its node hidden.
    void InitPool(const std::vector<CSGLeaf*>& a_rNodes);
    CSBallisticProjectile* GetShot(std::uint8_t a_uIndex) const
    {
        return static_cast<CSBallisticProjectile*>(GetProjectile(a_uIndex));
    }

    float m_fGravity = 0.0f;
    float m_fRestitution = 0.0f;
    float m_fDrag = 0.0f;
    float m_fMaxAge = 0.0f;
    float m_fRadius = 0.0f;
    float m_fFxSpeed = 0.0f;
    float m_fTrailHalfHeight = 0.0f;
    CParticlesNodeFx* m_pImpactParticles = nullptr;
    CParticlesNodeFx* m_pFlightParticles = nullptr;
    CTrailNodeFx* m_pTrail = nullptr;
    std::uint16_t m_u16SphereFlags = 0;
    std::uint8_t m_u8SphereKind = 0;

private:
    // A launch's common steps on a chosen record; the direction and speed
    // are the caller's.
    CSBallisticProjectile* Start(const KV3d& a_rStart, IKBaseClass* a_pOwner);
    void SetTrailSegment(const CSBallisticProjectile& a_rShot);
    // Impact particles when the flag is set and the shot is faster than the
    // effects speed.
    void ImpactTest(const CSBallisticProjectile& a_rShot);
    void BounceOffWalls(CSBallisticProjectile& a_rShot);

    std::vector<CSBallisticProjectile> m_vStore;
};

static_assert(CKProjectileTypeBallisticPFX::ClassWord == 5132u);
