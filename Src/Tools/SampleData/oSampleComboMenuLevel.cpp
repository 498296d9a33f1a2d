/*
 * Builds the combo menu's screen as a tree of UI elements and saves it as a text level. One table
 * of six combos drives both the grid of selectable windows on the left and the hidden templates
 * that hold each combo's description and large picture. The panel on the right has empty or hidden
 * elements, to be filled for the focused combo. Text styles and navigation neighbours are linked
 * by name, so the strings must agree across the whole screen. Positions and sizes are fractions of
 * the parent element.
 */
#include "oSampleComboMenuLevel.h"

#include "oSampleMainMenu.h"

#include "Common/Files/oFileSystem.h"
#include "Kernel/Math/oCFloatRect.h"
#include "Engine/Ui/Game/oC2dPictureDescs.h"
#include "Engine/Ui/Game/oC2dTextDescs.h"
#include "Engine/Ui/Game/oC2dUiGameObjects.h"
#include "Engine/Ui/Game/oCUIGameButtonDesc.h"
#include "Engine/Ui/Game/oCUINavigableDescs.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"

namespace
{
// One combo: its window in the grid, its hidden template, and the text and colour shown for it.
struct oSSampleCombo
{
    const char* m_pWindow;
    const char* m_pTemplate;
    const char* m_pDescription;
    oCColor m_cColour;
};

// The index decides the place in the grid: row i / 2, column i % 2. The names repeat it, so entry
// 3 sits in row 1, column 1 as "COMBO_1_1" and its template begins with "3_". Reordering entries
// without renaming them would break that match.
const oSSampleCombo ComboSampleCombos[6] = {
    {"COMBO_0_0", "0_MASSUE_TEMPLATE", "One heavy blow that stuns.", oCColor(0.85f, 0.35f, 0.25f, 1.0f)},
    {"COMBO_0_1", "1_MARTEAU_PILON_TEMPLATE", "A jump and a blow on the ground.", oCColor(0.95f, 0.7f, 0.2f, 1.0f)},
    {"COMBO_1_0", "2_TWISTER_TEMPLATE", "A spin that sweeps the foes around.", oCColor(0.3f, 0.7f, 0.35f, 1.0f)},
    {"COMBO_1_1", "3_TWISTER_FUSION_TEMPLATE", "Both heroes spin together.", oCColor(0.25f, 0.6f, 0.85f, 1.0f)},
    {"COMBO_2_0", "4_TAUPE_TEMPLATE", "Dig in and burst out under the foes.", oCColor(0.6f, 0.4f, 0.25f, 1.0f)},
    {"COMBO_2_1", "5_WUFFEL_TEMPLATE", "A throw of the little friend.", oCColor(0.7f, 0.35f, 0.8f, 1.0f)}};

// The padlock's colour: a dark square over a locked combo's picture.
const oCColor ComboLockColour(0.12f, 0.12f, 0.14f, 1.0f);
} // namespace

