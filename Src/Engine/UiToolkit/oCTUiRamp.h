#pragma once

#include "Engine/UiToolkit/oCUIWindow.h"

#include <cfloat>
#include <cstdint>

struct oSUIMenuChosenEvent;

// The editor of a ramp (R: oCFloatRamp, oCColorRamp or oCVec2Ramp) over x
// from 0 to 1: a curve area above a band of key markers 10 pixels high. In
// the band a left press selects the key under the mouse (2 pixels either
// side) and a drag moves it (never onto another key, nor to 0 or 1 or past
// them); a right press adds a key where the curve already is; a double click
// or a middle press edits the selected key's value in a popup; Delete
// removes the selected key unless it lies at 0 or 1. Above the band a right
// press offers "Copy values" and "Paste values": the ramp as a text object
// file on the clipboard. Every edit raises a command (committed unless a
// popup reported a live change) and recomputes the vertical range.
template<class R>
class oCTUiRamp : public oCUIWindow
{
public:
    // 100 x 40 wanted.
    oCTUiRamp();
    // An open key popup is let go (its delegates name this editor).
    ~oCTUiRamp() override;

    void OnKey(oSUIKeyEvent& a_rEvent) override;
    void DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse) override;
    // The subclass's popup for the selected key's value.
    virtual void EditSelectedKey() {}
    // The vertical range from the keys.
    virtual void UpdateRange() {}

    // Copies the keys, the range and the evaluation routine.
    void SetRamp(const R& a_rRamp);
    const R& GetRamp() const { return m_oRamp; }
    void SetSelectedX(float a_fX) { m_fSelectedX = a_fX; }
    float GetSelectedX() const { return m_fSelectedX; }
    bool HasSelectedKey() const { return m_fSelectedX >= 0.0f && m_fSelectedX <= 1.0f; }
    // The ramp as a text object file (its class the ramp's) on the clipboard.
    void CopyValues();
    // A text object file on the clipboard holding a ramp of this editor's
    // kind replaces the ramp (an edit); any other text changes nothing.
    void PasteValues();

    // The command record (committed as given), then UpdateRange.
    void RaiseEdit(bool a_bCommitted);
    // The band's markers, for every key at left + W x (the area's bottom is
    // given): red for the selected key, black otherwise, with the inner
    // colour the subclass chooses.
    void DrawKeyMarkers(oIUIDrawer& a_rDrawer, int32_t a_iAreaBottom) const;
    // The area's white fill in a black frame one pixel larger.
    void DrawPlainBackground(oIUIDrawer& a_rDrawer, int32_t a_iX, int32_t a_iY, int32_t a_iW, int32_t a_iH) const;

    R m_oRamp;
    int32_t m_iDragX = 0;
    int32_t m_iDragY = 0;
    bool m_bKeyMoved = false;
    // FLT_MAX: none.
    float m_fSelectedX = FLT_MAX;

protected:
    // The key popup: pushed modal at the mouse and remembered, its command,
    // focus and key delegates (and those of its direct children) bound to
    // the given handlers with this editor as their object.
    void OpenKeyPopup(oCUIWindow* a_pPopup, intptr_t (*a_pfnCommand)(void*, void*));
    // The popup's delegates unbound, the popup queued for deletion and
    // forgotten; nothing when none is open.
    void DropKeyPopup();
    // The open key popup, or null; owned by the modal stack.
    oCUIWindow* m_pKeyPopup = nullptr;

    // The inner colour of a key marker (the float and vec2 editors: white).
    virtual oCColor GetMarkerInnerColor(uint32_t a_uKey) const;

private:
    static intptr_t OnMenuCopy(void* a_pEditor, void* a_pEvent);
    static intptr_t OnMenuPaste(void* a_pEditor, void* a_pEvent);
    static intptr_t OnPopupFocus(void* a_pEditor, void* a_pEvent);
    static intptr_t OnPopupKey(void* a_pEditor, void* a_pEvent);
    void OpenValuesMenu();
};
