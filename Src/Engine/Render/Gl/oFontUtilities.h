#pragma once

#include "Kernel/Math/oCVec2.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Threads/oSCallback.h"
#include "Engine/Render/Resources/Textures/oEditorIcons.h"
#include "Engine/Resources/oCTResourcePtr.h"

#include <cstdint>

class oCColor;
class oCFont;
class oCTexture;
struct oSTextLayoutParams;

// Font conveniences of the render side over the text engine.

// Finds or loads the font at the path (category folder and path inside it,
// as "Ui\SystemFont.fnt") through the font library into the holder; the
// holder is emptied when the path is empty or the font cannot be created.
void oGetFontRef(const char* a_pName, oCTResourcePtr<oCFont>& a_rOut);
// Width and height of the text at the scale, truncated to whole pixels
// (negative or invalid sizes give 0, huge ones the largest value).
void oMeasureTextPixels(const oCFont& a_rFont, const char* a_pText, float a_fScale, uint32_t& a_ruWidth,
                        uint32_t& a_ruHeight);

class oCUIWindow;
// The user-interface toolkit's text measure (oSetUiTextMeasure) over the
// window's font (GetFont, a font the resource look-ups gave) or else the
// default font, at scale 1: the text broken into lines at the maximum width
// (when above 0) as oFitTextToWidth does, then measured. False while there
// is no default font. A start-up hook (oUiTextMeasureHookPriority) installs
// it and puts the previous measure back at its stop.
bool oMeasureUiTextWithDefaultFont(const oCUIWindow& a_rWindow, const char* a_pText, float a_fMaxWidth,
                                   float& a_rfWidth, float& a_rfHeight);
void oUiTextMeasureHook(bool a_bStart);
constexpr uint32_t oUiTextMeasureHookPriority = 3000;
// The toolkit's resource look-ups (oSetUIWindowResourceCalls): a texture or
// a font of a path "category/file" (a slash or a backslash) through the
// resource libraries, held until the stop, which puts the previous calls
// back. Started and stopped with the text measure.
void oUiWindowResourcesHook(bool a_bStart);

// --- Editor icons: the greyed and the tinted variant of an icon image.
// Pixels are RGBA8. Grey: red, green and blue become the luminance
// (18 r + 61 g + 6 b) / 85 in integer arithmetic; tinted: they become the
// colour's channels x 255 (truncated, clamped to 0..255). Alpha stays.
void oGreyIconPixels(uint8_t* a_pPixels, uint32_t a_uPixelCount);
void oTintIconPixels(uint8_t* a_pPixels, uint32_t a_uPixelCount, const oCColor& a_cColor);
// A new runtime texture of the image's size holding the grey (a_pTint null)
// or tinted copy of its pixels, uploaded on unlock. The holder is emptied
// when there is no image or its pixels cannot be copied.
void oMakeIconTexture(const oCTexture* a_pImage, const oCColor* a_pTint, oCTResourcePtr<oCTexture>& a_rOut);

class oI3dGraphNode;
// Takes a scene-node tree out of the scene graph's bookkeeping, depth first:
// each node's ResetGraphLinks, its dirty bit cleared, its children in list
// order, then each of its objects made unwanted with its world box
// recomputed (the local box through the node's world matrix; empty for
// objects without bounds). The walk keeps its own stack, so a deep tree
// cannot exhaust the call stack.
void oDetachSceneNodeTree(oI3dGraphNode* a_pNode);
// The same, then the node is marked unqueued (pending index -1).
void oDetachAndUnregisterSceneNodeTree(oI3dGraphNode* a_pNode);

// --- Editor icons of reflected types (oFindEditorIcon, GetIconTexture).
// The icon's texture of a kind into the holder: 1 the grey form, 2 the
// silhouette in black (0, 0, 0, 1), 3 in red (1, 0, 0, 1), any other kind
// the icon image (GetIconTexture: loaded from the record's name on first
// use). The three variants are made from the image on first use and kept
// with the record until its image changes or rendering stops; without an
// image the holder is emptied and the next call tries again.
void oGetEditorIconTexture(oCIconMetaItemUserData& a_rIcon, uint32_t a_uKind, oCTResourcePtr<oCTexture>& a_rOut);
// Drops every kept variant and every record's loaded image (rendering stop:
// the texture library still lives).
void oReleaseEditorIconTextures();

// --- Engine-settings check boxes.
class oCUICheckBox;
class oCUIWindow;
struct oSInputAction;
// A new unchecked check box added to the parent, captioned when the label
// is not empty, at least 210 wide, with a left inset of 10 and no others;
// the change event is the one given. Returns it.
oCUICheckBox* oCreateSettingsCheckBox(oCUIWindow* a_pParent, const char* a_pLabel, const oSCallback& a_rChanged);
// The same, bound to the bool (its address is the box's user data) with the
// write-back handler (user object as its object): each toggle stores
// whether the box is checked.
oCUICheckBox* oCreateBoolCheckBox(void* a_pUser, oCUIWindow* a_pParent, const char* a_pLabel, bool* a_pbValue);
// The same, labelled "<label> (<the action's keys>)" (oSInputAction::
// DescribeKeys); with no action the label stays as it is.
oCUICheckBox* oCreateBoolCheckBoxWithShortcut(void* a_pUser, oCUIWindow* a_pParent, const char* a_pLabel,
                                              bool* a_pbValue, const oSInputAction* a_pAction);
// The write-back handler of bound check boxes: the change event's window,
// a check box with a bound bool, stores whether it is checked.
intptr_t oStoreCheckBoxBool(void* a_pUser, void* a_pEvent);
// Every check box bound to a bool under the root (the root included) takes
// the bool's value (1 or 0) and shows it; other windows are untouched and
// a check box's own children are not visited. Walks without recursion.
void oRefreshBoolCheckBoxes(oCUIWindow* a_pRoot);
