#pragma once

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

private:
    oIUiPropertyInspector* m_pInspector = nullptr;
};

// The current editor control; null when there is none (always, outside the
// editor).
extern oCUiEditorControl* oCurrentEditorControl;

// When the current editor control has an inspector that shows the object:
// its changed byte is set and it refreshes (mode 1). Nothing otherwise.
void oNotifyEditorInspector(const void* a_pObject);
