/*
 * Builds the shop menu's screen as a tree of named elements and saves it in a level of its own.
 * The visible half is a scrolling list, a detail side and a row of prompts; the hidden half holds
 * templates for rows, row colours and item descriptions. Places and sizes are fractions of the
 * parent, given as centre x, centre y, width and height, so moving a frame moves all it holds.
 * Labels name their text styles, which are added to the same level first. Several element names
 * recur under different parents, so a name identifies an element only together with its parent.
 */
#include "oSampleShopMenuLevel.h"

#include "oSampleMainMenu.h"

#include "Common/Files/oFileSystem.h"
#include "Kernel/Math/oCFloatRect.h"
#include "Engine/Ui/Game/oC2dPictureDescs.h"
#include "Engine/Ui/Game/oC2dTextDescs.h"
#include "Engine/Ui/Game/oC2dUiGameObjects.h"
#include "Engine/Ui/Game/oCUIGameButtonDesc.h"
#include "Engine/Ui/Game/oCUINavigableDescs.h"
#include "Engine/Ui/Game/oCUIScrollPanelDescs.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"

namespace
{
// Adds a prompt a quarter of the parent wide, centred at a_fX. Its button and label both fill it,
// so the two share one rectangle. For a_fX = 0.15 it spans 0.025 to 0.275.
void ShopAddPrompt(oC2dElementDesc& a_rParent, const char* a_pName, const char* a_pText, float a_fX)
{
    auto* pPrompt = oSampleAddUiElement<oC2dElementDesc>(a_rParent, a_pName);
    oSamplePlaceUiElement(*pPrompt, a_fX, 0.5f, 0.25f, 1.0f);
    auto* pButton = oSampleAddUiElement<oCUIGameButtonDesc>(*pPrompt, "BUTTON");
    oSamplePlaceUiElement(*pButton, 0.5f, 0.5f, 1.0f, 1.0f);
    oSampleAddLabel(*pPrompt, "LABEL", a_pText, "ShopTextStyle", 0.5f, 0.5f, 1.0f, 1.0f);
}

// One entry of the description list; the loop at the end of the level's build turns each into an
// element with pictures and a text.
struct oSSampleKind
{
    // Becomes the element's name under DESCRIPTION_LIST, so it is a key and not a text to show.
    const char* m_pName;
    const char* m_pDescription;
    // Tints the small, large and combo pictures alike, which lets kinds be told apart though they
    // share one panel picture.
    oCColor m_cColour;
    // True adds a COMBO_PICTURE to the description; other kinds have no such element.
    bool m_bCombo;
};

// The bound is fixed at eight: a ninth entry does not compile, and with fewer entries the rest
// would be left with null names and descriptions.
const oSSampleKind ShopSampleKinds[8] = {
    {"0_HEALTH", "Fills the heroes' health.", oCColor(0.85f, 0.25f, 0.3f, 1.0f), false},
    {"4_BUCKLER", "One more heart, and some health.", oCColor(0.9f, 0.75f, 0.3f, 1.0f), false},
    {"7_MASSUE_TEMPLATE", "One heavy blow that stuns.", oCColor(0.85f, 0.35f, 0.25f, 1.0f), true},
    {"8_MARTEAU_PILON_TEMPLATE", "A jump and a blow on the ground.", oCColor(0.95f, 0.7f, 0.2f, 1.0f), true},
    {"9_TWISTER_TEMPLATE", "A spin that sweeps the foes around.", oCColor(0.3f, 0.7f, 0.35f, 1.0f), true},
    {"10_TWISTER_FUSION_TEMPLATE", "Both heroes spin together.", oCColor(0.25f, 0.6f, 0.85f, 1.0f), true},
    {"11_TAUPE_TEMPLATE", "Dig in and burst out under the foes.", oCColor(0.6f, 0.4f, 0.25f, 1.0f), true},
    {"12_WUFFEL_TEMPLATE", "A throw of the little friend.", oCColor(0.7f, 0.35f, 0.8f, 1.0f), true}};

// The colour templates: the selected row light on the dark list, a price
// the money does not reach in red.
struct oSSampleColours
{
    // The element's name under SHOP_FRAME_TEMPLATE, made of the row's selection and whether the
    // money suffices.
    const char* m_pName;
    const char* m_pTitleStyle;
    const char* m_pPriceStyle;
    oCColor m_cBackground;
};
// Selection alone decides the title style and the background, and money touches just the price
// style. A selected row that is too dear thus has a dark title and a red price on the light
// background.
const oSSampleColours ShopSampleColours[4] = {
    {"SELECTED_ENOUGH_MONEY", "ShopDarkStyle", "ShopDarkStyle", oCColor(1.0f, 0.93f, 0.75f, 1.0f)},
    {"UNSELECTED_ENOUGH_MONEY", "ShopTextStyle", "ShopTextStyle", oCColor(0.12f, 0.19f, 0.56f, 1.0f)},
    {"SELECTED_NOT_ENOUGH_MONEY", "ShopDarkStyle", "ShopPoorStyle", oCColor(1.0f, 0.93f, 0.75f, 1.0f)},
    {"UNSELECTED_NOT_ENOUGH_MONEY", "ShopTextStyle", "ShopPoorStyle", oCColor(0.12f, 0.19f, 0.56f, 1.0f)}};
} // namespace

