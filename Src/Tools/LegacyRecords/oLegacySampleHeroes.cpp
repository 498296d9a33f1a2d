#include "Tools/LegacyRecords/oLegacySampleHeroes.h"

#include "Tools/LegacyRecords/oGfxAnimRecords.h"
#include "Tools/LegacyRecords/oLegacyCloneRecords.h"
#include "Tools/LegacyRecords/oLegacyCollisionRecords.h"
#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacySampleFight.h"
#include "Tools/LegacyRecords/oLegacyPathRecords.h"
#include "Tools/LegacyRecords/oLegacySampleActionSounds.h"
#include "Tools/LegacyRecords/oLegacySampleHeroMechanisms.h"
#include "Tools/LegacyRecords/oLegacySampleHill.h"
#include "Tools/LegacyRecords/oLegacySampleShadows.h"
#include "Tools/LegacyRecords/oLegacySampleSoldiers.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"
#include "Tools/LegacyRecords/oLegacyShadowRecords.h"
#include "Tools/LegacyRecords/oLegacySoundRecords.h"
#include "Tools/LegacyRecords/oLegacyVolumeRecords.h"
#include "Tools/LegacyRecords/oLegacyFxNodeRecords.h"

#include <array>
#include <cmath>
#include <utility>

namespace
{
// The heroes' clips at the end of the level's animation manager, each
// hero's set after the one before; the index of the first.
std::int32_t AddSampleHeroClips(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    std::vector<std::vector<std::uint8_t>> vClips;
    for (int iHero = 0; iHero < 3; ++iHero)
    {
        const oSSampleRig oRig = oLegacySampleHeroRig(iHero);
        for (std::size_t c = 0; c < std::size_t(oLegacySampleHeroClipCount); ++c)
            vClips.push_back(oGfxRigClip(oRig, c));
    }
    return oLegacyAppendSampleClips(a_rLevel, vClips);
}
} // namespace

int oLegacySampleHeroClip(int a_iEntry)
{
    if (a_iEntry == 0 || (a_iEntry >= 8 && a_iEntry <= 15))
        return int(oESampleHeroRigClip::Idle);
    if ((a_iEntry >= 1 && a_iEntry <= 2) || (a_iEntry >= 101 && a_iEntry <= 103))
        return int(oESampleHeroRigClip::Walk);
    if (a_iEntry >= 3 && a_iEntry <= 7)
        return int(oESampleHeroRigClip::Run);
    if (a_iEntry >= 16 && a_iEntry <= 28)
        return int(oESampleHeroRigClip::Jump);
    if (a_iEntry >= 85 && a_iEntry <= 88)
        return int(oESampleHeroRigClip::Hit);
    return int(oESampleHeroRigClip::Strike);
}

oSSampleRig oLegacySampleHeroRig(int a_iHero)
{
    // The sizes and colours of the heroes' original-look models.
    switch (a_iHero)
    {
    case 1:
        return oSampleHeroRig("Grumbo", 0.8f, 1.9f, 0.6f, {0.3f, 0.45f, 0.7f});
    case 2:
        return oSampleHeroRig("Wuffel", 0.3f, 0.4f, 0.6f, {0.9f, 0.9f, 0.85f});
    default:
        return oSampleHeroRig("Torvik", 0.5f, 1.6f, 0.4f, {0.85f, 0.75f, 0.3f});
    }
}

