#pragma once

#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Game/FrontEnd/oCQ1StateMenu.h"
#include "Game/FrontEnd/oSQ1InputPrompts.h"
#include "Game/FrontEnd/oSQ1SaveSlotFrame.h"
#include "Game/FrontEnd/oSQ1SideIndicators.h"

#include <cstdint>

class oCModalSystemMessageGs;
class oCQ1GameScene;
class oCQ1GameSaveSlot;
class oCUIGameButton;
class oCUINavigableZone;
class oCUIWindow;
namespace oQ1Menu
{
struct oSNavigationActions;
}

// The choice of a save slot, to load a game (opened by the main menu) or to
// save the running one (opened by the play state at a save point). Twenty
// slots of the saves context are shown as a carousel of four slot frames
// ("SAVE_0_FRAME" to "SAVE_3_FRAME", showing four slots in a row) and the
// autosave frame, which takes SAVE_0_FRAME's place while slot 0 is shown
// (load mode only, when slot 0 holds a save). The player walks the slots
// with the navigation actions or the arrows; choosing a slot (in save mode
// after a confirmation) stores it as the saves context's current slot and
// reports true to the opener, which then loads or saves; backing out
// reports false. The UI level is "Menus\SaveMenu.level.ot".
class oCQ1SaveMenuGs : public oCQ1StateMenu
{
    oMETA_CLASS_DECLARE(oCQ1SaveMenuGs);

public:
    static constexpr std::uint32_t ClassId = 0x13266D63;
    static constexpr std::uint32_t SlotCount = 20;
    static constexpr std::uint32_t AutoSaveSlot = 0;
    static constexpr std::uint32_t FirstManualSlot = 1;
    static constexpr std::uint32_t LastSlot = SlotCount - 1;
    static constexpr std::uint32_t ManualFrameCount = 4;
    static constexpr std::uint32_t AutoSaveFrame = 4;
    static constexpr std::uint32_t FrameCount = 5;
    // The slot SAVE_0_FRAME shows when the last four slots are shown.
    static constexpr std::uint32_t LastFirstSlot = SlotCount - ManualFrameCount;

    oGAME_STATE_VIRTUALS()

    // Loads the UI level for the root state's scene (unless a window is
    // attached already), finds the frames, sets the carousel on the preset
    // slot and shows the menu.
    void Enter(const oSTime& a_rTime) override;
    void Leave(const oSTime& a_rTime) override;
    // The root window hides while a state (the confirmation) is above.
    void OnChildPushed(const oSTime& a_rTime) override;
    void OnChildPopped(const oSTime& a_rTime) override;
    void Update(const oSTime& a_rTime) override;

    // Update's input step with the actions given: the pending refill, then
    // Navigate Left / Right move along the slots, Validate presses the
    // focused frame's button, Cancel backs out.
    void UpdateNavigation(const oQ1Menu::oSNavigationActions& a_rActions);
    // One slot on or back (the arrows and the navigation actions); true when
    // something moved. Past the ends nothing moves.
    bool MoveNext();
    bool MovePrevious();
    // Frame a_uFrame took the focus: it becomes the selected one.
    void OnSlotFocused(std::uint32_t a_uFrame);
    // The button of frame a_uFrame was pressed (only while the menu is the
    // active state): in save mode the confirmation opens; in load mode a
    // filled slot is chosen, an empty one ignored.
    void OnSlotPressed(std::uint32_t a_uFrame);
    // The confirmation's answer: yes chooses the selected slot, no leaves
    // the menu open.
    void OnSaveConfirmed(bool a_bYes);
    // The result true (with the chosen slot stored as the saves context's
    // current slot by the caller), then the menu and any state above close.
    void CloseAccepted();

    // The frame's slot texts: "{hours}{SaveMenu_Hours}{minutes}{SaveMenu_Minutes}"
    // of the six play times (whole minutes; a sum that is not a number or
    // not above 0 counts as 0, one past 2^32 - 1 s as that), and
    // "{completion x 100} %" truncated (not a number is 0; clamped to 0 to
    // 100).
    static oCString MakeTimeText(const float* a_pfTimes, std::uint32_t a_uCount, const oCString& a_rsHours,
                                 const oCString& a_rsMinutes);
    static oCString MakeCompletionText(float a_fCompletion);

