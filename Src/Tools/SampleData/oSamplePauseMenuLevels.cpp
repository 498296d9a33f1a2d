/*
 * Builds UI levels in memory and saves them as level text under the root: the pause menu, the
 * options menu, the chapter save select, the credits and their three line kinds, together with two
 * binary save slots. The level writers share one shape: add the text styles, fill a screen's
 * element tree, add the screen, then save through one helper. Places are given as centre x, centre
 * y, width and height, as fractions of the parent element, so moving a frame moves its whole
 * content. Nothing is shared between writers but the root path, and the first failure ends the
 * run.
 */
#include "oSamplePauseMenuLevels.h"

#include "oSampleCredits.h"
#include "oSampleMainMenu.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Files/oWholeFile.h"
#include "Kernel/Math/oCFloatRect.h"
#include "Engine/Ui/Game/oC2dPictureDescs.h"
#include "Engine/Ui/Game/oC2dTextDescs.h"
#include "Engine/Ui/Game/oC2dUiGameObjects.h"
#include "Engine/Ui/Game/oCUIGameButtonDesc.h"
#include "Engine/Ui/Game/oCUINavigableDescs.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Game/FrontEnd/oCQ1GameSaveSlot.h"

#include <cstdint>

namespace
{
// Joins root and file name as they are, so the root must already end with a backslash. The result
// of the save is passed straight back, and each level writer returns it as its own.
bool PauseSaveLevel(oCGameLevel& a_rLevel, const std::string& a_sRoot, const char* a_pFile)
{
    // Levels the level manager loads carry an identifier and links.
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    return a_rLevel.SaveLevelText(oCString(oSStringRef(a_sRoot + a_pFile)), 0, &oIdentifier, &oLinks);
}

// The button covers its whole parent, so the parent's size decides the clickable area. It is
// returned so that a caller can still change it, as the prompts do to take it out of navigation.
oCUIGameButtonDesc* PauseAddButton(oC2dElementDesc& a_rParent)
{
    auto* pButton = oSampleAddUiElement<oCUIGameButtonDesc>(a_rParent, "BUTTON");
    oSamplePlaceUiElement(*pButton, 0.5f, 0.5f, 1.0f, 1.0f);
    return pButton;
}

// A prompt of the bottom bar: its label and a button outside any zone.
void PauseAddPrompt(oC2dElementDesc& a_rParent, const char* a_pName, const char* a_pText, float a_fX, const char* a_pStyle)
{
    auto* pPrompt = oSampleAddUiElement<oC2dElementDesc>(a_rParent, a_pName);
    oSamplePlaceUiElement(*pPrompt, a_fX, 0.5f, 0.2f, 1.0f);
    PauseAddButton(*pPrompt)->m_bNavigable = false;
    oSampleAddLabel(*pPrompt, "LABEL", a_pText, a_pStyle);
}

// "MAIN_BG": the menu picture across the screen, tinted so that the paused
// game shows dimmed behind the menu; hidden until a menu shows it. Twice as
// tall as the 16:9 screen, it covers the letterbox bars of a narrower window
// (4:3, 16:10) as well.
void PauseAddMenuBackground(oC2dElementDesc& a_rRoot)
{
    auto* pBackground = oSampleAddLoadingPicture(a_rRoot, "MAIN_BG", 2.0f);
    pBackground->m_oTint = oCColor(0.0f, 0.0f, 0.0f, 0.5f);
    pBackground->m_bVisible = false;
}

// a_fY is the centre of a frame a tenth of the parent high: 0.12 gives a title from 0.07 to 0.17.
// a_pStyle is the name of a text style that the calling writer adds to the same level.
void PauseAddTitle(oC2dElementDesc& a_rParent, const char* a_pText, const char* a_pStyle, float a_fY)
{
    auto* pTitleFrame = oSampleAddUiElement<oC2dElementDesc>(a_rParent, "TITLE_FRAME");
    oSamplePlaceUiElement(*pTitleFrame, 0.5f, a_fY, 0.6f, 0.1f);
    oSampleAddLabel(*pTitleFrame, "TITLE", a_pText, a_pStyle);
}

bool WritePauseMenu(const std::string& a_sRoot)
{
    oCGameLevel oLevel;
    // Labels refer to these styles by name, so renaming one means changing the strings passed to
    // the labels and prompts below too.
    oLevel.AddObject(oSampleNewUiTextStyle("PauseTitleStyle", 0.06f, oCColor(1.0f, 0.93f, 0.75f, 1.0f),
                                           oEGfxAlign::Center));
    oLevel.AddObject(oSampleNewUiTextStyle("PauseEntryStyle", 0.035f, oCColor(1.0f, 1.0f, 1.0f, 1.0f),
                                           oEGfxAlign::Center));
    auto* pScreen = oSampleNewUiScreen("PauseMenu", "PAUSE_MENU");
    oC2dElementDesc& rRoot = pScreen->m_oRootElement;
    PauseAddMenuBackground(rRoot);
    PauseAddTitle(rRoot, "Pause", "PauseTitleStyle", 0.12f);

    auto* pStandard = oSampleAddUiElement<oC2dElementDesc>(rRoot, "STANDARD_FRAME");
    oSamplePlaceUiElement(*pStandard, 0.5f, 0.5f, 1.0f, 1.0f);
    // Both this frame and "KINEMATIC_FRAME" are saved hidden, so the level as written shows
    // neither body, only the title and the bottom bar. Whoever opens the menu has to make the
    // wanted frame visible.
    pStandard->m_bVisible = false;
    auto* pCenter = oSampleAddUiElement<oC2dElementDesc>(*pStandard, "CENTER_FRAME");
    // Centre 0.53 and height 0.7 span 0.18 to 0.88, which clears the title above (down to 0.17)
    // and the bottom bar below (from 0.91).
    oSamplePlaceUiElement(*pCenter, 0.5f, 0.53f, 0.4f, 0.7f);
    oSampleAddFramedPanel(*pCenter, "CENTER_BG", 0.5f, 0.5f, 1.0f, 1.0f, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    auto* pMenu = oSampleAddUiElement<oCUINavigableZoneDesc>(*pCenter, "MENU");
    oSamplePlaceUiElement(*pMenu, 0.5f, 0.5f, 0.8f, 0.9f);
    // The entries in the order they show, by group; the menu hides those
    // its situation does not offer and lays the others out.
    struct oSEntry
    {
        const char* m_pName;
        const char* m_pText;
        int m_iGroup;
    };
    // The table must stay sorted by group. Rows are laid out group by group, but the up and down
    // links follow the table's order, so an entry out of place would make the focus jump between
    // groups.
    const oSEntry aEntries[] = {
        {"BT_RESUME", "Resume", 0},         {"BT_OPTIONS", "Options", 1},   {"BT_DIFFICULTY", "Difficulty", 1},
        {"BT_COMBOS", "Combos", 1},         {"BT_COLLECTION", "Collection", 1}, {"BT_TUTORIAL", "Tutorial", 1},
        {"BT_GIVE_UP", "Abandon", 2},       {"BT_QUIT_TO_MAP", "Map", 2}, {"BT_QUIT", "Quit", 2}};
    constexpr int kiEntries = int(sizeof(aEntries) / sizeof(aEntries[0]));
    const char* const apGroups[] = {"NAV_ZONE_SUB_LAYOUT_RESUME", "NAV_ZONE_SUB_LAYOUT_OPTIONS",
                                    "NAV_ZONE_SUB_LAYOUT_QUIT"};
    // Each row is 0.1 of the menu's height, so these are the row counts of the groups, 1, 5 and 3,
    // times 0.1. With the two gaps of 0.05 they add up to exactly 1.0. A new entry needs its
    // group's height raised, and room found for it elsewhere.
    const float afGroupHeights[] = {0.1f, 0.5f, 0.3f};
    float fGroupY = 0.0f;
    for (int iGroup = 0; iGroup < 3; ++iGroup)
    {
        auto* pGroup = oSampleAddUiElement<oC2dElementDesc>(*pMenu, apGroups[iGroup]);
        // fGroupY is the group's top edge, hence the added half height to get its centre. The
        // three groups come out centred at 0.05, 0.4 and 0.85, with tops at 0, 0.15 and 0.7.
        oSamplePlaceUiElement(*pGroup, 0.5f, fGroupY + 0.5f * afGroupHeights[iGroup], 1.0f, afGroupHeights[iGroup]);
        fGroupY += afGroupHeights[iGroup] + 0.05f;
        int iRow = 0;
        for (int i = 0; i < kiEntries; ++i)
        {
            if (aEntries[i].m_iGroup != iGroup)
                continue;
            auto* pEntry = oSampleAddUiElement<oCUINavigableDesc>(*pGroup, aEntries[i].m_pName);
            // An entry is placed within its group, not within the menu, so the common row height
            // is divided by the group's. In the options group a row is 0.1 / 0.5 = 0.2, and its
            // second row is centred at 1.5 * 0.2 = 0.3.
            const float fRow = 0.1f / afGroupHeights[iGroup];
            oSamplePlaceUiElement(*pEntry, 0.5f, (float(iRow) + 0.5f) * fRow, 1.0f, fRow);
            // The neighbours come from the whole table, not from the group, so the focus crosses
            // groups: down from "BT_TUTORIAL" leads to "BT_GIVE_UP". The first entry gets no up
            // link and the last no down link, so the list does not wrap. A link is only a name, so
            // it may point to an entry that is added later.
            if (i > 0)
                pEntry->m_sUpName = oCString(aEntries[i - 1].m_pName);
            if (i + 1 < kiEntries)
                pEntry->m_sDownName = oCString(aEntries[i + 1].m_pName);
            auto* pBg = oSampleAddPanelPicture(*pEntry, "BG", oCColor(1.0f, 0.8f, 0.35f, 1.0f), true);
            oSamplePlaceUiElement(*pBg, 0.5f, 0.5f, 1.0f, 0.9f);
            // The highlight starts hidden on every entry, so no row looks focused until the menu
            // shows one.
            pBg->m_bVisible = false;
            oSampleAddLabel(*pEntry, "LABEL", aEntries[i].m_pText, "PauseEntryStyle");
            PauseAddButton(*pEntry);
            // Counts only the entries placed in this group; the skipped ones must not leave empty
            // rows.
            ++iRow;
        }
    }
    auto* pKinematic = oSampleAddUiElement<oC2dElementDesc>(rRoot, "KINEMATIC_FRAME");
    oSamplePlaceUiElement(*pKinematic, 0.5f, 0.5f, 1.0f, 1.0f);
    pKinematic->m_bVisible = false;
    auto* pBottom = oSampleAddUiElement<oC2dElementDesc>(rRoot, "BOTTOM_FRAME");
    oSamplePlaceUiElement(*pBottom, 0.5f, 0.94f, 1.0f, 0.06f);
    PauseAddPrompt(*pBottom, "BACK_INPUT", "Back", 0.15f, "PauseEntryStyle");
    PauseAddPrompt(*pBottom, "SELECT_INPUT", "Select", 0.85f, "PauseEntryStyle");
    oLevel.AddObject(pScreen);
    return PauseSaveLevel(oLevel, a_sRoot, "Ui\\Menus\\PauseMenu.level.ot");
}

bool WriteOptionsMenu(const std::string& a_sRoot)
{
    oCGameLevel oLevel;
    oLevel.AddObject(oSampleNewUiTextStyle("OptionsTitleStyle", 0.06f, oCColor(1.0f, 0.93f, 0.75f, 1.0f),
                                           oEGfxAlign::Center));
    oLevel.AddObject(oSampleNewUiTextStyle("OptionsTabStyle", 0.03f, oCColor(1.0f, 1.0f, 1.0f, 1.0f),
                                           oEGfxAlign::Center));
    auto* pScreen = oSampleNewUiScreen("OptionMenu", "OPTION_MENU");
    oC2dElementDesc& rRoot = pScreen->m_oRootElement;
    PauseAddMenuBackground(rRoot);
    auto* pBlack = oSampleAddPanelPicture(rRoot, "BLACK", oCColor(0.0f, 0.0f, 0.0f, 1.0f), true);
    pBlack->m_bVisible = false;

    // Everything except the two full backdrops, "MAIN_BG" and "BLACK", hangs under this frame, so
    // the content can be shown or hidden without touching them.
    auto* pContent = oSampleAddUiElement<oC2dElementDesc>(rRoot, "CONTENT_FRAME");
    oSamplePlaceUiElement(*pContent, 0.5f, 0.5f, 1.0f, 1.0f);
    PauseAddTitle(*pContent, "Options", "OptionsTitleStyle", 0.08f);

    // The tabs side by side, game to remaster: the cells of the zone
    // "CATEGORIES_FRAME_PC", linked left and right (no wrap).
    auto* pTabs = oSampleAddUiElement<oCUINavigableZoneDesc>(*pContent, "CATEGORIES_FRAME_PC");
    oSamplePlaceUiElement(*pTabs, 0.5f, 0.2f, 0.8f, 0.08f);
    // Each pair is the element's name, which the links also use, and the text of its label. The
    // loops below count to 4, so a new tab needs them, the tab width and the right link's limit
    // changed as well.
    const char* const apTabs[][2] = {{"CATEG_0_BUTTON", "Game"},
                                     {"CATEG_1_BUTTON", "Controls"},
                                     {"CATEG_2_BUTTON", "Audio"},
                                     {"CATEG_3_BUTTON", "Remaster"}};
    for (int i = 0; i < 4; ++i)
    {
        auto* pTab = oSampleAddUiElement<oCUINavigableDesc>(*pTabs, apTabs[i][0]);
        // Four cells of 0.25 centred at 0.125, 0.375, 0.625 and 0.875. The width of 0.24 leaves a
        // gap of 0.01 between neighbours.
        oSamplePlaceUiElement(*pTab, 0.125f + 0.25f * float(i), 0.5f, 0.24f, 1.0f);
        if (i > 0)
            pTab->m_sLeftName = oCString(apTabs[i - 1][0]);
        if (i < 3)
            pTab->m_sRightName = oCString(apTabs[i + 1][0]);
        oSampleAddPanelPicture(*pTab, "BG", oCColor(0.0f, 0.0f, 0.0f, 1.0f), true);
        auto* pShadow = oSampleAddPanelPicture(*pTab, "BG_SHADOW", oCColor(0.0f, 0.0f, 0.0f, 0.4f), true);
        // The centre lies beyond 1.0 on purpose: the strip runs from 1.02 to 1.14 of the tab's
        // height, just below its lower edge.
        oSamplePlaceUiElement(*pShadow, 0.5f, 1.08f, 1.0f, 0.12f);
        pShadow->m_bVisible = false;
        oSampleAddLabel(*pTab, "LABEL", apTabs[i][1], "OptionsTabStyle");
        // Only the last tab, "Remaster", carries the notification mark, a small hidden picture in
        // its upper right corner.
        if (i == 3)
        {
            auto* pNotice =
                oSampleAddPanelPicture(*pTab, "NOTIFICATION", oCColor(0.9f, 0.25f, 0.25f, 1.0f), true);
            oSamplePlaceUiElement(*pNotice, 0.95f, 0.15f, 0.06f, 0.3f);
            pNotice->m_bVisible = false;
        }
        PauseAddButton(*pTab);
    }
    for (const char* pName : {"LEFT_INPUT", "RIGHT_INPUT"})
    {
        auto* pInput = oSampleAddPanelPicture(*pContent, pName, oCColor(1.0f, 1.0f, 1.0f, 1.0f), true);
        // The first letter of the name picks the side. The tabs span 0.1 to 0.9 of the width, so
        // 0.07 and 0.93 put the pictures just outside them, at the same height.
        oSamplePlaceUiElement(*pInput, pName[0] == 'L' ? 0.07f : 0.93f, 0.2f, 0.02f, 0.05f);
    }
    for (int i = 0; i < 4; ++i)
    {
        // Spells "CATEG_0_FRAME" to "CATEG_3_FRAME", whose digits match the tabs' names. One
        // character holds the digit, so this works up to index 9, and the closing zero is needed
        // because the array is read as a C string.
        const char aFrame[] = {'C', 'A', 'T', 'E', 'G', '_', char('0' + i), '_', 'F', 'R', 'A', 'M', 'E', '\0'};
        auto* pFrame = oSampleAddUiElement<oC2dElementDesc>(*pContent, aFrame);
        // Spans 0.28 to 0.88, between the lower edge of the tabs (0.24) and the restart note (from
        // 0.88). The four frames lie on top of each other, so only one should be visible at a
        // time; the first one starts out.
        oSamplePlaceUiElement(*pFrame, 0.5f, 0.58f, 0.8f, 0.6f);
        pFrame->m_bVisible = i == 0;
        // The zone is saved empty. The option lines are levels of their own, whose "LINE" cell
        // joins the zone it is built in.
        auto* pZone = oSampleAddUiElement<oCUINavigableZoneDesc>(*pFrame, "NAVIGATION_FRAME");
        oSamplePlaceUiElement(*pZone, 0.5f, 0.5f, 1.0f, 1.0f);
        // The controller pictures belong to the "Controls" category. They are siblings of the
        // zone, share one place and all start hidden, so one can be shown without the others.
        if (i == 1)
            for (const char* pName : {"XONE_CONTROLLER", "PS4_CONTROLLER", "SWITCH_CONTROLLER"})
            {
                auto* pPicture =
                    oSampleAddPanelPicture(*pFrame, pName, oCColor(0.6f, 0.6f, 0.6f, 1.0f), false);
                oSamplePlaceUiElement(*pPicture, 0.5f, 0.5f, 0.5f, 0.8f);
                pPicture->m_bVisible = false;
            }
    }
    auto* pReboot = oSampleAddLabel(*pContent, "NEED_REBOOT_TITLE", "* after a restart", "OptionsTabStyle");
    oSamplePlaceUiElement(*pReboot, 0.5f, 0.9f, 0.6f, 0.04f);
    pReboot->m_bVisible = false;
    auto* pBottom = oSampleAddUiElement<oC2dElementDesc>(*pContent, "BOTTOM_FRAME");
    oSamplePlaceUiElement(*pBottom, 0.5f, 0.96f, 1.0f, 0.06f);
    PauseAddPrompt(*pBottom, "BACK_INPUT", "Back", 0.15f, "OptionsTabStyle");
    PauseAddPrompt(*pBottom, "OTHER_INPUT", "Reset", 0.5f, "OptionsTabStyle");
    PauseAddPrompt(*pBottom, "SELECT_INPUT", "Select", 0.85f, "OptionsTabStyle");
    oLevel.AddObject(pScreen);
    return PauseSaveLevel(oLevel, a_sRoot, "Ui\\Menus\\OptionMenuUiDesc.level.ot");
}

bool WriteChapterSaveSelect(const std::string& a_sRoot)
{
    oCGameLevel oLevel;
    oLevel.AddObject(oSampleNewUiTextStyle("ChapterTitleStyle", 0.05f, oCColor(1.0f, 0.93f, 0.75f, 1.0f),
                                           oEGfxAlign::Center));
    oLevel.AddObject(oSampleNewUiTextStyle("ChapterRowStyle", 0.03f, oCColor(1.0f, 1.0f, 1.0f, 1.0f),
                                           oEGfxAlign::Left));
    auto* pScreen = oSampleNewUiScreen("Cheat_SaveSelectMenu", "CHEAT_SAVE_SELECT_MENU");
    oC2dElementDesc& rRoot = pScreen->m_oRootElement;
    PauseAddTitle(rRoot, "Chapters", "ChapterTitleStyle", 0.1f);
    // The row the menu copies per file (never shown itself): a navigable
    // with its highlight "BG", its "TITLE" and its "BUTTON".
    auto* pLeft = oSampleAddUiElement<oC2dElementDesc>(rRoot, "LEFT_FRAME");
    oSamplePlaceUiElement(*pLeft, 0.5f, 0.5f, 0.6f, 0.7f);
    // Hiding the frame, not the template, leaves the template's own visible flag alone, so a copy
    // placed in another frame is not hidden by this one.
    pLeft->m_bVisible = false;
    auto* pTemplate = oSampleAddUiElement<oCUINavigableDesc>(*pLeft, "CHAPTER_TEMPLATE_FRAME");
    oSamplePlaceUiElement(*pTemplate, 0.5f, 0.05f, 1.0f, 0.1f);
    auto* pBg = oSampleAddPanelPicture(*pTemplate, "BG", oCColor(1.0f, 0.8f, 0.35f, 1.0f), true);
    pBg->m_bVisible = false;
    oSampleAddLabel(*pTemplate, "TITLE", "", "ChapterRowStyle");
    PauseAddButton(*pTemplate);
    auto* pScroll = oSampleAddUiElement<oC2dElementDesc>(rRoot, "SCROLL_FRAME");
    oSamplePlaceUiElement(*pScroll, 0.5f, 0.55f, 0.6f, 0.7f);
    // Saved without rows: this is the visible zone, while the template stays in the hidden frame.
    auto* pRows = oSampleAddUiElement<oCUINavigableZoneDesc>(*pScroll, "CHAPTERS_FRAME");
    oSamplePlaceUiElement(*pRows, 0.5f, 0.5f, 1.0f, 1.0f);
    oLevel.AddObject(pScreen);
    return PauseSaveLevel(oLevel, a_sRoot, "Ui\\Menus\\Cheat_SaveSelectMenu.level.ot");
}

// Two save slots the chapter save select lists: chapters 1 and 2 on normal,
// nothing played yet.
bool WriteCheatSaves(const std::string& a_sRoot)
{
    const std::string sFolder = a_sRoot + "_Cheat_Saves\\";
    if (!oCreateFolderRecursive(oSStringRef(sFolder), false))
        return false;
    for (std::uint32_t uChapter : {1u, 2u})
    {
        oCQ1GameSaveSlot oSlot;
        oSlot.m_uChapter = uChapter;
        oSlot.m_uDifficulty = 1;
        oSlot.m_uLowestDifficulty = 1;
        oCTVector<std::uint8_t> vBytes;
        const std::string sFile = sFolder + "Chapter_" + std::to_string(uChapter);
        // A failure to serialize or to write stops at once, and a slot already written stays on
        // disk. The buffer is new for each chapter, so no bytes carry over from the slot before.
        if (!SaveToBinaryBuffer(&oSlot, vBytes) ||
            !oWriteFileBytes(sFile.c_str(), vBytes.Data(), static_cast<std::uint32_t>(vBytes.Count())))
            return false;
    }
    return true;
}
} // namespace

namespace
{
// One line kind: the line window "LINE" (a share of the screen's height)
// with its label in its upper half, which the credits resize to the text.
bool WriteCreditsLine(const std::string& a_sRoot, const char* a_pFile, const char* a_pStyle, float a_fSize,
                      const oCColor& a_rColor, float a_fHeight)
{
    oCGameLevel oLevel;
    oLevel.AddObject(oSampleNewUiTextStyle(a_pStyle, a_fSize, a_rColor, oEGfxAlign::Center));
    auto* pScreen = oSampleNewUiScreen("CreditsLine", "LINE");
    oC2dElementDesc& rRoot = pScreen->m_oRootElement;
    // Half the height as centre puts the window's top edge at 0: a height of 0.16 is centred at
    // 0.08. The callers pass a height of twice the text size, such as 0.16 for 0.08, so the
    // label's upper half matches the text.
    oSamplePlaceUiElement(rRoot, 0.5f, 0.5f * a_fHeight, 1.0f, a_fHeight);
    oSamplePlaceUiElement(*oSampleAddLabel(rRoot, "LABEL", "", a_pStyle), 0.5f, 0.25f, 1.0f, 0.5f);
    oLevel.AddObject(pScreen);
    return PauseSaveLevel(oLevel, a_sRoot, a_pFile);
}

// "CREDITS": "FADE" holds the whole screen, which fades out with it at the
// end: the black "BACKGROUND" and "MOVING_FRAME", starting under the
// screen's middle with "LINE_FRAME" at its top; "BACK_BUTTON" at the
// lower right.
bool WriteCredits(const std::string& a_sRoot)
{
    oCGameLevel oLevel;
    oLevel.AddObject(oSampleNewUiTextStyle("CreditsBackStyle", 0.03f, oCColor(1.0f, 1.0f, 1.0f, 1.0f),
                                           oEGfxAlign::Center));
    auto* pScreen = oSampleNewUiScreen("Credits", "CREDITS");
    oC2dElementDesc& rRoot = pScreen->m_oRootElement;
    // The end's credits fade in over it before they scroll.
    rRoot.m_fFadeTime = 0.5f;
    auto* pFade = oSampleAddUiElement<oC2dElementDesc>(rRoot, "FADE");
    oSamplePlaceUiElement(*pFade, 0.5f, 0.5f, 1.0f, 1.0f);
    pFade->m_fFadeTime = 1.0f;
    oSampleAddPanelPicture(*pFade, "BACKGROUND", oCColor(0.0f, 0.0f, 0.0f, 1.0f), true)->m_fFadeTime = 0.5f;
    auto* pMoving = oSampleAddUiElement<oC2dElementDesc>(*pFade, "MOVING_FRAME");
    // Centre 1.0 with height 1.0 spans 0.5 to 1.5 of the screen, so the lower half begins below
    // the visible area.
    oSamplePlaceUiElement(*pMoving, 0.5f, 1.0f, 1.0f, 1.0f);
    auto* pLines = oSampleAddUiElement<oC2dElementDesc>(*pMoving, "LINE_FRAME");
    oSamplePlaceUiElement(*pLines, 0.5f, 0.5f, 1.0f, 1.0f);
    // The back button sits beside "MOVING_FRAME", not in it, so it stays in place while the lines
    // scroll, yet it still fades with the rest.
    auto* pBack = oSampleAddUiElement<oC2dElementDesc>(*pFade, "BACK_FRAME");
    oSamplePlaceUiElement(*pBack, 0.9f, 0.94f, 0.15f, 0.06f);
    // Built by hand rather than with PauseAddButton because this button has a name of its own,
    // "BACK_BUTTON".
    auto* pButton = oSampleAddUiElement<oCUIGameButtonDesc>(*pBack, "BACK_BUTTON");
    oSamplePlaceUiElement(*pButton, 0.5f, 0.5f, 1.0f, 1.0f);
    pButton->m_bNavigable = false;
    oSampleAddLabel(*pBack, "LABEL", "Back", "CreditsBackStyle");
    oLevel.AddObject(pScreen);
    return PauseSaveLevel(oLevel, a_sRoot, "Ui\\Menus\\CreditsUiDesc.level.ot");
}
} // namespace

bool oSampleWritePauseMenuLevels(const std::string& a_sRoot)
{
    // The folder must come first, since the levels are saved into it; the save slots create their
    // own. The chain stops at the first step that fails: later files are not written, and earlier
    // ones are left as they are.
    return oCreateFolderRecursive(oSStringRef(a_sRoot + "Ui\\Menus\\"), false) && WritePauseMenu(a_sRoot) &&
           WriteOptionsMenu(a_sRoot) && WriteChapterSaveSelect(a_sRoot) &&
           WriteCheatSaves(a_sRoot) && WriteCredits(a_sRoot) && oSampleWriteCreditsTable(a_sRoot) &&
           WriteCreditsLine(a_sRoot, "Ui\\Menus\\CreditsBigTitleUiDesc.level.ot", "CreditsBigTitleStyle", 0.08f,
                            oCColor(1.0f, 0.8f, 0.35f, 1.0f), 0.16f) &&
           WriteCreditsLine(a_sRoot, "Ui\\Menus\\CreditsTitleUiDesc.level.ot", "CreditsTitleStyle", 0.05f,
                            oCColor(1.0f, 0.93f, 0.75f, 1.0f), 0.1f) &&
           WriteCreditsLine(a_sRoot, "Ui\\Menus\\CreditsNameUiDesc.level.ot", "CreditsNameStyle", 0.035f,
                            oCColor(1.0f, 1.0f, 1.0f, 1.0f), 0.07f);
}