void oLegacyAddSampleHeroes(std::vector<oSLegacyClassRecords>& a_rLevel, oSLegacySampleFight* a_pFight)
{
    const std::uint32_t uShadow = oLegacyNextClassRef(a_rLevel, 6, 18);
    oLegacyAddClassObject(a_rLevel, 6, 18, 1, oLegacyShadowCpntData({}));
    const std::int32_t iFirstClip = AddSampleHeroClips(a_rLevel);
    std::vector<std::uint32_t> vClones;
    std::vector<std::vector<std::uint8_t>> vSkeletons;
    std::vector<std::array<float, 4>> vSpheres;
    const std::uint16_t auLives[3] = {27, 57, 66};
    // The river's water effects pool lends the heroes their trails.
    const std::uint32_t uTrails = oLegacyClassObject(a_rLevel, 2, 180) ? oLegacyRef(2, 180) : oLegacyNoRef;
    std::uint32_t auLifeRefs[3] = {};
    std::uint32_t auHeroRefs[3] = {};
    for (int iHero = 0; iHero < 3; ++iHero)
        auLifeRefs[iHero] = oLegacyNextClassRef(a_rLevel, 3, auLives[iHero]);
    // The heroes' group and its life, run by the heroes' bundle.
    const std::uint32_t uTrio = oLegacyNextClassRef(a_rLevel, 4, 12);
    const std::uint32_t uTrioLife = oLegacyNextClassRef(a_rLevel, 5, 6);
    const std::uint16_t auHeroClasses[3] = {28, 29, 30};
    for (int iHero = 0; iHero < 3; ++iHero)
        auHeroRefs[iHero] = oLegacyNextClassRef(a_rLevel, 2, auHeroClasses[iHero]);
    for (int iHero = 0; iHero < 3; ++iHero)
    {
        oSLegacyLeafRecord oLeaf;
        oLeaf.m_oMatrix.m_afPosition[0] = oLegacySampleHeroStart[0] + float(iHero);
        oLeaf.m_oMatrix.m_afPosition[1] = oLegacySampleHeroStart[1];
        oLeaf.m_oMatrix.m_afPosition[2] = oLegacySampleHeroStart[2];
        // An animated clone of the clone manager's set whose model is named
        // by the hero's legacy model path, which the remaster's bridge
        // resolves to both looks' models.
        oSLegacyNodePart oNodePart;
        oNodePart.m_oLeaf = oLeaf;
        oNodePart.m_sNodeName = oLegacySampleHeroNodeNames[iHero];
        std::vector<oSLegacyName> vClipNames;
        for (const char* pName : oLegacySampleHeroClipNames)
            vClipNames.push_back({pName});
        const std::uint32_t uNode = oLegacyAddClassObject(
            a_rLevel, 11, 22, 2,
            oLegacyAnimatedCloneData(oNodePart, oLegacyNoRef, 0, {oLegacySampleHeroModelPaths[iHero]}, vClipNames));
        vClones.push_back(uNode);
        vSpheres.push_back({0.0f, 0.5f * oLegacySampleHeroCollisionHeight, 0.0f, oLegacySampleHeroCollisionHeight});
        vSkeletons.emplace_back();
        oGfxRigSkeleton(oLegacySampleHeroRig(iHero), vSkeletons.back());
        std::vector<std::pair<std::int32_t, std::int32_t>> vPairs;
        for (int i = 0; i < oLegacySampleHeroAnimations; ++i)
            vPairs.push_back({iFirstClip + iHero * oLegacySampleHeroClipCount + oLegacySampleHeroClip(i), -1});
        const std::uint32_t uDictionary = oLegacyNextClassRef(a_rLevel, 9, 1);
        oLegacyAddClassObject(a_rLevel, 9, 1, 1, oLegacyAnimationDictionaryData(vPairs));

        oSLegacyHeroRecord oHero;
        oHero.m_oHook.m_uNode = uNode;
        oHero.m_oHook.m_uLife = auLifeRefs[iHero];
        oHero.m_oHook.m_uNextHook = iHero < 2 ? auHeroRefs[iHero + 1] : oLegacyNoRef;
        oHero.m_uGroup = uTrio;
        oHero.m_uAnimDict = uDictionary;
        oHero.m_uHandNode = uNode;
        oHero.m_uShadow = uShadow;
        oHero.m_uSoundDict = oLegacyAddSampleHeroSounds(a_rLevel);
        oHero.m_fCollisionHeight = oLegacySampleHeroCollisionHeight;
        oHero.m_fFloatDepth = oLegacySampleHeroFloatDepth;
        // Walking up to a mechanism's point (a hand-hold, a boarding point):
        // within half a second from farther than a unit, lined up within
        // 10 degrees; pushes at the push speed.
        oHero.m_fBlockPushScale = 1.0f;
        oHero.m_fApproachTime = 0.5f;
        oHero.m_fApproachRange = 1.0f;
        oHero.m_fApproachAngle = 10.0f;
        oHero.m_uTrailSource = uTrails;
        // Harmful ground pushes a hero back towards where it last stood
        // safely with a hop, and hurts the leader.
        oHero.m_fHazardPushDecay = oLegacySampleHeroHazardPushDecay;
        oHero.m_afHazardPushSpeed = {0.0f, oLegacySampleHeroHazardPush, oLegacySampleHeroHazardPush,
                                     oLegacySampleHeroHazardPush};
        oHero.m_afHazardHopSpeed = {0.0f, oLegacySampleHeroHazardHop, oLegacySampleHeroHazardHop,
                                    oLegacySampleHeroHazardHop};
        oHero.m_auHazardDamage = {oLegacySampleHeroHazardDamage[0], oLegacySampleHeroHazardDamage[1],
                                  oLegacySampleHeroHazardDamage[2]};
        for (int i = 0; i < 20; ++i)
        {
            oHero.m_aafStartPos[std::size_t(i)] = {oLegacySampleHeroStart[0] + float(iHero),
                                                   oLegacySampleHeroStart[1], oLegacySampleHeroStart[2]};
            oHero.m_aafStartDir[std::size_t(i)] = {0.0f, 0.0f, 1.0f};
            // The leader on foot (mode 0); the others follow on foot (mode 1
            // with the follower bit).
            oHero.m_auStartControl[std::size_t(i)] = iHero == 0 ? 0 : 3;
        }
        // The slide (file order): gravity, no extra pull on slopes, drops
        // below a normal of 0.3, top speeds of 12, snapping within 0.3;
        // up and forward turn at 100 a second.
        oHero.m_afSlide = {};
        oHero.m_afSlide[0] = -20.0f;
        oHero.m_afSlide[2] = 0.3f;
        oHero.m_afSlide[6] = 12.0f;
        oHero.m_afSlide[7] = 12.0f;
        oHero.m_afSlide[13] = 0.3f;
        oHero.m_auSlideWords = {100, 100, 0};
        if (iHero == 0)
        {
            // Its props are its fists, hung under its own node.
            oSLegacyTorvikTail oTail;
            for (std::size_t i = 0; i < 2; ++i)
            {
                oTail.m_auRefsA[i] = oLegacyAddSampleFightVolume(a_rLevel, oLegacySamplePunchZoneKind,
                                                                 auHeroRefs[0], oLegacySampleFistRadius);
                oTail.m_auRefsA[2 + i] = uNode;
                if (a_pFight)
                    a_pFight->m_vFists.push_back(oTail.m_auRefsA[i]);
            }
            oLegacyAddClassObject(a_rLevel, 2, 28, 1, oLegacyTorvikData(oHero, oTail));
        }
        else if (iHero == 1)
            oLegacyAddClassObject(a_rLevel, 2, 29, 1, oLegacyGrumboData(oHero, oSLegacyGrumboTail()));
        else
            oLegacyAddClassObject(a_rLevel, 2, 30, 1, oLegacyWuffelData(oHero, oSLegacyWuffelTail()));
    }
    oLegacyAddSampleAnimatedClones(a_rLevel, vClones, vSpheres, vSkeletons);
    // Their lives, one list in a bundle of their own at the head of the life
    // service's bundles.
    for (int iHero = 0; iHero < 3; ++iHero)
        oLegacyAddClassObject(
            a_rLevel, 3, auLives[iHero], 1,
            oLegacyHookLifeData(auHeroRefs[iHero], iHero < 2 ? auLifeRefs[iHero + 1] : oLegacyNoRef, 0));
    std::uint32_t uBundle = oLegacyNoRef;
    if (std::vector<std::uint8_t>* pLifeService = oLegacyClassObject(a_rLevel, 1, 1))
    {
        const std::uint32_t uOldFirst = oLegacyRecordWord(*pLifeService, 0);
        uBundle = oLegacyAddClassObject(a_rLevel, 12, 3, 1,
                                        oLegacyBundleData(uOldFirst, 100, uTrioLife, auLifeRefs[0], oLegacyNoRef));
        oLegacySetRecordWord(*oLegacyClassObject(a_rLevel, 1, 1), 0, uBundle);
    }
    // The group's shared effects: hidden leaves for the shock ring, the
    // rising marker, the two aura pairs and the halo; the ring's moving
    // sphere (off); particle nodes for the marker, the sparkle
    // bursts and the two discs; a sound list of the chirp for the seven
    // group sounds.
    const auto HiddenLeaf = [&a_rLevel] {
        return oLegacyAddClassObject(a_rLevel, 11, 8, 2,
                                     oLegacyLeafData(oLegacyLeafAt(oLegacySampleHeroStart[0], 0.0f,
                                                                   oLegacySampleHeroStart[2], oLegacyNoRef, 0x2)));
    };
    const auto Particles = [&a_rLevel](const char* a_pName) {
        oSLegacyParticlesRecord o;
        o.m_oLeaf = oLegacyLeafAt(oLegacySampleHeroStart[0], 0.0f, oLegacySampleHeroStart[2], oLegacyNoRef, 0x18);
        o.m_sNodeName = a_pName;
        o.m_sFxName = a_pName;
        return oLegacyAddClassObject(a_rLevel, 11, 19, 2, oLegacyParticlesData(o));
    };
    const std::uint32_t uRingNode = HiddenLeaf();
    const std::uint32_t uMarkerNode = HiddenLeaf();
    std::array<std::uint32_t, 4> auAura = {};
    for (std::uint32_t& u : auAura)
        u = HiddenLeaf();
    const std::uint32_t uHalo = HiddenLeaf();
    oSLegacyVolumeRecord oRingSphere;
    oRingSphere.m_oLeaf = oLegacyLeafAt(oLegacySampleHeroStart[0], 0.0f, oLegacySampleHeroStart[2]);
    oRingSphere.m_fRadius = 0.1f;
    const std::uint32_t uRingSphere = oLegacyAddClassObject(a_rLevel, 11, 15, 1, oLegacySphereData(oRingSphere));
    const std::uint32_t uMarkerFx = Particles("Trio Marker");
    const std::uint32_t uSparkle = Particles("Trio Sparkle");
    const std::uint32_t uDiscA = Particles("Trio Disc A");
    const std::uint32_t uDiscB = Particles("Trio Disc B");
    std::vector<oSLegacySoundObjectRecord> vGroupSounds(7);
    for (oSLegacySoundObjectRecord& o : vGroupSounds)
        o.m_uRef = oLegacySampleHeroGroupSound;
    const std::uint32_t uGroupSounds = oLegacyAddClassObject(a_rLevel, 9, 4, 1, oLegacySoundTableData(vGroupSounds));

    // The group: Torvik leads, Grumbo follows; the switch blends within 10.
    oSLegacyTrioRecord oTrio;
    oTrio.m_uRingNode = uRingNode;
    oTrio.m_aafRing = {{{3.0f, 5.0f, 0.2f, 2.0f}, {5.0f, 4.0f, 0.3f, 1.0f}}};
    oTrio.m_uRingSphere = uRingSphere;
    oTrio.m_uMarkerNode = uMarkerNode;
    oTrio.m_uMarkerFx = uMarkerFx;
    oTrio.m_auAuraNodes = auAura;
    oTrio.m_uHaloNode = uHalo;
    oTrio.m_uSparkleFx = uSparkle;
    oTrio.m_afSparkleDelay = {0.3f, 0.2f};
    oTrio.m_uDiscA = uDiscA;
    oTrio.m_uDiscB = uDiscB;
    oTrio.m_uSoundList = uGroupSounds;
    // Three markers in each list: the level's three.
    for (std::vector<std::int32_t>& v : oTrio.m_avMarkers)
        v = {0, 1, 2};
    oTrio.m_oGroup.m_uBundle = uBundle;
    oTrio.m_oGroup.m_uFirstHook = auHeroRefs[0];
    oTrio.m_auHeroes = {auHeroRefs[0], auHeroRefs[1], auHeroRefs[2]};
    oTrio.m_auLives = {auLifeRefs[0], auLifeRefs[1], auLifeRefs[2]};
    oLegacyAddClassObject(a_rLevel, 4, 12, 1, oLegacyTrioData(oTrio));
    oLegacyAddClassObject(a_rLevel, 5, 6, 1, oLegacyTrioLifeData(oLegacyNoRef, uTrio));
    // The game manager's first level group, for the default manager (12, 49)
    // and this game's (12, 51).
    for (std::uint16_t uManager : {std::uint16_t(49), std::uint16_t(51)})
        if (std::vector<std::uint8_t>* pManager = oLegacyClassObject(a_rLevel, 12, uManager))
            oLegacySetRecordWord(*pManager, 4, uTrio);
    // The slide down the heroes' slope: a resampled spline of three points
    // from its top back to the floor, with two marks.
    const std::uint32_t uSpline = oLegacyAddClassObject(
        a_rLevel, 12, 31, 1,
        oLegacySpline4LData({oLegacySampleSlideTop, {39.0f, 2.25f, 10.0f}, {30.0f, 0.0f, 10.0f}}, -1.0f,
                            {oLegacySampleSlideTop, {39.0f, 2.25f, 10.0f}, {30.0f, 0.0f, 10.0f}}));
    oSLegacySlidePath oSlide;
    oSlide.m_uPath = uSpline;
    oSlide.m_vMarks = {{oLegacySampleSlideMarks[0], oLegacySampleSlideEvents[0]},
                       {oLegacySampleSlideMarks[1], oLegacySampleSlideEvents[1]}};
    oLegacyAddClassObject(a_rLevel, 12, 58, 1, oLegacySlidePathData(oSlide));
    // The cable cars over their floor, the block and the catapults.
    oLegacyAddSampleHeroMechanisms(a_rLevel);
    oLegacyAddSampleHeroBlockAndCatapults(a_rLevel);
}

