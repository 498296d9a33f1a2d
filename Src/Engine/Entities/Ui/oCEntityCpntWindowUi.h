#pragma once

#include "Kernel/Text/oCTString.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/Ui/oCEntityCpntGameUi.h"
#include "Engine/UiToolkit/oIUIDrawer.h"

#include <cstdint>

class oCUIWindow;

// The settings of a window-UI component (class 0x0FE92FA9, "Window Ui",
// 1.5, sort key 650): the window of a game-UI tree it drives (by name; the
// root for an empty name or the root's own), or a whole desktop layer, and
// the values that show it, fade it, move, scale, turn and size it. It is
// also the base of every window kind (label, gauge, input display, scroll
// panel), which add values of their own after it.
//
// Stored form (no member names), after the base part:
//   m_sWindowName, m_oGameUi; from 3: m_bUseLayer, m_iLayerId;
//   m_oVisible; 0 only: a float read and dropped; from 4: m_bUseAlpha;
//   from 1: m_oAlpha; from 2: the two offsets, the two scales, m_oRotation;
//   from 5: m_bSizeFromValues, m_bSizeFromScreen, m_oWidth, m_oHeight.
// A file older than 4 applied its alpha always: it reads with m_bUseAlpha
// set. A stored class "oCEntityCpntFrameUiSettings" (the former name) is
// read as this class.
class oCEntityCpntWindowUiSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntWindowUiSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0FE92FA9;
    static constexpr std::uint16_t VersionMinor = 5;
    static constexpr std::int32_t SortKey = 650;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntWindowUiSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    std::int32_t GetSortPriority() const override { return SortKey; }
    // The pickers owned by these settings and their defaults' references
    // taken (released by ClearOwner); kinds add their own pickers.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;

    oCString m_sWindowName;
    // The game-UI component whose tree holds the window (the first one
    // when it names none).
    oCEntityCpntPicker m_oGameUi;
    bool m_bUseLayer = false;
    std::int32_t m_iLayerId = -1;
    oCEntityCpntValuePicker m_oVisible;
    bool m_bUseAlpha = false;
    oCEntityCpntValuePicker m_oAlpha;
    // Offsets in percent of the UI screen's height (both of them).
    oCEntityCpntValuePicker m_oOffsetX;
    oCEntityCpntValuePicker m_oOffsetY;
    // Scales and rotation (radians) about the window's centre.
    oCEntityCpntValuePicker m_oScaleX;
    oCEntityCpntValuePicker m_oScaleY;
    oCEntityCpntValuePicker m_oRotation;
    bool m_bSizeFromValues = false;
    // The fractions measure the UI screen instead of the parent window.
    bool m_bSizeFromScreen = false;
    oCEntityCpntValuePicker m_oWidth;
    oCEntityCpntValuePicker m_oHeight;

protected:
    // The whole window-UI part, by the stored version of this class.
    bool SerializeWindowUi(oISerializer& a_rSerializer);
    // The layout the kinds had before they derived from this class: the
    // base part, m_sWindowName, m_oGameUi (the rest keeps its defaults).
    bool SerializeOlderLayout(oISerializer& a_rSerializer);
    // The stored base "oIEntityCpntSettings" read as this class at 1.0,
    // for the kinds that were once stored without it.
    static bool AcceptOlderBase(oSClassRenameContext& a_rContext);
    // Every value picker owned by these settings, its default's references
    // taken (or released); kinds add theirs and call this.
    virtual void BindValuePickers(bool a_bResolve);
    static void BindValuePicker(oCEntityCpntValuePicker& a_rPicker, oIEntityCpntSettings* a_pOwner, bool a_bResolve)
    {
        a_rPicker.m_pOwner = a_pOwner;
        if (a_bResolve)
            a_rPicker.ResolveRefs();
        else
            a_rPicker.ReleaseRefs();
    }
};

