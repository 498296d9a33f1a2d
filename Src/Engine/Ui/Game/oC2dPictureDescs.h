#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCFloatRect.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Render/Resources/Textures/oCUISplitPictureStyle.h"
#include "Engine/Ui/Game/oC2dElementDesc.h"

// A still picture: a texture, or the part of it the source rectangle
// (texture fractions x, y, width, height) names, tinted.
class oC2dPictureDesc : public oC2dElementDesc
{
    oMETA_CLASS_DECLARE(oC2dPictureDesc);

public:
    static constexpr std::uint32_t ClassId = 0x078C551F;
    static constexpr std::uint32_t Version = 5;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void AppendLabel(oCTString<char>& a_rOut) const override;
    void Load() override;
    void Unload() override;
    float GetAspectRatio() const override { return m_fAspectRatio; }
    oCUIWindow* CreateWindow(oCUIWindow* a_pParent) override;
    // The texture through the source rectangle in the tint; nothing without
    // a texture.
    void DrawPreview(const oCIntRect& a_rScreen, const oCIntRect& a_rParent, float a_fUnused, oCImRenderer& a_rDrawer,
                     float a_fUnused2) const override;

    oCTResourceRef<oCTexture> m_rPicture;
    oCFloatRect m_oSourceRect{0.0f, 0.0f, 1.0f, 1.0f};
    oCColor m_oTint{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_bReceivesPointer = false;
    float m_fAspectRatio = 1.0f;
    bool m_bStored1 = true;
    bool m_bStored2 = false;
    bool m_bStored3 = false;

private:
    void UpdateAspectRatio();
};

// A sprite-sheet animation: frame k is the cell at column k mod columns,
// row k div columns of the sheet; it plays start ... end once, then repeats
// start loop ... end. The setters keep start <= start loop <= end <=
// columns x rows - 1 and no zero grid side.
class oC2dAnimPictureDesc : public oC2dElementDesc
{
    oMETA_CLASS_DECLARE(oC2dAnimPictureDesc);

public:
    static constexpr std::uint32_t ClassId = 0x078C7C2D;
    static constexpr std::uint32_t Version = 3;
    static constexpr float MinFps = 1e-7f;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Stored frames and grids come back through the setters: a zero side
    // reads as 1, frames clamp to the sheet, the rate to at least MinFps.
    bool Serialize(oISerializer& a_rSerializer) override;
    void AppendLabel(oCTString<char>& a_rOut) const override;
    void Load() override;
    void Unload() override;
    float GetAspectRatio() const override;
    oCUIWindow* CreateWindow(oCUIWindow* a_pParent) override;
    // The debug frame's cell (column frame mod columns, row frame div
    // columns, from the top left) in m_cColor; nothing without a texture of
    // some size or with a zero grid side.
    void DrawPreview(const oCIntRect& a_rScreen, const oCIntRect& a_rParent, float a_fUnused, oCImRenderer& a_rDrawer,
                     float a_fUnused2) const override;

    void Ui_SetGridSize(std::uint32_t a_uColumns, std::uint32_t a_uRows);
    void Ui_SetEndFrame(std::uint32_t a_uFrame);
    void Ui_SetStartFrame(std::uint32_t a_uFrame);
    void Ui_SetStartLoopFrame(std::uint32_t a_uFrame);
    void Ui_SetDebugFrame(std::uint32_t a_uFrame);
    void SetFps(float a_fFps) { m_fFps = a_fFps >= MinFps ? a_fFps : MinFps; }
    std::uint32_t GetColumns() const { return m_uColumns; }
    std::uint32_t GetRows() const { return m_uRows; }
    std::uint32_t GetStartFrame() const { return m_uStartFrame; }
    std::uint32_t GetStartLoopFrame() const { return m_uStartLoopFrame; }
    std::uint32_t GetEndFrame() const { return m_uEndFrame; }
    std::uint32_t GetDebugFrame() const { return m_uDebugFrame; }
    float GetFps() const { return m_fFps; }

    oCTResourceRef<oCTexture> m_rPicture;
    oCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_bReceiveMouseEvents = false;
    bool m_bRestartOnGlobalVisibility = true;

private:
    std::uint32_t LastFrame() const;

    std::uint32_t m_uColumns = 4;
    std::uint32_t m_uRows = 4;
    std::uint32_t m_uDebugFrame = 0;
    std::uint32_t m_uStartFrame = 0;
    std::uint32_t m_uStartLoopFrame = 0;
    std::uint32_t m_uEndFrame = 0;
    float m_fFps = 12.0f;
};

// A nine-slice picture: its corners keep their size on screen while the
// edges and the centre stretch or tile. Its look is the named split-picture
// style, else its own.
class oCUISplitPictureDesc : public oC2dElementDesc
{
    oMETA_CLASS_DECLARE(oCUISplitPictureDesc);

public:
    static constexpr std::uint32_t ClassId = 0x0B662C43;
    static constexpr std::uint32_t Version = 5;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void Load() override;
    void Unload() override;
    oIMetaClass* GetStyleClass() const override { return oCUISplitPictureStyle::GetStaticMetaClass(); }
    oCUIWindow* CreateWindow(oCUIWindow* a_pParent) override;
    void ApplyRect(const oCIntRect& a_rScreen) override;
    oI2dElementStyle* GetLocalStyle() override { return &m_oLocalStyle; }
    // The style's texture as nine slices (PreviewNineSlice) in the style's
    // colour; nothing without a texture of some size.
    void DrawPreview(const oCIntRect& a_rScreen, const oCIntRect& a_rParent, float a_fUnused, oCImRenderer& a_rDrawer,
                     float a_fUnused2) const override;

    const oCUISplitPictureStyle& GetSplitStyle() const;

    oCUISplitPictureStyle m_oLocalStyle;
};

// One cell of a nine-slice preview: a pixel rectangle and its texture
// rectangle.
struct oSNineSliceCell
{
    double m_dX, m_dY, m_dWidth, m_dHeight;
    float m_fU0, m_fV0, m_fU1, m_fV1;
};

// The cells of a nine-slice over the rectangle (x, y, width, height) with
// corners of a_dA x a_dB pixels and texture insets u and v (split over
// texture size): the four corners, then the centre's tiles across x down
// rows, the top and bottom edges' tiles, the left and right edges' tiles.
// A tile count of 0 is derived from the sizes (rounded, a half down); below
// 2, or where a size or inset is 0 or not finite, it is 1; at most
// MaxNineSliceTiles per direction.
constexpr std::uint32_t MaxNineSliceTiles = 256;
void oPreviewNineSlice(double a_dX, double a_dY, double a_dWidth, double a_dHeight, double a_dA, double a_dB,
                       float a_fU, float a_fV, std::uint32_t a_uTilesAcross, std::uint32_t a_uTilesDown,
                       oCTVector<oSNineSliceCell>& a_rvCells);
