#include "Tools/LegacyRecords/oLegacySampleHeroMechanisms.h"

#include "Tools/LegacyRecords/oLegacyCloneRecords.h"
#include "Tools/LegacyRecords/oLegacyCollisionRecords.h"
#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacyFxNodeRecords.h"
#include "Tools/LegacyRecords/oLegacyHeroMecaRecords.h"
#include "Tools/LegacyRecords/oLegacyMecaRecords.h"
#include "Tools/LegacyRecords/oLegacyPathRecords.h"
#include "Tools/LegacyRecords/oLegacySampleHeroes.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"
#include "Tools/LegacyRecords/oLegacySoundRecords.h"
#include "Tools/LegacyRecords/oLegacyVolumeRecords.h"

#include <array>

namespace
{
constexpr int SampleCarsNoSector = 254;

// A branch (11, 9) at a place under a parent, with its flags and its first
// child.
std::uint32_t SampleBranch(std::vector<oSLegacyClassRecords>& a_rLevel, float a_fX, float a_fY, float a_fZ,
                           std::uint32_t a_uParent = oLegacyNoRef, std::uint16_t a_uFlags = 0,
                           std::uint32_t a_uFirstChild = oLegacyNoRef, std::uint32_t a_uNext = oLegacyNoRef)
{
    oSLegacyLeafRecord oLeaf = oLegacyLeafAt(a_fX, a_fY, a_fZ, a_uParent, a_uFlags);
    oLeaf.m_uNext = a_uNext;
    return oLegacyAddClassObject(a_rLevel, 11, 9, 2, oLegacyBranchData(oLeaf, a_uFirstChild));
}

// A mechanism's node: a branch at a place whose children are branches at
// the given offsets (siblings in order, each with the given flags).
std::uint32_t SampleNodeWithPoints(std::vector<oSLegacyClassRecords>& a_rLevel, const float (&a_rAt)[3],
                                   const std::vector<std::array<float, 3>>& a_rPoints, std::uint16_t a_uPointFlags,
                                   std::vector<std::uint32_t>* a_pPoints = nullptr)
{
    constexpr std::uint32_t Step = 1u << 17;
    const std::uint32_t uNode = oLegacyNextClassRef(a_rLevel, 11, 9);
    const std::uint32_t uFirst = a_rPoints.empty() ? oLegacyNoRef : uNode + Step;
    SampleBranch(a_rLevel, a_rAt[0], a_rAt[1], a_rAt[2], oLegacyNoRef, 0, uFirst);
    for (std::size_t i = 0; i < a_rPoints.size(); ++i)
    {
        const std::uint32_t uNext = i + 1 < a_rPoints.size() ? uNode + Step * std::uint32_t(i + 2) : oLegacyNoRef;
        const std::uint32_t u = SampleBranch(a_rLevel, a_rPoints[i][0], a_rPoints[i][1], a_rPoints[i][2], uNode,
                                             a_uPointFlags, oLegacyNoRef, uNext);
        if (a_pPoints)
            a_pPoints->push_back(u);
    }
    return uNode;
}

// A sound list of a_uCount entries of the level dictionary's chirp.
std::uint32_t SampleSounds(std::vector<oSLegacyClassRecords>& a_rLevel, std::size_t a_uCount)
{
    std::vector<oSLegacySoundObjectRecord> vSounds(a_uCount);
    for (oSLegacySoundObjectRecord& o : vSounds)
        o.m_uRef = 0x00000001;
    return oLegacyAddClassObject(a_rLevel, 9, 4, 1, oLegacySoundTableData(vSounds));
}

// A sound list of three entries of the level dictionary's chirp (rolling,
// handle released, tension).
std::uint32_t SampleCarSounds(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    return SampleSounds(a_rLevel, 3);
}

// The car's floor: a dynamic ground 2 x 2 on the car's node.
std::uint32_t SampleCarFloor(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uNode)
{
    oSLegacyMesh oFloor = oLegacyFlatGround(-1.0f, -1.0f, 1.0f, 1.0f, 0.0f);
    oFloor.m_uNode = a_uNode;
    return oLegacyAddClassObject(a_rLevel, 12, 19, 1, oLegacyDynamicGroundData(oFloor));
}

// The common tuning: no slope force, some friction, a pendulum that
// settles, smooth turns.
oSLegacyTelepherRecord SampleCar(std::uint32_t a_uNode, std::uint32_t a_uLife, std::uint32_t a_uPath,
                                 std::uint32_t a_uFloor, std::uint32_t a_uSounds)
{
    oSLegacyTelepherRecord o;
    o.m_oHook = {oLegacyNoRef, 0, a_uLife, a_uNode};
    o.m_uPath = a_uPath;
    o.m_uFloor = a_uFloor;
    o.m_uSounds = a_uSounds;
    // Slope force, friction, motor, rider pull, swing damping, stiffness,
    // limit, least slope, drag.
    o.m_afTuning = {0.0f, 0.5f, oLegacySampleCableCarMotor, 1.0f, 2.0f, -8.0f, 0.5f, 0.01f, 1.0f};
    o.m_fUpTurnSpeed = 4.0f;
    o.m_fDirTurnSpeed = 4.0f;
    o.m_fAcceleration = 4.0f;
    return o;
}
} // namespace

