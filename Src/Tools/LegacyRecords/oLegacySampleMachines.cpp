#include "Tools/LegacyRecords/oLegacySampleMachines.h"

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacyFxNodeRecords.h"
#include "Tools/LegacyRecords/oLegacyPathRecords.h"
#include "Tools/LegacyRecords/oLegacyProjectileRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"
#include "Tools/LegacyRecords/oLegacySoundRecords.h"
#include "Tools/LegacyRecords/oLegacyVolumeRecords.h"

#include <array>

namespace
{
// Byte offsets in the crate component's record: its scrap kind and the
// pieces a broken crate throws.
constexpr std::size_t CrateScrapAt = 12;
constexpr std::size_t CrateScrapCountAt = 44;
// The rolling stone's debris kind (after its hook record, path and body).
constexpr std::size_t StoneDebrisAt = 24;
// Byte offsets in scene records: a leaf's next sibling, a branch's first
// child.
constexpr std::size_t LeafNextAt = 71;
constexpr std::size_t BranchFirstChildAt = 75;

// Hangs a scene object last among a branch's children (the level-wide
// sector root when none is given), so that the scene keeps its world
// matrix up to date.
void MachineHang(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uNode,
                 std::uint32_t a_uParent = oLegacyRef(11, 2))
{
    if (std::vector<std::uint8_t>* pParent = oLegacyRefObject(a_rLevel, a_uParent))
        oLegacyAppendToList(a_rLevel, *pParent, BranchFirstChildAt, LeafNextAt, a_uNode);
}

// A leaf (class 8), branch (9) or named node (3) at a point under a parent,
// hung there, with the leaf flags given (0x2: hidden).
std::uint32_t MachineChild(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint8_t a_uClassId, float a_fX,
                           float a_fY, float a_fZ, std::uint32_t a_uParent, std::uint16_t a_uFlags = 0,
                           const char* a_pName = "MACHINE PART")
{
    const oSLegacyLeafRecord oLeaf = oLegacyLeafAt(a_fX, a_fY, a_fZ, a_uParent, a_uFlags);
    const std::uint32_t uNode = oLegacyAddClassObject(
        a_rLevel, 11, a_uClassId, 2,
        a_uClassId == 8 ? oLegacyLeafData(oLeaf)
                        : a_uClassId == 9 ? oLegacyBranchData(oLeaf, oLegacyNoRef)
                                          : oLegacyNodeData(oLeaf, oLegacyNoRef, oLegacyNoRef, a_pName));
    MachineHang(a_rLevel, uNode, a_uParent);
    return uNode;
}

// A hidden leaf at a point, in no scene until its owner hangs it.
std::uint32_t MachineLeaf(std::vector<oSLegacyClassRecords>& a_rLevel, float a_fX, float a_fY, float a_fZ)
{
    return oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(oLegacyLeafAt(a_fX, a_fY, a_fZ, oLegacyNoRef, 0x2)));
}

// A branch at a point, in no scene until its owner hangs it.
std::uint32_t MachineBranch(std::vector<oSLegacyClassRecords>& a_rLevel, float a_fX, float a_fY, float a_fZ)
{
    return oLegacyAddClassObject(a_rLevel, 11, 9, 2, oLegacyBranchData(oLegacyLeafAt(a_fX, a_fY, a_fZ), oLegacyNoRef));
}

// A sound list of the level dictionary's chirp, a_uCount entries.
std::uint32_t MachineSounds(std::vector<oSLegacyClassRecords>& a_rLevel, std::size_t a_uCount)
{
    std::vector<oSLegacySoundObjectRecord> vSounds(a_uCount);
    for (oSLegacySoundObjectRecord& o : vSounds)
        o.m_uRef = 0x00000001;
    return oLegacyAddClassObject(a_rLevel, 9, 4, 1, oLegacySoundTableData(vSounds));
}

