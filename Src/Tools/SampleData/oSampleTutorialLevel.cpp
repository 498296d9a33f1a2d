/*
 * Builds the tutorial's screen in memory as a tree of UI elements and saves it as one text level.
 * The writer first makes the folder, then fills a level with text styles, page animations and the
 * screen, and saves last. Elements hang below the screen's root element, and each is placed as a
 * fraction of its parent, by its centre and size. Labels find their text styles by name, so a
 * style's name and the names given to the labels have to change together.
 */
#include "oSampleTutorialLevel.h"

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

#include <string>

namespace
{
// The prompt is a fifth of its parent wide and as tall as it, centred on a_fX: 0.15 covers 0.05 to
// 0.25 and 0.85 covers 0.75 to 0.95. Its button and its label both fill it, so the whole text lies
// within the button.
void TutorialAddPrompt(oC2dElementDesc& a_rParent, const char* a_pName, const char* a_pText, float a_fX)
{
    auto* pPrompt = oSampleAddUiElement<oC2dElementDesc>(a_rParent, a_pName);
    oSamplePlaceUiElement(*pPrompt, a_fX, 0.5f, 0.2f, 1.0f);
    auto* pButton = oSampleAddUiElement<oCUIGameButtonDesc>(*pPrompt, "BUTTON");
    oSamplePlaceUiElement(*pButton, 0.5f, 0.5f, 1.0f, 1.0f);
    // The prompt is no stop for the focus, unlike the page button template further down.
    pButton->m_bNavigable = false;
    oSampleAddLabel(*pPrompt, "LABEL", a_pText, "TutorialTextStyle", 0.5f, 0.5f, 1.0f, 1.0f);
}

// Both axes get the same scale at each key, so a page keeps its proportions while it grows or
// shrinks.
void TutorialAddPageAnim(oCGameLevel& a_rLevel, const char* a_pName, float a_fFrom, float a_fTo)
{
    auto* pAnim = oTCreateSerializable<oC2dElementAnimGo>();
    pAnim->SetName(oCString(a_pName));
    pAnim->m_oAnim.m_fDuration = 0.25f;
    pAnim->m_oAnim.m_oScaleCurve.SetKey(0.0f, oCVec2(a_fFrom, a_fFrom));
    pAnim->m_oAnim.m_oScaleCurve.SetKey(1.0f, oCVec2(a_fTo, a_fTo));
    a_rLevel.AddObject(pAnim);
}
} // namespace

