#pragma once

#include "Engine/Render/Gl/oTextLayout.h"

#include <cstdint>

class oCQ1TextDrawRectModifier;
class oCUIGameInputDisplay;
class oIUIDrawer;

// The post-drawer of the texts that show input icons: once a text is drawn,
// each icon its glyph hook kept is drawn, while a play state is on the
// game's stack, as the binding of the icon's input action through the
// HUD's input display into the kept square in the kept colour. The icon
// list is emptied afterwards in every case. It keeps only the UI drawer
// of the window being drawn, which its owner sets before the text draws.
class oCQ1TextPostDrawer : public oITextPostDrawer
{
public:
    // The icons of the params' glyph hook when it is an
    // oCQ1TextDrawRectModifier, through the current HUD's input display.
    void PostDraw(const oSTextLayoutParams& a_rParams) override;
    void SetDrawer(oIUIDrawer* a_pDrawer) { m_pDrawer = a_pDrawer; }
    // Draws the kept icons (index 0 to 14) when playing, with a drawer and
    // a display, then empties the list; answers how many were drawn.
    static std::uint32_t DrawIcons(oCQ1TextDrawRectModifier& a_rModifier, oIUIDrawer* a_pDrawer,
                                   const oCUIGameInputDisplay* a_pDisplay, bool a_bPlaying);

private:
    oIUIDrawer* m_pDrawer = nullptr;
};