void oLegacyAddSampleHeroMechanisms(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    if (!oLegacyClassObject(a_rLevel, 1, 1))
        return;
    const std::uint32_t uCarLife = oLegacyNextClassRef(a_rLevel, 3, 59);
    const std::uint32_t uTowedLife = uCarLife + (1u << 17);
    const std::uint32_t uCar = oLegacyNextClassRef(a_rLevel, 2, 158);
    const std::uint32_t uTowed = oLegacyNextClassRef(a_rLevel, 2, 159);

    // The cable car: the motor on at the level start, the swing on; its path
    // a three-point spline with two flags (no events).
    // Each car's node is a branch whose child, marked as an attach point
    // (leaf flag 0x4), is where a boarding hero hangs.
    const auto& p = oLegacySampleCableCarPoints;
    const std::uint32_t uCarNode =
        SampleNodeWithPoints(a_rLevel, p[0], {{0.0f, oLegacySampleCarBoardingHeight, 0.0f}}, 0x4);
    const std::vector<oLegacyPoint> vPoints = {{p[0][0], p[0][1], p[0][2]}, {p[1][0], p[1][1], p[1][2]},
                                               {p[2][0], p[2][1], p[2][2]}};
    const std::uint32_t uSpline = oLegacyAddClassObject(a_rLevel, 12, 31, 1, oLegacySpline4LData(vPoints, -1.0f, vPoints));
    const std::uint32_t uPath = oLegacyAddClassObject(
        a_rLevel, 12, 23, 1,
        oLegacyFlaggedPathData(uSpline, 0.0f, {{oLegacySampleCableCarFlags[0], 0xFFFF}, {oLegacySampleCableCarFlags[1], 0xFFFF}}));
    oSLegacyTelepherRecord oCar =
        SampleCar(uCarNode, uCarLife, uPath, SampleCarFloor(a_rLevel, uCarNode), SampleCarSounds(a_rLevel));
    oCar.m_iExitMarker = oLegacySampleCableCarExitMarker;
    // Motor and swing on; the level values: the motor (bit 11).
    oCar.m_uFlags = 0x2u | 0x10u | (0x2u << 10);
    oLegacyAddClassObject(a_rLevel, 2, 158, 1, oLegacyTelepherData(oCar));

    // The towed car: no motor, nothing pulls it until a hero holds the
    // handle; its handle on the heroes' floor under the cabin.
    const auto& t = oLegacySampleTowedCarPath;
    const std::uint32_t uTowedNode =
        SampleNodeWithPoints(a_rLevel, t[0], {{0.0f, oLegacySampleCarBoardingHeight, 0.0f}}, 0x4);
    const std::uint32_t uLine =
        oLegacyAddClassObject(a_rLevel, 12, 30, 1, oLegacyLineData({{t[0][0], t[0][1], t[0][2]}, {t[1][0], t[1][1], t[1][2]}}));
    const std::uint32_t uTowedPath = oLegacyAddClassObject(a_rLevel, 12, 23, 1, oLegacyFlaggedPathData(uLine, 0.0f, {}));
    oSLegacyTowedTelepherRecord oTowed;
    oTowed.m_oCar = SampleCar(uTowedNode, uTowedLife, uTowedPath, SampleCarFloor(a_rLevel, uTowedNode),
                              SampleCarSounds(a_rLevel));
    oTowed.m_oCar.m_afTuning[2] = 0.0f;
    oTowed.m_oCar.m_fStartDistance = oLegacySampleTowedCarStart;
    oTowed.m_oCar.m_uFlags = 0x10u;
    const float fUnder = t[0][2] + oLegacySampleTowedCarStart;
    oTowed.m_uHandle = oLegacyAddClassObject(
        a_rLevel, 11, 8, 2, oLegacyLeafData(oLegacyLeafAt(t[0][0], oLegacySampleTowedHandleHeight, fUnder)));
    oTowed.m_uRope = oLegacyAddClassObject(
        a_rLevel, 11, 3, 2,
        oLegacyNodeData(oLegacyLeafAt(t[0][0], oLegacySampleTowedHandleHeight, fUnder), oLegacyNoRef, oLegacyNoRef,
                        "TOWED ROPE"));
    oSLegacyParticlesRecord oTension;
    oTension.m_oLeaf = oLegacyLeafAt(t[0][0], 1.0f, fUnder, oLegacyNoRef, 0x18);
    oTension.m_sNodeName = "Towed Tension";
    oTension.m_sFxName = "Towed Tension";
    oTowed.m_uTensionFx = oLegacyAddClassObject(a_rLevel, 11, 19, 2, oLegacyParticlesData(oTension));
    // Handle height, tension and break distances (squared: 3 and 6),
    // handle stiffness and damping, pull on the pendulum, pull gain and
    // damping, the rope's offset.
    oTowed.m_afTow = {oLegacySampleTowedHandleHeight, 9.0f, 36.0f, 6.0f, 3.0f, 1.0f, 4.0f, 2.0f,
                      oLegacySampleTowedRopeOffset};
    oSLegacyVolumeRecord oBox;
    oBox.m_oLeaf = oLegacyLeafAt(t[0][0], oLegacySampleTowedHandleHeight, fUnder);
    oBox.m_fRadius = 0.5f;
    oBox.m_uOwner = uTowed;
    const float afHalf[3] = {0.3f, 0.3f, 0.3f};
    oTowed.m_uHandleVolume = oLegacyAddClassObject(a_rLevel, 11, 17, 1, oLegacyBoxData(oBox, afHalf));
    oLegacyAddClassObject(a_rLevel, 2, 159, 1, oLegacyTowedTelepherData(oTowed));

    // Their lives, in a bundle of their own at the head of the life
    // service's list.
    oLegacyAddClassObject(a_rLevel, 3, 59, 1, oLegacyMecaLifeData(uCar, uTowedLife, SampleCarsNoSector));
    oLegacyAddClassObject(a_rLevel, 3, 59, 1, oLegacyMecaLifeData(uTowed, oLegacyNoRef, SampleCarsNoSector));
    const std::uint32_t uOldFirst = oLegacyRecordWord(*oLegacyClassObject(a_rLevel, 1, 1), 0);
    const std::uint32_t uBundle =
        oLegacyAddClassObject(a_rLevel, 12, 3, 1, oLegacyBundleData(uOldFirst, 100, oLegacyNoRef, uCarLife, oLegacyNoRef));
    oLegacySetRecordWord(*oLegacyClassObject(a_rLevel, 1, 1), 0, uBundle);
}