void oLegacyAddSampleHeroGround(std::vector<oSLegacyClassRecords>& a_rLevel,
                                std::vector<oSLegacyClassRecords>& a_rSector)
{
    const float fX0 = oLegacySampleHeroGroundBox.m_aMin[0], fX1 = oLegacySampleHeroGroundBox.m_aMax[0];
    const float fZ0 = oLegacySampleHeroGroundBox.m_aMin[2], fZ1 = oLegacySampleHeroGroundBox.m_aMax[2];
    const float fMidX = 30.0f, fMidZ = 0.0f;
    const float fTop = (fX1 - fMidX) * oLegacySampleHeroSlopeRise;
    const float fStep = oLegacySampleHeroStepHeight;
    oSLegacyMesh oGround;
    // Each patch's corners (x0 z0, x1 z0, x1 z1, x0 z1) and its two
    // triangles facing up.
    const auto Patch =
        [&](std::array<float, 3> a, std::array<float, 3> b, std::array<float, 3> c, std::array<float, 3> d)
    {
        const std::uint16_t u = std::uint16_t(oGround.m_vVertices.size());
        oGround.m_vVertices.insert(oGround.m_vVertices.end(), {a, b, c, d});
        oGround.m_vTriangles.push_back({u, std::uint16_t(u + 3), std::uint16_t(u + 1)});
        oGround.m_vTriangles.push_back({std::uint16_t(u + 2), std::uint16_t(u + 1), std::uint16_t(u + 3)});
        return u;
    };
    // The floor leaves its corner at the least x and the greatest z to the
    // marked ground: south of it, then east of it.
    const float fMarkX = oLegacySampleHeroMarkedBox.m_aMax[0], fMarkZ = oLegacySampleHeroMarkedBox.m_aMin[2];
    const std::uint16_t uFloor =
        Patch({fX0, 0.0f, fZ0}, {fMidX, 0.0f, fZ0}, {fMidX, 0.0f, fMarkZ}, {fX0, 0.0f, fMarkZ});
    const std::uint16_t uFloorNorth =
        Patch({fMarkX, 0.0f, fMarkZ}, {fMidX, 0.0f, fMarkZ}, {fMidX, 0.0f, fZ1}, {fMarkX, 0.0f, fZ1});
    const std::uint16_t uStep =
        Patch({fMidX, fStep, fZ0}, {fX1, fStep, fZ0}, {fX1, fStep, fMidZ}, {fMidX, fStep, fMidZ});
    const std::uint16_t uSlope =
        Patch({fMidX, 0.0f, fMidZ}, {fX1, fTop, fMidZ}, {fX1, fTop, fZ1}, {fMidX, 0.0f, fZ1});
    // The square's border, each edge with the ground on its inner side (as
    // a flat ground's); the patches meet without edges.
    const auto Edge = [&](std::uint16_t a_uPatch, int a_iFrom, int a_iTo) {
        oGround.m_vEdges.push_back({std::uint16_t(a_uPatch + a_iFrom), std::uint16_t(a_uPatch + a_iTo)});
    };
    Edge(uFloor, 1, 0);
    Edge(uFloor, 0, 3);
    Edge(uFloorNorth, 3, 2);
    // The step's south side stays open over the hill's entry
    // (oLegacySampleHill.h): its edge runs to the entry's east end and on
    // from its west end, on two vertices of their own.
    const std::uint16_t uEntry = std::uint16_t(oGround.m_vVertices.size());
    oGround.m_vVertices.push_back({oLegacySampleHillX(oLegacySampleHillEntry[1]), fStep, fZ0});
    oGround.m_vVertices.push_back({oLegacySampleHillX(oLegacySampleHillEntry[0]), fStep, fZ0});
    oGround.m_vEdges.push_back({std::uint16_t(uStep + 1), uEntry});
    oGround.m_vEdges.push_back({std::uint16_t(uEntry + 1), uStep});
    Edge(uStep, 2, 1);
    Edge(uSlope, 2, 1);
    Edge(uSlope, 3, 2);
    const std::uint32_t uGround = oLegacyAddClassObject(a_rSector, 12, 18, 1, oLegacyGroundData(oGround));
    // The marked ground: flag 5, the floor's height, its border on the
    // square's two sides.
    oSLegacyMesh oMarked;
    oMarked.m_uGroundFlags = oLegacySampleHeroMarkedFlags;
    oMarked.m_vVertices = {{fX0, 0.0f, fMarkZ}, {fMarkX, 0.0f, fMarkZ}, {fMarkX, 0.0f, fZ1}, {fX0, 0.0f, fZ1}};
    oMarked.m_vTriangles = {{0, 3, 1}, {2, 1, 3}};
    oMarked.m_vEdges = {{3, 2}, {0, 3}};
    const std::uint32_t uMarked = oLegacyAddClassObject(a_rSector, 12, 18, 1, oLegacyGroundData(oMarked));
    const std::uint32_t uWall = oLegacyAddClassObject(
        a_rSector, 12, 20, 1,
        oLegacyWallData(oLegacyFlatWall(1, oLegacySampleHeroWallX, 0.0f, -10.0f, 5.0f, 3.0f)));
    const std::uint32_t uKluster = oLegacyAddClassObject(
        a_rSector, 12, 66, 2, oLegacyMeshKlusterData(oLegacySampleHeroGroundBox, {uGround, uMarked}, {uWall}, {}));
    // The sector's first kluster ends with its next one.
    if (std::vector<std::uint8_t>* pFirst = oLegacyClassObject(a_rSector, 12, 66, 0);
        pFirst && pFirst->size() >= 4)
        oLegacySetRecordWord(*pFirst, pFirst->size() - 4, uKluster);
    for (oSLegacyClassRecords& rLevelClass : a_rLevel)
        for (const oSLegacyClassRecords& rSectorClass : a_rSector)
            if (rLevelClass.m_uCategory == 12 && rLevelClass.m_uCategory == rSectorClass.m_uCategory &&
                rLevelClass.m_uClassId == rSectorClass.m_uClassId &&
                (rLevelClass.m_uClassId == 18 || rLevelClass.m_uClassId == 20 ||
                 rLevelClass.m_uClassId == 66) &&
                rLevelClass.m_uCapacity < rSectorClass.m_uFirstIndex + rSectorClass.m_vObjects.size())
                rLevelClass.m_uCapacity =
                    std::uint16_t(rSectorClass.m_uFirstIndex + rSectorClass.m_vObjects.size());
}
