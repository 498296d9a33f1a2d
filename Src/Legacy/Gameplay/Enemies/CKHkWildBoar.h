#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Bonuses/IKHkBonus.h"
#include "Legacy/Scene/Shadows/CKShadowSpot.h"
#include "Legacy/Services/Avoidance/CKSrvAvoidance.h"
#include "Legacy/Services/Collision/KCollisionRecords.h"

#include <cstdint>

class CAnimationDictionary;
class CKShadowCpnt;
class CKWildBoarCpnt;
class CParticlesNodeFx;
class CSGBranch;
class IKBoundingVolume;

// A wild boar (2, 171; class word 10946): a bonus-like hook that its pool
// (CKGrpWildBoarPool) keeps on the free beacons of its kind. Struck by a
// hero it squeals, runs off pushed away from blocked path cells and other
// walkers, may drop a bonus and vanishes after the lifetime its beacon
// gives; its beacon is marked used, so no boar stands there again.
//
// Flag bits (m_u32Flags): 0x1 the volume is held off during the run's
// first seconds; 0x2 the shadow is registered.
//
// Level record after the hook's: the next pooled bonus (kind 0 only), then
// for kinds 0-3 the volume, the animation table (0 standing, 1 struck, 2
// running), the tuning component, the effects (a scene branch whose first
// two particle effects are the dust trail and the vanishing puff), the
// avoidance velocity (3 floats) and radius and the shadow source. Kinds 4-6
// read only the hook's part. A record cut short or a reference of another
// kind fails the load.
class CKHkWildBoar : public IKHkBonus
{
public:
    static constexpr int ClassId = 171;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint32_t FlagVolumeHeld = 0x1;
    static constexpr std::uint32_t FlagShadow = 0x2;
    static constexpr std::uint8_t StateStanding = 0;
    static constexpr std::uint8_t StateStruck = 1;
    static constexpr std::uint8_t StateRunning = 2;
    // The pair contacts and what a struck boar tells its striker.
    static constexpr int MessageContacts = 0x0300;
    static constexpr int MessageStruck = 0x4603;
    // The bonus kind a struck boar may drop.
    static constexpr int DropKind = 5;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkBonus::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // Kinds other than 4-6: registers the boar and passes the kind to the
    // animation table, the volume, the component and the shadow source. 1.
    int DeclareSave(int a_iKind) override;
    // The node hidden; kind 0 writes the hook's record and the next pooled
    // bonus. 1.
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The hook's check; then the node hidden and made the avoidance body's.
    int Prepare(int a_iKind) override;
    // Only the pair contacts (0x0300), only while the boar has a beacon: a
    // hero's strike (the other volume of kind 2). Every message answers 0.
    int OnMessage(int a_iMessage, void* a_pParameter) override;

    // The bonus protocol, as the boar answers it.
    void Update(IKTime* a_pTime) override;
    // Vanish.
    void Pick() override { Vanish(); }
    // Boars are not spawned at points.
    void Spawn(const KV3d&, float) override {}
    void Attract(IKHook*, std::uint32_t) override {}
    // IsStruck.
    bool IsAttracted() const override { return IsStruck(); }
    void PlaceAt(const KV3d& a_rPosition) override;
    // SpawnOnBeacon.
    void PlaceOnBeacon(std::uint32_t a_uBeacon) override { SpawnOnBeacon(a_uBeacon); }
    // Withdraw.
    void Hide() override { Withdraw(); }
    // ClearContact.
    void ResetState() override { ClearContact(); }

    // The vanishing puff at the boar, then Withdraw.
    void Vanish();
    bool IsStruck() const { return m_pHitBy != nullptr; }
    // Standing on the beacon, its ground found (withdrawn without one).
    void SpawnOnBeacon(std::uint32_t a_uBeacon);
    // What the pool does to a placed boar it moves to another beacon: the
    // beacon, place, heading, lifetime and ground, its state kept.
    void MoveToBeacon(std::uint32_t a_uBeacon);
    // Volume off, avoidance body and shadow given back, node hidden.
    void Withdraw();
    void ClearContact();
    // The vector away from the blocked or missing neighbours of the path
    // cell the boar stands in (zero off the grid or without the service).
    KV3d WallPush();
    // The hook's node attached under the parent, the volume under the
    // parent node, which becomes the avoidance body's node.
    void AttachNodes(CSGBranch* a_pParent);

    std::uint8_t m_u8BoarState = StateStanding;
    std::int16_t m_i16PathCell = -1;
    float m_fRunTimer = 0.0f;
    std::uint32_t m_uBeacon = NoBeacon;
    KV3d m_v3Velocity;
    CSGroundContact m_oContact;
    float m_fLifetime = 0.0f;
    float m_fFleeTime = 0.0f;
    // The avoidance body: velocity (the first three words) and radius from
    // the level, the node, the push and the word.
    CSAvoidanceAgent m_oAvoidance;
    IKBoundingVolume* m_pVolume = nullptr;
    CAnimationDictionary* m_pAnimSet = nullptr;
    IKBaseClass* m_pEffects = nullptr;
    CKWildBoarCpnt* m_pCpnt = nullptr;
    IKHook* m_pHitBy = nullptr;
    CKShadowCpnt* m_pShadowSource = nullptr;
    KSShadowRequest m_oShadow;

private:
    // Beacon, place, heading and lifetime (step 1 and part of step 2).
    bool ReadBeacon(std::uint32_t a_uBeacon, KV3d& a_rPosition, KV3d& a_rForward);
    // The ground under the node; false (the boar withdrawn or vanished)
    // without one.
    bool SettleOnGround(const KV3d& a_rForward, bool a_bVanish);
    // False when the striker's answer destroyed the boar (no bonus drops).
    [[nodiscard]] bool StruckBy(IKBoundingVolume* a_pStriker);
    void SetAnimation(int a_iEntry);
    void RegisterShadow();
    // Particle effect 0 (dust) or 1 (puff) of the effects branch.
    CParticlesNodeFx* Effect(int a_iIndex) const;
    KV3d NodePosition() const;
    KV3d NodeForward() const;
};

static_assert(CKHkWildBoar::ClassWord == 10946u);