    const oSQ1SaveSlotFrame& GetFrame(std::uint32_t a_uFrame) const { return m_aFrames[a_uFrame < FrameCount ? a_uFrame : 0]; }
    std::uint32_t GetSelectedSlot() const { return m_uSelectedSlot; }
    std::uint32_t GetSelectedFrame() const { return m_uSelectedFrame; }
    std::uint32_t GetFirstVisibleSlot() const { return m_uFirstVisibleSlot; }
    bool IsAutoSaveDisplayed() const { return m_bAutoSaveDisplayed; }
    bool IsAutoSaveAvailable() const { return m_bAutoSaveAvailable; }
    bool IsRefreshPending() const { return m_bRefreshPending; }
    oCUINavigableZone* GetZone() const { return m_pZone; }
    const oSQ1SideIndicators& GetArrows() const { return m_oArrows; }
    // The position the arrows show.
    std::uint32_t GetArrowPosition() const { return m_uArrowPosition; }

    // Set by the opener: save (true, the play state) or load mode.
    bool m_bSaveMode = false;
    // Load mode: slot 0 holds a save (the opener's answer).
    bool m_bAutoSaveAvailable = false;
    // The slot the carousel starts on; one past the last counts as the last.
    std::uint32_t m_uSelectedSlot = 0;

private:
    void FindSlotFrames();
    void SetupArrows();
    void FindStyleTemplates();
    void ResetFrameVisibility();
    void SelectInitialSlot();
    void SetupInputHints();
    void SetupTitle();
    void FillSlotFrames(std::uint32_t a_uFirst);
    void FillFrame(oSQ1SaveSlotFrame& a_rFrame, const oCString& a_rsTitle);
    void SetFrameSelected(std::uint32_t a_uFrame, bool a_bSelected);
    void SetFirstVisibleSlot(std::uint32_t a_uFirst);
    void PlayScrollAnimation(bool a_bForward);
    void ReannounceFocus();
    void SetArrowPosition(std::uint32_t a_uSlot);
    std::uint32_t FrameOfButton(const oCUIGameButton* a_pButton) const;
    oCString Text(std::uint32_t a_uKey) const;
    oCQ1GameSaveSlot* SlotData(std::uint32_t a_uSlot) const;
    void UnbindButtons();
    void OnFrameButtonPressed(oCUIGameButton* a_pButton);
    void OnFrameButtonFocused(oCUIGameButton* a_pButton);
    void OnNextArrowPressed(oCUIGameButton* a_pButton);
    void OnPreviousArrowPressed(oCUIGameButton* a_pButton);
    void OnSelectPressed(oCUIGameButton* a_pButton);
    void OnBackPressed(oCUIGameButton* a_pButton);
    static void OnConfirmationAnswered(void* a_pMenu, oCModalSystemMessageGs* a_pMessage, bool a_bYes);

    bool m_bAutoSaveDisplayed = true;
    std::uint32_t m_uSelectedFrame = AutoSaveFrame;
    std::uint32_t m_uFirstVisibleSlot = 0;
    std::uint32_t m_uArrowPosition = 0;
    bool m_bRefreshPending = false;
    oSQ1SaveSlotFrame m_aFrames[FrameCount];
    oSQ1SaveSlotFrame m_oLeftTransition;
    oSQ1SaveSlotFrame m_oRightTransition;
    oCUINavigableZone* m_pZone = nullptr;
    oCUIWindow* m_pSlotArea = nullptr;
    oCUIWindow* m_pAutoSaveOff = nullptr;
    oSQ1SideIndicators m_oArrows;
    oSQ1InputPrompts m_oPrompts;
    oCUIWindow* m_pTitleFrame = nullptr;
    oCUIWindow* m_pTemplate = nullptr;
    oCUIWindow* m_pLevelPictures = nullptr;
    oCUIWindow* m_pSelectedTitleTemplate = nullptr;
    oCUIWindow* m_pSelectedLocationTemplate = nullptr;
    oCUIWindow* m_pSelectedCompletionTemplate = nullptr;
    oCUIWindow* m_pUnselectedTitleTemplate = nullptr;
    oCUIWindow* m_pUnselectedLocationTemplate = nullptr;
    oCUIWindow* m_pUnselectedCompletionTemplate = nullptr;
    oCUIWindow* m_pEmptySelectedTemplate = nullptr;
    oCUIWindow* m_pEmptyUnselectedTemplate = nullptr;
    oCQ1GameScene* m_pScene = nullptr;
    oCTResourceRef<oCTexture> m_rBackground;
};