void oLegacyAddSampleHeroBlockAndCatapults(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    if (!oLegacyClassObject(a_rLevel, 1, 1))
        return;
    constexpr std::uint32_t Step = 1u << 17;
    const std::uint32_t uFirstLife = oLegacyNextClassRef(a_rLevel, 3, 59);
    const std::uint32_t uBlock = oLegacyNextClassRef(a_rLevel, 2, 147);
    const std::uint32_t uTrio = oLegacyNextClassRef(a_rLevel, 2, 190);
    const std::uint32_t uLever = oLegacyNextClassRef(a_rLevel, 2, 191);

    // The block: its node stands half its height above the track's start;
    // the four hand-hold points are children of it, a little before and
    // behind it on the floor (Torvik's and the others' alike). Its track
    // runs along +z with a stop at either end.
    const auto& b = oLegacySampleBlockTrack;
    const float fHalf = 0.5f * oLegacySampleBlockHeight;
    const float afBlockAt[3] = {b[0][0], b[0][1] + fHalf, b[0][2]};
    const float fHand = oLegacySampleBlockHandOffset;
    std::vector<std::uint32_t> vHands;
    const std::uint32_t uBlockNode = SampleNodeWithPoints(
        a_rLevel, afBlockAt, {{0.0f, -fHalf, -fHand}, {0.0f, -fHalf, -fHand}, {0.0f, -fHalf, fHand}, {0.0f, -fHalf, fHand}},
        0, &vHands);
    const std::uint32_t uLine =
        oLegacyAddClassObject(a_rLevel, 12, 30, 1, oLegacyLineData({{b[0][0], b[0][1], b[0][2]}, {b[1][0], b[1][1], b[1][2]}}));
    const float fLength = b[1][2] - b[0][2];
    const std::uint32_t uTrack =
        oLegacyAddClassObject(a_rLevel, 12, 23, 1, oLegacyFlaggedPathData(uLine, 0.0f, {{0.0f, 0xFFFF}, {fLength, 0xFFFF}}));
    oSLegacyPushPullTorvikRecord oBlock;
    oBlock.m_oHook = {oLegacyNoRef, 0, uFirstLife, uBlockNode};
    oBlock.m_uLevelFlags = 0x2 | 0x4 | (1u << 13) | (1u << 14);
    oBlock.m_uPath = uTrack;
    oBlock.m_uCurve = uLine;
    oBlock.m_uSounds = SampleSounds(a_rLevel, 2);
    oBlock.m_fBoxHeight = oLegacySampleBlockHeight;
    oBlock.m_fBoxDepth = 1.0f;
    oBlock.m_fHandRadius = oLegacySampleBlockHandRadius;
    for (std::size_t i = 0; i < 4; ++i)
        oBlock.m_auHands[i] = vHands[i];
    oLegacyAddClassObject(a_rLevel, 2, 147, 1, oLegacyPushPullTorvikData(oBlock));

    // The trio catapult: its node on the floor, the seat a 2 x 2 ground on
    // it a little above the floor (the higher ground is found first), the seat point and the two heroes' places children of it; its arm
    // an animated node without animations (each arm step is over at once);
    // its flight a three-point spline over the floor along +z.
    const auto& c = oLegacySampleTrioCatapultAt;
    std::vector<std::uint32_t> vSeats;
    const std::uint32_t uTrioNode = SampleNodeWithPoints(
        a_rLevel, c,
        {{0.0f, oLegacySampleSeatHeight, 0.0f}, {-1.0f, oLegacySampleSeatHeight, 0.0f}, {1.0f, oLegacySampleSeatHeight, 0.0f}},
        0, &vSeats);
    oSLegacyMesh oSeat = oLegacyFlatGround(-1.0f, -1.0f, 1.0f, 1.0f, oLegacySampleSeatHeight);
    oSeat.m_uNode = uTrioNode;
    const std::uint32_t uSeat = oLegacyAddClassObject(a_rLevel, 12, 19, 1, oLegacyDynamicGroundData(oSeat));
    oSLegacyAnimatedNodeRecord oArm;
    oArm.m_oNode.m_oLeaf = oLegacyLeafAt(c[0], c[1], c[2]);
    oArm.m_oNode.m_sNodeName = "TRIO CATAPULT ARM";
    const std::uint32_t uArm = oLegacyAddClassObject(a_rLevel, 11, 21, 2, oLegacyAnimatedNodeData(oArm));
    const auto& f = oLegacySampleTrioFlight;
    const std::vector<oLegacyPoint> vFlight = {{f[0][0], f[0][1], f[0][2]}, {f[1][0], f[1][1], f[1][2]},
                                               {f[2][0], f[2][1], f[2][2]}};
    const std::uint32_t uFlightSpline =
        oLegacyAddClassObject(a_rLevel, 12, 31, 1, oLegacySpline4LData(vFlight, -1.0f, vFlight));
    const std::uint32_t uFlight =
        oLegacyAddClassObject(a_rLevel, 12, 23, 1, oLegacyFlaggedPathData(uFlightSpline, 0.0f, {}));
    oSLegacyTrioCatapultRecord oTrio;
    oTrio.m_oHook = {oLegacyNoRef, 0, uFirstLife + Step, uTrioNode};
    oTrio.m_uFlags = 0; // switched on; the lead goes to Grumbo after landing
    oTrio.m_auRefs = {uArm, uSeat, vSeats[0], vSeats[1], vSeats[2], uFlight};
    oTrio.m_afValues = {oLegacySampleTrioSpeeds[0], oLegacySampleTrioSpeeds[1], oLegacySampleTrioLaunchDelay, 2.0f};
    oTrio.m_auEvents = {0xFFFF, oLegacySampleTrioLandEvent, 0xFFFF, 0xFFFF};
    oTrio.m_uSounds = SampleSounds(a_rLevel, 2);
    oTrio.m_iSector = 1;
    oLegacyAddClassObject(a_rLevel, 2, 190, 1, oLegacyTrioCatapultData(oTrio));

    // The second hero's catapult: a lever (an animated node) with a 2 x 2
    // plate on its node as high as the seat, and a leaf ahead of it as the other hero's target.
    const auto& g = oLegacySampleLeverAt;
    const std::uint32_t uLeverNode = SampleNodeWithPoints(a_rLevel, g, {}, 0);
    oSLegacyMesh oPlate = oLegacyFlatGround(-1.0f, -1.0f, 1.0f, 1.0f, oLegacySampleSeatHeight);
    oPlate.m_uNode = uLeverNode;
    oSLegacyAnimatedNodeRecord oLeverArm;
    oLeverArm.m_oNode.m_oLeaf = oLegacyLeafAt(g[0], g[1], g[2]);
    oLeverArm.m_oNode.m_sNodeName = "LEVER";
    oSLegacyGrumboCatapultRecord oShot;
    oShot.m_oHook = {oLegacyNoRef, 0, uFirstLife + 2 * Step, uLeverNode};
    oShot.m_fSpeed = oLegacySampleLeverShotSpeed;
    oShot.m_afDirection = {0.0f, 0.70710677f, 0.70710677f};
    oShot.m_auRefs = {oLegacyAddClassObject(a_rLevel, 11, 21, 2, oLegacyAnimatedNodeData(oLeverArm)),
                      oLegacyAddClassObject(a_rLevel, 12, 19, 1, oLegacyDynamicGroundData(oPlate)),
                      oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(oLegacyLeafAt(g[0], g[1], g[2] + 6.0f))),
                      oLegacyNoRef, SampleSounds(a_rLevel, 2)};
    oLegacyAddClassObject(a_rLevel, 2, 191, 1, oLegacyGrumboCatapultData(oShot));

    // Their lives, in a bundle of their own at the head of the life
    // service's list.
    oLegacyAddClassObject(a_rLevel, 3, 59, 1, oLegacyMecaLifeData(uBlock, uFirstLife + Step, SampleCarsNoSector));
    oLegacyAddClassObject(a_rLevel, 3, 59, 1, oLegacyMecaLifeData(uTrio, uFirstLife + 2 * Step, SampleCarsNoSector));
    oLegacyAddClassObject(a_rLevel, 3, 59, 1, oLegacyMecaLifeData(uLever, oLegacyNoRef, SampleCarsNoSector));
    const std::uint32_t uOldFirst = oLegacyRecordWord(*oLegacyClassObject(a_rLevel, 1, 1), 0);
    const std::uint32_t uBundle = oLegacyAddClassObject(
        a_rLevel, 12, 3, 1, oLegacyBundleData(uOldFirst, 100, oLegacyNoRef, uFirstLife, oLegacyNoRef));
    oLegacySetRecordWord(*oLegacyClassObject(a_rLevel, 1, 1), 0, uBundle);
}

