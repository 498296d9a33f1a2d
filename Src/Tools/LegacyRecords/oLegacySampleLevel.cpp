#include "Tools/LegacyRecords/oLegacySampleLevel.h"

#include "Tools/LegacyRecords/oLegacySampleActionSounds.h"

#include "Tools/LegacyRecords/oLegacyCameraRecords.h"
#include "Tools/LegacyRecords/oLegacyCameraTrackRecords.h"
#include "Tools/LegacyRecords/oLegacyCollisionRecords.h"
#include "Tools/LegacyRecords/oLegacyEventRecords.h"
#include "Tools/LegacyRecords/oLegacySampleEnd.h"
#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacyMarkerRecords.h"
#include "Tools/LegacyRecords/oLegacyInputRecords.h"
#include "Tools/LegacyRecords/oGfxGeometryRecords.h"
#include "Tools/LegacyRecords/oLegacyVolumeRecords.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"
#include "Tools/LegacyRecords/oLegacyLocRecords.h"
#include "Tools/LegacyRecords/oLegacyPathGraphRecords.h"
#include "Tools/LegacyRecords/oLegacyPathRecords.h"
#include "Tools/LegacyRecords/oLegacySampleEffects.h"
#include "Tools/LegacyRecords/oLegacySamplePickFx.h"
#include "Tools/LegacyRecords/oLegacySampleShadows.h"
#include "Tools/LegacyRecords/oLegacySampleUi2d.h"
#include "Tools/LegacyRecords/oLegacySampleWater.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"
#include "Tools/LegacyRecords/oLegacySampleBonuses.h"
#include "Tools/LegacyRecords/oLegacySampleBridges.h"
#include "Tools/LegacyRecords/oLegacySampleCharacters.h"
#include "Tools/LegacyRecords/oLegacySampleCinematics.h"
#include "Tools/LegacyRecords/oLegacySampleShop.h"
#include "Tools/LegacyRecords/oLegacySampleCheckpoints.h"
#include "Tools/LegacyRecords/oLegacySampleSteles.h"
#include "Tools/LegacyRecords/oLegacySampleClueMan.h"
#include "Tools/LegacyRecords/oLegacySampleCrates.h"
#include "Tools/LegacyRecords/oLegacySampleEnemies.h"
#include "Tools/LegacyRecords/oLegacySampleFight.h"
#include "Tools/LegacyRecords/oLegacySampleFormation.h"
#include "Tools/LegacyRecords/oLegacySampleJetPacks.h"
#include "Tools/LegacyRecords/oLegacySampleRocketRoman.h"
#include "Tools/LegacyRecords/oLegacySampleDetection.h"
#include "Tools/LegacyRecords/oLegacySampleEffectObjects.h"
#include "Tools/LegacyRecords/oLegacySampleFire.h"
#include "Tools/LegacyRecords/oLegacySampleHeroMechanisms.h"
#include "Tools/LegacyRecords/oLegacySampleHeroes.h"
#include "Tools/LegacyRecords/oLegacySampleHill.h"
#include "Tools/LegacyRecords/oLegacySampleInGame.h"
#include "Tools/LegacyRecords/oLegacySampleMachines.h"
#include "Tools/LegacyRecords/oLegacySampleArcher.h"
#include "Tools/LegacyRecords/oLegacySampleMovers.h"
#include "Tools/LegacyRecords/oLegacySampleScrews.h"
#include "Tools/LegacyRecords/oLegacySampleSwitches.h"
#include "Tools/LegacyRecords/oLegacySoundRecords.h"

