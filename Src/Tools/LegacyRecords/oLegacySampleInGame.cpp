/*
 * Builds a level's in-game display and, separately, the trio menu's extra entry with its hook.
 * Both work by appending records whose references are worked out beforehand from how many objects
 * a class already holds, so counting and adding must stay in step. The display is filled in as one
 * struct, from icons and a hidden menu created on the way, and is written once complete. The trio
 * menu instead patches records the level already has, linking a button into an existing list.
 */
#include "Tools/LegacyRecords/oLegacySampleInGame.h"

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacyInGameRecords.h"
#include "Tools/LegacyRecords/oLegacyInterfaceRecords.h"
#include "Tools/LegacyRecords/oLegacySampleInterface.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"
#include "Tools/LegacyRecords/oLegacyUi2dPartRecords.h"
#include "Tools/LegacyRecords/oLegacyUi2dRecords.h"

#include <string>

namespace
{
// Probes indices from 0 until a lookup finds nothing, so the result is also the index that the
// next object added to the class will take. A class without objects gives 0.
std::uint32_t SampleInGameCount(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint8_t a_uCategory,
                                std::uint16_t a_uClassId)
{
    std::uint32_t n = 0;
    while (oLegacyClassObject(a_rLevel, a_uCategory, a_uClassId, n))
        ++n;
    return n;
}

// A scene node of the display (no parent, no geometry) of size 0.05 at a
// point of the unit square.
std::uint32_t SampleInGameIcon(std::vector<oSLegacyClassRecords>& a_rLevel, const std::string& a_sName, float a_fX,
                               float a_fY)
{
    // The reference is made before the node exists; no other (11, 3) object may be added between
    // this count and the add below, or it would name the wrong node.
    const std::uint32_t uRef = oLegacyRef(11, 3, SampleInGameCount(a_rLevel, 11, 3));
    oSLegacyLeafRecord oLeaf;
    oLeaf.m_oMatrix.m_afRight[0] = 0.05f;
    oLeaf.m_oMatrix.m_afUp[1] = 0.05f;
    oLeaf.m_oMatrix.m_afAt[2] = 0.05f;
    oLeaf.m_oMatrix.m_uFlags = 0;
    oLeaf.m_oMatrix.m_afPosition[0] = a_fX;
    oLeaf.m_oMatrix.m_afPosition[1] = a_fY;
    oLeaf.m_uFlags = 0x2; // hidden until an element shows it
    oLegacyAddClassObject(a_rLevel, 11, 3, 2, oLegacyNodeData(oLeaf, oLegacyNoRef, oLegacyNoRef, a_sName));
    return uRef;
}
} // namespace

