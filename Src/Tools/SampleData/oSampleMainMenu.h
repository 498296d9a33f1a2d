#pragma once

#include "Engine/Ui/Game/oC2dElementDesc.h"
#include "Engine/Ui/oEGfxAlign.h"
#include "Engine/Resources/oCResourceRef.h"

#include <string>

class oCColor;
struct oSCookImage;
class oCUIGameButtonStyle;
class oCUISplitPictureDesc;
class oCUITextStyleGo;

// The writers' shared pieces of UI levels: a reference into "Ui", a text
// style of the system font (laid out by its alignment; a text wider than
// its box wraps), a framed panel, a new child element by its
// class and the anchor and size of an element (fractions of its parent).
oCResourceRef oSampleUiRef(const char* a_pPath);
oCUITextStyleGo* oSampleNewUiTextStyle(const char* a_pName, float a_fSize, const oCColor& a_rColor, oEGfxAlign a_eHAlign);
void oSamplePlaceUiElement(oC2dElementDesc& a_rDesc, float a_fAnchorX, float a_fAnchorY, float a_fWidth, float a_fHeight);
// Writes a picture under "Ui" (its path there, folders joined by
// backslashes) as a PNG with its cooked form (no mipmaps: UI pictures are
// drawn near their size).
bool oSampleWriteUiPicture(const std::string& a_sRoot, const char* a_pPath, const oSCookImage& a_rImage);
// The menu panel picture ("Ui\\Menus\\MenuPanel.png") as a nine-slice
// frame over the element's rectangle, in the tint: its light rim keeps a
// thin band of screen pixels (SamplePanelRim of the screen's height) whatever
// the panel's size, and only the flat dark inside stretches, so the rim is
// as sharp on a large panel as on a small one and the inside is where the
// panel's texts go.
constexpr float SamplePanelRim = 0.012f;
// Every state picture of a game-button style as the menu panel picture in
// the same nine-slice form, with a thinner rim (SampleButtonRim of the
// screen's height) that suits a button's height; the state tints colour it.
constexpr float SampleButtonRim = 0.006f;
void oSampleFrameButtonPictures(oCUIGameButtonStyle& a_rStyle);
oCUISplitPictureDesc* oSampleAddFramedPanel(oC2dElementDesc& a_rParent, const char* a_pName, float a_fAnchorX,
                                            float a_fAnchorY, float a_fWidth, float a_fHeight, const oCColor& a_rTint);
class oC2dPictureDesc;
class oC2dLabelDesc;
class oC2dWindowDescGo;
// A new UI screen of that name (shown and hidden at once) whose root
// element has the root name.
oC2dWindowDescGo* oSampleNewUiScreen(const char* a_pName, const char* a_pRootName);
// The loading picture ("Textures\\Loading\\Loading.png") over the parent,
// centred, its full width and a_fHeight of its height.
oC2dPictureDesc* oSampleAddLoadingPicture(oC2dElementDesc& a_rParent, const char* a_pName,
                                          float a_fHeight = 1.0f);
// A picture of the menu panel picture, placed and tinted: its light rim (a
// flat colour) or, without a_bRim, the whole panel.
oC2dPictureDesc* oSampleAddPanelPicture(oC2dElementDesc& a_rParent, const char* a_pName,
                                        const oCColor& a_rTint, bool a_bRim = true, float a_fAnchorX = 0.5f,
                                        float a_fAnchorY = 0.5f, float a_fWidth = 1.0f,
                                        float a_fHeight = 1.0f);
// A label of fixed text in the named text style, placed.
oC2dLabelDesc* oSampleAddLabel(oC2dElementDesc& a_rParent, const char* a_pName, const char* a_pText,
                               const char* a_pStyle, float a_fAnchorX = 0.5f, float a_fAnchorY = 0.5f,
                               float a_fWidth = 1.0f, float a_fHeight = 1.0f);
template<class T>
T* oSampleAddUiElement(oC2dElementDesc& a_rParent, const char* a_pName)
{
    auto* pChild = static_cast<T*>(a_rParent.AddNewChild(T::GetStaticMetaClass()));
    pChild->m_sName = oCString(a_pName);
    return pChild;
}

// Writes the front end's main menu under the root (engine path ending with
// a backslash): the UI level "Ui\\Menus\\MainMenu.level.ot" and the panel
// picture "Ui\\Menus\\MenuPanel.png" with its cooked form. The level holds
// three text styles ("MenuTitleStyle", "MenuItemStyle", "MenuButtonStyle"),
// the appear animation "MenuAppear" and the screen "MainMenu": a dark blue
// panel "PANEL" with a light rim in the middle of the screen, which fades in
// with the animation, holding "LOGOS" with the title label "LOGO"
// ("Korvel") and "BUTTONS": the selector "SELECTOR" (its picture
// "SELECTOR_BACKGROUND" a warm bar) and the navigation zone "MENU" over the
// whole of "BUTTONS" holding the game menu's seven button frames
// "MAIN_BT_CONTINUE", "MAIN_BT_NEW", "MAIN_BT_LOAD", "MAIN_BT_CHAPTERS",
// "MAIN_BT_SETTINGS", "MAIN_BT_CREDIT" and "MAIN_BT_QUIT" in rows, each a
// navigable linked up and down to its neighbour rows (no wrap) with its
// label "LABEL" and its game button "BUTTON" (a push button that draws
// nothing); and the label "VERSION" at the bottom right.
bool oSampleWriteMainMenu(const std::string& a_sRoot);
