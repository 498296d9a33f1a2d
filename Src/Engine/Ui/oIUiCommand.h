#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Memory/oIBase.h"
#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/Input/oSInputAction.h"

#include <cstdint>

class oCUICommandBar;
class oCUICommandCategory;
class oCUIPictureButton;

// An action an editor tool offers: named, with an icon and a keyboard
// shortcut (an input action named after the command, in the group "Editor|"
// and its category's name), shown as a button of a command bar. The bar
// tells every command each frame whether its shortcuts are live; a shortcut
// acts only then (or always, for a global one). A disabled command neither
// executes nor reacts.
class oIUiCommand : public oIBase
{
    oMETA_CLASS_DECLARE(oIUiCommand);

public:
    static constexpr uint32_t kuClassId = 0x014D108D;

    oIUiCommand();
    ~oIUiCommand() override;
    oIUiCommand(const oIUiCommand&) = delete;
    oIUiCommand& operator=(const oIUiCommand&) = delete;

    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual uint32_t GetClassId() const { return kuClassId; }
    // Stores whether the shortcuts are live.
    virtual void Update(float a_fFrameTime, bool a_bContextActive);
    virtual void Execute() {}
    // Execute, without the tests a menu entry must not be stopped by.
    virtual void ExecuteForced() { Execute(); }
    // The command as a line of script; nothing here.
    virtual void WriteScript(oCString& a_rsOut) const { (void)a_rsOut; }

    // The first binding: the key and the low three modifier bits. The
    // action is active only while the binding has a key.
    void SetShortcut(uint16_t a_uKey, uint8_t a_uModifiers);
    // The texture through the render side's look-up, one counted reference
    // kept (the previous one released).
    void SetIcon(const char* a_pPath);
    void SetEnabled(bool a_bEnabled);
    void SetToggled(bool a_bToggled) { m_bToggled = a_bToggled; }
    void SetCompactVisible(bool a_bVisible) { m_bCompactVisible = a_bVisible; }
    // The name is the action's too; the category names the action's group.
    void SetName(const char* a_pName);
    void SetCategory(oCUICommandCategory* a_pCategory);
    // The text of the first binding with a key (the first three looked at),
    // empty without one.
    oCString GetShortcutText() const;
    // The shortcut's trigger: with a global shortcut or live context, the
    // button flashes and the command executes.
    void OnShortcut();
    // The button's click: the button flashes and the command executes.
    void OnButton();

    oCString m_sName;
    oCString m_sDescription;
    // A render-side texture handle, or null.
    void* m_pIcon = nullptr;
    oSInputAction m_oShortcut;
    bool m_bGlobalShortcut = false;
    bool m_bFromButton = false;
    bool m_bCompactVisible = false;
    bool m_bEnabled = true;
    bool m_bContextActive = true;
    bool m_bToggled = false;
    oCUICommandBar* m_pBar = nullptr;
    oCUICommandCategory* m_pCategory = nullptr;
    oCUIPictureButton* m_pButton = nullptr;

protected:
    // Delegates run by the command may delete it (with its bar).
    oCLifeAnchor m_oLife;

private:
    void FlashButton();
};
