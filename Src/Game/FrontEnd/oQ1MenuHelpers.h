#pragma once

#include "Kernel/Math/oCIntRect.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Ui/Game/oGameUiLanguageVariant.h"

#include <cstdint>

class oCBasicFModEventGo;
class oCQ1RootGs;
class oCTexture;
class oCUIGameButton;
class oCUILabel;
class oCUIWindow;
class oIGame;
class oIWindowDescGs;

// Small operations on the window trees of the front-end states and the HUD.
// None keeps state of its own; windows are borrowed from the caller's tree.
// A null window is skipped everywhere. Main thread only.
namespace oQ1Menu
{
// The named element under the root: a direct child first, then each child's
// subtree in child order, depth first (the toolkit's descendant search).
// The root itself is not tested; null for a null root or no such element.
oCUIWindow* FindMenuElement(const oCUIWindow* a_pRoot, const char* a_pName);

// Finds "TITLE_FRAME" into a_rpTitleFrame (null when missing: nothing
// else). The frame shows with "MainButtonsPanelShow" when that animation
// exists and fades in 0.3 s; with a_bRestart it is hidden at once (its popup
// closed) and shown again with its fade.
void SetupTitleFrame(oCUIWindow*& a_rpTitleFrame, const oCUIWindow* a_pRoot, bool a_bRestart);
// Hidden at once (its popup closed), then shown with its fade, which
// replays its show animation.
void ReplayWindow(oCUIWindow* a_pWindow);
void ReplayMenuElement(const char* a_pName, const oCUIWindow* a_pRoot);

// Shows the variant of the element for the game's current language and
// hides the others (oShowLanguageVariant).
inline void ShowLocalisedElement(oCUIWindow* a_pRoot, const char* a_pName)
{
    oShowLanguageVariant(a_pRoot, a_pName);
}

// The folder of the cheat saves the chapter save select lists: the resource
// root joined with "_Cheat_Saves" by a backslash (the root's own closing
// one); empty while there is no resource root, so that no folder outside it
// is named.
oCString CheatSavesFolder();

// Plays the element animation of that name on the window (nothing when the
// animation does not exist).
void PlayElementAnim(oCUIWindow* a_pWindow, const char* a_pName);
// Each time the button enters its focused (highlighted) state, "Bouncy"
// plays on the window, which must live as long as the button (its tree).
void BounceOnFocus(oCUIGameButton* a_pButton, oCUIWindow* a_pWindow);

// The root state on the game's state stack (searched from the top); null
// without a game or without one.
oCQ1RootGs* FindRootState(const oIGame* a_pGame);
// The game of the running engine; null without one.
oIGame* GetRunningGame();

// The game's UI layer a_uIndex; null when the game is not this game's.
oCUIWindow* MenuLayer(const oIGame* a_pGame, std::uint32_t a_uIndex);
// The rectangle a menu's description fills: the UI desktop's topmost layer
// window (the desktop itself has no size), else the desktop; empty without
// either.
oCIntRect MenuScreenRect(const oIGame* a_pGame);
// Loads a menu's description (a path below the "Ui" root) into the game's UI
// layer a_uLayer, sized to the screen, in the root state's scene or else the
// current one. Nothing while the state shows its description already,
// without a game or without a scene.
void LoadMenuDesc(oIWindowDescGs& a_rState, oIGame* a_pGame, std::uint32_t a_uLayer, oSStringRef a_Path);

// Shows the window with its fade; a picture or split picture then shows the
// root settings' current in-game menu picture, held by a_rrPicture (the
// previous one released).
void ApplyMenuBackground(oCUIWindow* a_pWindow, oCTResourceRef<oCTexture>& a_rrPicture);
void ShowMenuBackground(const oCUIWindow* a_pRoot, const char* a_pName, oCTResourceRef<oCTexture>& a_rrPicture);

// A selected entry: background tint (0.17, 0.17, 0.17, 1), white label text
// and its highlight shown with its fade; unselected: white background,
// black text, highlight hidden with its fade. The background tints when it
// is a picture.
void SetEntrySelected(bool a_bSelected, oCUIWindow* a_pBackground, oCUILabel* a_pLabel, oCUIWindow* a_pHighlight);

// Places the parent's visible children one under the other, in child order
// (hidden ones keep their place); integer pixels. With a negative spacing
// the gaps above, between and below are equal; with fitParent the parent's
// height becomes the children's plus the spacings and the block starts at
// 0; otherwise the block is centred. Nothing when the visible heights sum
// to 0 or less.
void LayoutVisibleChildrenVertically(oCUIWindow* a_pParent, std::int32_t a_iSpacing, bool a_bFitParent);
// The label's width becomes its insets plus its text width (the label is
// told when that changes).
void FitLabelToText(oCUILabel* a_pLabel);
// Refits a counter label to its text and its background frame to the label,
// keeping the right edge of both: the label's width becomes its insets plus
// its text width; the frame's the label's width plus the gap that was
// between their right edges (none when the frame's edge was left of the
// label's) plus 25.
void FitLabelToFrame(oCUILabel* a_pLabel, oCUIWindow* a_pFrame);
// (width, height): the label's width when that is less than its insets plus
// its text width, else that sum; its text height. (0, 0) for null.
void MeasureLabel(oCUILabel* a_pLabel, std::int32_t& a_riWidth, std::int32_t& a_riHeight);

// Time texts of a value in seconds: "%02u:%02u:%02u:%02u" hours (not
// wrapped), minutes, seconds and hundredths, and "%02u:%02u:%02u" minutes
// (not wrapped), seconds and hundredths. A negative value shows zeros; a
// value that is not a number, infinite or past 2^32 - 1 s shows the largest
// time, 4294967295.99 s.
void FormatTimeHmsc(float a_fSeconds, oCString& a_rsOut);
void FormatTimeMsc(float a_fSeconds, oCString& a_rsOut);
void SetTimeTextHmsc(oCUILabel* a_pLabel, float a_fSeconds);
void SetTimeTextMsc(oCUILabel* a_pLabel, float a_fSeconds);

// When the text holds exactly one "{}", it becomes the text formatted with
// the value; otherwise (none, two or more, empty text) it is left alone.
void FillSinglePlaceholder(oCString& a_rsText, std::int32_t a_iValue);

// The first key of the list (engine key codes) that is down and not yet
// consumed is marked consumed: true; false when there is none. Codes that
// name no key are skipped.
bool ConsumeFirstPressedKey(const std::uint16_t* a_puKeys, std::uint32_t a_uCount);
// Escape, then the Start button of any pad.
bool ConsumeBackKeys();

// Pauses or resumes the FMOD Studio master bus; nothing without sound, an
// audio module, its studio system or the bus.
void PauseMasterBus(bool a_bPaused);

// The FMOD event object of that name in the root state's game scene; null
// without the root state or the object.
oCBasicFModEventGo* FindFrontEndMusic(const char* a_pName);
// A new voice of "MAINMENU".
void StartFrontEndMusic();
// The parameter on every playing voice of "MAINMENU".
void SetFrontEndMusicParameter(const char* a_pName, float a_fValue);
// "music_sequence" on "MAINMENU".
void SetMusicSequence(std::int32_t a_iSequence);
// A new voice of "CREDITS", then "credits" 0 on "MAINMENU"; nothing without
// the root state or "CREDITS".
void StartCreditsMusic();
} // namespace oQ1Menu
