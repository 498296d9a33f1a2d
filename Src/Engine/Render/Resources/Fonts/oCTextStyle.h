#pragma once

#include "Engine/Render/Resources/Fonts/oCFont.h"

#include "Common/Files/oISerializable.h"
#include "Kernel/Math/oCColor.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Ui/oEGfxAlign.h"

#include <cstdint>

// A style of 2D elements: a name by which elements find it, and the
// resources it holds while an owner uses it (the owner calls Acquire when it
// starts and Release when it stops).
class oI2dElementStyle : public oISerializable
{
    oMETA_CLASS_DECLARE(oI2dElementStyle);

public:
    static constexpr std::uint32_t ClassId = 0xC14E35;
    oMETA_CLASS_VIRTUALS()
    // Label "2d Element Style"; the name is each style's to store.
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCString m_sName;

    virtual void AcquireResources() = 0;
    virtual void ReleaseResources() = 0;
};

// Width fitting of styled text.
enum class oETextFit : std::uint32_t
{
    None = 0,
    Grow = 1,   // a box wider than the text scales the text up to it
    Shrink = 2, // a text wider than its box is scaled down to it
    Fit = 3,    // the text always takes the box width
};

// How a piece of UI text is drawn: font (empty: the render module's default
// font), colour, line height as a fraction of the reference height of the
// drawing, wrapping, alignment in its box and width fitting. It stores,
// saves and loads these values and holds its font; drawing is the element's.
class oCTextStyle : public oI2dElementStyle
{
    oMETA_CLASS_DECLARE(oCTextStyle);

public:
    static constexpr std::uint32_t ClassId = 184037338;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCTextStyle() = default;
    oCTextStyle(const oCTextStyle& a_rOther) = default;
    oCTextStyle& operator=(const oCTextStyle& a_rOther) = default;
    ~oCTextStyle() override = default;

    // Font reference, colour, size, wrap switch, both alignments, then (from
    // class version 1) the fit mode; a fit above 3 fails the read. A read
    // resolves the font.
    bool Serialize(oISerializer& a_rSerializer) override;
    // Resolves a non-empty font reference with the default flags.
    void AcquireResources() override;
    // Drops the resolved font; the reference's names stay.
    void ReleaseResources() override;

    oCFont* GetFont() const { return m_rFont.GetResource(); }

    oCTResourceRef<oCFont> m_rFont;
    oCColor m_oColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_fSize = 1.0f / 72.0f;
    bool m_bNoWrap = false;
    oEGfxAlign m_eHAlign = oEGfxAlign::Center;
    oEGfxAlign m_eVAlign = oEGfxAlign::Center;
    oETextFit m_eFit = oETextFit::None;
};

// The glyph scale of a styled text: reference height x size / the font's
// line height, in the UI's world units of 0.02 per pixel; 0 for a font
// without line height.
float oTextStyleGlyphScale(const oCTextStyle& a_rStyle, float a_fReferenceHeight, std::uint32_t a_uLineHeight);
// The scale after width fitting, a_fTextWidth being the text's width at
// a_fScale: the mode decides whether the box width takes over.
float oTextStyleFitScale(oETextFit a_eFit, float a_fScale, float a_fBoxWidth, float a_fTextWidth);
