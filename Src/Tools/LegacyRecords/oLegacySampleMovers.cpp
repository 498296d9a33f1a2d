#include "Tools/LegacyRecords/oLegacySampleMovers.h"

#include "Tools/LegacyRecords/oLegacyCollisionRecords.h"
#include "Tools/LegacyRecords/oLegacyEnemyRecords.h"
#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacyMecaRecords.h"
#include "Tools/LegacyRecords/oLegacyMoverRecords.h"
#include "Tools/LegacyRecords/oLegacyPathRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"
#include "Tools/LegacyRecords/oLegacySoundRecords.h"
#include "Tools/LegacyRecords/oLegacyTurningRecords.h"
#include "Tools/LegacyRecords/oLegacyVolumeRecords.h"

#include <cstring>

namespace
{
// Where the mechanism group's record keeps its first hook, its two beam
// nodes, its sound list and its three tuning floats (two components).
constexpr std::size_t SampleMecaFirstHookAt = 24;
constexpr std::size_t SampleMecaSpinNodesAt = 120;
constexpr std::size_t SampleMecaSoundsAt = 132;
constexpr std::size_t SampleMecaAuxAt = 160;

// The sample dictionary's looping 3D hum and its 2D chirp.
constexpr std::uint32_t SampleHum = 0x00000000;
constexpr std::uint32_t SampleChirp = 0x00000001;

constexpr std::uint32_t SampleAfter(std::uint32_t a_uFirst, std::uint32_t a_uIndex)
{
    return a_uFirst + (a_uIndex << 17);
}

oSLegacyLeafRecord SampleLeaf(float a_fX, float a_fY, float a_fZ, std::uint32_t a_uParent = oLegacyNoRef)
{
    oSLegacyLeafRecord o;
    o.m_oMatrix.m_afPosition[0] = a_fX;
    o.m_oMatrix.m_afPosition[1] = a_fY;
    o.m_oMatrix.m_afPosition[2] = a_fZ;
    o.m_uParent = a_uParent;
    return o;
}

std::uint32_t SampleAddLeaf(std::vector<oSLegacyClassRecords>& a_rLevel, const oSLegacyLeafRecord& a_rLeaf)
{
    return oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(a_rLeaf));
}

// A branch at a position whose first child is a leaf at its origin (the
// part a turning mechanism turns), or with no child.
std::uint32_t SampleAddBranch(std::vector<oSLegacyClassRecords>& a_rLevel, float a_fX, float a_fZ,
                              bool a_bChild)
{
    const std::uint32_t uBranch = oLegacyNextClassRef(a_rLevel, 11, 9);
    const std::uint32_t uChild =
        a_bChild ? SampleAddLeaf(a_rLevel, SampleLeaf(0.0f, 0.0f, 0.0f, uBranch)) : oLegacyNoRef;
    return oLegacyAddClassObject(a_rLevel, 11, 9, 2, oLegacyBranchData(SampleLeaf(a_fX, 0.0f, a_fZ), uChild));
}

// A sound list of the sample dictionary's sounds, the loops among them
// marked.
std::uint32_t SampleAddSounds(std::vector<oSLegacyClassRecords>& a_rLevel,
                              const std::vector<std::uint32_t>& a_rSounds)
{
    std::vector<oSLegacySoundObjectRecord> v(a_rSounds.size());
    for (std::size_t i = 0; i < v.size(); ++i)
    {
        v[i].m_uRef = a_rSounds[i];
        v[i].m_uLoop = a_rSounds[i] == SampleHum ? 1 : 0;
    }
    return oLegacyAddClassObject(a_rLevel, 9, 4, 1, oLegacySoundTableData(v));
}

void SampleSetFloat(std::vector<std::uint8_t>& a_rRecord, std::size_t a_uAt, float a_f)
{
    std::uint32_t u = 0;
    std::memcpy(&u, &a_f, 4);
    oLegacySetRecordWord(a_rRecord, a_uAt, u);
}
} // namespace

