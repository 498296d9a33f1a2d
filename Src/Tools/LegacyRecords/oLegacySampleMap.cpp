#include "Tools/LegacyRecords/oLegacySampleMap.h"

#include "Tools/LegacyRecords/oLegacyCameraTrackRecords.h"
#include "Tools/LegacyRecords/oLegacyCloneRecords.h"
#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacyLocRecords.h"
#include "Tools/LegacyRecords/oLegacyMapRecords.h"
#include "Tools/LegacyRecords/oLegacyPathRecords.h"
#include "Tools/LegacyRecords/oLegacySampleInterface.h"
#include "Tools/LegacyRecords/oLegacySampleLevel.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"
#include "Tools/LegacyRecords/oLegacySoundRecords.h"
#include "Tools/LegacyRecords/oLegacyUi2dRecords.h"

namespace
{
constexpr int s_iMapLocations = 27;
constexpr int s_iMapNodes = 2 + 21 + 6;
constexpr float s_fMapRowLength = 24.0f;
constexpr float s_fMapRowGap = 6.0f;

// The meander: three rows along x joined at their ends, 84 long.
const std::vector<oLegacyPoint> s_vMapMeander = {
    {-12.0f, 0.0f, -6.0f}, {12.0f, 0.0f, -6.0f}, {12.0f, 0.0f, 0.0f},
    {-12.0f, 0.0f, 0.0f},  {-12.0f, 0.0f, 6.0f}, {12.0f, 0.0f, 6.0f}};

// The point of the meander at a distance along it.
oLegacyPoint MapMeanderPoint(float a_fDistance)
{
    float fLeft = a_fDistance;
    for (std::size_t i = 0; i + 1 < s_vMapMeander.size(); ++i)
    {
        const oLegacyPoint& a = s_vMapMeander[i];
        const oLegacyPoint& b = s_vMapMeander[i + 1];
        const float fLength = i % 2 == 0 ? s_fMapRowLength : s_fMapRowGap;
        if (fLeft <= fLength)
        {
            const float t = fLeft / fLength;
            return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
        }
        fLeft -= fLength;
    }
    return s_vMapMeander.back();
}

// The chapters' monument locations; their levels follow them.
constexpr int s_aMapMonumentLocations[6] = {0, 2, 8, 13, 19, 25};
constexpr int s_aMapChapterLevels[6] = {1, 5, 4, 5, 5, 1};

// The location of animated node i: the figures at the first, marker m at
// its level's, monument c at its chapter's.
int MapNodeLocation(int a_iNode)
{
    if (a_iNode < 2)
        return 0;
    if (a_iNode >= 23)
        return s_aMapMonumentLocations[a_iNode - 23];
    int iMarker = a_iNode - 2;
    for (int c = 0; c < 6; ++c)
    {
        if (iMarker < s_aMapChapterLevels[c])
            return s_aMapMonumentLocations[c] + 1 + iMarker;
        iMarker -= s_aMapChapterLevels[c];
    }
    return 0;
}

oSLegacyMapRecord MapRecord(std::uint32_t a_uBundle, std::uint32_t a_uPath, std::uint32_t a_uTrack,
                            std::uint32_t a_uSounds, const oSLegacySampleMenu& a_rMenu,
                            const oSLegacySampleMenu& a_rBrowse, const oSLegacySampleMenu& a_rFrame)
{
    oSLegacyMapRecord oMap;
    oMap.m_oGroup.m_uParent = oLegacyRef(4, 1);
    oMap.m_oGroup.m_uBundle = a_uBundle;
    // Animated nodes: the figures, the markers, the monuments; then the
    // animation sets in the same order (figures, markers, monuments).
    int iNode = 0;
    for (std::uint32_t& r : oMap.m_auFigures)
        r = oLegacyRef(11, 21, std::uint32_t(iNode++));
    for (std::uint32_t& r : oMap.m_auMarkers)
        r = oLegacyRef(11, 21, std::uint32_t(iNode++));
    for (std::uint32_t& r : oMap.m_auMonuments)
        r = oLegacyRef(11, 21, std::uint32_t(iNode++));
    oMap.m_auArrows = {oLegacyRef(11, 3, 0), oLegacyRef(11, 3, 1)};
    oMap.m_auAnimations = {oLegacyRef(9, 1, 0), oLegacyRef(9, 1, 1), oLegacyRef(9, 1, 2)};
    for (std::size_t c = 0; c < oMap.m_auMonumentAnimations.size(); ++c)
        oMap.m_auMonumentAnimations[c] = oLegacyRef(9, 1, std::uint32_t(3 + c));
    oMap.m_uSounds = a_uSounds;
    oMap.m_uPath = a_uPath;
    oMap.m_uCameraTrack = a_uTrack;
    for (std::size_t i = 0; i < oMap.m_auMenuItems.size(); ++i)
        oMap.m_auMenuItems[i] = a_rMenu.m_vButtons[i];
    for (std::size_t i = 0; i < oMap.m_auTexts.size(); ++i)
        oMap.m_auTexts[i] = a_rBrowse.m_vOthers[i];
    for (std::size_t i = 0; i < oMap.m_auCounters.size(); ++i)
        oMap.m_auCounters[i] = a_rFrame.m_vOthers[i];
    oMap.m_uCounterText = a_rFrame.m_vOthers[3];
    oMap.m_aiScreens = {0, 1, 2, 3};
    for (std::size_t i = 0; i < oMap.m_auVariables.size(); ++i)
        oMap.m_auVariables[i] = oLegacySampleMapFirstVariable + std::uint32_t(i);
    oMap.m_afTuning[0] = oLegacySampleMapRiseSpeed;
    oMap.m_afTuning[1] = oLegacySampleMapWalkSpeed;
    // The monuments land at ground height.
    for (int c = 0; c < 6; ++c)
    {
        const oLegacyPoint p = MapMeanderPoint(oLegacySampleMapStep * float(s_aMapMonumentLocations[c]));
        oMap.m_afMonumentTargets[std::size_t(3 * c)] = p[0];
        oMap.m_afMonumentTargets[std::size_t(3 * c + 1)] = p[1];
        oMap.m_afMonumentTargets[std::size_t(3 * c + 2)] = p[2];
    }
    for (int i = 0; i < s_iMapLocations; ++i)
        oMap.m_auLocationValues[std::size_t(i)] = std::uint16_t(oLegacySampleMapValueStep * i);
    return oMap;
}
} // namespace