// The pool's nodes: hidden leaves at the origin of the level-wide sector
// root.
std::vector<std::uint32_t> MachinePool(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint8_t a_uCount)
{
    std::vector<std::uint32_t> v;
    for (std::uint8_t i = 0; i < a_uCount; ++i)
        v.push_back(MachineChild(a_rLevel, 8, 0.0f, 0.0f, 0.0f, oLegacyRef(11, 2), 0x2));
    return v;
}

// The ballistic shots' trail: one strip per shot, drawn from the points
// the kind gives it (no bones), eight vertices each.
std::uint32_t MachineTrail(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    constexpr std::uint32_t Vertices = 8;
    oSLegacyGeometryRecord oRibbon;
    oRibbon.m_vAtomics = {oLegacyFxVertexAtomic(std::int32_t(Vertices * oLegacySampleShotPool))};
    oSLegacyTrailRecord oTrail;
    oTrail.m_oLeaf.m_uFlags = 0x18 | 0x40; // the owner sets the strips' points
    oTrail.m_uGeometry = oLegacyAddClassObject(a_rLevel, 10, 2, 2, oLegacyGeometryData(oRibbon));
    oTrail.m_sNodeName = "Shot Trail";
    oTrail.m_uHistory = Vertices;
    oTrail.m_uVertices = Vertices;
    for (std::uint8_t i = 0; i < oLegacySampleShotPool; ++i)
        oTrail.m_vStrips.push_back({0, 0, 0xC080FFFFu});
    return oLegacyAddClassObject(a_rLevel, 11, 27, 2, oLegacyTrailData(oTrail));
}

// The catapult by the heroes' ground: three hit points, four balls of half
// a unit at 10 a second, one second up and one down, a reload of a second.
std::uint32_t MachineCatapult(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uLife, std::uint32_t a_uScrap)
{
    const std::uint32_t uCatapult = oLegacyNextClassRef(a_rLevel, 2, 130);
    const auto& b = oLegacySampleCatapultBase;
    oSLegacyCatapultRecord o;
    // Its node, balls and blast hang in the level-wide sector root (at the
    // world's origin): their matrices are world positions.
    const std::uint32_t uRoot = oLegacyRef(11, 2);
    o.m_oHook = {oLegacyNoRef, 0, a_uLife, MachineChild(a_rLevel, 9, b[0], b[1], b[2], uRoot)};
    o.m_uSounds = MachineSounds(a_rLevel, 4);
    o.m_uArm = MachineBranch(a_rLevel, 0.0f, 0.0f, 0.0f);
    o.m_uCup = MachineBranch(a_rLevel, 0.0f, 1.0f, 0.0f);
    o.m_uReadyBall = MachineLeaf(a_rLevel, 0.0f, 0.0f, 0.0f);
    for (std::uint32_t& rBall : o.m_auBalls)
        rBall = MachineChild(a_rLevel, 3, b[0], b[1], b[2], uRoot, 0x2, "CATAPULT BALL");
    o.m_uBlastNode = MachineChild(a_rLevel, 8, b[0], b[1], b[2], uRoot, 0x2);
    // Its body: a box the heroes' attacks meet (kind byte 3).
    oSLegacyVolumeRecord oBody;
    oBody.m_uFlags = 0x01;
    oBody.m_uKindCode = 3;
    oBody.m_fRadius = 2.5f;
    oBody.m_uOwner = uCatapult;
    const float afHalf[3] = {1.2f, 1.5f, 2.0f};
    o.m_uBody = oLegacyAddClassObject(a_rLevel, 11, 17, 1, oLegacyBoxData(oBody, afHalf));
    o.m_afBase = {b[0], b[1], b[2]};
    o.m_fTurnSpeed = 6.0f;
    o.m_afTarget = {b[0], b[1], b[2] + 4.0f};
    o.m_afStartFacing = {0.0f, 0.0f, 1.0f};
    o.m_uHitPoints = 3;
    o.m_fMinRange = oLegacySampleCatapultMinRange;
    o.m_fMaxRange = oLegacySampleCatapultMaxRange;
    o.m_afThrowOffset = {0.0f, 1.0f, 0.0f};
    o.m_fReloadTime = 1.0f;
    o.m_fBlastRadius = 1.0f;
    o.m_uBonusCount = 0;
    o.m_uSector = oLegacySampleCatapultSector;
    o.m_uDebris = a_uScrap;
    // The river's water-effects pool takes the splashes of balls that come
    // down on water (none does on the heroes' ground).
    if (oLegacyClassObject(a_rLevel, 2, 180))
        o.m_uSplash = oLegacyRef(2, 180);
    return oLegacyAddClassObject(a_rLevel, 2, 130, 1, oLegacyCatapultData(o));
}

