#pragma once

#include "Engine/UiToolkit/oCUILayoutWindow.h"

#include <cstdint>

class oCUILabel;
class oCUIOpenCloseWindow;

// The content panel of a section: indented on the left, laid out top to
// bottom; adding a child lays its section out again.
class oCUIOpenCloseWindowPanel : public oCUILayoutWindow
{
    oMETA_CLASS_DECLARE(oCUIOpenCloseWindowPanel);

public:
    static constexpr uint32_t kuClassId = 6042;

    explicit oCUIOpenCloseWindowPanel(oCUIOpenCloseWindow* a_pOwner);
    oMETA_CLASS_VIRTUALS()

    void OnChildAdded(oCUIWindow* a_pChild) override;

    oCUIOpenCloseWindow* m_pOwnerSection = nullptr;
};

// A collapsible section: a header row (arrow, optional icon, title) above a
// content panel. A click on the header opens or closes the section; a middle
// click opens or closes it with every nested section, laid out once. A
// locked section is always open and drawn as a flat bar. With a persist key
// the open state is remembered for the rest of the process under that key
// (the named state memory), so a rebuilt panel shows its sections as the
// user left them.
class oCUIOpenCloseWindow : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUIOpenCloseWindow);

public:
    static constexpr uint32_t kuClassId = 5768;

    // The header (first child) with a label title, the panel (second child).
    oCUIOpenCloseWindow();
    oMETA_CLASS_VIRTUALS()

    void SetOpen(bool a_bOpen);
    // The section and, depth first, every nested section.
    void SetOpenRecursive(bool a_bOpen);
    // The stored state of the key, else the default.
    void SetPersistKey(const char* a_pKey, bool a_bDefaultOpen);
    // A render-side texture handle, or null; the header's margins leave room
    // for the arrow and the icon.
    void SetIcon(void* a_pIcon);
    void SetIconByName(const char* a_pPath);
    // Locking opens the section first.
    void SetLocked(bool a_bLocked);
    // Clamped to 0.001 to 1000.
    void SetTitleScale(float a_fScale);
    // Created on the first call: a row at the end of the header for the
    // owner's extra controls.
    oCUIWindow* GetHeaderExtra();
    // The panel's left and right insets.
    void SetIndent(int32_t a_iIndent);
    // The closed colour; the open and line colours from its hue and
    // saturation at lightness -0.1 and +0.2, keeping their own alpha.
    void SetColor(const oCColor& a_rColor);

    void OnMouseButton(const oSUIMouseEvent& a_rEvent) override;
    void UpdateContentSize() override;
    // The title's text, and the panel's tooltip.
    void SetText(const char* a_pText) override;
    void OnBeforeLayout() override;
    void Draw(oIUIDrawer& a_rDrawer) override;

    bool IsOpen() const { return m_bOpen; }
    bool IsLocked() const { return m_bLocked; }
    oCUIWindow* GetHeader() const { return m_pHeader; }
    oCUILabel* GetTitle() const { return m_pTitle; }
    oCUIOpenCloseWindowPanel* GetPanel() const { return m_pPanel; }
    // The header colour now: open or closed, lighter while hovered.
    oCColor GetHeaderColor() const;

    // Called with a pointer to an oSUICommandEvent {the section, committed}.
    oSCallback m_oOpenCloseDelegate;
    int32_t m_iIndent = 8;
    bool m_bAutoHideHeader = false;
    oCString m_sPersistKey;
    oCColor m_oOpenColor{0.6f, 0.6f, 0.6f, 1.0f};
    oCColor m_oClosedColor{0.7f, 0.7f, 0.7f, 1.0f};
    oCColor m_oLineColor{0.8f, 0.8f, 0.8f, 1.0f};
    // Render-side texture handles, or null; not owned.
    void* m_pIcon = nullptr;
    void* m_pOpenIcon = nullptr;
    void* m_pCloseIcon = nullptr;

private:
    oCUIWindow* m_pHeader = nullptr;
    oCUIWindow* m_pHeaderExtra = nullptr;
    oCUILabel* m_pTitle = nullptr;
    oCUIOpenCloseWindowPanel* m_pPanel = nullptr;
    bool m_bOpen = true;
    bool m_bLocked = false;
};
