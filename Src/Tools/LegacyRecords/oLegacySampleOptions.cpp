/*
 * Builds the load-and-save screen and the options screen as level records and hooks them on behind
 * the pause, giving the chain pause, slots, options, end. For each screen the menus and
 * free-standing nodes go into the level first, since the screen's record stores the references
 * their adding returns; the record itself is added last. Menus are also named by number, so the
 * order in which they are created has to agree with the menu constants in the header.
 */
#include "Tools/LegacyRecords/oLegacySampleOptions.h"

#include "Tools/LegacyRecords/oLegacyOptionRecords.h"
#include "Tools/LegacyRecords/oLegacySampleInterface.h"
#include "Tools/LegacyRecords/oLegacyUi2dPartRecords.h"
#include "Tools/LegacyRecords/oLegacyUi2dRecords.h"

namespace
{
// A free-standing hidden text (no list holds it).
std::uint32_t SampleOptionsText(std::vector<oSLegacyClassRecords>& a_rLevel, std::int32_t a_iTextId = -1)
{
    // Each call adds a new object, so no two fields filled from here share a text. The returned
    // reference is the caller's only handle on it; the default id of -1 is used where a field
    // needs just a node.
    oSLegacyNode2dRecord oNode;
    oNode.m_uHorizontalAlign = oNode.m_uVerticalAlign = 1;
    oNode.m_fX = 0.5f;
    oNode.m_fY = 0.2f;
    oSLegacyText2dRecord oText;
    oText.m_iTextId = a_iTextId;
    oText.m_fBoxWidth = 0.6f;
    oText.m_fBoxHeight = 0.1f;
    return oLegacyAddClassObject(a_rLevel, 13, 23, 2, oLegacyText2dData(oNode, oText));
}

// A free-standing picture list of a_uCells cells over two pictures (0
// unlit, 1 lit).
std::uint32_t SampleOptionsBar(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uCells)
{
    oSLegacyNode2dRecord oNode;
    oNode.m_fX = 0.6f;
    oNode.m_fY = 0.5f;
    oSLegacyBillboardListPart oPart;
    // The cells keep the item type's defaults; only their number is chosen here, so one helper
    // serves both the ten-cell bars and the single-cell picture.
    oPart.m_vItems.resize(a_uCells);
    oPart.m_vTextures = {"", ""};
    oPart.m_fItemWidth = 0.02f;
    oPart.m_fItemHeight = 0.04f;
    oPart.m_fSpacing = 0.005f;
    return oLegacyAddClassObject(a_rLevel, 13, 22, 2, oLegacyBillboardList2dData(oNode, oPart));
}

// The first button of a menu starts selected (the sound and display pages
// keep the selection their data gives).
void SampleOptionsSelectFirst(std::vector<oSLegacyClassRecords>& a_rLevel, const oSLegacySampleMenu& a_rMenu)
{
    // A reference packs the class group in its low 6 bits, the class in the next 11 and the
    // object's index from bit 17 up: object 1 of class (2, 138) is 2 + 138 * 64 + 131072 = 139906.
    // An empty menu, or a reference that finds no object, changes nothing. The flag is or-ed into
    // the record's second byte so that the byte's other bits survive.
    const std::uint32_t uRef = a_rMenu.m_vButtons.empty() ? oLegacyNoRef : a_rMenu.m_vButtons[0];
    if (std::vector<std::uint8_t>* pButton =
            uRef == oLegacyNoRef ? nullptr
                                 : oLegacyClassObject(a_rLevel, std::uint8_t(uRef & 0x3F), std::uint16_t((uRef >> 6) & 0x7FF), uRef >> 17))
        (*pButton)[1] |= 0x04;
}

} // namespace

