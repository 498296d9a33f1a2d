/*
 * Builds the front-end level's class list and the set of named files that makes up the whole
 * sample game. The game builder starts from the files of oBuildLegacySampleGame, swaps the content
 * of the game file for this game's own, then appends level 0 with its text file, the map's files
 * and the gallery pictures. The front-end list is turned into a file only there.
 */
#include "Tools/LegacyRecords/oLegacySampleTorvik.h"

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacyInputRecords.h"
#include "Tools/LegacyRecords/oLegacyLocRecords.h"
#include "Tools/LegacyRecords/oLegacySampleCollection.h"
#include "Tools/LegacyRecords/oLegacySampleInGame.h"
#include "Tools/LegacyRecords/oLegacySampleInterface.h"
#include "Tools/LegacyRecords/oLegacySampleLevel.h"
#include "Tools/LegacyRecords/oLegacySampleMap.h"
#include "Tools/LegacyRecords/oLegacySampleOptions.h"
#include "Tools/LegacyRecords/oLegacySampleUi2d.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"
#include "Tools/LegacyRecords/oLegacyTorvikManagerRecords.h"
#include "Tools/LegacyRecords/oLegacyUi2dRecords.h"

std::vector<oSLegacyClassRecords> oLegacySampleFrontEndClasses()
{
    oSLegacyLeafRecord oRootLeaf, oSectorLeaf;
    // The sector's root and the level's root name each other, as parent and as first child, so the
    // two references must change together.
    oSectorLeaf.m_uParent = oLegacyRef(11, 1);
    std::vector<oSLegacyClassRecords> vLevel = {
        {4, 1, 1, 1, 0, {oLegacyGroupData({})}},
        {11, 1, 1, 1, 0, {oLegacyBranchData(oRootLeaf, oLegacyRef(11, 2))}},
        {11, 2, 1, 2, 0, {oLegacySectorRootData(oSectorLeaf, oLegacyNoRef, oLegacyNoRef, "Sector0", oLegacyNoRef)}},
        {12, 4, 1, 1, 0, {oLegacySectorData(oLegacyRef(11, 2), 0, {}, oLegacyNoRef, 0xFFFF, 0xFFFF)}},
        {12, 5, 0, 0, 0, {oLegacyLevelData({oLegacyRef(12, 4, 0)}, {}, {0}, {"Start"}, 1)}},
        {12, 9, 0, 0, 0, {oLegacyCoreManagerData(oLegacyRef(4, 1), oLegacyNoRef)}},
        // The game manager's six players, found by query: saves name them by
        // reference.
        {12, 100, 0, 0, 0, {{}, {}, {}, {}, {}, {}}},
    };
    oLegacyAddSampleUi2d(vLevel);

    // The credits text: centred, hidden until the credits show it.
    oSLegacyNode2dRecord oNode;
    oNode.m_uHorizontalAlign = 1;
    oNode.m_uVerticalAlign = 1;
    oNode.m_fX = 0.5f;
    oNode.m_fY = 0.5f;
    oSLegacyText2dRecord oText;
    // Centred on 0.5, the box spans 0.1 to 0.9 across and 0.35 to 0.65 down.
    oText.m_fBoxWidth = 0.8f;
    oText.m_fBoxHeight = 0.3f;
    // The reference this returns is not kept: the manager below names the text by the constant
    // oLegacySampleCreditsText, so the text's place among the (13, 23) objects has to agree with
    // it.
    oLegacyAddClassObject(vLevel, 13, 23, 2, oLegacyText2dData(oNode, oText));

    // This game's manager: the credits (two pages in menu 0).
    oSLegacyTorvikManagerLevel oManager;
    oManager.m_uCreditsText = oLegacySampleCreditsText;
    oManager.m_fCreditsPageTime = oLegacySampleCreditsPageTime;
    oManager.m_iCreditsMenu = 0;
    oManager.m_uCreditsEndEvent = oLegacySampleCreditsEndEvent;
    // The count of pages after the first.
    oManager.m_uCreditsPages = 1;
    oLegacyAddClassObject(vLevel, 12, 51, 0, oLegacyTorvikManagerLevelData(oManager));
    // These calls extend the same list, and an object's index follows from the order of adding
    // within its class, so reordering them can shift references.
    oLegacyAddSampleFrontEnd(vLevel);
    oLegacyAddSampleSlotAndOptionScreens(vLevel);
    oLegacyAddSampleCollection(vLevel);
    oLegacyAddSampleTrioMenu(vLevel);
    return vLevel;
}

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> oBuildLegacySampleTorvikGame()
{
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> vFiles = oBuildLegacySampleGame();
    oSLegacyTorvikManagerGame oGame;
    oGame.m_iNextLevel = 0;
    // The gauge: a drain factor of 1, a divisor of 10 and the costs of
    // moves 0-6.
    oGame.m_auHeroPowers[1] = 0x3F800000u;
    // Byte 0 is the divisor and byte 1 + n the cost of move n, so move 3 costs 20. The word set
    // above is the bit pattern of the float 1.0.
    oGame.m_auBytes3 = {10, 5, 10, 15, 20, 10, 10, 10};
    // The game file is replaced where it stands, so the list keeps its order and holds no second
    // copy. If no entry has that name, none is added.
    for (auto& rFile : vFiles)
        if (rFile.first == "GAME.KWN")
            rFile.second = oBuildLegacyGameFile(51, {{12, 51, oLegacyTorvikManagerGameData(oGame)},
                                                     {0, 4, oLegacyInputConfigData(oLegacySampleInputConfig())},
                                                     oLegacySampleMapLocGameRecord(), oLegacySampleManager2dGameRecord()});
    vFiles.push_back({"LVL000\\LVL00.KWN", oBuildLegacyLevelFile(0, 0, oLegacySampleFrontEndClasses())});
    vFiles.push_back({"LVL000\\00LLOC00.KWN", oBuildLegacyLocFile({{12, 59, {}}})});
    // The entries are moved out of the returned list, not copied. They are appended without a
    // check on names, so a name already present would appear twice.
    for (auto& rFile : oBuildLegacySampleMap())
        vFiles.push_back(std::move(rFile));
    for (auto& rPicture : oLegacySampleGalleryPictures())
        vFiles.push_back(std::move(rPicture));
    return vFiles;
}
