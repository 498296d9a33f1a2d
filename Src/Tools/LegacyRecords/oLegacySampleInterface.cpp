/*
 * Assembles the sample's menus and the three front-end screens that drive them. One routine makes
 * a whole menu, with two lists, a container chained into the menu scene, buttons and other texts,
 * and returns the references of its children. The front end calls it once per screen and hands
 * those references to the screen's record by position, so the order of the words and the number of
 * others are part of the contract. The screens themselves form a chain of hooks that starts at the
 * group.
 */
#include "Tools/LegacyRecords/oLegacySampleInterface.h"

#include "Tools/LegacyRecords/oLegacyInterfaceRecords.h"
#include "Tools/LegacyRecords/oLegacySoundRecords.h"
#include "Tools/LegacyRecords/oLegacyUi2dPartRecords.h"
#include "Tools/LegacyRecords/oLegacyUi2dRecords.h"

#include <string>

namespace
{
// The objects a level's class holds so far.
std::uint32_t SampleInterfaceCount(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint8_t a_uCategory,
                                   std::uint16_t a_uClassId)
{
    // Relies on a lookup past the last object giving null; a class the level lacks therefore
    // counts as 0.
    std::uint32_t n = 0;
    while (oLegacyClassObject(a_rLevel, a_uCategory, a_uClassId, n))
        ++n;
    return n;
}

// The record of the object a reference names, or null.
std::vector<std::uint8_t>* SampleInterfaceRecord(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uRef)
{
    // Undoes the packing of a reference: 6 bits of category, 11 of class, the rest index. So 13 +
    // 20 * 64 + 2 * 131072 leads to object 2 of class (13, 20).
    return a_uRef == oLegacyNoRef ? nullptr
                                  : oLegacyClassObject(a_rLevel, std::uint8_t(a_uRef & 0x3F),
                                                       std::uint16_t((a_uRef >> 6) & 0x7FF), a_uRef >> 17);
}

} // namespace