// If the level holds no pause, the link to the slots is skipped but both screens are still added.
void oLegacyAddSampleSlotAndOptionScreens(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    // Both references are made before their objects exist, because the pause must name the slots
    // and the slots must name the options. They hold only while each screen is the first object of
    // its class.
    const std::uint32_t uLoadSave = oLegacyRef(2, 138), uOption = oLegacyRef(2, 133);
    // The pause, last of the group's chain so far, leads on to the slots.
    if (std::vector<std::uint8_t>* pPause = oLegacyClassObject(a_rLevel, 2, 131))
        oLegacySetRecordWord(*pPause, 0, uLoadSave);

    // The slot loop below indexes these buttons directly, so the menu needs at least as many names
    // as m_auSlotButtons has entries.
    const oSLegacySampleMenu oSlots = oLegacySampleMenu(a_rLevel, "LoadSaveMenu", {"1", "2", "3", "4", "5"}, 0, true);
    oSLegacyInterfaceLoadSave oLoadSave;
    // The base carries the next screen in the chain and this screen's menu number.
    oLoadSave.m_oBase = oLegacySampleInterfaceBase(uOption, oLegacySampleLoadSaveMenu);
    // The title id, 0x40000010, lies below 2^31, so the cast to the signed text id keeps its
    // value.
    oLoadSave.m_uTitleText = SampleOptionsText(a_rLevel, std::int32_t(oLegacySampleLoadTitleText));
    for (std::size_t k = 0; k < oLoadSave.m_auSlotButtons.size(); ++k)
        oLoadSave.m_auSlotButtons[k] = oSlots.m_vButtons[k];
    for (std::uint32_t& rDetail : oLoadSave.m_auDetailNodes)
        rDetail = SampleOptionsText(a_rLevel);
    // Only entries 0, 3 and 4 get a node; the others keep the record's default.
    oLoadSave.m_auHiddenNodes[0] = SampleOptionsText(a_rLevel);
    oLoadSave.m_auHiddenNodes[3] = SampleOptionsText(a_rLevel);
    oLoadSave.m_auHiddenNodes[4] = SampleOptionsText(a_rLevel);
    oLoadSave.m_fPulseSpeed = 2.0f;
    oLoadSave.m_uLoadTitleTextId = oLegacySampleLoadTitleText;
    // Variables past the localisation manager's table: the summary sets
    // nothing and the pass-through value reads 0.
    for (std::uint32_t i = 0; i < oLoadSave.m_auTextVarIds.size(); ++i)
        oLoadSave.m_auTextVarIds[i] = 100 + i;
    oLoadSave.m_uDetailNodeG = SampleOptionsText(a_rLevel);
    oLegacyAddClassObject(a_rLevel, 2, 138, 1, oLegacyInterfaceLoadSaveData(oLoadSave));

    // Creation order gives the menu numbers: main page 5, sound 6, display 7, backdrop 8, controls
    // 9 to 11. A menu inserted between them would shift the later numbers, which are computed from
    // oLegacySampleOptionMenu further down.
    const oSLegacySampleMenu oMain = oLegacySampleMenu(
        a_rLevel, "OptionMenu", {"Language", "Sound", "Controls", "Display", "Defaults", "Accept"}, 0);
    const oSLegacySampleMenu oSound = oLegacySampleMenu(a_rLevel, "SoundMenu", {"Mode", "Music", "Effects", "Voices"}, 0);
    const oSLegacySampleMenu oDisplay = oLegacySampleMenu(a_rLevel, "DisplayMenu", {"Mode", "Value"}, 0);
    SampleOptionsSelectFirst(a_rLevel, oSound);
    SampleOptionsSelectFirst(a_rLevel, oDisplay);
    // The result is dropped because the backdrop has no buttons; the screen reaches it by number
    // alone.
    oLegacySampleMenu(a_rLevel, "OptionBackdrop", {}, 1);
    // A braced list is evaluated from left to right, so the three sub-pages get consecutive
    // numbers in this order.
    const oSLegacySampleMenu oSubPages[3] = {
        oLegacySampleMenu(a_rLevel, "ControlsMenuA", {"Tab", "Vibration", "0", "1", "2", "3", "4", "5", "6", "7"}, 0),
        oLegacySampleMenu(a_rLevel, "ControlsMenuB", {"Tab", "8", "9", "10", "11", "12", "13", "14", "15"}, 0),
        oLegacySampleMenu(a_rLevel, "ControlsMenuC", {"Tab", "16", "17", "18", "19", "20", "21", "22"}, 0)};

    oSLegacyInterfaceOption oOption;
    oOption.m_oBase = oLegacySampleInterfaceBase(oLegacyNoRef, oLegacySampleOptionMenu);
    oOption.m_auGroup1 = {SampleOptionsBar(a_rLevel, 10), SampleOptionsBar(a_rLevel, 10), SampleOptionsBar(a_rLevel, 10),
                          SampleOptionsBar(a_rLevel, 1), oMain.m_vButtons[0]};
    // Group 2: the sound page's items, vibration, defaults, the three texts,
    // the hidden node, the help text, kept, kept, accept, kept.
    oOption.m_auGroup2 = {oSound.m_vButtons[0],       oSound.m_vButtons[1], oSound.m_vButtons[2], oSound.m_vButtons[3],
                          oSubPages[0].m_vButtons[1], oMain.m_vButtons[4],  SampleOptionsText(a_rLevel),
                          SampleOptionsText(a_rLevel), SampleOptionsText(a_rLevel), SampleOptionsText(a_rLevel),
                          SampleOptionsText(a_rLevel), oLegacyNoRef,       oLegacyNoRef,         oMain.m_vButtons[5],
                          oLegacyNoRef};
    oOption.m_auLanguageCodes = {1, 2, 3, 4, 5};
    // Sound, display and backdrop menus: the three after the main page's.
    oOption.m_auMenuIndexes = {std::uint32_t(oLegacySampleOptionMenu + 1), std::uint32_t(oLegacySampleOptionMenu + 2),
                               std::uint32_t(oLegacySampleOptionMenu + 3)};
    // Buttons 1 to 3 of the main page open sound, controls and display; buttons 0, 4 and 5 went
    // into the two groups above.
    oOption.m_auPageItems = {oMain.m_vButtons[1], oMain.m_vButtons[2], oMain.m_vButtons[3]};
    oOption.m_uSubPageVarId = 100;
    // The count c runs on across the sub-pages, so each button lands at the index its name shows.
    // The first page skips its tab and vibration and fills 0 to 7, the second skips its tab and
    // fills 8 to 15, the third fills 16 to 22: 23 entries in all.
    for (int s = 0, c = 0; s < 3; ++s)
        for (std::size_t b = s == 0 ? 2 : 1; b < oSubPages[s].m_vButtons.size(); ++b)
            oOption.m_auCommandButtons[std::size_t(c++)] = oSubPages[s].m_vButtons[b];
    for (std::uint32_t& rKey : oOption.m_auKeyTexts)
        rKey = SampleOptionsText(a_rLevel);
    for (std::uint32_t s = 0; s < 3; ++s)
    {
        // Gives 9, 10 and 11, the numbers after the backdrop's 8; button 0 of each sub-page is its
        // tab.
        oOption.m_auControlsMenuIndexes[s] = std::uint32_t(oLegacySampleOptionMenu + 4) + s;
        oOption.m_auControlsTabs[s] = oSubPages[s].m_vButtons[0];
    }
    oOption.m_auDisplayMode = {oDisplay.m_vButtons[0], SampleOptionsText(a_rLevel)};
    oOption.m_auModeVarIds = {101, 102, 103};
    oOption.m_auDial = {oDisplay.m_vButtons[1], SampleOptionsText(a_rLevel)};
    oOption.m_uDialVarId = 104;
    oOption.m_uModeQuestionTextId = 0x40000000u;
    oLegacyAddClassObject(a_rLevel, 2, 133, 1, oLegacyInterfaceOptionData(oOption));
}
