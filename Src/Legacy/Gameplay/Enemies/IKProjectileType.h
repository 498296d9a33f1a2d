#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/KMath.h"
#include "Legacy/Services/Collision/KCollisionRecords.h"

#include <cstdint>
#include <vector>

class CSGLeaf;
class CParticlesNodeFx;
class CKDynBSphereProjectile;
class CKSrvCollision;

// What every projectile record begins with: its scene node and its age
// (seconds since its launch).
struct CSProjectile
{
    CSGLeaf* m_pNode = nullptr;
    float m_fAge = 0.0f;
};

// A kind of projectile (category 12, class 76; class words 4876 and 12;
// abstract): the shots, debris and bombs the hooks throw. A kind owns a
// fixed pool of projectile records, one scene node each, read from the
// level; hooks hold a kind by reference, launch projectiles of it and hand
// it the contacts of its hit spheres. The projectile service moves,
// collides, places and retires the live ones once a frame (the only caller
// of Move, Collide, PlaceNode, IsFinished and Remove).
//
// The pool: entries 0 .. live count - 1 of the record list are the live
// projectiles, the rest are free (node hidden). Removing one moves the last
// live record into its place, so the indices of live projectiles change
// when another goes.
//
// Level record head (kind 0): capacity (1 byte), flags (4). Every kind
// then reads its own fields and one scene node per record; a node that is
// none, or not a scene leaf, fails the load. Save writes nothing and the
// kinds do not register with the saving manager.
class IKProjectileType : public IKSerializable
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, 76);
    static constexpr float MaxLaunchSpeed = 999.0f;
    static constexpr float TwoPi = 6.2831855f;
    static constexpr float Degrees = 57.29578f;

    IKProjectileType() = default;
    IKProjectileType(const IKProjectileType&) = delete;
    IKProjectileType& operator=(const IKProjectileType&) = delete;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 76; }
    // The pool goes (every record free, nothing held).
    void Clear() override;
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }

    // Advances live projectile i by dt seconds (forces, motion, age).
    virtual void Move(std::uint8_t a_uIndex, float a_fDt) = 0;
    // Tests projectile i against the world and reacts; the contact kind.
    virtual int Collide(std::uint8_t a_uIndex) = 0;
    virtual bool IsFinished(std::uint8_t a_uIndex) = 0;
    // Retires projectile i: node hidden, what it holds given back, the
    // last live record moved into slot i.
    virtual void Remove(std::uint8_t a_uIndex) = 0;
    // The projectile's position (and orientation) into its node.
    virtual void PlaceNode(std::uint8_t a_uIndex) = 0;
    // Starts a projectile at a point flying along a unit direction; the
    // owner (the launching hook, or null) receives the contacts of its hit
    // sphere.
    virtual void Launch(const KV3d& a_rStart, const KV3d& a_rDirection, float a_fSpeed, IKBaseClass* a_pOwner) = 0;
    // Starts a projectile that reaches the target flying at a horizontal
    // speed. The target's velocity (or null) and the lead factor are used by
    // the kinds that aim ahead of a moving target.
    virtual void LaunchAt(const KV3d& a_rStart, const KV3d& a_rTarget, float a_fSpeed, IKBaseClass* a_pOwner,
                          const KV3d* a_pTargetVelocity, float a_fLead) = 0;
    // One element of a projectile contact list (message 0x0301, a
    // CSProjectileContactLink) that a launching hook hands on.
    virtual void OnContact(void* a_pElement) = 0;

    std::uint8_t GetCapacity() const { return m_u8Capacity; }
    std::uint8_t GetLiveCount() const { return m_u8LiveCount; }
    // Record i in pool order (live below the live count), or null.
    CSProjectile* GetProjectile(std::uint8_t a_uIndex) const
    {
        return a_uIndex < m_vpProjectiles.size() ? m_vpProjectiles[a_uIndex] : nullptr;
    }

    // The ballistic velocity that reaches a target at a horizontal speed
    // under a gravity: flight time T = L / s over the horizontal distance L,
    // vertical speed dy / T + g T / 2. With no horizontal distance or no
    // positive speed the answer points from start to target at the speed
    // (straight up when they coincide); never a NaN for finite input.
    static KV3d BallisticVelocity(const KV3d& a_rStart, const KV3d& a_rTarget, float a_fSpeed, float a_fGravity);
    // The unit vector from start to target; straight up when they coincide
    // (or the difference is not finite).
    static KV3d LineDirection(const KV3d& a_rStart, const KV3d& a_rTarget);
    // Normalises in place (scaled to its largest component first, so that
    // far vectors do not overflow) and answers the length before; a zero or
    // not finite vector becomes straight up and answers 0.
    static float NormaliseVelocity(KV3d& a_rV);

    std::uint32_t m_u32Flags = 0;
    // The ground probe of every projectile of the kind.
    CSGroundThresholds m_oProbe;

