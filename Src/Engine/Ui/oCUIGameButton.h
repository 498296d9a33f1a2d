#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Threads/oSCallback.h"
#include "Engine/Ui/oCUIGameButtonStateAnim.h"
#include "Engine/Ui/oINavigableListener.h"
#include "Engine/UiToolkit/oCUIPressableHelper.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

class oCSoundDesc;
class oIUIGameButtonAction;
class oIUIWindowAnimation;

// What the game button needs from the layers above it: playing a sound
// description of its style at a volume, and finding an element animation
// by name. Either may be null (nothing is played).
struct oSUIGameButtonCalls
{
    void (*m_pfnPlaySound)(oCSoundDesc* a_pSound, float a_fVolume) = nullptr;
    const oIUIWindowAnimation* (*m_pfnFindAnim)(const oCString& a_rsName) = nullptr;
};
// Installs the calls (copied).
void oSetUIGameButtonCalls(const oSUIGameButtonCalls& a_rCalls);
const oSUIGameButtonCalls& oGetUIGameButtonCalls();

// The menu button of the game: five states (Standard, Hovered, Pressed,
// Active, Disabled), a state picture per state (optionally played as a
// grid of frames), an overlay picture and a text with colours per state,
// an element animation and a sound when the state changes, listeners told
// of the changes, and the actions of its style run on entering their
// trigger state. It reacts to the mouse itself, or, registered with its
// nearest navigable ancestor, to that navigable's notifications.
//
// Modes: Select (stays Active once validated), Push (returns to its look
// at once), Switch (toggles between Active and Standard).
//
// Listener lists keep insertion order; removal takes out the first equal
// entry. A listener or an action may change any list or destroy the button
// (a "Back" button closes its menu): a listener removed before its turn is
// not told, one added meanwhile waits for the next change, and once the
// button is gone nothing more is told or run. Listeners receive the button.
// Pictures, sounds and actions are borrowed from the description and the
// style that built the button.
class oCUIGameButton : public oCUIWindow, public oINavigableListener
{
    oMETA_CLASS_DECLARE(oCUIGameButton);

public:
    static constexpr std::uint32_t kuClassId = 0x0F447CAC;
    static constexpr std::uint32_t StateCount = 5;

    enum EState : std::uint32_t
    {
        Standard = 0,
        Hovered = 1,
        Pressed = 2,
        Active = 3,
        Disabled = 4,
    };
    enum EMode : std::uint32_t
    {
        Select = 0,
        Push = 1,
        Switch = 2,
    };

    struct oSArea
    {
        std::int32_t m_iX = 0;
        std::int32_t m_iY = 0;
        std::int32_t m_iWidth = 0;
        std::int32_t m_iHeight = 0;
        bool IsSet() const { return m_iWidth != 0 || m_iHeight != 0; }
    };

    // The state picture played as frames.
    struct oSFrameAnim
    {
        bool m_bOn = false;
        float m_fTime = 0.0f;
        std::uint32_t m_uColumns = 1;
        std::uint32_t m_uRows = 1;
        void* m_pTexture = nullptr;
        std::uint32_t m_uFirstFrame = 0;
        std::uint32_t m_uLoopStartFrame = 0;
        std::uint32_t m_uLastFrame = 0;
        float m_fFramesPerSecond = 12.0f;
        // The frame drawn now: first + whole frames elapsed, at most last.
        std::uint32_t GetFrame() const;
    };

    oCUIGameButton() = default;
    oCUIGameButton(const oCUIGameButton&) = delete;
    oCUIGameButton& operator=(const oCUIGameButton&) = delete;
    ~oCUIGameButton() override;