oSLegacyObjectRecord oLegacySampleMapLocGameRecord()
{
    oSLegacyLocGame oGame;
    oGame.m_uGlobalCount = 3;
    oGame.m_uLevelCount = 2;
    oGame.m_vLanguages = {{1, 1}, {1, 2}};
    // The sample's own variable, then the map's: level number, total,
    // chapter values A and B, global value, chapter maximum, one unread,
    // the six chapters' maxima.
    oGame.m_vVariables = {{125, "COINS"},   {0, "MAPLEVEL"}, {0, "MAPTOTAL"}, {0, "MAPVALUEA"}, {0, "MAPVALUEB"},
                          {0, "MAPGLOBAL"}, {0, "MAPMAX"},   {0, "MAPSPARE"}, {3, "MAPMAX0"},   {3, "MAPMAX1"},
                          {3, "MAPMAX2"},   {3, "MAPMAX3"},  {3, "MAPMAX4"},  {3, "MAPMAX5"}};
    return {12, 59, oLegacyLocGameData(oGame)};
}

std::vector<oSLegacyClassRecords> oLegacySampleMapClasses()
{
    oSLegacyLeafRecord oRootLeaf, oSectorLeaf;
    oSectorLeaf.m_uParent = oLegacyRef(11, 1);
    const std::uint32_t uSectorRoot = oLegacyRef(11, 2);
    const std::uint32_t uMap = oLegacyRef(4, 56), uLife = oLegacyRef(5, 22), uBundle = oLegacyRef(12, 3);
    const std::uint32_t uLine = oLegacyRef(12, 30), uPath = oLegacyRef(12, 23), uTrack = oLegacyRef(7, 4);
    const std::uint32_t uSounds = oLegacyRef(9, 4), uDictionary = oLegacyRef(9, 3);
    // The nodes hang under the sector's root in one chain: the 29 animated
    // nodes, then the two arrows.
    std::vector<oSLegacyClassRecords> vLevel = {
        {0, 1, 0, 0, 0, {oLegacyRunListData({oLegacyRef(1, 1)})}},
        {1, 1, 0, 0, 0, {oLegacyLifeServiceData(uBundle)}},
        {4, 1, 1, 1, 0, {oLegacyGroupData({})}},
        {11, 1, 1, 1, 0, {oLegacyBranchData(oRootLeaf, uSectorRoot)}},
        {11, 2, 1, 2, 0,
         {oLegacySectorRootData(oSectorLeaf, oLegacyRef(11, 21, 0), oLegacyNoRef, "Sector0", oLegacyNoRef)}},
        {12, 4, 1, 1, 0, {oLegacySectorData(uSectorRoot, 0, {}, oLegacyNoRef, 0xFFFF, 0xFFFF)}},
        {12, 5, 0, 0, 0, {oLegacyLevelData({oLegacyRef(12, 4, 0)}, {}, {0}, {"Start"}, 1)}},
        {12, 9, 0, 0, 0, {oLegacyCoreManagerData(oLegacyRef(4, 1), oLegacyNoRef)}},
    };
    oSLegacyRendererRecord oRenderer;
    oRenderer.m_uSceneRoot = oLegacyRef(11, 1);
    oLegacyAddClassObject(vLevel, 0, 2, 0, oLegacyRendererData(oRenderer));

    // The figures stand at the first location, the markers at their levels'
    // and the monuments at their chapters'; the map places them all when it
    // opens.
    for (int i = 0; i < s_iMapNodes; ++i)
    {
        oSLegacyAnimatedNodeRecord oNode;
        oNode.m_oNode.m_oLeaf.m_uParent = uSectorRoot;
        oNode.m_oNode.m_oLeaf.m_uNext = i + 1 < s_iMapNodes ? oLegacyRef(11, 21, std::uint32_t(i + 1)) : oLegacyRef(11, 3, 0);
        const oLegacyPoint p = MapMeanderPoint(oLegacySampleMapStep * float(MapNodeLocation(i)));
        for (int k = 0; k < 3; ++k)
            oNode.m_oNode.m_oLeaf.m_oMatrix.m_afPosition[k] = p[std::size_t(k)];
        oNode.m_oNode.m_sNodeName = i < 2 ? (i == 0 ? "FigureA" : "FigureB") : i < 23 ? "Marker" : "Monument";
        oLegacyAddClassObject(vLevel, 11, 21, 2, oLegacyAnimatedNodeData(oNode));
    }
    for (int i = 0; i < 2; ++i)
    {
        oSLegacyLeafRecord oArrow;
        oArrow.m_uParent = uSectorRoot;
        oArrow.m_uNext = i == 0 ? oLegacyRef(11, 3, 1) : oLegacyNoRef;
        oArrow.m_uFlags = 0x2;
        oArrow.m_oMatrix.m_afPosition[1] = 1.0f;
        oLegacyAddClassObject(vLevel, 11, 3, 2, oLegacyNodeData(oArrow, oLegacyNoRef, oLegacyNoRef, i == 0 ? "ArrowA" : "ArrowB"));
    }
    // The animation sets: the figures' (idle, walk, the other pose), the
    // markers' and each monument's (resting, rising, landing); no animation
    // stands behind their entries.
    for (int i = 0; i < 9; ++i)
        oLegacyAddClassObject(vLevel, 9, 1, 1,
                              oLegacyAnimationDictionaryData(i == 2 ? std::vector<std::pair<std::int32_t, std::int32_t>>{{-1, -1}}
                                                                    : std::vector<std::pair<std::int32_t, std::int32_t>>{
                                                                          {-1, -1}, {-1, -1}, {-1, -1}}));

    // The path: 27 flags along the meander, raising no event; the camera
    // track rides it 8 above and behind.
    std::vector<oSLegacyPathFlag> vFlags;
    for (int i = 0; i < s_iMapLocations; ++i)
        vFlags.push_back({oLegacySampleMapStep * float(i), 0xFFFF});
    oLegacyAddClassObject(vLevel, 12, 30, 1, oLegacyLineData(s_vMapMeander));
    oLegacyAddClassObject(vLevel, 12, 23, 1, oLegacyFlaggedPathData(uLine, 0.0f, vFlags));
    oSLegacyCameraRecord oCamera;
    oCamera.m_vInitialEye = oCamera.m_vEye = {-12.0f, 8.0f, -14.0f};
    oCamera.m_vInitialTarget = oCamera.m_vTarget = {-12.0f, 0.0f, -6.0f};
    oLegacyAddClassObject(vLevel, 7, 4, 1, oLegacyPathTrackData(oCamera, uLine, 0.0f, 0.0f, 8.0f, 2));

    // The sounds: the sample's chirp for the menu, the browse and the
    // landing, its hum while a monument rises.
    oSLegacySoundEntryRecord oChirp, oHum;
    oChirp.m_uRef = 0x00000000;
    oChirp.m_sName = oLegacySampleSoundNames[1];
    oHum.m_uRef = 0x00000001;
    oHum.m_uFlags = 0x02;
    oHum.m_sName = oLegacySampleSoundNames[0];
    oLegacyAddClassObject(vLevel, 9, 3, 1, oLegacySoundDictionaryData(0, {oChirp, oHum}));
    oSLegacySoundManagerRecord oSound;
    oSound.m_vDictionaries = {uDictionary};
    oLegacyAddClassObject(vLevel, 0, 3, 0, oLegacySoundManagerData(oSound));
    std::vector<oSLegacySoundObjectRecord> vSounds(6);
    for (std::size_t i = 0; i < vSounds.size(); ++i)
        vSounds[i].m_uRef = i == 0 ? 0x00000001u : 0x00000000u;
    oLegacyAddClassObject(vLevel, 9, 4, 1, oLegacySoundTableData(vSounds));

    // The 2D layer: the manager's scenes and its menus, then the map's four
    // screens as menus 0-3.
    const std::uint32_t uMenuScene = oLegacyRef(13, 20, 2);
    oLegacyAddClassObject(vLevel, 13, 16, 0, oLegacyManager2dLevelData(oLegacyRef(13, 17), oLegacyRef(13, 20, 0),
                                                                         oLegacyRef(13, 20, 1)));
    oLegacyAddClassObject(vLevel, 13, 17, 1, oLegacyMenuManagerData(uMenuScene, oLegacyNoRef, 1));
    for (int i = 0; i < 3; ++i)
        oLegacyAddClassObject(vLevel, 13, 20, 1, oLegacyScene2dData(oLegacyNoRef, oLegacyNoRef, 0, 1));
    const oSLegacySampleMenu oMenu =
        oLegacySampleMenu(vLevel, "MapMenu", {"Options", "Outfits", "Chapters", "Browse", "Quit"}, 0);
    const oSLegacySampleMenu oBrowse = oLegacySampleMenu(vLevel, "MapBrowse", {}, 6);
    const oSLegacySampleMenu oFrame = oLegacySampleMenu(vLevel, "MapFrame", {}, 4);
    oLegacySampleMenu(vLevel, "MapStart", {}, 1);

    // The map and its life in a bundle of their own.
    oLegacyAddClassObject(vLevel, 4, 56, 1,
                          oLegacyMapData(MapRecord(uBundle, uPath, uTrack, uSounds, oMenu, oBrowse, oFrame)));
    oLegacyAddClassObject(vLevel, 5, 22, 1, oLegacyGroupLifeData(oLegacyNoRef, uMap, 0));
    oLegacyAddClassObject(vLevel, 12, 3, 1, oLegacyBundleData(oLegacyNoRef, 127, uLife, oLegacyNoRef, oLegacyNoRef));
    return vLevel;
}

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> oBuildLegacySampleMap()
{
    return {{"LVL007\\LVL07.KWN", oBuildLegacyLevelFile(7, 0, oLegacySampleMapClasses())},
            {"LVL007\\00LLOC07.KWN", oBuildLegacyLocFile({{12, 59, {}}})}};
}
