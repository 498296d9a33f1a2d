#pragma once

#include "Kernel/Math/oCColor.h"
#include "Engine/Render/Gl/oTextLayout.h"

#include <cstdint>

// The glyph hook of the texts that show input icons: a glyph whose
// character is one of the front end's icon characters draws nothing and
// keeps a square of room in which the text's post-drawer draws the icon.
// Up to MaxIcons icons per text; further icon glyphs stay plain glyphs.
class oCQ1TextDrawRectModifier : public oITextDrawRectModifier
{
public:
    static constexpr std::uint32_t MaxIcons = 10;
    static constexpr std::uint32_t NoIcon = 15;

    struct oSIcon
    {
        std::uint32_t m_uIndex = NoIcon;
        oS2dQuad m_oRect;
        oCColor m_cColor;
    };

    // Icon glyphs: the texture corners cleared and the rectangle a square
    // of side 2k, k = line height x scale x 0.5 x 4 / 3, from the glyph's
    // left edge, centred on the middle of the line.
    void ModifyRect(const oSTextLayoutState& a_rState, oS2dQuad& a_rQuad) override;
    // A new text starts with no icons (a text laid out without its
    // post-drawer leaves none behind).
    void BeginText(const oSTextLayoutState&) override { m_uIconCount = 0; }

    std::uint32_t GetIconCount() const { return m_uIconCount; }
    const oSIcon& GetIcon(std::uint32_t a_uIndex) const { return m_aIcons[a_uIndex < MaxIcons ? a_uIndex : 0]; }
    void ClearIcons() { m_uIconCount = 0; }

private:
    oSIcon m_aIcons[MaxIcons];
    std::uint32_t m_uIconCount = 0;
};
