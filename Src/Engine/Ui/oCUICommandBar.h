#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Common/Reflection/oMetaClassGlue.h"

#include <cstdint>

class oCUICommandBarWnd;
class oCUICommandCategory;
class oCUIPictureButton;
class oCUiReflexiveCommand;
class oCUiSlotCommand;
class oCUIWindow;
class oIDocWriter;
class oIUiCommand;

// The commands of an editor tool in categories, shown as rows of picture
// buttons on a bar at the top of a window. Each frame the bar decides
// whether its shortcuts are live: the keyboard focus lies in the bar's
// parent or a context window, not in a text edit and not in an exclusion
// window. The bar owns its categories (which own their commands) and closes
// and deletes its window when it goes.
class oCUICommandBar
{
    oMETA_CLASS_DECLARE(oCUICommandBar);

public:
    static constexpr uint32_t kuClassId = 0x01A6B009;

    oCUICommandBar() = default;
    ~oCUICommandBar();
    oCUICommandBar(const oCUICommandBar&) = delete;
    oCUICommandBar& operator=(const oCUICommandBar&) = delete;

    // Icon "Editor\Icon\Document-icon.png", no shortcut, compact visible; the
    // caller binds the delegates.
    oCUiSlotCommand* AddSlotCommand(const char* a_pName, const char* a_pCategory);
    // Not compact visible.
    oCUiReflexiveCommand* AddReflexiveCommand(const char* a_pName, const char* a_pCategory, const char* a_pIcon,
                                              uint16_t a_uKey, uint8_t a_uModifiers);
    // The category of the name (exact, case-sensitive; appended when new)
    // takes the command.
    void RegisterCommand(oIUiCommand* a_pCommand, const char* a_pName, const char* a_pCategory, const char* a_pIcon,
                         uint16_t a_uKey, uint8_t a_uModifiers, bool a_bCompactVisible);
    oCUICommandCategory* FindOrAddCategory(const char* a_pName);
    // The bar window, a child of the parent, 2-pixel insets, stretched across
    // the top, as high as the buttons; each category's part in it.
    oCUICommandBarWnd* CreateBarWindow(oCUIWindow* a_pParent);
    oCUIPictureButton* FindCommandButton(const oIUiCommand* a_pCommand) const;
    // Whether the shortcuts are live this frame, told to every command. A
    // command's refresh may add commands (told from the next frame on) or
    // delete the bar (the walk ends).
    void UpdateCommands(float a_fFrameTime);
    bool IsContextLive() const;
    void SetEnabled(bool a_bEnabled) { m_bEnabled = a_bEnabled; }
    // Per category: a heading, the header "Command", "Shortcut" and a row per
    // command (its name and its first binding's text).
    void WriteShortcutTable(oIDocWriter& a_rWriter) const;
    // Called by a bar window that goes.
    void ForgetBarWindow() { m_pBarWindow = nullptr; }

    oCTVector<oCUICommandCategory*> m_vpCategories;
    oCUICommandBarWnd* m_pBarWindow = nullptr;
    oCTVector<oCUIWindow*> m_vpExclusionWindows;
    oCTVector<oCUIWindow*> m_vpContextWindows;
    bool m_bEnabled = true;
    int32_t m_iButtonSize = 52;
    bool m_bHorizontal = true;

private:
    oCLifeAnchor m_oLife;
};