// The runtime (class 0x0FE92FA7) and base of the window kinds. Resolving
// finds the window and hides it, then binds the nine listeners (visible,
// alpha, offset x and y, scale x and y, rotation, width, height).
// Activation installs their handlers and applies the values held now;
// while inactive the values are kept and nothing is applied; deactivation
// removes the handlers and hides the window; unresolving unbinds and
// forgets. It never creates or destroys windows: a game-UI component that
// destroys its tree tells it first, and it drops every window of it.
class oCEntityCpntWindowUi : public oIEntityCpnt, public oIEntityGameUiWatcher
{
    oMETA_CLASS_DECLARE(oCEntityCpntWindowUi);

public:
    static constexpr std::uint32_t ClassId = 0x0FE92FA7;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntWindowUi(const oCEntityCpntWindowUiSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}
    ~oCEntityCpntWindowUi() override;

    // Show or hide with fade; nothing without a window.
    void SetVisible(bool a_bVisible);
    // Above 0: shown (with fade) at that opacity; 0 or less: hidden.
    void SetAlpha(float a_fAlpha);
    // The draw transform from the offsets, scales and rotation about the
    // window's centre (see the file's notes).
    void UpdateTransform();
    // The size from the two fractions of the reference size (the UI
    // screen's or the parent's), each rounded half down; nothing for a
    // window outside a desktop.
    void UpdateSize();

    oCUIWindow* GetWindow() const { return m_pWindow; }
    oCEntityCpntGameUi* GetGameUi() const { return m_pGameUi; }
    // The root of the game-UI tree the kinds search, or null.
    oCUIWindow* GetTreeRoot() const;
    const oCEntityCpntValueListener& GetListener(std::uint32_t a_uIndex) const { return m_aListeners[a_uIndex]; }

    // The draw transform of a window at (a_fX, a_fY) of that size, for a
    // screen a_fScreenHeight high: scale and rotation about the centre,
    // then the offsets in percent of the screen height.
    static oSUITransform ComputeTransform(float a_fX, float a_fY, float a_fWidth, float a_fHeight,
                                          float a_fScreenHeight, float a_fOffsetX, float a_fOffsetY, float a_fScaleX,
                                          float a_fScaleY, float a_fRotation);
    // Rounds a size up when its fractional part is above 0.5, else down;
    // NaN is 0, and the result stays within [0, INT32_MAX].
    static std::int32_t RoundSize(float a_fValue);

    enum : std::uint32_t
    {
        Visible,
        Alpha,
        OffsetX,
        OffsetY,
        ScaleX,
        ScaleY,
        Rotation,
        Width,
        Height,
        ListenerCount,
    };

    void OnGameUiMoved(oCEntityCpntGameUi& a_rGameUi) override;
    void OnGameUiClosing(oCEntityCpntGameUi& a_rGameUi) override;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;
    // The kinds forget the windows they found in the game-UI tree.
    virtual void _ForgetWidgets() {}

    const oCEntityCpntWindowUiSettings& WindowSettings() const
    {
        return *static_cast<const oCEntityCpntWindowUiSettings*>(m_pSettings);
    }
    // The UI screen (the desktop's content window), or null.
    oCUIWindow* GetScreen() const;

private:
    static void OnVisibleChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);
    static void OnAlphaChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);
    static void OnTransformChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);
    static void OnSizeChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);
    // The target window moved on screen (its moved delegate, bound while
    // active): the transform is applied again for its new place.
    static intptr_t OnWindowMoved(void* a_pThis, void* a_pEvent);
    void UnbindWindowMoved();
    // Visibility from the visible value (and the alpha with its switch).
    void ApplyVisibility();
    void LeaveGameUi();

    oCEntityCpntValueListener m_aListeners[ListenerCount];
    oCEntityCpntGameUi* m_pGameUi = nullptr;
    oCUIWindow* m_pWindow = nullptr;
    oCGameUiDesktop* m_pDesktop = nullptr;
    bool m_bHandlersInstalled = false;
};