void oLegacyAddSampleInGameDisplay(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    // The group has to name the display, whose record is only added at the end of this function,
    // so the reference comes first.
    const std::uint32_t uDisplay = oLegacyRef(2, 132);
    oSLegacyGroupRecord oGroup;
    oGroup.m_uFirstHook = uDisplay;
    oLegacyAddClassObject(a_rLevel, 4, 53, 1, oLegacyFrontEndData(oGroup, oLegacyNoRef));

    // Counted before the menu is made, so it is the index the new container takes: with three
    // containers present, the display drives menu 3.
    const std::int32_t iMenu = std::int32_t(SampleInGameCount(a_rLevel, 13, 19));
    // No words, so its button list stays empty; the 14 others are shared out below as seven texts
    // and seven boxes.
    const oSLegacySampleMenu oMenu = oLegacySampleMenu(a_rLevel, "InGame", {}, 14);
    oSLegacyInterfaceInGame oDisplay;
    oDisplay.m_oBase = oLegacySampleInterfaceBase(oLegacyNoRef, iMenu);
    // Only x varies, and it repeats every five icons: icon 7 stands at 0.06 + 0.06 * 2 = 0.18, the
    // same place as icon 2.
    for (std::size_t i = 0; i < oDisplay.m_auLifeIcons.size(); ++i)
        oDisplay.m_auLifeIcons[i] = SampleInGameIcon(a_rLevel, "HUD_LIFE_" + std::to_string(i),
                                                     0.06f + 0.06f * float(i % 5), 0.9f);
    oDisplay.m_uMoneyIcon = SampleInGameIcon(a_rLevel, "HUD_MONEY", 0.9f, 0.925f);
    oDisplay.m_uEnergyBar = SampleInGameIcon(a_rLevel, "HUD_ENERGY", 0.08f, 0.1f);
    oDisplay.m_uLevelItemIcon = SampleInGameIcon(a_rLevel, "HUD_ITEMS", 0.382f, 0.1f);
    oDisplay.m_uSpinner = SampleInGameIcon(a_rLevel, "HUD_SPINNER", 0.066f, 0.413f);
    oDisplay.m_uPowerFrame = SampleInGameIcon(a_rLevel, "HUD_POWER", 0.2f, 0.4f);
    for (std::size_t i = 0; i < oDisplay.m_auSelectIcons.size(); ++i)
        oDisplay.m_auSelectIcons[i] = SampleInGameIcon(a_rLevel, "HUD_SELECT_" + std::to_string(i), 0.879f, 0.5f);
    oDisplay.m_uSelectHalo = SampleInGameIcon(a_rLevel, "HUD_HALO", 0.879f, 0.5f);
    oDisplay.m_uHeroPowerPanel = SampleInGameIcon(a_rLevel, "HUD_POWERS", 0.879f, 0.25f);
    oDisplay.m_uCollectIcon = SampleInGameIcon(a_rLevel, "HUD_COLLECT", 0.9f, 0.789f);
    oDisplay.m_uTimerIcon = SampleInGameIcon(a_rLevel, "HUD_TIMER", 0.9f, 0.645f);
    // Text i is paired with the box seven places further on, so text 2 goes with other 9. Fewer
    // than 14 others would make this read past the list.
    for (std::size_t i = 0; i < 7; ++i)
    {
        oDisplay.m_auTexts[i] = oMenu.m_vOthers[i];
        oDisplay.m_auBoxes[i] = oMenu.m_vOthers[7 + i];
    }
    // Only the money has a variable in the sample's table.
    oDisplay.m_aiTextVars[0] = oLegacySampleInGameMoneyVariable;
    // Text 1 gets variable 101, text 2 gets 102 and so on, clear of the money's variable 0.
    for (std::size_t i = 1; i < oDisplay.m_aiTextVars.size(); ++i)
        oDisplay.m_aiTextVars[i] = std::int32_t(100 + i);
    for (std::size_t i = 0; i < oDisplay.m_aiHintValues.size(); ++i)
        oDisplay.m_aiHintValues[i] = std::int32_t(i);
    oDisplay.m_afGeneral = {0.05f, 0.05f, 0.1f, 0.0f, 0.06f, 0.0f, 0.04f, 0.0f, 0.0f};
    // The slide speed opens every block of values below but the spinner's, and the display time
    // comes second in the health, counters, selection and level item blocks. The position in each
    // block is what gives a value its meaning, so the order must be kept.
    const float fSlide = oLegacySampleInGameSlideSpeed, fTime = oLegacySampleInGameDisplayTime;
    oDisplay.m_afHealth = {fSlide, fTime, 0.1f, 0.9f, 1.0f, 1.2f, 0.5f, 5.0f, 5.0f, 50.0f, 50.0f};
    oDisplay.m_afEnergy = {fSlide, 90.0f, 0.1f, 0.25f, 20.0f};
    oDisplay.m_afPower = {fSlide, 2.0f, 1.0f, 0.02f, 1.0f, 0.2f};
    oDisplay.m_uShakeCount = 2;
    oDisplay.m_afSpinner = {0.0f, 1.0f};
    oDisplay.m_afCounters = {fSlide, fTime, 0.925f, 0.915f, 0.85f, 0.86f, 90.0f, 0.25f, 25.0f, 2.0f, 1.5f};
    oDisplay.m_afHint = {fSlide, 0.96f};
    oDisplay.m_afSelect = {fSlide, fTime, 20.0f, 10.0f, 0.879f};
    oDisplay.m_afHeroPowers = {fSlide, 0.879f};
    oDisplay.m_afLevelItem = {fSlide, fTime, 0.1f, 0.1f, 90.0f};
    oDisplay.m_fCollectWobbleAmplitude = 20.0f;
    oDisplay.m_fCollectWobbleSpeed = 35.0f;
    oDisplay.m_fCollectBoxX = 0.93f;
    oDisplay.m_fTimerBoxX = 0.94f;
    // Added last because the record is made from the finished struct; anything set on oDisplay
    // after this would be lost.
    oLegacyAddClassObject(a_rLevel, 2, 132, 1, oLegacyInterfaceInGameData(oDisplay));
}