bool oSampleWriteComboMenuLevel(const std::string& a_sRoot)
{
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Ui\\Menus\\"), false))
        return false;
    oCGameLevel oLevel;
    // The labels below pick these styles by name; a renamed style has to be renamed in each label
    // that uses it.
    oLevel.AddObject(oSampleNewUiTextStyle("ComboTitleStyle", 0.06f, oCColor(1.0f, 0.93f, 0.75f, 1.0f),
                                           oEGfxAlign::Center));
    oLevel.AddObject(oSampleNewUiTextStyle("ComboNameStyle", 0.045f, oCColor(1.0f, 0.93f, 0.75f, 1.0f),
                                           oEGfxAlign::Left));
    oLevel.AddObject(oSampleNewUiTextStyle("ComboTextStyle", 0.03f, oCColor(1.0f, 1.0f, 1.0f, 1.0f),
                                           oEGfxAlign::Left));
    auto* pScreen = oSampleNewUiScreen("ComboMenu", "COMBO_MENU");
    oC2dElementDesc& rRoot = pScreen->m_oRootElement;
    auto* pBackground = oSampleAddLoadingPicture(rRoot, "MAIN_BG");
    pBackground->m_oTint = oCColor(0.0f, 0.0f, 0.0f, 0.5f);
    pBackground->m_bVisible = false;
    auto* pTitleFrame = oSampleAddUiElement<oC2dElementDesc>(rRoot, "TITLE_FRAME");
    oSamplePlaceUiElement(*pTitleFrame, 0.5f, 0.08f, 0.6f, 0.1f);
    oSampleAddLabel(*pTitleFrame, "TITLE", "Combos", "ComboTitleStyle", 0.5f, 0.5f, 1.0f, 1.0f);

    auto* pMiddle = oSampleAddUiElement<oC2dElementDesc>(rRoot, "MIDDLE_FRAME");
    // Centred at 0.53 with height 0.76, the frame spans 0.15 to 0.91 and so starts just under the
    // title, which ends at 0.13.
    oSamplePlaceUiElement(*pMiddle, 0.5f, 0.53f, 0.9f, 0.76f);
    // The panel's rim tinted to the main menu's dark blue: the current
    // combo's light frame stands out on it.
    oSampleAddPanelPicture(*pMiddle, "MIDDLE_BG", oCColor(0.12f, 0.19f, 0.56f, 1.0f), true, 0.5f, 0.5f, 1.0f,
                           1.0f);
    // The six combos in three rows of two.
    auto* pLeft = oSampleAddUiElement<oCUINavigableZoneDesc>(*pMiddle, "LEFT_FRAME");
    // The left zone spans 0.03 to 0.43 of the panel's width and the right frame 0.45 to 0.97, so
    // widening either one soon makes them overlap.
    oSamplePlaceUiElement(*pLeft, 0.23f, 0.5f, 0.4f, 0.9f);
    for (int i = 0; i < 6; ++i)
    {
        const int iRow = i / 2, iColumn = i % 2;
        auto* pCombo = oSampleAddUiElement<oCUINavigableDesc>(*pLeft, ComboSampleCombos[i].m_pWindow);
        // Row centres fall at 1/6, 1/2 and 5/6 and column centres at 0.25 and 0.75. A window is
        // 0.46 by 0.3 in cells of 0.5 by 0.333, which leaves a small gap between neighbours.
        oSamplePlaceUiElement(*pCombo, 0.25f + 0.5f * float(iColumn), (float(iRow) + 0.5f) / 3.0f, 0.46f, 0.3f);
        // Vertical neighbours are two entries apart and horizontal ones one apart. The tests keep
        // the index within 0 to 5 and leave the outer edges unlinked: entry 4 gets up "COMBO_1_0"
        // and right "COMBO_2_1", but no down or left. Since links are names, they may point to
        // windows the loop has yet to create.
        if (iRow > 0)
            pCombo->m_sUpName = oCString(ComboSampleCombos[i - 2].m_pWindow);
        if (iRow < 2)
            pCombo->m_sDownName = oCString(ComboSampleCombos[i + 2].m_pWindow);
        if (iColumn == 1)
            pCombo->m_sLeftName = oCString(ComboSampleCombos[i - 1].m_pWindow);
        else
            pCombo->m_sRightName = oCString(ComboSampleCombos[i + 1].m_pWindow);
        // Alpha 0 hides the rim at first. The picture covers just 0.84 by 0.8 of the window, so
        // the rim has room to show around it.
        oSampleAddPanelPicture(*pCombo, "BACKGROUND", oCColor(1.0f, 1.0f, 1.0f, 0.0f), true, 0.5f, 0.5f, 1.0f,
                               1.0f);
        oSampleAddPanelPicture(*pCombo, "PICTURE", ComboSampleCombos[i].m_cColour, true, 0.5f, 0.5f, 0.84f,
                               0.8f);
        oSampleAddPanelPicture(*pCombo, "PICTURE_LOCK", ComboLockColour, true, 0.5f, 0.5f, 0.3f, 0.4f);
        auto* pButton = oSampleAddUiElement<oCUIGameButtonDesc>(*pCombo, "BUTTON");
        oSamplePlaceUiElement(*pButton, 0.5f, 0.5f, 1.0f, 1.0f);
    }
    // The focused combo.
    auto* pRight = oSampleAddUiElement<oC2dElementDesc>(*pMiddle, "RIGHT_FRAME");
    oSamplePlaceUiElement(*pRight, 0.71f, 0.5f, 0.52f, 0.9f);
    auto* pComboPicture = oSampleAddPanelPicture(*pRight, "COMBO_PICTURE", oCColor(1.0f, 1.0f, 1.0f, 1.0f),
                                                 true, 0.2f, 0.2f, 0.3f, 0.3f);
    // The lock is a child of the picture, so its size and place follow the picture's. It starts
    // hidden, like the icon's lock below.
    oSampleAddPanelPicture(*pComboPicture, "COMBO_PICTURE_LOCK", ComboLockColour, true, 0.5f, 0.5f, 0.35f,
                           0.45f)
        ->m_bVisible = false;
    // These three labels start without text because it depends on which combo has the focus.
    oSampleAddLabel(*pRight, "COMBO_TITLE", "", "ComboNameStyle", 0.68f, 0.12f, 0.6f, 0.1f);
    oSampleAddLabel(*pRight, "COMBO_INPUT", "", "ComboTextStyle", 0.68f, 0.26f, 0.6f, 0.08f);
    oSampleAddLabel(*pRight, "COMBO_DESC", "", "ComboTextStyle", 0.5f, 0.5f, 0.96f, 0.1f);
    auto* pIcon = oSampleAddPanelPicture(*pRight, "COMBO_ICON", oCColor(0.85f, 0.85f, 0.85f, 1.0f), true,
                                         0.5f, 0.75f, 0.25f, 0.25f);
    oSampleAddPanelPicture(*pIcon, "COMBO_ICON_LOCK", ComboLockColour, true, 0.5f, 0.5f, 0.4f, 0.5f)
        ->m_bVisible = false;
    // "DESC_UNLOCK" and "DESC_LOCK" occupy the same rectangle, so at most one should be visible at
    // a time; both start hidden.
    oSampleAddLabel(*pRight, "DESC_UNLOCK", "Learned", "ComboTextStyle", 0.5f, 0.94f, 0.6f, 0.08f)
        ->m_bVisible = false;
    oSampleAddLabel(*pRight, "DESC_LOCK", "Not learned yet", "ComboTextStyle", 0.5f, 0.94f, 0.6f, 0.08f)
        ->m_bVisible = false;
    // The templates the menu reads the descriptions and large pictures of.
    auto* pTemplates = oSampleAddUiElement<oC2dElementDesc>(rRoot, "COMBO_MENU_TEMPLATE");
    oSamplePlaceUiElement(*pTemplates, 0.5f, 0.5f, 0.2f, 0.2f);
    // Hiding the parent keeps all six templates off the screen while their contents stay available
    // to read.
    pTemplates->m_bVisible = false;
    for (const oSSampleCombo& rCombo : ComboSampleCombos)
    {
        auto* pTemplate = oSampleAddUiElement<oC2dElementDesc>(*pTemplates, rCombo.m_pTemplate);
        oSamplePlaceUiElement(*pTemplate, 0.5f, 0.5f, 1.0f, 1.0f);
        oSampleAddLabel(*pTemplate, "DESC_LABEL", rCombo.m_pDescription, "ComboTextStyle", 0.5f, 0.5f, 1.0f,
                        0.5f);
        // Uses the same table colour as the window's small picture, so the two views of a combo
        // match.
        oSampleAddPanelPicture(*pTemplate, "LARGE_PICTURE", rCombo.m_cColour, true, 0.5f, 0.5f, 1.0f, 1.0f);
    }
    oLevel.AddObject(pScreen);
    // Levels the level manager loads carry an identifier and links.
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    return oLevel.SaveLevelText(oCString(oSStringRef(a_sRoot + "Ui\\Menus\\ComboMenu.level.ot")), 0, &oIdentifier,
                                &oLinks);
}