// The boss at its path's start, dormant: sides 0 and 2, two hits a weak
// point, a shield phase that stays open long enough to be fought.
std::uint32_t MachineBoss(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uLife, std::uint32_t a_uShot,
                          std::uint32_t a_uScrap)
{
    const std::uint32_t uBoss = oLegacyNextClassRef(a_rLevel, 2, 177);
    const auto& p = oLegacySampleBossPath;
    oSLegacyBossRecord o;
    // Its node hangs in the level-wide sector root, its sides and weak
    // points under it (a side a unit and a half out along its direction,
    // its weak points on its two ends).
    const std::uint32_t uNode = MachineChild(a_rLevel, 9, p[0][0], p[0][1], p[0][2], oLegacyRef(11, 2));
    o.m_oHook = {oLegacyNoRef, oLegacySampleBossSides, a_uLife, uNode};
    o.m_uWeakPointHits = oLegacySampleBossWeakPointHits;
    o.m_afTuning[12] = 2.0f;   // footprint half size
    o.m_afTuning[26] = 1.0f;   // defeat to explosion
    o.m_afTuning[32] = 100.0f; // the shield phase's length
    for (oSLegacyBossPhase& r : o.m_aoPhases)
    {
        r.m_afFields[5] = 5.0f; // shield time
        r.m_afFields[6] = 1.0f; // slide target
        r.m_afFields[7] = 1.0f; // slide top speed
    }
    o.m_uSounds = MachineSounds(a_rLevel, 9);
    // The aimed shot, then debris A, B and C.
    o.m_aoShots[0].m_uKind = a_uShot;
    for (std::size_t i = 1; i < o.m_aoShots.size(); ++i)
        o.m_aoShots[i].m_uKind = a_uScrap;
    const std::uint32_t uLine = oLegacyAddClassObject(
        a_rLevel, 12, 30, 1, oLegacyLineData({{p[0][0], p[0][1], p[0][2]}, {p[1][0], p[1][1], p[1][2]}}));
    o.m_uPath = oLegacyAddClassObject(a_rLevel, 12, 23, 1, oLegacyFlaggedPathData(uLine, 0.0f, {}));
    // The present sides' nodes and their weak points: two nodes and a hit
    // volume each.
    for (std::uint32_t k = 0; k < 4; ++k)
    {
        o.m_aauSides[k] = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
        for (std::uint32_t i : {2 * k, 2 * k + 1})
            o.m_aauWeakPoints[i] = {oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
        if (!(oLegacySampleBossSides & (0x40u << k)))
            continue;
        const float fOut = k == 0 ? 1.5f : -1.5f;
        o.m_aauSides[k][0] = MachineChild(a_rLevel, 9, fOut, 0.0f, 0.0f, uNode);
        for (std::uint32_t i : {2 * k, 2 * k + 1})
        {
            const float fEnd = i == 2 * k ? -0.5f : 0.5f;
            oSLegacyVolumeRecord oHit;
            oHit.m_oLeaf = oLegacyLeafAt(p[0][0] + fOut, p[0][1], p[0][2] + fEnd);
            oHit.m_uKindCode = 3;
            oHit.m_fRadius = 0.5f;
            oHit.m_uOwner = uBoss;
            o.m_aauWeakPoints[i] = {MachineChild(a_rLevel, 8, fOut, 0.0f, fEnd, uNode),
                                    MachineChild(a_rLevel, 8, fOut, 0.0f, fEnd, uNode), oLegacyNoRef,
                                    oLegacyAddClassObject(a_rLevel, 11, 14, 2, oLegacySphereData(oHit)),
                                    oLegacyNoRef};
        }
    }
    return oLegacyAddClassObject(a_rLevel, 2, 177, 1, oLegacyBossData(o));
}
} // namespace