void oLegacyAddSampleTrioMenu(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    // A fourth entry at the end of the first menu's buttons.
    // Its record: the 28-byte node part, the name (16-bit length and its
    // characters), then the button list.
    std::vector<std::uint8_t>* pMenu = oLegacyClassObject(a_rLevel, 13, 19, 0);
    // The name's length is stored low byte first. For "SampleMenu" the bytes are 10 and 0, so the
    // button list's reference is read at 30 + 10 = 40. A length of 0xFFFF yields no list, and the
    // button is then skipped.
    const std::size_t uName = pMenu && pMenu->size() >= 30 ? std::size_t((*pMenu)[28] | (*pMenu)[29] << 8) : 0;
    const std::uint32_t uButtonsList =
        pMenu && uName != 0xFFFF ? oLegacyRecordWord(*pMenu, 30 + uName) : oLegacyNoRef;
    // A reference packs the category in its low 6 bits, the class in the next 11 and the index
    // above them: 0x0002050D is category 13, class 20, index 1.
    std::vector<std::uint8_t>* pButtons =
        uButtonsList == oLegacyNoRef ? nullptr
                                     : oLegacyClassObject(a_rLevel, std::uint8_t(uButtonsList & 0x3F),
                                                          std::uint16_t((uButtonsList >> 6) & 0x7FF), uButtonsList >> 17);
    if (pButtons)
    {
        // A list's record holds its first child at byte 0, its last at 4 and their count at 8.
        const std::uint32_t uLast = oLegacyRecordWord(*pButtons, 4);
        const std::uint32_t uButton = oLegacyRef(13, 12, SampleInGameCount(a_rLevel, 13, 12));
        // The old last button's next link, at byte 12, is pointed at the new one. Only the index
        // of uLast is used, with the class taken to be text button (13, 12). These patches come
        // before the add, which may move the records that the pointers lead to.
        if (std::vector<std::uint8_t>* pLast = oLegacyClassObject(a_rLevel, 13, 12, uLast >> 17))
            oLegacySetRecordWord(*pLast, 12, uButton);
        oLegacySetRecordWord(*pButtons, 4, uButton);
        oLegacySetRecordWord(*pButtons, 8, oLegacyRecordWord(*pButtons, 8) + 1);
        oSLegacyNode2dRecord oNode;
        oNode.m_uKind = 2;
        oNode.m_uFlags = 0x02;
        oNode.m_uHorizontalAlign = oNode.m_uVerticalAlign = 1;
        oNode.m_uParent = uButtonsList;
        // The back link completes the chain: old last and new button name each other, and the list
        // names the new one as its last.
        oNode.m_uPrevious = uLast;
        oNode.m_fX = 0.5f;
        oNode.m_fY = 0.3f;
        oSLegacyText2dRecord oText;
        oText.m_sText = "Level 4";
        oText.m_fBoxWidth = 0.3f;
        oText.m_fBoxHeight = 0.08f;
        oLegacyAddClassObject(a_rLevel, 13, 12, 2, oLegacyTextButton2dData(oNode, oText, 0xFF00FFFFu));
    }
    // Hook and life name each other, so both references are needed before either record can be
    // written. This part does not depend on the button having been added.
    const std::uint32_t uHook = oLegacyRef(2, 105), uLife = oLegacyRef(3, 101);
    oSLegacyHookRecord oHook;
    oHook.m_uLife = uLife;
    oLegacyAddClassObject(a_rLevel, 2, 105, 1, oLegacyHookData(oHook));
    oLegacyAddClassObject(a_rLevel, 3, 101, 1, oLegacyHookLifeData(uHook, oLegacyNoRef, 0));
    oSLegacyGroupRecord oGroup;
    oGroup.m_uFirstHook = uHook;
    oLegacyAddClassObject(a_rLevel, 4, 47, 1, oLegacyGroupData(oGroup));
}
