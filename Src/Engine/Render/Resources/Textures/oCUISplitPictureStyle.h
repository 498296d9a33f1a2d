#pragma once

#include "Kernel/Math/oCColor.h"
#include "Engine/Render/Resources/Fonts/oCTextStyle.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>

// A border size on screen as a fraction of the window's width and height,
// or, relative to the screen height, both of the reference screen height.
struct oSUIScreenBorder
{
    bool m_bEnabled = false;
    bool m_bRelativeToScreenHeight = false;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
};

// The settings split pictures are built from, as UI levels name them: the
// texture (loaded on demand), the slice sizes in texture pixels (the inner
// rectangle is (border x, border y) to (width - border x, height - border
// y)), the screen border, the tiles and the tint, with the flag and factor
// the element descriptions read. Saved as unnamed values; each later field
// is read only from the stored version that added it.
class oCUISplitPictureStyle : public oI2dElementStyle
{
    oMETA_CLASS_DECLARE(oCUISplitPictureStyle);

public:
    static constexpr std::uint32_t ClassId = 191245370;
    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    oCUISplitPictureStyle() = default;
    oCUISplitPictureStyle(const oCUISplitPictureStyle& a_rOther) = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    // Starts loading the texture when it is not loaded.
    void AcquireResources() override;
    void ReleaseResources() override;
    oCTexture* GetTexture() const { return m_rTexture.GetResource(); }

    oCTResourceRef<oCTexture> m_rTexture;
    std::int32_t m_iBorderX = 0;
    std::int32_t m_iBorderY = 0;
    bool m_bFlag = true;
    float m_fFactor = 1.0f;
    oSUIScreenBorder m_oScreenBorder;
    std::uint32_t m_uTilesX = 1;
    std::uint32_t m_uTilesY = 1;
    oCColor m_oColor{1.0f, 1.0f, 1.0f, 1.0f};
};