    std::uint32_t GetClassId() const override { return kuClassId; }
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }

    // --- States ------------------------------------------------------------------------
    // The raw change: stores the state (the state-change listeners are told
    // when it differs), plays the state's element animation and starts or
    // stops the frame animation (immediate: it starts on its last frame).
    // A state past Disabled is refused. No sound, listener or action.
    void SetState(std::uint32_t a_uState, bool a_bImmediate);
    std::uint32_t GetState() const { return m_uState; }
    // The change with its sounds, listeners and actions; ignored while the
    // button is disabled or its parent is not shown (unless a Push button
    // leaves Active), for the current state, and, arrows-only, for Pressed
    // (Active then plays the refusal sound).
    void RequestState(std::uint32_t a_uState);
    // Disabled to Standard (at once), then the enabled listeners.
    void Enable();
    // Any other state to Disabled, then the disabled listeners.
    void Disable();
    // A press by program or pad: Active (and back for Push); Switch leaves
    // Active; a refused press plays the refusal sound.
    void Validate();
    // The same press (callers of the menus name it so).
    void Press() { Validate(); }
    void Hover(bool a_bHovered);
    void Release();
    void QuietHover() { SetState(Hovered, false); }
    void QuietUnhover();
    void QuietActivate() { SetState(Active, false); }
    void QuietDeactivate();

    // Attaches to (true) or detaches from (false) the nearest navigable
    // ancestor; attaching while that navigable holds its zone's focus
    // hovers a Standard button.
    void SetNavigable(bool a_bNavigable);
    bool IsRegisteredNavigable() const { return m_bRegisteredNavigable; }
    oINavigableListenerHost* GetNavigable() const { return m_pNavigable; }

    void AddAction(oIUIGameButtonAction* a_pAction) { m_vpActions.Add(a_pAction); }
    // The actions of the style whose trigger is the state, in order; an
    // action that destroys the button ends the run (false then).
    [[nodiscard]] bool RunActions(std::uint32_t a_uState);
    const oCTVector<oIUIGameButtonAction*>& GetActions() const { return m_vpActions; }

    // --- Listeners ---------------------------------------------------------------------
    void AddActivatedListener(const oSCallback& a_rListener) { m_vActivated.Add(a_rListener); }
    bool RemoveActivatedListener(const oSCallback& a_rListener) { return m_vActivated.Remove(a_rListener); }
    void AddDeactivatedListener(const oSCallback& a_rListener) { m_vDeactivated.Add(a_rListener); }
    bool RemoveDeactivatedListener(const oSCallback& a_rListener) { return m_vDeactivated.Remove(a_rListener); }
    void AddHoveredListener(const oSCallback& a_rListener) { m_vHovered.Add(a_rListener); }
    bool RemoveHoveredListener(const oSCallback& a_rListener) { return m_vHovered.Remove(a_rListener); }
    void AddStandardListener(const oSCallback& a_rListener) { m_vStandard.Add(a_rListener); }
    bool RemoveStandardListener(const oSCallback& a_rListener) { return m_vStandard.Remove(a_rListener); }
    void AddPressedListener(const oSCallback& a_rListener) { m_vPressed.Add(a_rListener); }
    bool RemovePressedListener(const oSCallback& a_rListener) { return m_vPressed.Remove(a_rListener); }
    void AddEnabledListener(const oSCallback& a_rListener) { m_vEnabled.Add(a_rListener); }
    bool RemoveEnabledListener(const oSCallback& a_rListener) { return m_vEnabled.Remove(a_rListener); }
    void AddDisabledListener(const oSCallback& a_rListener) { m_vDisabled.Add(a_rListener); }
    bool RemoveDisabledListener(const oSCallback& a_rListener) { return m_vDisabled.Remove(a_rListener); }
    void AddStateChangeListener(const oSCallback& a_rListener) { m_vStateChanged.Add(a_rListener); }
    bool RemoveStateChangeListener(const oSCallback& a_rListener) { return m_vStateChanged.Remove(a_rListener); }
    void SetMouseEnterDelegate(const oSCallback& a_rDelegate) { m_oMouseEnter = a_rDelegate; }
    // The menus' names: clicks are the activated listeners, the focus the
    // hovered ones.
    void AddClickDelegate(const oSCallback& a_rListener) { AddActivatedListener(a_rListener); }
    bool RemoveClickDelegate(const oSCallback& a_rListener) { return RemoveActivatedListener(a_rListener); }
    const oCTReentrantList<oSCallback>& GetClickDelegates() const { return m_vActivated; }
    void AddFocusDelegate(const oSCallback& a_rListener) { AddHoveredListener(a_rListener); }

    // --- Navigable listener ------------------------------------------------------------
    void OnNavigableEnabled(bool a_bEnabled) override;
    void OnNavigableFocused(bool a_bFocused, std::int32_t a_iReason) override;
    void OnNavigableValidated() override;

    // --- Window ------------------------------------------------------------------------
    void OnDesktopChanged(oCUIDesktop* a_pPrevious) override;
    void DispatchMouse(std::int32_t a_iX, std::int32_t a_iY, const oSUIMouseState& a_rMouse) override;
    void OnMouseLeave() override;
    void OnSiblingsChanged() override;
    void Draw(oIUIDrawer& a_rDrawer) override;
    // One frame of the frame animation.
    virtual void UpdateFrameAnim(float a_fDelta);

    // --- Look, filled by the description -----------------------------------------------
    std::uint32_t m_uMode = Push;
    bool m_bArrowsOnly = false;
    oSArea m_oPictureArea;
    oSArea m_oTextArea;
    std::int32_t m_iFontSize = 32;
    std::int32_t m_aiTextAlign[2] = {1, 1};
    oCColor m_aoTextColors[StateCount];
    oCUIGameButtonStateAnim m_aoStateAnims[StateCount];
    void* m_apStatePictures[StateCount] = {};
    void* m_apOverlayPictures[StateCount] = {};
    oCColor m_aoPictureColors[StateCount];
    oCColor m_aoOverlayColors[StateCount];
    // With a screen border (either width above 0) each state picture not
    // played as frames is a nine-slice frame over the button: cut
    // m_aiSliceBorder texture pixels (x, y) in from its edges (at most what
    // leaves a middle texel or two), its rim m_aiScreenBorder window pixels
    // (x, y) wide (at most half the button). Without one, or without a
    // texture size, it stretches over the button.
    std::int32_t m_aiSliceBorder[2] = {0, 0};
    std::int32_t m_aiScreenBorder[2] = {0, 0};
    oCSoundDesc* m_pActivationSound = nullptr;
    oCSoundDesc* m_pRefusalSound = nullptr;
    oCSoundDesc* m_pHoverSound = nullptr;
    oCUIPressableHelper m_oPress;

    const oSFrameAnim& GetFrameAnim() const { return m_oFrameAnim; }
    bool IsHoverLost() const { return m_bHoverLost; }