void oLegacyAddSampleHeroMechanismGrounds(std::vector<oSLegacyClassRecords>& a_rLevel,
                                          std::vector<oSLegacyClassRecords>& a_rSector)
{
    // The grounds as the records name them: a car's floor after its two
    // hook headers and its path; the seat after the trio catapult's hook
    // header, flags and arm; the plate after the lever's hook header, shot
    // and lever.
    const std::size_t uHook = oLegacyHookData({}).size();
    std::vector<std::uint32_t> vGrounds;
    const auto Take = [&](std::uint16_t a_uClass, std::size_t a_uAt) {
        for (std::size_t i = 0;; ++i)
        {
            const std::vector<std::uint8_t>* p = oLegacyClassObject(a_rLevel, 2, a_uClass, i);
            if (!p)
                return;
            const std::uint32_t u = oLegacyRecordWord(*p, a_uAt);
            if (u != oLegacyNoRef)
                vGrounds.push_back(u);
        }
    };
    Take(158, 2 * uHook + 4);
    Take(159, 2 * uHook + 4);
    Take(190, uHook + 1 + 4);
    Take(191, uHook + 16 + 4);
    if (vGrounds.empty())
        return;
    // It follows the sector's first kluster, ahead of the heroes' floor's:
    // a ground probe stops at the first kluster that has a ground under the
    // point, and these stand above that floor.
    std::vector<std::uint8_t>* pFirst = oLegacyClassObject(a_rSector, 12, 66, 0);
    if (!pFirst || pFirst->size() < 4)
        return;
    const std::uint32_t uNext = oLegacyRecordWord(*pFirst, pFirst->size() - 4);
    const std::uint32_t uKluster = oLegacyAddClassObject(
        a_rSector, 12, 66, 2, oLegacyMeshKlusterData(oLegacySampleHeroGroundBox, vGrounds, {}, {}, uNext));
    pFirst = oLegacyClassObject(a_rSector, 12, 66, 0);
    oLegacySetRecordWord(*pFirst, pFirst->size() - 4, uKluster);
    for (const oSLegacyClassRecords& rSectorClass : a_rSector)
        if (rSectorClass.m_uCategory == 12 && rSectorClass.m_uClassId == 66)
            for (oSLegacyClassRecords& rLevelClass : a_rLevel)
                if (rLevelClass.m_uCategory == 12 && rLevelClass.m_uClassId == 66
                    && rLevelClass.m_uCapacity < rSectorClass.m_uFirstIndex + rSectorClass.m_vObjects.size())
                    rLevelClass.m_uCapacity =
                        std::uint16_t(rSectorClass.m_uFirstIndex + rSectorClass.m_vObjects.size());
}