// Works in two passes: first it fixes the references of all the lists, buttons and texts from the
// present counts, then it adds the records in that same order. Parents and siblings can so name
// each other before they exist, but adding an object of one of these classes in between would
// shift the indices. The returned references keep the order of a_rWords.
oSLegacySampleMenu oLegacySampleMenu(std::vector<oSLegacyClassRecords>& a_rLevel, const char* a_pName,
                                     const std::vector<const char*>& a_rWords, std::uint32_t a_uOthers, bool a_bPictures)
{
    oSLegacySampleMenu oMenu;
    // The two lists take neighbouring indices, so the buttons' list must be added before the
    // others'.
    const std::uint32_t uLists = SampleInterfaceCount(a_rLevel, 13, 20);
    const std::uint32_t uButtonsList = oLegacyRef(13, 20, uLists), uOthersList = oLegacyRef(13, 20, uLists + 1);
    const std::uint16_t uButtonClass = a_bPictures ? 25 : 12;
    const std::uint32_t uFirstButton = SampleInterfaceCount(a_rLevel, 13, uButtonClass);
    const std::uint32_t uFirstText = SampleInterfaceCount(a_rLevel, 13, 23);
    for (std::uint32_t i = 0; i < a_rWords.size(); ++i)
        oMenu.m_vButtons.push_back(oLegacyRef(13, uButtonClass, uFirstButton + i));
    for (std::uint32_t i = 0; i < a_uOthers; ++i)
        oMenu.m_vOthers.push_back(oLegacyRef(13, 23, uFirstText + i));
    // A list's first or last child, or no reference when it is empty, as the button list of a menu
    // without words is.
    const auto Ends = [](const std::vector<std::uint32_t>& a_v, bool a_bLast) {
        return a_v.empty() ? oLegacyNoRef : a_bLast ? a_v.back() : a_v.front();
    };
    oLegacyAddClassObject(a_rLevel, 13, 20, 1,
                          oLegacyScene2dData(Ends(oMenu.m_vButtons, false), Ends(oMenu.m_vButtons, true),
                                             std::uint32_t(oMenu.m_vButtons.size()), 1));
    oLegacyAddClassObject(a_rLevel, 13, 20, 1,
                          oLegacyScene2dData(Ends(oMenu.m_vOthers, false), Ends(oMenu.m_vOthers, true),
                                             std::uint32_t(oMenu.m_vOthers.size()), 1));

    // The menu joins the menu scene's chain at its end.
    const std::vector<std::uint8_t>* pMenus = oLegacyClassObject(a_rLevel, 13, 17);
    // The menu manager's first word names the scene that holds the menus. Without a manager the
    // container is still added, but with no parent and no neighbour.
    const std::uint32_t uMenuScene = pMenus ? oLegacyRecordWord(*pMenus, 0) : oLegacyNoRef;
    std::vector<std::uint8_t>* pScene = SampleInterfaceRecord(a_rLevel, uMenuScene);
    // Read before the scene is patched below, while its last child is still the previous menu,
    // which becomes the new one's back link.
    const std::uint32_t uLast = pScene ? oLegacyRecordWord(*pScene, 4) : oLegacyNoRef;
    const std::uint32_t uContainer = oLegacyRef(13, 19, SampleInterfaceCount(a_rLevel, 13, 19));
    oSLegacyNode2dRecord oNode;
    oNode.m_uParent = uMenuScene;
    oNode.m_uPrevious = uLast;
    oNode.m_fX = oNode.m_fY = 0.5f;
    oSLegacyContainerPart oPart;
    oPart.m_sName = a_pName;
    oPart.m_uButtons = uButtonsList;
    oPart.m_uOthers = uOthersList;
    oPart.m_uWrap = 1;
    oLegacyAddClassObject(a_rLevel, 13, 19, 2, oLegacyContainer2dData(oNode, oPart));
    // Byte 12 of a node's record is its next link; an empty scene has no last menu to patch.
    if (std::vector<std::uint8_t>* pLast = SampleInterfaceRecord(a_rLevel, uLast))
        oLegacySetRecordWord(*pLast, 12, uContainer);
    if (pScene)
    {
        // The first child is set only for an empty scene, while the last child and the count
        // always change. With menus A and B present, the first stays A, the last goes from B to
        // the new menu and the count from 2 to 3.
        if (oLegacyRecordWord(*pScene, 0) == oLegacyNoRef)
            oLegacySetRecordWord(*pScene, 0, uContainer);
        oLegacySetRecordWord(*pScene, 4, uContainer);
        oLegacySetRecordWord(*pScene, 8, oLegacyRecordWord(*pScene, 8) + 1);
    }

    for (std::size_t i = 0; i < a_rWords.size(); ++i)
    {
        oSLegacyNode2dRecord oButton;
        oButton.m_uKind = 2;
        oButton.m_uFlags = 0x02;
        oButton.m_uHorizontalAlign = oButton.m_uVerticalAlign = 1;
        oButton.m_uParent = uButtonsList;
        // The ends of the chain have no neighbour: of five buttons, the first has no previous and
        // the last no next. They must agree with the first and last children written into the list
        // above.
        oButton.m_uPrevious = i > 0 ? oMenu.m_vButtons[i - 1] : oLegacyNoRef;
        oButton.m_uNext = i + 1 < a_rWords.size() ? oMenu.m_vButtons[i + 1] : oLegacyNoRef;
        oButton.m_fX = 0.5f;
        // Buttons run downwards from 0.7, so five of them stand at 0.7, 0.6, 0.5, 0.4 and 0.3.
        oButton.m_fY = 0.7f - 0.1f * float(i);
        // A picture button shows no word; a_rWords then only sets how many buttons there are. The
        // class added here has to match uButtonClass, from which the references were made.
        if (a_bPictures)
        {
            oSLegacyBillboardPart oPicture;
            oPicture.m_fWidth = 0.3f;
            oPicture.m_fHeight = 0.08f;
            oPicture.m_uColour = 0xFFFFFFFFu;
            oLegacyAddClassObject(a_rLevel, 13, 25, 2, oLegacyBillboardButton2dData(oButton, oPicture, 0xFF00FFFFu));
            continue;
        }
        oSLegacyText2dRecord oText;
        oText.m_sText = a_rWords[i];
        oText.m_fBoxWidth = 0.3f;
        oText.m_fBoxHeight = 0.08f;
        oLegacyAddClassObject(a_rLevel, 13, 12, 2, oLegacyTextButton2dData(oButton, oText, 0xFF00FFFFu));
    }
    // The others all stand at the same point and are given no text here; they serve as parts for a
    // screen to refer to, told apart by their index alone.
    for (std::size_t i = 0; i < a_uOthers; ++i)
    {
        oSLegacyNode2dRecord oText;
        oText.m_uHorizontalAlign = oText.m_uVerticalAlign = 1;
        oText.m_uParent = uOthersList;
        oText.m_uPrevious = i > 0 ? oMenu.m_vOthers[i - 1] : oLegacyNoRef;
        oText.m_uNext = i + 1 < a_uOthers ? oMenu.m_vOthers[i + 1] : oLegacyNoRef;
        oText.m_fX = 0.5f;
        oText.m_fY = 0.9f;
        oSLegacyText2dRecord oPart;
        oPart.m_fBoxWidth = 0.6f;
        oPart.m_fBoxHeight = 0.1f;
        oLegacyAddClassObject(a_rLevel, 13, 23, 2, oLegacyText2dData(oText, oPart));
    }
    return oMenu;
}

