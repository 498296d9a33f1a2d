#pragma once

#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCUInt2.h"
#include "Engine/Render/Resources/Fonts/oCTextStyle.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Render/Resources/Textures/oCUISplitPictureStyle.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>

// Two slice sizes in texture pixels.
struct oSUIBorderPair
{
    std::int32_t m_iX = 1;
    std::int32_t m_iY = 1;
};
bool oSerializeUIBorderPair(oISerializer& a_rSerializer, oSUIBorderPair& a_rPair);
bool oSerializeUIScreenBorder(oISerializer& a_rSerializer, oSUIScreenBorder& a_rBorder);
oCONTAINER_RECORD(oSUIBorderPair, oSerializeUIBorderPair);
oCONTAINER_RECORD(oSUIScreenBorder, oSerializeUIScreenBorder);
oCONTAINER_SELF(oCTResourceRef<oCTexture>);

// The settings scroll bars are built from, as UI levels name them: a few
// scalars of the element descriptions, then for each of the bar's three
// pictures (background, thumb, thumb while hovered or dragged) a split
// picture's texture, colour, slice sizes, two screen borders, a value, tiles
// and a flag, each kept as an array of three; then trailing switches. Saved
// as unnamed values; version 0 data, of an older layout, is refused.
class oCUISplitScrollBarStyle : public oI2dElementStyle
{
    oMETA_CLASS_DECLARE(oCUISplitScrollBarStyle);

public:
    static constexpr std::uint32_t ClassId = 262099201;
    static constexpr std::uint32_t kuParts = 3;
    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    oCUISplitScrollBarStyle();
    oCUISplitScrollBarStyle(const oCUISplitScrollBarStyle& a_rOther) = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    // Starts loading each texture that is not loaded.
    void AcquireResources() override;
    void ReleaseResources() override;

    std::int32_t m_iKind = 1;
    bool m_abSwitches[2] = {};
    float m_afScales[2] = {1.0f, 1.0f};
    bool m_abMoreSwitches[2] = {};
    float m_fScale = 1.0f;
    oCTResourceRef<oCTexture> m_arTextures[kuParts];
    oCColor m_aoColors[kuParts];
    oSUIBorderPair m_aoBorders[kuParts];
    oSUIScreenBorder m_aoScreenBorders[kuParts];
    oSUIScreenBorder m_aoSecondScreenBorders[kuParts];
    float m_afValues[kuParts] = {};
    oCUInt2 m_aoTiles[kuParts];
    bool m_abFlags[kuParts] = {};
    bool m_abTrailing[2] = {};
    bool m_bLastSwitch = false; // version 2 on
    float m_fLastValue = 0.0f;  // version 3 on
};