private:
    void Attach();
    void Detach();
    void PlaySound(oCSoundDesc* a_pSound) const;
    // The state picture as a nine-slice frame; false (nothing drawn) without
    // a screen border or a texture size to cut.
    bool DrawSliced(oIUIDrawer& a_rDrawer, void* a_pPicture, std::int32_t a_iX, std::int32_t a_iY,
                    std::int32_t a_iWidth, std::int32_t a_iHeight, const oCColor& a_rTint) const;
    // Each listener with the button; false when one destroyed the button
    // (the caller returns at once).
    [[nodiscard]] bool Tell(oCTReentrantList<oSCallback>& a_rvListeners);
    // Parent absent or shown in the tree.
    bool IsParentShown() const;
    static intptr_t FrameUpdate(void* a_pButton, void* a_pTime);

    oINavigableListenerHost* m_pNavigable = nullptr;
    bool m_bRegisteredNavigable = false;
    bool m_bUpdateRegistered = false;
    oCUIDesktop* m_pUpdateDesktop = nullptr;
    std::uint32_t m_uState = Standard;
    bool m_bHoverLost = false;
    oSFrameAnim m_oFrameAnim;
    oCTVector<oIUIGameButtonAction*> m_vpActions;
    oCTReentrantList<oSCallback> m_vActivated;
    oCTReentrantList<oSCallback> m_vDeactivated;
    oCTReentrantList<oSCallback> m_vHovered;
    oCTReentrantList<oSCallback> m_vStandard;
    oCTReentrantList<oSCallback> m_vPressed;
    oCTReentrantList<oSCallback> m_vEnabled;
    oCTReentrantList<oSCallback> m_vDisabled;
    oCTReentrantList<oSCallback> m_vStateChanged;
    oSCallback m_oMouseEnter;
};
