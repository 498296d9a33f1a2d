#pragma once

#include "Legacy/Graphics/Core/GfxValueTypes.h"
#include "Legacy/Scene/Ui2d/IKNode2d.h"

#include <cstdint>

struct Gfx2dBrush;
struct Gfx2dPath;
struct GfxTexture;
class IKFile;

// What a 2D picture holds of the 2D toolkit: a brush (corner colours,
// corner texture coordinates and at most one texture) and the unit square
// (-0.5, -0.5) to (0.5, 0.5) it fills, with the picture's colour and size.
// A base of its own (no legacy object): the billboard node and the picture
// button carry one after their node part.
//
// Sizes: a height is a fraction of the screen height; a width is a fraction
// of the screen width when width-follows-screen is set, else it is in
// screen heights (a square stays square) and is divided by the 2D manager's
// aspect S to compare it with positions.
//
// Record (after the node part): brush chunk (0x1A2, saved with its texture
// detached), the brush's texture through the file's texture reader, colour
// (RGBA bytes), value, width, height (floats), width follows screen (1), a
// stored byte (1), uv0 to uv3 (8 floats). Loading builds the picture. A
// record without a brush chunk, or one that ends early, fails the load; a
// brush chunk the toolkit refuses leaves the picture without a brush.
class IKBillboard2d
{
public:
    IKBillboard2d() = default;
    IKBillboard2d(const IKBillboard2d&) = delete;
    IKBillboard2d& operator=(const IKBillboard2d&) = delete;
    virtual ~IKBillboard2d();

    // The path destroyed, the brush released; colour, size and flag 0.
    virtual void ReleaseBillboard();
    virtual int LoadBillboard(IKFile* a_pFile, int a_iKind);
    virtual int SaveBillboard(IKFile* a_pFile, int a_iKind);
    // The corner coordinates given to the brush and the path made again.
    // True when the path exists.
    virtual bool Build();
    // The colour stored and given to the four corners of the brush.
    virtual void SetColour(GfxRGBA a_oColour);
    virtual void SetSize(const float* a_pfSize);
    // uv0 to uv3 given to the brush (which marks itself textured-varying
    // when two corners differ).
    virtual void ApplyUVs();
    virtual void SetUVs(const float* a_pfUVs);
    // False without a brush. The file's texture reader's texture becomes the
    // brush's (the brush holds a reference; no texture clears it).
    virtual bool LoadTexture(IKFile* a_pFile);
    virtual bool SetTexture(GfxTexture* a_pTexture);
    // The brush's texture takes the raster of the picture "<data
    // folder><name>.PNG" read by the library's image reader. False without a
    // brush texture, for a name that leaves the data folder, or when the
    // image cannot be read or set; the texture is then unchanged.
    virtual bool LoadPicture(const char* a_pName);
    // A fresh brush in the colour, and the picture built again. False when
    // no brush can be made.
    virtual bool ResetBrush();
    virtual void ScaleBillboard(const float* a_pfFactors);

    // The rectangle {left, bottom, right, top} at a position for an
    // alignment (0 left/top, 1 centre, 2 right/bottom; others leave that
    // axis at the position), for the 2D manager's aspect.
    void GetBillboardRect(KRect2d* a_pOut, const float* a_pfPosition, std::uint8_t a_uHAlign, std::uint8_t a_uVAlign,
                          float a_fAspect) const;
    void SetSize(float a_fWidth, float a_fHeight)
    {
        m_fWidth = a_fWidth;
        m_fHeight = a_fHeight;
    }
    GfxTexture* GetTexture() const;
    GfxRGBA GetColour() const { return m_oColour; }
    std::uint32_t GetValue() const { return m_uValue; }
    void SetValue(std::uint32_t a_uValue) { m_uValue = a_uValue; }
    Gfx2dBrush* GetBrush() const { return m_pBrush; }
    Gfx2dPath* GetPath() const { return m_pPath; }
    float GetWidth() const { return m_fWidth; }
    float GetHeight() const { return m_fHeight; }
    void SetWidthFollowsScreen(bool a_bOn) { m_uWidthFollowsScreen = a_bOn ? 1 : 0; }
    bool WidthFollowsScreen() const { return m_uWidthFollowsScreen != 0; }
    const GfxTexCoords* GetUVs() const { return m_aUVs; }

protected:
    // The brush's four corners in one colour.
    void PaintBrush(GfxRGBA a_oColour) const;

    Gfx2dPath* m_pPath = nullptr;
    Gfx2dBrush* m_pBrush = nullptr;
    GfxRGBA m_oColour{0, 0, 0, 0};
    std::uint32_t m_uValue = 0;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    std::uint8_t m_uWidthFollowsScreen = 0;
    std::uint8_t m_uStoredByte = 0;
    GfxTexCoords m_aUVs[4] = {};
};

// The unit square of a picture made again on a path: an emptied path, or a
// new one when a_pPath is null; null when none can be made.
Gfx2dPath* KUi2dBuildUnitSquare(Gfx2dPath* a_pPath);
// The brush's four corners in one colour.
void KUi2dPaintBrush(Gfx2dBrush* a_pBrush, GfxRGBA a_oColour);
// The brush's four corner texture coordinates.
void KUi2dApplyUVs(Gfx2dBrush* a_pBrush, const GfxTexCoords* a_pUVs);
// The registry's 2D manager's aspect (screen width over height); 1 while
// there is no manager or it has not worked its aspect out.
float KUi2dAspect();