protected:
    // Reads the head: capacity and flags; the live count 0, the probe tests
    // every face. False when the file ends inside it.
    bool LoadHead(IKFile* a_pFile);
    // One scene node reference per record of the capacity read; false when
    // the file ends or a node is none or not a scene leaf.
    bool ReadNodes(IKFile* a_pFile, std::vector<CSGLeaf*>& a_rNodes) const;
    // Points the record list at the store's records in order; the capacity
    // is the store's size, nothing is live.
    template<class TRecord>
    void LinkRecords(std::vector<TRecord>& a_rStore)
    {
        m_vpProjectiles.assign(a_rStore.size(), nullptr);
        for (std::size_t i = 0; i < a_rStore.size(); ++i)
            m_vpProjectiles[i] = &a_rStore[i];
        m_u8Capacity = std::uint8_t(a_rStore.size());
        m_u8LiveCount = 0;
    }
    // The record a launch uses: a free one when there is one (the live
    // count grows), else the first live one whose node was not drawn in the
    // last frame and whose age is not 0, else the oldest (the lowest index
    // among equals; 0 when none is older than 0). -1 with capacity 0.
    int ChooseLaunchRecord();
    // The live count lowered and the last live record swapped into slot i.
    void RemoveRecord(std::uint8_t a_uIndex);
    // The registry's collision service, or null.
    static CKSrvCollision* Collision();
    // The sphere held (else a free one of the pool) set up for a launch
    // from a point: hung at the origin of the node, radius, flags 0x10,
    // 0x40, 0x08 and 0x20, owner, no displacement, centres at the start,
    // kind byte and flag word. Null when none is held and the pool has none
    // free (or there is no service).
    static CKDynBSphereProjectile* TakeHitSphere(CKDynBSphereProjectile* a_pHeld, CSGLeaf* a_pNode, float a_fRadius, IKBaseClass* a_pOwner,
                                                 const KV3d& a_rStart, std::uint8_t a_uKind, std::uint16_t a_uFlags);
    // Unhung from its node and given back to the pool.
    static void GiveBackHitSphere(CKDynBSphereProjectile* a_pSphere);
    // The node shown or hidden.
    static void ShowNode(CSGLeaf* a_pNode, bool a_bShown);
    // The node's frame: its position, marked for update.
    static void SetNodePositionOf(CSGLeaf* a_pNode, const KV3d& a_rPosition);
    // The node's frame: identity orientation at the position.
    static void ResetNodeFrame(CSGLeaf* a_pNode, const KV3d& a_rPosition);
    // One particle into a particle node at a point (no direction: the
    // effect's own, straight up); a node that is not running is started.
    // With a_bStartLocal the node's start-local bit is set first.
    static void EmitParticle(CParticlesNodeFx* a_pFx, const KV3d& a_rAt, bool a_bStartLocal);
    // The ground probe at a point into the contact, with the kind's probe
    // widened by a fall this move (widen > 0). Without a collision service
    // nothing is asked (kind 3: there is no world to meet).
    int ProbeGround(CSGroundContact& a_rContact, const KV3d& a_rPoint, float a_fContact, float a_fStep);

    std::vector<CSProjectile*> m_vpProjectiles;
    std::uint8_t m_u8Capacity = 0;
    std::uint8_t m_u8LiveCount = 0;
};

static_assert(IKProjectileType::ClassWord == 4876u);
