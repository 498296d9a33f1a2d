#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

// The property inspector of an editor control: the panel that shows the
// members of the objects an editor has selected. Objects whose state changed
// outside the panel ask it to refresh when it shows them.
class oIUiPropertyInspector
{
public:
    virtual ~oIUiPropertyInspector() = default;
    // Whether the panel shows this object (any reflected object's address).
    virtual bool ShowsObject(const void* a_pObject) const = 0;
    // Rebuilds the shown values; a_iMode 1 keeps the panel's layout.
    virtual void Refresh(std::int32_t a_iMode) = 0;

    // Set by whoever changed a shown object; the panel clears it.
    std::uint8_t m_u8Changed = 0;
};

class oCUIMenu;

// What an editor attached to the running engine supplies: notifications
// (objects starting and stopping, refresh requests, changed interfaces),
// popup menus and a small key-value settings store (the colour picker keeps
// its history there). Nothing in the engine implements one; the editor
// control answers fixed defaults without it.
class oIEditorControlBehaviour
{
public:
    virtual ~oIEditorControlBehaviour() = default;
    virtual void ShowPopupMenu(oCUIMenu* a_pMenu) = 0;
    virtual void RequestRefresh(bool a_bImmediate) = 0;
    virtual void NotifyUiChanged() = 0;
    // Whether the editor shows this object (any reflected object's address).
    virtual bool IsObjectShown(const void* a_pObject) = 0;
    virtual void SetValue(const char* a_pKey, const char* a_pText) = 0;
    // False when the store holds nothing under the key.
    virtual bool GetValue(const char* a_pKey, oCString& a_rsText) = 0;

    // Handed to callers by the control (GetBehaviourList); the editor's own.
    oCTVector<void*> m_vList;
    // Set by the control before it asks for a refresh; cleared by
    // ClearRefreshPending.
    bool m_bRefreshPending = false;
};

// An editor tool of the UI toolkit. One control at a time is the current
// one (oCurrentEditorControl): the one the user works in. A control that
// goes while it is the current one clears the pointer.
class oCUiEditorControl
{
public:
    oCUiEditorControl() = default;
    oCUiEditorControl(const oCUiEditorControl&) = delete;
    oCUiEditorControl& operator=(const oCUiEditorControl&) = delete;
    virtual ~oCUiEditorControl();

    void MakeCurrent();
    // Null when the control has no inspector. Not owned.
    oIUiPropertyInspector* GetPropertyInspector() const { return m_pInspector; }
    void SetPropertyInspector(oIUiPropertyInspector* a_pInspector) { m_pInspector = a_pInspector; }

    // The editor's behaviour (not owned); null until an editor attaches one.
    // Without it every call below takes its default: nothing happens, reads
    // answer false.
    oIEditorControlBehaviour* GetBehaviour() const { return m_pBehaviour; }
    void SetBehaviour(oIEditorControlBehaviour* a_pBehaviour) { m_pBehaviour = a_pBehaviour; }

    void ShowPopupMenu(oCUIMenu* a_pMenu);
    // Marks the refresh pending, then asks the behaviour.
    void RequestRefresh(bool a_bImmediate);
    void NotifyUiChanged();
    // False without a behaviour.
    bool IsObjectShown(const void* a_pObject) const;
    bool IsRefreshPending() const;
    void ClearRefreshPending();
    // The behaviour's list; an empty one without a behaviour.
    const oCTVector<void*>& GetBehaviourList() const;

    // The settings store.
    void SetValue(const char* a_pKey, const char* a_pText);
    bool GetValue(const char* a_pKey, oCString& a_rsText) const;
    // Typed reads of stored texts, numbers in the "C" locale. Each answers
    // false, the output untouched, without a behaviour or a value; otherwise
    // it answers true with what the text gives:
    // - float: the leading number, 0 when none;
    // - unsigned: the leading decimal number, 0 when none or when it does
    //   not fit in 32 bits;
    // - int: the leading decimal number, 0 when none, saturated to 32 bits;
    // - bool: "true" and "false" exactly, the empty text false, any other
    //   text read as an int, true when not 0.
    bool GetFloatValue(const char* a_pKey, float& a_rfValue) const;
    bool GetUIntValue(const char* a_pKey, std::uint32_t& a_ruValue) const;
    bool GetIntValue(const char* a_pKey, std::int32_t& a_riValue) const;
    bool GetBoolValue(const char* a_pKey, bool& a_rbValue) const;
    // The stored text read as "[r|g|b|a]", "r g b a" or "r g b" (alpha 1),
    // in that order. False, with the colour untouched, without a behaviour,
    // without a value, or when no form reads its full count of numbers.
    bool GetColorValue(const char* a_pKey, oCColor& a_rColor) const;
    // "[r|g|b|a]", each channel as the engine writes a float.
    static oCString FormatColorValue(const oCColor& a_rColor);

    // What a game object asks after its own start or stop: an immediate
    // refresh when the current control's editor shows it. Nothing without a
    // current control.
    static void RefreshIfShown(const void* a_pObject);

private:
    oIUiPropertyInspector* m_pInspector = nullptr;
    oIEditorControlBehaviour* m_pBehaviour = nullptr;
};

// The current editor control; null when there is none (always, outside the
// editor).
extern oCUiEditorControl* oCurrentEditorControl;

// When the current editor control has an inspector that shows the object:
// its changed byte is set and it refreshes (mode 1). Nothing otherwise.
void oNotifyEditorInspector(const void* a_pObject);