// The part common to the screens: the link to the next hook, the menu it drives and the front-end
// group it belongs to. Passing no reference as the next hook ends the chain.
oSLegacyInterfaceBase oLegacySampleInterfaceBase(std::uint32_t a_uNextHook, std::int32_t a_iMenu)
{
    oSLegacyInterfaceBase oBase;
    oBase.m_oHook.m_uNextHook = a_uNextHook;
    oBase.m_iMenuIndex = a_iMenu;
    oBase.m_uFrontEnd = oLegacyRef(4, 53);
    return oBase;
}

void oLegacyAddSampleFrontEnd(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    // The table's reference is taken before the table is added, and is used twice below: by the
    // group and by the main screen's title sounds.
    const std::uint32_t uSounds = oLegacyRef(9, 4, SampleInterfaceCount(a_rLevel, 9, 4));
    std::vector<oSLegacySoundObjectRecord> vSounds(3);
    for (std::uint32_t i = 0; i < vSounds.size(); ++i)
        vSounds[i].m_uRef = i;
    oLegacyAddClassObject(a_rLevel, 9, 4, 1, oLegacySoundTableData(vSounds));

    // All three hooks are named up front because each screen's record holds the one after it: the
    // group leads to the opening, that to the main menu, that to the pause, which ends the chain.
    const std::uint32_t uOpening = oLegacyRef(2, 192), uMain = oLegacyRef(2, 136), uPause = oLegacyRef(2, 131);
    oSLegacyGroupRecord oGroup;
    oGroup.m_uFirstHook = uOpening;
    oLegacyAddClassObject(a_rLevel, 4, 53, 1, oLegacyFrontEndData(oGroup, uSounds));

    // Each new menu goes to the end of the menu scene, while the screens find theirs by fixed
    // index constants. The opening, main and pause menus must therefore be made in the order those
    // constants count them, after whatever menus they expect to be there.
    const oSLegacySampleMenu oOpeningMenu = oLegacySampleMenu(a_rLevel, "OpeningMenu",
                                                         {"English", "Francais", "Deutsch", "Espanol", "Italiano"}, 5);
    oSLegacyInterfaceOpening oOpening;
    oOpening.m_oBase = oLegacySampleInterfaceBase(uMain, oLegacySampleOpeningMenu);
    // Language button i is the i-th word above, so reordering the words reorders the languages,
    // and there must be at least as many words as the array has places.
    for (std::size_t i = 0; i < oOpening.m_auLanguageButtons.size(); ++i)
        oOpening.m_auLanguageButtons[i] = oOpeningMenu.m_vButtons[i];
    oOpening.m_uLanguageFrame = oOpeningMenu.m_vOthers[0];
    oOpening.m_uSecondPanel = oOpeningMenu.m_vOthers[1];
    oOpening.m_fPanelTime = oLegacySampleOpeningPanelTime;
    oOpening.m_uBackground = oOpeningMenu.m_vOthers[2];
    oOpening.m_uFirstPanel = oOpeningMenu.m_vOthers[3];
    oOpening.m_uFirstPanelText = oOpeningMenu.m_vOthers[4];
    oLegacyAddClassObject(a_rLevel, 2, 192, 1, oLegacyInterfaceOpeningData(oOpening));

    // All seven others are used: 0 to 3 as decor, 4 as the prompt and 5 and 6 as the start texts.
    // A new part needs a higher count here before it can be indexed.
    const oSLegacySampleMenu oMainMenu =
        oLegacySampleMenu(a_rLevel, "MainMenu", {"New game", "Load game", "Options", "Credits", "Quit"}, 7);
    oSLegacyInterfaceMain oMain;
    oMain.m_oBase = oLegacySampleInterfaceBase(uPause, oLegacySampleMainMenu);
    oMain.m_uTitleSounds = uSounds;
    oMain.m_uNewGameButton = oMainMenu.m_vButtons[0];
    oMain.m_uLoadGameButton = oMainMenu.m_vButtons[1];
    oMain.m_uOptionsButton = oMainMenu.m_vButtons[2];
    oMain.m_uCreditsButton = oMainMenu.m_vButtons[3];
    oMain.m_uQuitButton = oMainMenu.m_vButtons[4];
    oMain.m_uDecorA = oMainMenu.m_vOthers[0];
    oMain.m_uDecorB = oMainMenu.m_vOthers[1];
    oMain.m_uDecorC = oMainMenu.m_vOthers[2];
    oMain.m_uDecorD = oMainMenu.m_vOthers[3];
    oMain.m_uPromptText = oMainMenu.m_vOthers[4];
    oMain.m_uStartTextA = oMainMenu.m_vOthers[5];
    oMain.m_uStartTextB = oMainMenu.m_vOthers[6];
    oMain.m_fPromptBlinkSpeed = 2.0f;
    oMain.m_fSelectionPulseSpeed = 2.0f;
    oMain.m_uQuitTextId = 0x40000000u;
    oLegacyAddClassObject(a_rLevel, 2, 136, 1, oLegacyInterfaceMainData(oMain));

    // The words follow the order in which the items are assigned below, Evolution first and Resume
    // last; changing one without the other would bind an item to the wrong button.
    const oSLegacySampleMenu oPauseMenu =
        oLegacySampleMenu(a_rLevel, "PauseMenu", {"Evolution", "Options", "Quit", "Restart", "Resume"}, 1);
    oSLegacyInterfacePause oPause;
    oPause.m_oBase = oLegacySampleInterfaceBase(oLegacyNoRef, oLegacySamplePauseMenu);
    oPause.m_uEvolutionItem = oPauseMenu.m_vButtons[0];
    oPause.m_uOptionsItem = oPauseMenu.m_vButtons[1];
    oPause.m_uQuitItem = oPauseMenu.m_vButtons[2];
    oPause.m_uRestartItem = oPauseMenu.m_vButtons[3];
    oPause.m_uResumeItem = oPauseMenu.m_vButtons[4];
    oPause.m_uExtra = oPauseMenu.m_vOthers[0];
    oLegacyAddClassObject(a_rLevel, 2, 131, 1, oLegacyInterfacePauseData(oPause));
}