void oLegacyAddSampleMovers(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    if (!oLegacyClassObject(a_rLevel, 4, 11) || !oLegacyClassObject(a_rLevel, 1, 1))
        return;
    // Six hooks in this order, each with its life (3, 59) in the same order;
    // they are chained after the group's last hook.
    constexpr std::uint32_t uHooks = 6;
    const std::uint32_t uFirstLife = oLegacyNextClassRef(a_rLevel, 3, 59);
    const std::uint32_t uStone = oLegacyNextClassRef(a_rLevel, 2, 126);
    const std::uint32_t uTurnstile = oLegacyNextClassRef(a_rLevel, 2, 45);
    const std::uint32_t uBridge = oLegacyNextClassRef(a_rLevel, 2, 34);
    const std::uint32_t uLift = oLegacyNextClassRef(a_rLevel, 2, 47);
    const std::uint32_t uFirstPillar = oLegacyNextClassRef(a_rLevel, 2, 60);
    const std::uint32_t auHooks[uHooks] = {uStone, uTurnstile,   uBridge,
                                           uLift,  uFirstPillar, SampleAfter(uFirstPillar, 1)};
    const auto Hook = [&](std::uint32_t i, std::uint32_t a_uFlags, std::uint32_t a_uNode)
    {
        return oSLegacyHookRecord{i + 1 < uHooks ? auHooks[i + 1] : oLegacyNoRef, a_uFlags,
                                  SampleAfter(uFirstLife, i), a_uNode};
    };

    // The stone: a leaf scaled to its radius on the path, a hidden
    // companion, a sphere as its body; it rolls once activated, slope and
    // drag on, bounces at the path's end and stops when it slows to its
    // stop speed.
    const std::uint32_t uSpline = oLegacyAddClassObject(
        a_rLevel, 12, 31, 1,
        oLegacySpline4LData(
            {{oLegacySampleStonePath[0][0], oLegacySampleStonePath[0][1], oLegacySampleStonePath[0][2]},
             {oLegacySampleStonePath[1][0], oLegacySampleStonePath[1][1], oLegacySampleStonePath[1][2]},
             {oLegacySampleStonePath[2][0], oLegacySampleStonePath[2][1], oLegacySampleStonePath[2][2]}}));
    oSLegacyRollingStoneRecord oStone;
    oStone.m_oHook =
        Hook(0, 0x10 | 0x40 | 0x80 | 0x4000 | 0x8000,
             SampleAddLeaf(a_rLevel, SampleLeaf(oLegacySampleStonePath[0][0], oLegacySampleStonePath[0][1],
                                                oLegacySampleStonePath[0][2])));
    oStone.m_uPath = oLegacyAddClassObject(a_rLevel, 12, 23, 1, oLegacyFlaggedPathData(uSpline, 0.0f, {}));
    oSLegacyVolumeRecord oBody;
    oBody.m_uFlags = 0x01;
    oBody.m_fRadius = oLegacySampleStoneRadius;
    oStone.m_uBody = oLegacyAddClassObject(a_rLevel, 11, 14, 2, oLegacySphereData(oBody));
    oStone.m_uSounds = SampleAddSounds(a_rLevel, {SampleChirp, SampleHum, SampleChirp, SampleChirp});
    oSLegacyLeafRecord oCompanion = SampleLeaf(0.0f, 0.0f, 0.0f);
    oCompanion.m_uFlags = 0x2;
    oStone.m_uCompanion = SampleAddLeaf(a_rLevel, oCompanion);
    oStone.m_fSlopeFactor = 9.81f;
    oStone.m_fDrag = 0.2f;
    oStone.m_fStartSpeed = 1.0f;
    oStone.m_fMaxSpeed = 8.0f;
    oStone.m_fStopSpeed = 0.05f;
    oStone.m_fRadius = oLegacySampleStoneRadius;
    oLegacyAddClassObject(a_rLevel, 2, 126, 1, oLegacyRollingStoneData(oStone));

    // The turnstile and the drawbridge turn their branches' first children.
    oSLegacyTurnstileRecord oTurnstile;
    oTurnstile.m_oHook = Hook(1, 0, SampleAddBranch(a_rLevel, -3.0f, 0.0f, true));
    oTurnstile.m_uSounds = SampleAddSounds(a_rLevel, {SampleChirp});
    oTurnstile.m_fPushAmount = oLegacySampleTurnstilePush;
    oLegacyAddClassObject(a_rLevel, 2, 45, 1, oLegacyTurnstileData(oTurnstile));
    oSLegacyDrawbridgeRecord oBridge;
    oBridge.m_oHook = Hook(2, 0, SampleAddBranch(a_rLevel, 3.0f, -1.0f, true));
    oBridge.m_uSounds = SampleAddSounds(a_rLevel, {SampleChirp});
    oBridge.m_fAngleA = oBridge.m_fAngle = oLegacySampleBridgeAngles[0];
    oBridge.m_fAngleB = oLegacySampleBridgeAngles[1];
    oBridge.m_fStep = -0.3926991f;
    oLegacyAddClassObject(a_rLevel, 2, 34, 1, oLegacyDrawbridgeData(oBridge));

    // The lift at (0, 0, -1): its platform carries a 2 x 2 ground, its
    // column stretches; its squad is a level group of its own.
    oSLegacyLifterRecord oLift;
    oLift.m_oHook = Hook(3, 0, SampleAddLeaf(a_rLevel, SampleLeaf(0.0f, 0.0f, -1.0f)));
    oLift.m_uSquad = oLegacyAddClassObject(a_rLevel, 4, 24, 1, oLegacySquadData({}));
    oLift.m_uColumn = SampleAddLeaf(a_rLevel, SampleLeaf(0.0f, 0.0f, -1.0f));
    oLift.m_uPlatform = SampleAddLeaf(a_rLevel, SampleLeaf(0.0f, 0.0f, -1.0f));
    oSLegacyMesh oGround = oLegacyFlatGround(-1.0f, -1.0f, 1.0f, 1.0f, 0.0f);
    oGround.m_uNode = oLift.m_uPlatform;
    oLift.m_uGround = oLegacyAddClassObject(a_rLevel, 12, 19, 1, oLegacyDynamicGroundData(oGround));
    oLift.m_uSounds = SampleAddSounds(a_rLevel, {SampleChirp, SampleHum, SampleChirp, SampleChirp});
    oLift.m_fLowHeight = oLegacySampleLiftHeights[0];
    oLift.m_fHighHeight = oLegacySampleLiftHeights[1];
    oLift.m_afZone = {1.0f, 3.0f, 0.0f, -1.0f, 0.0f, -2.0f};
    oLegacyAddClassObject(a_rLevel, 2, 47, 1, oLegacyLifterData(oLift));

    // The pillars, dark at first, on branches of their own.
    for (std::uint32_t i = 0; i < 2; ++i)
        oLegacyAddClassObject(
            a_rLevel, 2, 60, 1,
            oLegacyHookData(Hook(4 + i, 0, SampleAddBranch(a_rLevel, -3.0f, i ? -2.0f : 2.0f, false))));

    for (std::uint32_t i = 0; i < uHooks; ++i)
        oLegacyAddClassObject(
            a_rLevel, 3, 59, 1,
            oLegacyMecaLifeData(auHooks[i], i + 1 < uHooks ? SampleAfter(uFirstLife, i + 1) : oLegacyNoRef,
                                254));

    // The group: the hooks first in its list, the two beam nodes (hidden
    // leaves of no parent), the pillars' tuning and, when it has none, a
    // sound list whose third sound the pillars play.
    const std::uint32_t uBeams[2] = {SampleAddLeaf(a_rLevel, SampleLeaf(0.0f, 0.0f, 0.0f)),
                                     SampleAddLeaf(a_rLevel, SampleLeaf(0.0f, 0.0f, 0.0f))};
    const bool bSounds =
        oLegacyRecordWord(*oLegacyClassObject(a_rLevel, 4, 11), SampleMecaSoundsAt) == oLegacyNoRef;
    const std::uint32_t uGroupSounds =
        bSounds ? SampleAddSounds(a_rLevel, {SampleChirp, SampleChirp, SampleChirp}) : 0;
    std::vector<std::uint8_t>& rMeca = *oLegacyClassObject(a_rLevel, 4, 11);
    // The hooks go at the end of the group's list (the first hook is the
    // clue man's place).
    oLegacyAppendToList(a_rLevel, rMeca, SampleMecaFirstHookAt, 0, auHooks[0]);
    oLegacySetRecordWord(rMeca, SampleMecaSpinNodesAt, uBeams[0]);
    oLegacySetRecordWord(rMeca, SampleMecaSpinNodesAt + 4, uBeams[1]);
    if (bSounds)
        oLegacySetRecordWord(rMeca, SampleMecaSoundsAt, uGroupSounds);
    for (std::size_t i = 0; i < 3; ++i)
        SampleSetFloat(rMeca, SampleMecaAuxAt + 4 * i, oLegacySamplePillarTuning[i]);

    // One bundle runs the six lives, first in the life service's list.
    std::vector<std::uint8_t>& rService = *oLegacyClassObject(a_rLevel, 1, 1);
    const std::uint32_t uOldFirstBundle = oLegacyRecordWord(rService, 0);
    const std::uint32_t uBundle = oLegacyAddClassObject(
        a_rLevel, 12, 3, 1, oLegacyBundleData(uOldFirstBundle, 100, oLegacyNoRef, uFirstLife, oLegacyNoRef));
    oLegacySetRecordWord(*oLegacyClassObject(a_rLevel, 1, 1), 0, uBundle);
}
