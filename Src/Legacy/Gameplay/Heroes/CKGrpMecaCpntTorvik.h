#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Mechanisms/CKGrpMeca.h"
#include "Legacy/Scene/Shadows/CKShadowSpot.h"

#include <cstdint>

class CAnimationDictionary;
class CKCrateCpnt;
class CKShadowCpnt;
class CParticlesNodeFx;
class CSGLeaf;
class IKBoundingVolume;
class IKProjectileType;

// This game's mechanism-group component (6, 2; class words 134, 70, 6 and
// 12): what the level's mechanisms share. It starts, updates and stops the
// five crate components of beacon kinds 3, 4, 26, 27 and 28, passes the
// sector messages (family 0x12) to their crate groups, installs their hit
// filters at Prepare, sets its animated node to its first animation at
// Start and hides it (and disables its collision object) at Stop. The
// mechanisms burst, throw debris and feed their particle effects through
// it, and it adds and removes its node's shadow.
//
// Level record (kind 0): five crate components, the burst effect, the
// debris kind, the node, its animations, its collision object, the shadow
// description (references); seven indexed and three triple effects, the
// spark effect (references); the debris word; three node values and two
// waiting times (floats); the keg blast's seven words and its reference.
// Save writes the same; other kinds nothing. The five crate components are
// required: a missing one fails Prepare (and so the load).
class CKGrpMecaCpntTorvik : public IKGrpMecaCpnt
{
public:
    static constexpr int ClassId = 2;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int CrateCpntCount = 5;
    static constexpr int CrateBeaconKinds[CrateCpntCount] = {3, 4, 26, 27, 28};
    static constexpr int RecordSize = 22 * 4 + 4 + 5 * 4 + 8 * 4;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKGrpMecaCpnt::IsKindOf(a_uClassWord);
    }
    void Clear() override { m_pExtra = nullptr; }
    int GetClassId() const override { return ClassId; }
    // Family 0x12 goes to the crate groups; every message answers 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kind 0: registers, then every referenced object declares kind 0. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // Kind 0: the record (0 when it is cut short or a crate component
    // reference names another kind).
    int Load(IKFile* a_pFile, int a_iKind) override;

    // Phase 0: the crate components' hit filters, the attack filter on the
    // second, the igniting filter on the others. 0 when a crate component
    // is missing.
    int Prepare(int a_iKind) override;

    IKBaseClass* GetCpntObject() override { return nullptr; }
    void OnStart() override;
    void OnStop() override;
    // Each crate component's placement pass; a pass that ended (its
    // component or crate group went) ends the update.
    void Update(IKTime* a_pTime) override;

    // The burst effect gets the point as an emission point and starts at
    // its points.
    void BurstAt(const KV3d& a_rPoint);
    // The burst, then 8 debris of the debris kind from the point, each
    // with velocity (x, 1, z), x and z drawn in -5..5. The ground is not
    // used.
    void BreakBurstAt(const KV3d& a_rPoint, IKBaseClass* a_pGround);
    // The point joins the emission points of indexed effect a_uIndex (its
    // low byte; nothing past the seven).
    void LaunchIndexed(const KV3d& a_rPoint, std::uint32_t a_uIndex);
    // The emission vector of the two smoke effects a carried torch trails
    // (indexed effects 5 and 6): the wind's, or straight up.
    void SetFlameWind(const KV3d& a_rWind);
    // Each point joins the emission points of the triple effect of its
    // rank.
    void LaunchTriple(const KV3d& a_rFirst, const KV3d& a_rSecond, const KV3d& a_rThird);
    // The node's shadow asked of (or dropped from) the shadow service, with
    // a shadow description only.
    void AddShadow();
    void RemoveShadow();

    // The crate components' hit filters. Attack: only a hitter of kind bit
    // 1 with an owner; a machine gun or a powder keg; the leader when he is
    // not the first hero or while the player's power-up time runs. Every
    // other hit is refused with the blast at the hit crate. Ignite: kind bit
    // 1.
    static bool AttackFilter(IKBoundingVolume* a_pHitting, IKBoundingVolume* a_pCrate, CKCrateCpnt* a_pCpnt);
    static bool IgniteFilter(IKBoundingVolume* a_pHitting, IKBoundingVolume* a_pCrate, CKCrateCpnt* a_pCpnt);

    // The level's component: the first of the mechanism group's components
    // of this class (null without either).
    static CKGrpMecaCpntTorvik* FromLevel();

    // The shared objects the record's references name, by their use (null
    // when absent or of another class).
    CParticlesNodeFx* GetBurstFx() const;
    IKProjectileType* GetDebrisKind() const;
    CParticlesNodeFx* GetIndexedFx(int a_iIndex) const;
    CParticlesNodeFx* GetTripleFx(int a_iIndex) const;
    CParticlesNodeFx* GetSparkFx() const;
    CKShadowCpnt* GetShadowDesc() const;
    CAnimationDictionary* GetNodeAnimations() const;

    CKCrateCpnt* m_apCrateCpnts[CrateCpntCount] = {};
    // Ends with the component: its update stops when a crate component's
    // pass destroyed it.
    oCLifeAnchor m_oAnchor;
    // The burst effect, the debris kind and the word handed to every
    // debris launch.
    IKBaseClass* m_pRefA = nullptr;
    IKBaseClass* m_pRefB = nullptr;
    std::uint32_t m_uWord = 0;
    // The effects chosen by an index (the torch's glint, flames and smoke)
    // and the three fed together (the hearth's flames).
    IKBaseClass* m_apFx[7] = {};
    IKBaseClass* m_apFx2[3] = {};
    IKBaseClass* m_pKegFx = nullptr;
    std::uint32_t m_auKegBlast[7] = {};
    IKBaseClass* m_pKegBlastRef = nullptr;
    CSGLeaf* m_pNode = nullptr;
    IKBaseClass* m_pNodeCollision = nullptr;
    IKBaseClass* m_pNodeAnims = nullptr;
    float m_fNodeA = 0.0f;
    float m_fNodeB = 0.0f;
    float m_fNodeC = 0.0f;
    std::uint8_t m_u8NodeState = 0;
    // The shadow description of the node (Clear forgets it).
    IKBaseClass* m_pExtra = nullptr;
    // The first is the lifters', hearths' and cages' period too.
    float m_fWaitTimeA = 0.0f;
    float m_fWaitTimeB = 0.0f;
    // Run-time: the points the clue man works with, the node's shadow.
    KV3d m_v3HintPointA{};
    KV3d m_v3HintPointB{};
    KSShadowRequest m_oShadowPoint;
    // The clue men's shared model (m_pNode, its animations m_pNodeAnims,
    // panel sizes m_fNodeA and m_fNodeB, panel time m_fNodeC): the entry it
    // plays, its collision and shadow switches, and copies of its position
    // and ground normal. Not in the record.
    std::uint8_t m_u8CluePlaying = 0;
    bool m_bClueCollision = false;
    bool m_bClueShadow = false;
    KV3d m_v3ClueModelPosition;
    KV3d m_v3ClueModelNormal{0.0f, 1.0f, 0.0f};
};

static_assert(CKGrpMecaCpntTorvik::ClassWord == 134u);
