#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCColorRamp.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Ui/Game/oC2dElementDesc.h"

// A bar gauge: pictures and colours of its background, main fill and
// second fill, the fill direction and the clip switch. It configures the
// bar it builds (oCUIGauge); the game sets the values on the window. The
// textures are held while the description is loaded; the window shows the
// handles.
class oCUIGaugeDesc : public oC2dElementDesc
{
    oMETA_CLASS_DECLARE(oCUIGaugeDesc);

public:
    static constexpr std::uint32_t ClassId = 0x0C69BF08;
    static constexpr std::uint32_t Version = 3;
    static constexpr std::uint32_t kuPictures = 3;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Textures and colours are stored as fixed arrays of three: a longer
    // stored array has its surplus read and dropped.
    bool Serialize(oISerializer& a_rSerializer) override;
    void Load() override;
    void Unload() override;
    oCUIWindow* CreateWindow(oCUIWindow* a_pParent) override;
    // The background over the rectangle, the main fill over the first half
    // and the second fill over the next quarter along the direction, each
    // in its colour and only when its texture is there; with the clip
    // switch a fill shows its part of the picture, else the whole picture.
    void DrawPreview(const oCIntRect& a_rScreen, const oCIntRect& a_rParent, float a_fUnused, oCImRenderer& a_rDrawer,
                     float a_fUnused2) const override;

    // The i-th texture reference (0 background, 1 main fill, 2 second
    // fill); null past them.
    oCTResourceRef<oCTexture>* GetTextureRef(std::uint32_t a_uIndex);

    oCTResourceRef<oCTexture> m_arTextures[kuPictures];
    oCColor m_aoColors[kuPictures] = {{1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    std::int32_t m_iDirection = 0;
    bool m_bClipFill = false;
};

// A ring gauge: the half-ring pictures of its background and fill and the
// ramp that colours the fill by the value. Every loaded ring turns
// clockwise (the flag is not stored).
class oCUICircularGaugeDesc : public oC2dElementDesc
{
    oMETA_CLASS_DECLARE(oCUICircularGaugeDesc);

public:
    static constexpr std::uint32_t ClassId = 0x0CEA0090;
    static constexpr std::uint32_t Version = 0;
    static constexpr std::uint32_t kuPictures = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCUICircularGaugeDesc();

    bool Serialize(oISerializer& a_rSerializer) override;
    void Load() override;
    void Unload() override;
    oCUIWindow* CreateWindow(oCUIWindow* a_pParent) override;
    // The background twice (unturned, then turned half a turn) and the fill
    // over the rectangle, in white; each only when its texture is there.
    void DrawPreview(const oCIntRect& a_rScreen, const oCIntRect& a_rParent, float a_fUnused, oCImRenderer& a_rDrawer,
                     float a_fUnused2) const override;

    oCTResourceRef<oCTexture> m_arTextures[kuPictures];
    oCColorRamp m_oRamp;
    bool m_bClockwise = true;
};