void oLegacyAddSampleMachines(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    if (!oLegacyClassObject(a_rLevel, 1, 1))
        return;
    // The projectile kinds and their service.
    oSLegacyScrapKindRecord oScrap;
    oScrap.m_uFlags = 0x2; // the pieces tumble and end where they land
    oScrap.m_vNodes = MachinePool(a_rLevel, oLegacySampleScrapPool);
    const std::uint32_t uScrap = oLegacyAddClassObject(a_rLevel, 12, 77, 1, oLegacyScrapKindData(oScrap));
    oSLegacyBallisticKindRecord oShot;
    oShot.m_uFlags = 0x04 | 0x10 | 0x80; // land, end when old, trail
    oShot.m_uTrail = MachineTrail(a_rLevel);
    oShot.m_vNodes = MachinePool(a_rLevel, oLegacySampleShotPool);
    const std::uint32_t uShot = oLegacyAddClassObject(a_rLevel, 12, 80, 1, oLegacyBallisticKindData(oShot));
    oSLegacyBombKindRecord oBomb;
    oBomb.m_vNodes = MachinePool(a_rLevel, oLegacySampleBombPool);
    const std::uint32_t uBomb = oLegacyAddClassObject(a_rLevel, 12, 79, 1, oLegacyBombKindData(oBomb));
    oLegacyAddClassObject(a_rLevel, 1, 13, 0, oLegacyProjectileServiceData({uScrap, uShot, uBomb}));
    oLegacyAddToRunList(a_rLevel, oLegacyRef(1, 13));

    // Broken crates throw the scrap kind's pieces.
    if (std::vector<std::uint8_t>* pCrates = oLegacyClassObject(a_rLevel, 6, 5);
        pCrates && pCrates->size() > CrateScrapCountAt)
    {
        oLegacySetRecordWord(*pCrates, CrateScrapAt, uScrap);
        (*pCrates)[CrateScrapCountAt] = oLegacySampleCrateScrap;
    }
    // So does the rolling stone when it breaks.
    if (std::vector<std::uint8_t>* pStone = oLegacyClassObject(a_rLevel, 2, 126);
        pStone && oLegacyRecordWord(*pStone, StoneDebrisAt) == oLegacyNoRef)
        oLegacySetRecordWord(*pStone, StoneDebrisAt, uScrap);

    // The machines and their lives, in a bundle of their own at the head of
    // the life service's list.
    const std::uint32_t uCatapultLife = oLegacyNextClassRef(a_rLevel, 3, 108);
    const std::uint32_t uBossLife = oLegacyNextClassRef(a_rLevel, 3, 118);
    const std::uint32_t uCatapult = MachineCatapult(a_rLevel, uCatapultLife, uScrap);
    const std::uint32_t uBoss = MachineBoss(a_rLevel, uBossLife, uShot, uScrap);
    oLegacyAddClassObject(a_rLevel, 3, 108, 1, oLegacyHookLifeData(uCatapult, uBossLife, 0));
    oLegacyAddClassObject(a_rLevel, 3, 118, 1, oLegacyHookLifeData(uBoss, oLegacyNoRef, 0));
    const std::uint32_t uOldFirst = oLegacyRecordWord(*oLegacyClassObject(a_rLevel, 1, 1), 0);
    const std::uint32_t uBundle =
        oLegacyAddClassObject(a_rLevel, 12, 3, 1, oLegacyBundleData(uOldFirst, 100, oLegacyNoRef, uCatapultLife, oLegacyNoRef));
    oLegacySetRecordWord(*oLegacyClassObject(a_rLevel, 1, 1), 0, uBundle);
}
