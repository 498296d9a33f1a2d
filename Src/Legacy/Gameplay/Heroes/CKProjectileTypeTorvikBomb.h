#pragma once

#include "Legacy/Gameplay/Enemies/IKProjectileType.h"
#include "Legacy/Scene/Effects/CKExplosionNodeFx.h"
#include "Legacy/Scene/Shadows/CKShadowSpot.h"

#include <array>
#include <cstdint>
#include <vector>

class CKShadowCpnt;
class CParticlesNodeFx;

// One bomb: position and the position before its last move, unit
// direction and speed, roll angle (radians, 0 to 2 pi), hit sphere (or
// none), ground contact, where its shadow is drawn, seconds since its fuse
// was lit and its state (bit 0 alive, bit 1 fuse lit).
struct CSBombProjectile : CSProjectile
{
    KV3d m_vPosition{};
    KV3d m_vPrevPosition{};
    KV3d m_vDirection{0.0f, 0.0f, 1.0f};
    float m_fSpeed = 0.0f;
    float m_fRollAngle = 0.0f;
    CKDynBSphereProjectile* m_pHitSphere = nullptr;
    CSGroundContact m_oContact;
    KSShadowRequest m_oShadowPlace;
    float m_fFuse = 0.0f;
    std::uint8_t m_u8State = 0;
};

// The heroes' bombs (12, 79; class words 5068, 4876, 12): a bomb rolls and
// bounces on the ground and off walls, is kicked away when the leading hero
// runs into it, and once its first bounce has lit its fuse it sparks more
// and more (four spark effects, one per quarter of the fuse time) until the
// fuse has burnt and it explodes through a free explosion of the effects
// service, lowered by its radius to the ground under it. A full pool takes
// no bomb over: the launch does nothing. A bomb whose wall test finds no
// wall under a missing ground is finished.
//
// Level record (kind 0): the head; gravity, restitution, drag, radius, dust
// speed, fuse time and two kept values (floats); the four spark effects and
// the dust effect (particle nodes); the explosion (seven words, the
// explosion's values bit for bit, and its object, a sound list whose entry
// 0 it plays); the shadow description; one scene node per bomb. Other
// kinds read nothing.
class CKProjectileTypeTorvikBomb : public IKProjectileType
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, 79);
    static constexpr std::uint8_t StateAlive = 0x1;
    static constexpr std::uint8_t StateFuseLit = 0x2;
    static constexpr float KickSpeed = 10.0f;
    static constexpr float RollSpeed = 0.05f;
    // The explosion's blast kind and mode.
    static constexpr std::uint8_t BlastKind = 8;
    static constexpr std::uint8_t BlastMode = 1;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKProjectileType::IsKindOf(a_uClassWord);
    }
    // The live bombs' spheres given back, then the pool goes; the shadow is
    // forgotten.
    void Clear() override;
    int GetClassId() const override { return 79; }
    // Kind 0: the shadow description and the explosion's object reset. 1.
    int DeclareSave(int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Move(std::uint8_t a_uIndex, float a_fDt) override;
    int Collide(std::uint8_t a_uIndex) override;
    bool IsFinished(std::uint8_t a_uIndex) override;
    void Remove(std::uint8_t a_uIndex) override;
    void PlaceNode(std::uint8_t a_uIndex) override;
    void Launch(const KV3d& a_rStart, const KV3d& a_rDirection, float a_fSpeed, IKBaseClass* a_pOwner) override;
    // Aims at the target, or with a target velocity at target + velocity x
    // (L / s x lead), L the horizontal distance and s the speed.
    void LaunchAt(const KV3d& a_rStart, const KV3d& a_rTarget, float a_fSpeed, IKBaseClass* a_pOwner,
                  const KV3d* a_pTargetVelocity, float a_fLead) override;
    // Every live bomb of the contacted sphere has its fuse lit; the leading
    // hero kicks it away, anything else reflects it when it moves into it.
    void OnContact(void* a_pElement) override;

    // The pool: one free record per node (at most 255), each reset with its
    // node hidden.
    void InitPool(const std::vector<CSGLeaf*>& a_rNodes);
    CSBombProjectile* GetBomb(std::uint8_t a_uIndex) const
    {
        return static_cast<CSBombProjectile*>(GetProjectile(a_uIndex));
    }
    // The spark effect for a time since the fuse was lit: 0 to 3 by quarters
    // of the fuse time.
    int SparkStage(float a_fFuse) const;

    float m_fGravity = 0.0f;
    float m_fRestitution = 0.0f;
    float m_fDrag = 0.0f;
    float m_fRadius = 0.0f;
    float m_fDustSpeed = 0.0f;
    float m_fFuseTime = 0.0f;
    float m_fBombValueA = 0.0f;
    float m_fBombValueB = 0.0f;
    std::array<CParticlesNodeFx*, 4> m_apSparkParticles{};
    CParticlesNodeFx* m_pDustParticles = nullptr;
    std::uint32_t m_auExplosion[7] = {};
    IKBaseClass* m_pExplosionObject = nullptr;
    // The explosion's values as the explosion reads them while it plays.
    CSExplosionFxParams m_oExplosion;
    CKShadowCpnt* m_pShadow = nullptr;

private:
    CSBombProjectile* Start(const KV3d& a_rStart, IKBaseClass* a_pOwner);
    void Bounce(CSBombProjectile& a_rBomb, const KV3d& a_rNormal) const;
    void Explode(CSBombProjectile& a_rBomb);
    void AddShadow(CSBombProjectile& a_rBomb) const;
    void RemoveShadow(CSBombProjectile& a_rBomb) const;

    std::vector<CSBombProjectile> m_vStore;
};

static_assert(CKProjectileTypeTorvikBomb::ClassWord == 5068u);