bool oSampleWriteShopMenuLevel(const std::string& a_sRoot)
{
    // The folder is made before the level is built, so a failure here leaves nothing to undo.
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Ui\\Menus\\"), false))
        return false;
    oCGameLevel oLevel;
    // The labels below refer to these four styles by name, so a renamed style must be changed in
    // the labels and in the colour table too.
    oLevel.AddObject(oSampleNewUiTextStyle("ShopTitleStyle", 0.05f, oCColor(1.0f, 0.93f, 0.75f, 1.0f),
                                           oEGfxAlign::Left));
    oLevel.AddObject(oSampleNewUiTextStyle("ShopTextStyle", 0.03f, oCColor(1.0f, 1.0f, 1.0f, 1.0f),
                                           oEGfxAlign::Left));
    oLevel.AddObject(oSampleNewUiTextStyle("ShopDarkStyle", 0.03f, oCColor(0.1f, 0.1f, 0.15f, 1.0f),
                                           oEGfxAlign::Left));
    oLevel.AddObject(oSampleNewUiTextStyle("ShopPoorStyle", 0.03f, oCColor(0.9f, 0.25f, 0.25f, 1.0f),
                                           oEGfxAlign::Left));
    auto* pScreen = oSampleNewUiScreen("ShopMenuUiDesc", "SHOP_MENU");
    // The root is part of the screen object, so this reference holds as long as pScreen does.
    oC2dElementDesc& rRoot = pScreen->m_oRootElement;
    auto* pContent = oSampleAddUiElement<oC2dElementDesc>(rRoot, "CONTENT_FRAME");
    oSamplePlaceUiElement(*pContent, 0.5f, 0.5f, 0.9f, 0.86f);
    oSampleAddPanelPicture(*pContent, "CONTENT_BG", oCColor(0.12f, 0.19f, 0.56f, 0.9f), true, 0.5f, 0.5f,
                           1.0f, 1.0f);
    oSampleAddLabel(*pContent, "SHOP_TITLE", "Shop", "ShopTitleStyle", 0.5f, 0.05f, 0.9f, 0.08f);

    auto* pLeft = oSampleAddUiElement<oC2dElementDesc>(*pContent, "LEFT_CONTENT_FRAME");
    // Spans 0.03 to 0.49 of the content's width (0.26 minus and plus 0.23). The right frame spans
    // 0.51 to 0.97, which leaves a gap of 0.02 between them.
    oSamplePlaceUiElement(*pLeft, 0.26f, 0.5f, 0.46f, 0.74f);
    // The rows scroll in the list panel (at once, a thin bar at the right
    // whose cursor is the panel picture's rim).
    auto* pList = oSampleAddUiElement<oCUIScrollPanelDesc>(*pLeft, "ITEMS_LIST_FRAME");
    oSamplePlaceUiElement(*pList, 0.5f, 0.5f, 1.0f, 1.0f);
    pList->m_oLocalStyle.m_afScales[0] = 0.015f;
    // Index 1 is the cursor here and in the border line below, so the picture and its borders have
    // to be changed together.
    pList->m_oLocalStyle.m_arTextures[1] = oSampleUiRef("Menus\\MenuPanel.png");
    pList->m_oLocalStyle.m_aoBorders[1] = oSUIBorderPair{8, 8};
    // The zone fills the list and is saved without children; a row placed in it takes its size
    // from this rectangle.
    auto* pZone = oSampleAddUiElement<oCUINavigableZoneDesc>(*pList, "NAVIGATION_ZONE");
    oSamplePlaceUiElement(*pZone, 0.5f, 0.5f, 1.0f, 1.0f);

    auto* pRight = oSampleAddUiElement<oC2dElementDesc>(*pContent, "RIGHT_FRAME");
    oSamplePlaceUiElement(*pRight, 0.74f, 0.5f, 0.46f, 0.74f);
    // Labels with an empty text carry just their place and style.
    oSampleAddLabel(*pRight, "TITLE_LABEL", "", "ShopTitleStyle", 0.5f, 0.08f, 0.9f, 0.1f);
    oSampleAddPanelPicture(*pRight, "LARGE_PICTURE", oCColor(1.0f, 1.0f, 1.0f, 1.0f), true, 0.25f, 0.35f,
                           0.4f, 0.35f);
    auto* pPrice = oSampleAddUiElement<oC2dElementDesc>(*pRight, "PRICE_PANEL");
    oSamplePlaceUiElement(*pPrice, 0.75f, 0.35f, 0.45f, 0.1f);
    // The three price labels sit side by side without touching: 0.025 to 0.375, the slash 0.4 to
    // 0.5, and 0.575 to 0.925.
    oSampleAddLabel(*pPrice, "PRICE_CURRENT_LABEL", "", "ShopTextStyle", 0.2f, 0.5f, 0.35f, 1.0f);
    oSampleAddLabel(*pPrice, "PRICE_SLASH_LABEL", "/", "ShopTextStyle", 0.45f, 0.5f, 0.1f, 1.0f);
    oSampleAddLabel(*pPrice, "PRICE_LABEL", "", "ShopTextStyle", 0.75f, 0.5f, 0.35f, 1.0f);
    auto* pOwned = oSampleAddUiElement<oC2dElementDesc>(*pRight, "OWNED_PANEL");
    // The same rectangle as PRICE_PANEL, so the two are alternatives: showing one calls for hiding
    // the other. The level starts with the price.
    oSamplePlaceUiElement(*pOwned, 0.75f, 0.35f, 0.45f, 0.1f);
    pOwned->m_bVisible = false;
    oSampleAddLabel(*pOwned, "OWNED_LABEL", "Owned", "ShopTextStyle", 0.5f, 0.5f, 1.0f, 1.0f);
    auto* pObject = oSampleAddUiElement<oC2dElementDesc>(*pRight, "DESC_OBJECT");
    oSamplePlaceUiElement(*pObject, 0.5f, 0.72f, 0.9f, 0.3f);
    oSampleAddLabel(*pObject, "DESC_LABEL", "", "ShopTextStyle", 0.5f, 0.2f, 1.0f, 0.3f);
    auto* pCombo = oSampleAddUiElement<oC2dElementDesc>(*pRight, "DESC_COMBO");
    // Shares its rectangle with DESC_OBJECT in the same way, and starts hidden. Both hold a
    // DESC_LABEL at the same place, so the text does not jump when one replaces the other.
    oSamplePlaceUiElement(*pCombo, 0.5f, 0.72f, 0.9f, 0.3f);
    pCombo->m_bVisible = false;
    oSampleAddLabel(*pCombo, "DESC_LABEL", "", "ShopTextStyle", 0.5f, 0.2f, 1.0f, 0.3f);
    oSampleAddPanelPicture(*pCombo, "COMBO_PICTURE", oCColor(1.0f, 1.0f, 1.0f, 1.0f), true, 0.15f, 0.7f,
                           0.25f, 0.5f);
    oSampleAddLabel(*pCombo, "COMBO_INPUT", "", "ShopTextStyle", 0.65f, 0.7f, 0.65f, 0.3f);

    auto* pBottom = oSampleAddUiElement<oC2dElementDesc>(*pContent, "BOTTOM_FRAME");
    oSamplePlaceUiElement(*pBottom, 0.5f, 0.94f, 0.9f, 0.08f);
    // The prompts stand at mirrored places, 0.15 from the left edge and 0.15 from the right.
    ShopAddPrompt(*pBottom, "BACK_INPUT", "Back", 0.15f);
    ShopAddPrompt(*pBottom, "SELECT_INPUT", "Buy", 0.85f);

    // The hidden templates.
    auto* pTemplates = oSampleAddUiElement<oC2dElementDesc>(rRoot, "TEMPLATES");
    // Nearly the list's size on the screen, so a template measures here what it will in the list:
    // 0.46 * 0.9 = 0.414 wide and 0.74 * 0.86 = 0.636 high. Resizing the list or the content frame
    // calls for new numbers here.
    oSamplePlaceUiElement(*pTemplates, 0.26f, 0.5f, 0.41f, 0.64f);
    // Hiding this one parent is meant to cover the whole subtree, so the templates below keep
    // their own visible flag.
    pTemplates->m_bVisible = false;
    auto* pRow = oSampleAddUiElement<oCUINavigableDesc>(*pTemplates, "SHOP_ELEMENT_TEMPLATE");
    // An eighth of the height, with its centre half a row down, so it occupies 0 to 0.125. Eight
    // such rows fill the list before it has to scroll.
    oSamplePlaceUiElement(*pRow, 0.5f, 0.0625f, 1.0f, 0.125f);
    // The height of 0.9 leaves a strip of 0.05 above and below, which separates neighbouring rows.
    // The colour equals that of UNSELECTED_ENOUGH_MONEY.
    oSampleAddPanelPicture(*pRow, "MAIN_BG", oCColor(0.12f, 0.19f, 0.56f, 1.0f), true, 0.5f, 0.5f, 1.0f,
                           0.9f);
    auto* pButton = oSampleAddUiElement<oCUIGameButtonDesc>(*pRow, "BUTTON");
    oSamplePlaceUiElement(*pButton, 0.5f, 0.5f, 1.0f, 1.0f);
    oSampleAddPanelPicture(*pRow, "SMALL_PICTURE", oCColor(1.0f, 1.0f, 1.0f, 1.0f), true, 0.08f, 0.5f, 0.12f,
                           0.8f);
    oSampleAddLabel(*pRow, "TITLE_LABEL", "", "ShopTextStyle", 0.45f, 0.5f, 0.55f, 0.8f);
    auto* pPriceFrame = oSampleAddUiElement<oC2dElementDesc>(*pRow, "PRICE_FRAME");
    // Begins at 0.725, exactly where the title ends (0.45 + 0.275), so a wider title would run
    // into the price.
    oSamplePlaceUiElement(*pPriceFrame, 0.85f, 0.5f, 0.25f, 0.8f);
    oSampleAddLabel(*pPriceFrame, "PRICE_LABEL", "", "ShopTextStyle", 0.4f, 0.5f, 0.7f, 1.0f);
    oSampleAddPanelPicture(*pPriceFrame, "PRICE_ICON", oCColor(0.95f, 0.78f, 0.25f, 1.0f), true, 0.88f, 0.5f,
                           0.2f, 0.6f);
    // The call returns the new picture, which is hidden at once, so a row starts without its owned
    // mark.
    oSampleAddPanelPicture(*pRow, "OWNED_ICON", oCColor(1.0f, 1.0f, 1.0f, 1.0f), true, 0.97f, 0.5f, 0.04f,
                           0.5f)
        ->m_bVisible = false;
    auto* pColours = oSampleAddUiElement<oC2dElementDesc>(*pTemplates, "SHOP_FRAME_TEMPLATE");
    oSamplePlaceUiElement(*pColours, 0.5f, 0.5f, 1.0f, 1.0f);
    // These elements carry styles and a colour for a row's title, price and background. Their
    // child names equal those in the row template, which lets the parts be paired by name.
    for (const oSSampleColours& rColours : ShopSampleColours)
    {
        auto* pTemplate = oSampleAddUiElement<oC2dElementDesc>(*pColours, rColours.m_pName);
        // As high as a row, 0.125. All four lie on the same spot, which does no harm under a
        // hidden parent.
        oSamplePlaceUiElement(*pTemplate, 0.5f, 0.5f, 1.0f, 0.125f);
        oSampleAddLabel(*pTemplate, "TITLE_LABEL", "", rColours.m_pTitleStyle, 0.5f, 0.5f, 1.0f, 1.0f);
        oSampleAddLabel(*pTemplate, "PRICE_LABEL", "", rColours.m_pPriceStyle, 0.5f, 0.5f, 1.0f, 1.0f);
        oSampleAddPanelPicture(*pTemplate, "MAIN_BG", rColours.m_cBackground, true, 0.5f, 0.5f, 1.0f, 1.0f);
    }
    auto* pDescriptions = oSampleAddUiElement<oC2dElementDesc>(*pTemplates, "DESCRIPTION_LIST");
    oSamplePlaceUiElement(*pDescriptions, 0.5f, 0.5f, 1.0f, 1.0f);
    for (const oSSampleKind& rKind : ShopSampleKinds)
    {
        auto* pKind = oSampleAddUiElement<oC2dElementDesc>(*pDescriptions, rKind.m_pName);
        oSamplePlaceUiElement(*pKind, 0.5f, 0.5f, 1.0f, 1.0f);
        // The child names repeat those of the row and of the right frame, so a description's part
        // can be matched to the element that shows it.
        oSampleAddPanelPicture(*pKind, "SMALL_PICTURE", rKind.m_cColour, true, 0.5f, 0.5f, 0.2f, 0.2f);
        oSampleAddPanelPicture(*pKind, "LARGE_PICTURE", rKind.m_cColour, true, 0.5f, 0.5f, 0.5f, 0.5f);
        oSampleAddLabel(*pKind, "DESC_LABEL", rKind.m_pDescription, "ShopTextStyle", 0.5f, 0.5f, 1.0f, 0.3f);
        if (rKind.m_bCombo)
            oSampleAddPanelPicture(*pKind, "COMBO_PICTURE", rKind.m_cColour, true, 0.5f, 0.5f, 0.3f, 0.3f);
    }
    // The screen joins the level once its tree is complete, and before the save, which writes what
    // the level holds.
    oLevel.AddObject(pScreen);
    // Levels the level manager loads carry an identifier and links.
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    return oLevel.SaveLevelText(oCString(oSStringRef(a_sRoot + "Ui\\Menus\\ShopMenuUiDesc.level.ot")), 0, &oIdentifier,
                                &oLinks);
}