#include <algorithm>

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> oBuildLegacySampleGame()
{
    // Sector 0 (level-wide) holds SAS 0: box A far away (sector 0), box B
    // over sector 1's bounds (sector 1). Sector 1 holds SAS 1 (its sector
    // file): box A over its bounds keeps sector 1. The heroes' game manager
    // streams by the leading hero, who stands on the heroes' ground there.
    const oSLegacyBox oFar{{110.0f, 110.0f, 110.0f}, {100.0f, 100.0f, 100.0f}};
    // Sector 1's collision: one kluster over its box holding a flat 10 x 10
    // ground at y = 0 around the origin (two triangles, four border edges)
    // and a wall at x = 4 facing -x, 3 high; a second kluster holds the
    // heroes' ground and wall.
    const oSLegacyBox oSectorBox{{5.0f, 5.0f, 5.0f}, {-5.0f, -5.0f, -5.0f}};
    // The sector's bounds hold that kluster, the heroes' ground beside it
    // (oLegacyAddSampleHeroGround) and the hill's beside that
    // (oLegacyAddSampleHillGround).
    oSLegacyBox oSectorBounds = oSectorBox;
    const oSLegacyBox oHillBox = oLegacySampleHillBox();
    for (int i = 0; i < 3; ++i)
    {
        oSectorBounds.m_aMax[i] = std::max({oSectorBounds.m_aMax[i], oLegacySampleHeroGroundBox.m_aMax[i],
                                            oHillBox.m_aMax[i]});
        oSectorBounds.m_aMin[i] = std::min({oSectorBounds.m_aMin[i], oLegacySampleHeroGroundBox.m_aMin[i],
                                            oHillBox.m_aMin[i]});
    }
    // The scene: the root holds the level-wide sector's root, which holds
    // the node "CRATE" with the sample atomic two units in front of the
    // origin.
    oSLegacyRendererRecord oRenderer;
    oRenderer.m_uSceneRoot = oLegacyRef(11, 1);
    // The level's haze: sky blue, from a fifth of the camera's far distance,
    // so that the far ground fades towards the sky while the crate stays
    // clear.
    oRenderer.m_uFogColour = oLegacySampleFogColour;
    oRenderer.m_fFogStart = oLegacySampleFogStart;
    oSLegacyLeafRecord oRootLeaf, oSectorLeaf, oCrateLeaf;
    oSectorLeaf.m_uParent = oLegacyRef(11, 1);
    oCrateLeaf.m_uParent = oLegacyRef(11, 2);
    oCrateLeaf.m_oMatrix.m_afPosition[2] = 2.0f;
    oCrateLeaf.m_oMatrix.m_uFlags = 3;
    oSLegacyGeometryRecord oCrateGeometry;
    oCrateGeometry.m_vAtomics = {oGfxSampleAtomic()};
    // Named by its legacy model path, which the remaster's bridge resolves
    // to both looks' models of the "Meshes" archive.
    oCrateGeometry.m_sName = oLegacySampleCrateModelPath;
    // The sounds: dictionary 0 holds a looping 3D hum and a 2D chirp,
    // dictionary 1 the ambience of sector 1, which the one object of the
    // sound-object table plays while sector 1 is current; the stream table
    // names two music themes.
    oSLegacySoundEntryRecord oHum, oChirp, oAmbience;
    oHum.m_uRef = 0x00000000;
    oHum.m_uFlags = 0x06;
    oHum.m_afRange[0] = 25.0f;
    oHum.m_afRange[1] = 2.0f;
    oHum.m_sName = oLegacySampleSoundNames[0];
    oChirp.m_uRef = 0x00000001;
    oChirp.m_sName = oLegacySampleSoundNames[1];
    oAmbience.m_uRef = 0x01000000;
    oAmbience.m_uFlags = 0x02;
    oAmbience.m_sName = oLegacySampleSoundNames[2];
    // After them in dictionary 0, the sounds of play (the strike, the pickup).
    std::vector<oSLegacySoundEntryRecord> vDictionary0 = {oHum, oChirp};
    for (const oSLegacySoundEntryRecord& r : oLegacySampleActionSoundEntries())
        vDictionary0.push_back(r);
    oSLegacySoundObjectRecord oAmbient;
    oAmbient.m_uRef = 0x01000000;
    oAmbient.m_uFlags = 0x08;
    oAmbient.m_uLoop = 1;
    oSLegacySoundManagerRecord oSound;
    oSound.m_vDictionaries = {oLegacyRef(9, 3, 0), oLegacyRef(9, 3, 1)};
    oSound.m_uTable = oLegacyRef(9, 4);
    // The table's values are the streams' lengths in seconds (float bits, 1 s):
    // the second cinematic scene chains the two.
    oSound.m_vStreams = {{"music/legacy_theme", 0x3F800000u}, {"music/legacy_calm", 0x3F800000u}};
    // The paths: a line round the crate, a two-segment spline rising over
    // it, and a flagged path on the line whose two flags raise events 1 and
    // 2 (input 0) a quarter and three quarters along it.
    const std::vector<oLegacyPoint> vRound = {{-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}};
    const oSLegacySplineRecord oRise = oLegacyMeasureSpline(
        {{-5, 1, 0}, {-3, 3, 0}, {-1, 4, 0}, {0, 4, 0}, {0, 4, 0}, {1, 4, 0}, {3, 3, 0}, {5, 1, 0}}, 16);
    // The camera: the service follows the crate (level node 0) with camera
    // 0 of the level from behind and above; one sector around the crate
    // gives the same camera. Every profile row smooths alike.
    oSLegacyCameraRecord oCamera;
    // Its far distance reaches just past the level's ground: the renderer's
    // fog spreads from its start over that distance.
    oCamera.m_fFar = oLegacySampleFarDistance;
    oCamera.m_vInitialEye = oCamera.m_vEye = {0.0f, 3.0f, -6.0f};
    oCamera.m_vInitialTarget = oCamera.m_vTarget = {0.0f, 0.0f, 2.0f};
    oSLegacyCameraServiceRecord oCameraService;
    oCameraService.m_uCameraList = oLegacyRef(7, 1);
    oCameraService.m_uSectorList = oLegacyRef(12, 8);
    oCameraService.m_auLevelCameras[0] = oLegacyRef(7, 1);
    oCameraService.m_auLevelNodes[0] = oLegacyRef(11, 3);
    oCameraService.m_oView = oCamera;
    for (int i = 0; i < 13; ++i)
    {
        oCameraService.m_avDamping[std::size_t(i)] = {6.0f, 6.0f, 6.0f};
        oCameraService.m_avStiffness[std::size_t(i)] = {30.0f, 30.0f, 30.0f};
        oCameraService.m_avFramingLower[std::size_t(i)] = {-0.3f, -0.3f, -1.0f};
        oCameraService.m_avFramingUpper[std::size_t(i)] = {0.3f, 0.3f, 1.0f};
        oCameraService.m_afFramingGain[std::size_t(i)] = 2.0f;
    }
    // Two more cameras follow it in the list: a rigid track 6 behind and 3
    // above the crate, and the classic follow track (variant 1, continuous
    // zoom, turning and re-centring, wall test and ground clamp).
    oCamera.m_uNext = oLegacyRef(7, 2);
    oSLegacyCameraRecord oRigid = oCamera;
    oRigid.m_uNext = oLegacyRef(7, 3);
    oSLegacyCameraRecord oClassic = oCamera;
    oClassic.m_uNext = oLegacyNoRef;
    oClassic.m_uFlags = (1u << 1) | (1u << 2) | (1u << 4) | (1u << 12) | (1u << 13);
    oSLegacyClassicTrackRecord oFollow;
    oFollow.m_uVariant = 1;
    oSLegacyCameraSectorRecord oCameraSector;
    oCameraSector.m_vMin = {-5.0f, -5.0f, -3.0f};
    oCameraSector.m_vMax = {5.0f, 5.0f, 7.0f};
    oCameraSector.m_uCamera = oLegacyRef(7, 1);
    oCameraSector.m_fDuration = 0.5f;
    oCameraSector.m_uCurve = 1;
    // A sphere and a box about the origin make the collision service's one
    // pair; the crate node owns both and hears of their contact.
    oSLegacyVolumeRecord oPairVolume;
    oPairVolume.m_uFlags = 0x09; // enabled for pairs, active
    oPairVolume.m_fRadius = 1.0f;
    oPairVolume.m_uOwner = oLegacyRef(11, 3);
    oSLegacyVolumeRecord oPairBox = oPairVolume;
    oPairBox.m_fRadius = 2.0f;
    const float afPairBoxHalf[3] = {1.0f, 1.0f, 1.0f};
    oSLegacyCollisionPair oPair;
    oPair.m_uFlags = 0x4; // owner 0 wants contacts
    oPair.m_uFirst = oLegacyRef(11, 14);
    oPair.m_uSecond = oLegacyRef(11, 17);
    oPair.m_auOwners[0] = 0;
    oPair.m_uPriority = 1;
    oSLegacyCollisionRecord oCollision;
    oCollision.m_vOwners = {oLegacyRef(11, 3)};
    oCollision.m_vPairs = {oPair};
    oCollision.m_uFirstInactive = 0;
    // One event of each kind and a second same-frame one: the path's flags raise events 1 and 2, the
    // sectors' loading and loaded events inputs of event 1; the detectors
    // raise events 0 and 2, event 0's listeners switch detectors.
    oSLegacyEventServiceRecord oEvents;
    oEvents.m_vAnyInput = {{0x01, {oLegacyRef(1, 7), oLegacyRef(1, 7)}, {oLegacySampleBoxOff, oLegacySampleGateOn}}};
    oEvents.m_vAccumulating = {{0x3D, {}, {}}};
    // The fourth tells the enemies' squad to count its pools toward the
    // enemies to beat (oLegacySampleSquadEvent).
    oEvents.m_vSameFrame = {{0x01, {}, {}}, {0x01, {oLegacySampleSquad}, {0x0D17}}};
    // The last ends the game (oLegacySampleEnd.h), input 0.
    oEvents.m_vSameFrame.push_back(oLegacySampleEndEventRecord());
    const auto uEndEvent =
        std::uint16_t(8 * (oEvents.m_vAnyInput.size() + oEvents.m_vAccumulating.size() + oEvents.m_vSameFrame.size() - 1));
    // Three markers: two of group 1 beside the crate facing it, one of
    // group 2 behind the origin.
    std::vector<oSLegacyMarkerRecord> oMarkers(3);
    oMarkers[0] = {{-2.0f, 0.0f, 3.0f}, 0, 0, 1 << 1};
    oMarkers[1] = {{2.0f, 0.0f, 3.0f}, -127, 0, 1 << 1};
    oMarkers[2] = {{0.0f, 0.0f, -3.0f}, 64, 0, 2 << 1};
    // The enemies' squad: its entry point and its two spawn points
    // (oLegacySampleSquadEntryMarker on).
    oLegacyAddSampleSquadMarkers(oMarkers);
    std::vector<oSLegacyClassRecords> vLevel = {
        {0, 1, 0, 0, 0,
         {oLegacyRunListData({oLegacyRef(1, 3), oLegacyRef(1, 1), oLegacyRef(1, 2), oLegacyRef(1, 5), oLegacyRef(1, 6),
                              oLegacyRef(1, 7), oLegacyRef(1, 11)})}},
        {0, 2, 0, 0, 0, {oLegacyRendererData(oRenderer)}},
        {0, 3, 0, 0, 0, {oLegacySoundManagerData(oSound)}},
        {1, 1, 0, 0, 0, {oLegacyLifeServiceData(oLegacyNoRef)}},
        {1, 2, 0, 0, 0, {oLegacyCollisionServiceData(oCollision)}},
        {1, 3, 0, 0, 0, {oLegacyCameraServiceData(oCameraService)}},
        {1, 5, 0, 0, 0, {oLegacyEventServiceData(oEvents)}},
        {1, 8, 0, 0, 0, {oLegacyMarkerServiceData({oMarkers})}},
        {4, 1, 1, 1, 0, {oLegacyGroupData({})}},
        {7, 1, 1, 1, 0, {oLegacyCameraData(oCamera)}},
        {7, 2, 1, 1, 0, {oLegacyRigidTrackData(oRigid, oLegacyNoRef, {0.0f, 2.0f, -6.0f}, {0.0f, 1.0f, 0.0f})}},
        {7, 3, 1, 1, 0, {oLegacyClassicTrackData(oClassic, oFollow)}},
        {9, 3, 2, 1, 0, {oLegacySoundDictionaryData(0, vDictionary0), oLegacySoundDictionaryData(1, {oAmbience})}},
        {9, 4, 1, 1, 0, {oLegacySoundTableData({oAmbient})}},
        {10, 2, 1, 2, 0, {oLegacyGeometryData(oCrateGeometry)}},
        {11, 1, 1, 1, 0, {oLegacyBranchData(oRootLeaf, oLegacyRef(11, 2))}},
        {11, 2, 1, 2, 0, {oLegacySectorRootData(oSectorLeaf, oLegacyRef(11, 3), oLegacyNoRef, "Sector0", oLegacyNoRef)}},
        {11, 3, 1, 2, 0, {oLegacyNodeData(oCrateLeaf, oLegacyNoRef, oLegacyRef(10, 2), "CRATE")}},
        {11, 14, 1, 1, 0, {oLegacySphereData(oPairVolume)}},
        {11, 17, 1, 1, 0, {oLegacyBoxData(oPairBox, afPairBoxHalf)}},
        {12, 4, 2, 1, 0,
         {oLegacySectorData(oLegacyRef(11, 2), 0, {oLegacyRef(12, 17, 0)}, oLegacyNoRef, 10, 11, oLegacyNoRef, nullptr,
                            oLegacyRef(12, 73)),
          oLegacySectorData(oLegacyNoRef, 1, {oLegacyRef(12, 17, 1)}, oLegacyNoRef, 12, 13, oLegacyRef(12, 66),
                            &oSectorBounds, oLegacyRef(12, 73, 1))}},
        {12, 5, 0, 0, 0, {oLegacyLevelData({oLegacyRef(12, 4, 0), oLegacyRef(12, 4, 1)}, {}, {0}, {"Start"}, 1)}},
        {12, 8, 1, 1, 0, {oLegacyCameraSectorData(oCameraSector)}},
        {12, 9, 0, 0, 0, {oLegacyCoreManagerData(oLegacyRef(4, 1), oLegacyNoRef)}},
        {12, 11, 1, 1, 0, {oLegacySpline4Data(oRise)}},
        {12, 17, 2, 1, 0, {oLegacySasData(0, 1, oFar, oSectorBounds)}},
        {12, 18, 1, 1, 0, {}},
        {12, 20, 1, 1, 0, {}},
        {12, 23, 1, 1, 0, {oLegacyFlaggedPathData(oLegacyRef(12, 30), 0.0f, {{5.0f, 8}, {15.0f, 16}})}},
        {12, 30, 1, 1, 0, {oLegacyLineData(vRound)}},
        {12, 66, 1, 2, 0, {}},
        // The game manager's six players, found by query (none when the
        // game's player class is another): saves name them by reference.
        {12, 100, 0, 0, 0, {{}, {}, {}, {}, {}, {}}},
    };
    oLegacyAddSamplePathGraph(vLevel);
    oLegacyAddSampleDetectionAndBeacons(vLevel);
    std::vector<oSLegacyClassRecords> vSector = {
        {12, 17, 2, 1, 1, {oLegacySasData(1, 0, oSectorBounds, oFar)}},
        {12, 18, 1, 1, 0, {oLegacyGroundData(oLegacyFlatGround(-5.0f, -5.0f, 5.0f, 5.0f, 0.0f))}},
        {12, 20, 1, 1, 0, {oLegacyWallData(oLegacyFlatWall(1, 4.0f, 0.0f, 0.0f, 5.0f, 3.0f))}},
        {12, 66, 1, 2, 0,
         {oLegacyMeshKlusterData(oSectorBox, {oLegacyRef(12, 18)}, {oLegacyRef(12, 20)}, {})}},
    };
    const oSLegacyObjectRecord oLoc{12, 59, {}};
    std::vector<oSLegacyObjectRecord> vLevelLoc{oLoc};
    oLegacyAddSampleClonesAndShadows(vLevel, vLevelLoc);
    oLegacyAddSampleNodeEffects(vLevel);
    oLegacyAddSampleUi2d(vLevel);
    oLegacyAddSampleEffectObjects(vLevel);
    oLegacyAddSampleWater(vLevel);
    oLegacyAddSampleBonuses(vLevel, vSector);
    oLegacyAddSampleCharacters(vLevel);
    oLegacyAddSampleCrates(vLevel);
    oLegacyAddSampleClueMan(vLevel);
    oLegacyAddSampleScrews(vLevel);
    oLegacyAddSampleMovers(vLevel);
    oLegacyAddSampleSwitches(vLevel);
    oLegacyAddSampleBridges(vLevel);
    oLegacyAddSampleInGameDisplay(vLevel);
    oLegacyAddSampleFire(vLevel);
    oSLegacySampleFight oFight;
    oLegacyAddSampleHeroes(vLevel, &oFight);
    oLegacyAddSampleHeroGround(vLevel, vSector);
    oLegacyAddSampleHillGround(vLevel, vSector);
    oLegacyAddSampleHeroMechanismGrounds(vLevel, vSector);
    oLegacyAddSamplePathZone(vLevel, oLegacySampleHeroGroundBox);
    // The drawn ground, the crate's next sibling: the sample atomic under its
    // own model path, which the remaster's bridge resolves to both looks'
    // ground models.
    oSLegacyGeometryRecord oGroundGeometry;
    oGroundGeometry.m_vAtomics = {oGfxSampleAtomic()};
    oGroundGeometry.m_sName = oLegacySampleGroundModelPath;
    oSLegacyLeafRecord oGroundLeaf;
    oGroundLeaf.m_uParent = oLegacyRef(11, 2);
    oGroundLeaf.m_oMatrix.m_uFlags = 3;
    const std::uint32_t uGround = oLegacyAddClassObject(
        vLevel, 11, 3, 2,
        oLegacyNodeData(oGroundLeaf, oLegacyNoRef,
                        oLegacyAddClassObject(vLevel, 10, 2, 2, oLegacyGeometryData(oGroundGeometry)), "GROUND"));
    // Only the crate's next-sibling word changes: what the effects and the
    // clones wrote into its record (its first child) stays.
    constexpr std::size_t CrateNextSiblingAt = 71;
    oLegacySetRecordWord(*oLegacyClassObject(vLevel, 11, 3, 0), CrateNextSiblingAt, uGround);
    // After the ground: none of the objects before moves.
    oLegacyAddSampleEnemies(vLevel, &oFight);
    oLegacyAddSampleFightPairs(oCollision, oFight);
    *oLegacyClassObject(vLevel, 1, 2) = oLegacyCollisionServiceData(oCollision);
    oLegacyAddSampleCinematics(vLevel, vLevelLoc);
    oLegacyAddSampleShop(vLevel);
    oLegacyAddSampleCheckpoints(vLevel);
    oLegacyAddSampleSteles(vLevel);
    oLegacyAddSampleFormation(vLevel);
    oLegacyAddSampleRocketRoman(vLevel);
    oLegacyAddSampleJetPacks(vLevel);
    oLegacyAddSampleMachines(vLevel);
    oLegacyAddSampleArcher(vLevel, &oFight);
    oLegacyAddSampleEnd(vLevel, uEndEvent);
    // The heroes' mechanisms last under the sector root.
    oLegacyHangSampleHeroMechanisms(vLevel);
    oLegacyHangSampleFightNodes(vLevel, oFight);
    // The coin pools' pickup effects after them.
    oLegacyAddSampleCoinPickFx(vLevel);
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> vFiles = {
        {"GAME.KWN", oBuildLegacyGameFile(49, {{12, 49, oLegacyGameManagerData(1)},
                                               {0, 4, oLegacyInputConfigData(oLegacySampleInputConfig())},
                                               oLegacySampleLocGameRecord(), oLegacySampleManager2dGameRecord()})},
        {"LVL001\\LVL01.KWN", oBuildLegacyLevelFile(1, 1, vLevel)},
        {"LVL001\\STR01_01.KWN", oBuildLegacySectorFile(vSector)},
        {"LVL001\\00LLOC01.KWN", oBuildLegacyLocFile(vLevelLoc)},
    };
    for (auto& rFile : oLegacySampleLocFiles())
        vFiles.push_back(std::move(rFile));
    return vFiles;
}