void oLegacyHangUnderSampleRoot(std::vector<oSLegacyClassRecords>& a_rLevel, const std::vector<std::uint32_t>& a_rNodes)
{
    constexpr std::uint32_t Root = oLegacyRef(11, 2);
    constexpr std::size_t RootFirstChild = 75, LeafParent = 64, LeafNext = 71;
    std::vector<std::uint8_t>* pRoot = oLegacyRefObject(a_rLevel, Root);
    if (!pRoot)
        return;
    for (const std::uint32_t u : a_rNodes)
    {
        std::vector<std::uint8_t>* pNode = oLegacyRefObject(a_rLevel, u);
        if (!pNode || oLegacyRecordWord(*pNode, LeafParent) != oLegacyNoRef)
            continue;
        oLegacySetRecordWord(*pNode, LeafParent, Root);
        oLegacyAppendToList(a_rLevel, *pRoot, RootFirstChild, LeafNext, u);
    }
}

void oLegacyHangSampleHeroMechanisms(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    // The hooks' nodes (the hook header's fourth word), the trio catapult's
    // arm (after its header and flags) and the lever (after its header and
    // shot).
    const std::size_t uHook = oLegacyHookData({}).size();
    std::vector<std::uint32_t> vNodes;
    const auto Take = [&](std::uint16_t a_uClass, std::size_t a_uAt) {
        for (std::size_t i = 0;; ++i)
        {
            const std::vector<std::uint8_t>* p = oLegacyClassObject(a_rLevel, 2, a_uClass, i);
            if (!p)
                return;
            const std::uint32_t u = oLegacyRecordWord(*p, a_uAt);
            if (u != oLegacyNoRef)
                vNodes.push_back(u);
        }
    };
    for (const std::uint16_t u : {std::uint16_t(158), std::uint16_t(159), std::uint16_t(147), std::uint16_t(190),
                                  std::uint16_t(191)})
        Take(u, 12);
    Take(190, uHook + 1);
    Take(191, uHook + 16);
    oLegacyHangUnderSampleRoot(a_rLevel, vNodes);
}
