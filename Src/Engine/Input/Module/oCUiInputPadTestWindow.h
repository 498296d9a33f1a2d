#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/UiToolkit/oCUILayoutWindow.h"

#include <cstdint>

class oCUiDrawer;
struct oSInputPadState;

// A diagnostic window that shows, live, what the input module knows about
// pads: the pad set's counts, the union pad and every connected pad as a
// schematic controller (buttons, sticks, the directional pad as a stick,
// triggers and the extra axes), each pad's identity and model, which pads
// are the first ([M]) and the tool pad ([T]), and optionally the held state
// of every key of the key table. It draws itself whenever the toolkit draws
// it.
class oCUiInputPadTestWindow : public oCUILayoutWindow
{
    oMETA_CLASS_DECLARE(oCUiInputPadTestWindow);

public:
    static constexpr uint32_t ClassId = 5636;
    static void RegisterMembers(oCMetaClass* a_pClass);
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual uint32_t GetClassId() const { return StaticClassId; }

    // The contents at the window's desktop position, then its children.
    void Draw(oIUIDrawer& a_rDrawer) override;
    // Everything the window shows, its client area at (x, y).
    void DrawContents(int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight, oCUiDrawer& a_rDrawer);

    // "Pads : {max} actually, {extra} required, {connected} active".
    static void AppendHeader(oCString& a_rsOut);
    // A panel's title and colour: "<Union>" for the union pad; else the
    // identity and model label of its driver ("<no pad driver>" without
    // one), with " [M]" for the first pad and " [T]" for the tool pad, each
    // adding its tint to the base colour (channels capped at 1).
    void GetPanelTitle(const oSInputPadState& a_rState, bool a_bUnion, oCString& a_rsTitle, oCColor& a_rcColor) const;

    float m_fGaugeUnit = 5.0f;
    float m_fThinWidth = 2.0f;
    float m_fThickWidth = 3.0f;
    oCColor m_cBase = oCColor(0.0f, 0.0f, 1.0f, 1.0f);
    oCColor m_cFirstPadTint = oCColor(0.0f, 1.0f, 0.0f, 1.0f);
    oCColor m_cToolPadTint = oCColor(1.0f, 0.0f, 0.0f, 1.0f);
    oCColor m_cUnionTint = oCColor(0.0f, 0.0f, 1.0f, 1.0f);
    oCColor m_cHighlight = oCColor(0.0f, 1.0f, 1.0f, 1.0f);
    oCColor m_cText = oCColor(1.0f, 1.0f, 1.0f, 1.0f);
    oCColor m_cBackground = oCColor(0.0f, 0.0f, 0.0f, 0.5f);
    bool m_bShowButtonNames = false;
    bool m_bShowKeyList = true;

private:
    void DrawPanel(const oSInputPadState& a_rState, bool a_bUnion, float a_fX, float a_fY, oCUiDrawer& a_rDrawer);
    void DrawCircle(oCUiDrawer& a_rDrawer, float a_fX, float a_fY, float a_fRadius, float a_fWidth,
                    const oCColor& a_cColor) const;
    void DrawStick(oCUiDrawer& a_rDrawer, float a_fX, float a_fY, float a_fStickX, float a_fStickY);
    void DrawGauge(oCUiDrawer& a_rDrawer, float a_fX, float a_fY, float a_fDirX, float a_fDirY, float a_fValue);
};
