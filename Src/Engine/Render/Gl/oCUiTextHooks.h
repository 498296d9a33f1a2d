#pragma once

#include "Engine/Render/Gl/oTextLayout.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"

class oIUIDrawer;

// A label's text hooks, installed as its character filter: the UI drawer
// lays the label's text out with the glyph hook and calls the post-drawer
// once the glyphs are drawn, one of each per label. Every character takes
// room. The owner keeps the hooks alive as long as the label.
class oCUiTextHooks : public oIUICharFilter
{
public:
    oCUiTextHooks() = default;
    oCUiTextHooks(oITextDrawRectModifier* a_pModifier, oITextPostDrawer* a_pPostDrawer)
        : m_pModifier(a_pModifier), m_pPostDrawer(a_pPostDrawer)
    {
    }
    bool TakesRoom(const void*, uint32_t) const override { return true; }
    // Called with the drawer right before the text is laid out (a
    // post-drawer that draws through the drawer takes it here).
    virtual void BeginDraw(oIUIDrawer&) const {}

    oITextDrawRectModifier* m_pModifier = nullptr;
    oITextPostDrawer* m_pPostDrawer = nullptr;
};
