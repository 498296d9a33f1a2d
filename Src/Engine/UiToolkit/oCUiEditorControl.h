#pragma once

#include "Common/Kernel/Math/oCColor.h"
#include "Common/Kernel/Text/oCTString.h"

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

// What an editor attached to the running engine supplies: a small key-value
// settings store (the colour picker keeps its history there). Nothing in
// the engine implements one.
class oIEditorControlBehaviour
{
public:
    virtual ~oIEditorControlBehaviour() = default;
    virtual void SetValue(const char* a_pKey, const char* a_pText) = 0;
    // False when the store holds nothing under the key.
    virtual bool GetValue(const char* a_pKey, oCString& a_rsText) = 0;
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
    // Without it the store below keeps nothing: writes are dropped and reads
    // fail.
    oIEditorControlBehaviour* GetBehaviour() const { return m_pBehaviour; }
    void SetBehaviour(oIEditorControlBehaviour* a_pBehaviour) { m_pBehaviour = a_pBehaviour; }
    void SetValue(const char* a_pKey, const char* a_pText);
    bool GetValue(const char* a_pKey, oCString& a_rsText) const;
    // The stored text read as "[r|g|b|a]", "r g b a" or "r g b" (alpha 1),
    // in that order, numbers in the "C" locale. False, with the colour
    // untouched, without a behaviour, without a value, or when no form reads
    // its full count of numbers.
    bool GetColorValue(const char* a_pKey, oCColor& a_rColor) const;
    // "[r|g|b|a]", each channel as the engine writes a float.
    static oCString FormatColorValue(const oCColor& a_rColor);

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