bool oSampleWriteTutorialLevel(const std::string& a_sRoot)
{
    // The folder has to exist before the save at the end. If it cannot be made, nothing is built
    // and the caller gets false.
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Ui\\Menus\\"), false))
        return false;
    oCGameLevel oLevel;
    oLevel.AddObject(oSampleNewUiTextStyle("TutorialTitleStyle", 0.06f, oCColor(1.0f, 0.93f, 0.75f, 1.0f),
                                           oEGfxAlign::Center));
    oLevel.AddObject(oSampleNewUiTextStyle("TutorialTextStyle", 0.032f, oCColor(1.0f, 1.0f, 1.0f, 1.0f),
                                           oEGfxAlign::Center));
    // The second animation is the first one reversed: 0.9 to 1 on the way in, 1 to 0.9 on the way
    // out.
    TutorialAddPageAnim(oLevel, "Popup_Show_In", 0.9f, 1.0f);
    TutorialAddPageAnim(oLevel, "Popup_Show_Out", 1.0f, 0.9f);
    auto* pScreen = oSampleNewUiScreen("TutorialUiDesc", "TUTORIAL_MENU");
    // A reference into the screen object, not a copy: what is added below it becomes part of the
    // screen that joins the level at the end.
    oC2dElementDesc& rRoot = pScreen->m_oRootElement;
    auto* pBackground = oSampleAddLoadingPicture(rRoot, "MAIN_BG");
    pBackground->m_oTint = oCColor(0.0f, 0.0f, 0.0f, 0.5f);
    pBackground->m_bVisible = false;
    oSampleAddPanelPicture(rRoot, "BLACK", oCColor(0.0f, 0.0f, 0.0f, 1.0f), true, 0.5f, 0.5f, 1.0f, 1.0f);
    auto* pTitleFrame = oSampleAddUiElement<oC2dElementDesc>(rRoot, "TITLE_FRAME");
    oSamplePlaceUiElement(*pTitleFrame, 0.5f, 0.08f, 0.6f, 0.1f);
    oSampleAddLabel(*pTitleFrame, "TITLE", "Tutorial", "TutorialTitleStyle", 0.5f, 0.5f, 1.0f, 1.0f);

    // Three categories of 3, 2 and 4 pages, one place for all.
    auto* pCenter = oSampleAddUiElement<oC2dElementDesc>(rRoot, "CENTER_FRAME");
    oSamplePlaceUiElement(*pCenter, 0.5f, 0.48f, 0.7f, 0.62f);
    // These counts drive both the number of PAGE_ elements and the "of N" in their texts, so a
    // change here keeps the two in step. The colour table below needs one entry for each category.
    const int aiPages[3] = {3, 2, 4};
    const oCColor acColours[3] = {oCColor(0.85f, 0.35f, 0.25f, 1.0f), oCColor(0.3f, 0.7f, 0.35f, 1.0f),
                                  oCColor(0.25f, 0.6f, 0.85f, 1.0f)};
    // Element names count from 0 and the shown texts from 1: c = 1 and p = 0 give "CATEGORY_1",
    // "PAGE_0" and the text "Lesson 2, page 1 of 2". All categories and pages fill the same frame,
    // one over the other.
    for (int c = 0; c < 3; ++c)
    {
        const std::string sCategory = "CATEGORY_" + std::to_string(c);
        auto* pCategory = oSampleAddUiElement<oC2dElementDesc>(*pCenter, sCategory.c_str());
        oSamplePlaceUiElement(*pCategory, 0.5f, 0.5f, 1.0f, 1.0f);
        for (int p = 0; p < aiPages[c]; ++p)
        {
            const std::string sPage = "PAGE_" + std::to_string(p);
            auto* pPage = oSampleAddPanelPicture(*pCategory, sPage.c_str(), oCColor(1.0f, 1.0f, 1.0f, 1.0f),
                                                 false, 0.5f, 0.5f, 1.0f, 1.0f);
            // Down the page the picture takes 0.125 to 0.575, the first text 0.67 to 0.77 and the
            // second 0.81 to 0.91, so none of them overlap.
            oSampleAddPanelPicture(*pPage, "PICTURE", acColours[c], true, 0.5f, 0.35f, 0.4f, 0.45f);
            const std::string sText = "Lesson " + std::to_string(c + 1) + ", page " + std::to_string(p + 1) +
                                      " of " + std::to_string(aiPages[c]);
            oSampleAddLabel(*pPage, "DESC_1", sText.c_str(), "TutorialTextStyle", 0.5f, 0.72f, 0.9f, 0.1f);
            if (p == 0)
                oSampleAddLabel(*pPage, "DESC_2", "Press select to go on", "TutorialTextStyle", 0.5f, 0.86f,
                                0.9f, 0.1f);
        }
    }
    // The page buttons of browse mode.
    auto* pCategFrame = oSampleAddUiElement<oC2dElementDesc>(rRoot, "CATEG_FRAME");
    oSamplePlaceUiElement(*pCategFrame, 0.5f, 0.85f, 0.7f, 0.07f);
    pCategFrame->m_bVisible = false;
    auto* pZone = oSampleAddUiElement<oCUINavigableZoneDesc>(*pCategFrame, "CATEGORIES_FRAME");
    oSamplePlaceUiElement(*pZone, 0.5f, 0.5f, 1.0f, 1.0f);
    auto* pTemplates = oSampleAddUiElement<oC2dElementDesc>(*pCategFrame, "TEMPLATES");
    oSamplePlaceUiElement(*pTemplates, 0.5f, 0.5f, 1.0f, 1.0f);
    pTemplates->m_bVisible = false;
    // The template sits in its own hidden holder beside the zone, which is saved empty. At 0.1
    // wide and centred on 0.05 it covers the first tenth of the strip.
    auto* pTemplate = oSampleAddUiElement<oCUINavigableDesc>(*pTemplates, "CATEG_BUTTON_TEMPLATE");
    oSamplePlaceUiElement(*pTemplate, 0.05f, 0.5f, 0.1f, 1.0f);
    oSampleAddPanelPicture(*pTemplate, "BG", oCColor(0.0f, 0.0f, 0.0f, 1.0f), true, 0.5f, 0.5f, 0.8f, 0.9f);
    oSampleAddLabel(*pTemplate, "LABEL", "", "TutorialTextStyle", 0.5f, 0.5f, 1.0f, 1.0f);
    auto* pButton = oSampleAddUiElement<oCUIGameButtonDesc>(*pTemplate, "BUTTON");
    oSamplePlaceUiElement(*pButton, 0.5f, 0.5f, 1.0f, 1.0f);

    auto* pMain = oSampleAddUiElement<oC2dElementDesc>(rRoot, "MAIN_BUTTON");
    oSamplePlaceUiElement(*pMain, 0.5f, 0.94f, 1.0f, 0.06f);
    TutorialAddPrompt(*pMain, "BACK_INPUT", "Back", 0.15f);
    TutorialAddPrompt(*pMain, "SELECT_INPUT", "Next", 0.85f);
    // This row stands on the same strip as MAIN_BUTTON, with its select prompt on the same spot,
    // so only one of the two can show at a time without overlapping texts.
    auto* pEnd = oSampleAddUiElement<oC2dElementDesc>(rRoot, "END_BUTTON");
    oSamplePlaceUiElement(*pEnd, 0.5f, 0.94f, 1.0f, 0.06f);
    TutorialAddPrompt(*pEnd, "SELECT_INPUT", "Done", 0.85f);
    oLevel.AddObject(pScreen);
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    return oLevel.SaveLevelText(oCString(oSStringRef(a_sRoot + "Ui\\Menus\\TutorialUiDesc.level.ot")), 0,
                                &oIdentifier, &oLinks);
}
