#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCInt2.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Memory/oCTSingleton.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/Application/oIEngineModule.h"
#include "Engine/Render/Module/oS2dQuad.h"
#include "Engine/Resources/oCTResourcePtr.h"
#include "Engine/Ui/oEGfxAlign.h"

#include <cstdint>

class oCTexture;
class oCFont;
class oITextDrawRectModifier;
struct oSTextLayoutParams;

// The 2D render module: lines, rectangles, polygons, arrows, textured quads,
// nine-slice pictures and text in window pixels (origin top left, y down),
// between the render module's Begin2d and End2d.
//
// Textured quads are batched: up to kuBatchSize quads of one texture wait in
// the batch and go to the device in one DrawQuadBatch. A different texture
// or a full batch flushes first; a single add larger than the batch is drawn
// at once, before the quads still waiting. The batch holds one reference to
// its texture while quads wait; quads of a texture without a GPU object are
// dropped at the flush. SetScissor, ClearScissor, SetTransform, the render
// module's End2d and its textured quad flush the batch; the immediate
// primitives of a device module do not, so batched quads land after them.
//
// This class holds the batching and the drawing built from other
// operations; the device bodies (DrawQuadBatch, DrawLine, FillPolygon) do
// nothing here. One module exists per process (the last constructed is the
// instance). Main thread only.
class oI2dRenderModule : public oIEngineModule, public oCTSingleton<oI2dRenderModule>
{
    oMETA_CLASS_DECLARE(oI2dRenderModule);

public:
    static constexpr uint32_t kuBatchSize = 1024;

    oI2dRenderModule();
    ~oI2dRenderModule() override;

    // --- engine module: nothing to start or stop
    const char* GetModuleName() const override { return "2dRenderModule"; }
    virtual oIMetaClass* GetMetaClass() const;
    virtual uint32_t GetClassHash() const;

    // --- device operations
    // Draws the quads at once; a_bBlend: alpha blending.
    virtual void DrawQuadBatch(oCTexture* a_pTexture, const oS2dQuad* a_pQuads, uint32_t a_uCount, bool a_bBlend);
    virtual void DrawLine(const oCVec2& a_v2From, const oCVec2& a_v2To, float a_fWidth, const oCColor& a_cColor);
    // Four corner colours: top-left, bottom-left, bottom-right, top-right.
    // Here: one batched quad in the first colour.
    virtual void FillRectGradient(const oCVec2& a_v2Position, const oCVec2& a_v2Size, const oCColor* a_pColors);
    // The scissor box of the rectangle in the window's pixels (a_iWindowHeight
    // its client height). Here: flush only.
    virtual void SetScissor(int32_t a_iWindowHeight, const oCInt2& a_rPosition, const oCInt2& a_rSize);
    virtual void ClearScissor();
    // {a, b, c, d, tx, ty}: x' = a x + c y + tx, y' = b x + d y + ty.
    virtual void SetTransform(const float a_afTransform[6]);
    // Here: one batched quad of the white texture.
    virtual void FillRect(const oCVec2& a_v2Position, const oCVec2& a_v2Size, const oCColor& a_cColor);
    // Here: four lines along the edges.
    virtual void DrawRect(const oCVec2& a_v2Position, const oCVec2& a_v2Size, float a_fWidth, const oCColor& a_cColor);
    // Every point p drawn at p x scale + offset.
    virtual void DrawPolylineTransformed(const oCVec2* a_pPoints, uint32_t a_uCount, float a_fWidth,
                                         const oCColor& a_cColor, float a_fScale, const oCVec2& a_v2Offset);
    // count - 1 segments; nothing for fewer than two points.
    virtual void DrawPolyline(const oCVec2* a_pPoints, uint32_t a_uCount, float a_fWidth, const oCColor& a_cColor);
    virtual void FillPolygon(const oCVec2* a_pPoints, uint32_t a_uCount, float a_fWidth, const oCColor& a_cColor);
    // The shaft and two head strokes of length 2 x head size.
    virtual void DrawArrow(const oCVec2& a_v2From, const oCVec2& a_v2To, float a_fHeadSize, float a_fWidth,
                           const oCColor& a_cColor);
    // Nine-slice picture whose edges and centre repeat their source cell:
    // a_aSource outer top-left, inner top-left, inner bottom-right, outer
    // bottom-right in texels; a_rCorner the destination corner size; a_rExtent
    // the destination extent (position to the far corners' start);
    // a_rPosition the destination position; a_rFar the far corner; a tile
    // count of 0 is derived from the proportions. A source whose borders or
    // centre are 0 texels wide draws nothing.
    virtual void DrawNinePatchTiled(oCTexture* a_pTexture, const oCInt2 a_aSource[4], const oCInt2& a_rCorner,
                                    const oCInt2& a_rExtent, const oCInt2& a_rPosition, const oCInt2& a_rFar,
                                    const oCInt2& a_rTiles, const oCColor& a_cColor);
    // Nine-slice picture stretched between the destination corners (corner
    // cells keep their texel size).
    virtual void DrawNinePatch(oCTexture* a_pTexture, const oCInt2 a_aSource[4], const oCInt2& a_rTopLeft,
                               const oCInt2& a_rBottomRight, const oCColor& a_cColor);
    virtual void DrawNinePatchUnscaled(oCTexture* a_pTexture, const oCInt2 a_aSource[4], const oCInt2& a_rCorner,
                                       const oCInt2& a_rExtent, const oCInt2& a_rPosition, const oCInt2& a_rFar,
                                       const oCColor& a_cColor);
    // One line of text at the position (no wrap, left aligned); null font:
    // the render module's default font. Nothing for an empty text.
    virtual void DrawText(const char* a_pText, const oCVec2& a_v2Position, const oCColor& a_cColor,
                          const oCFont* a_pFont, float a_fScale, oITextDrawRectModifier* a_pModifier);

    // Text laid out in the rectangle: placed by the vertical alignment, each
    // line aligned across the rectangle's width (the layout's maximum
    // width); null font: the default font. Nothing for an empty text.
    void DrawTextInRect(const char* a_pText, const oCVec2& a_v2Position, const oCVec2& a_v2Size, oEGfxAlign a_eHAlign,
                        oEGfxAlign a_eVAlign, const oCColor& a_cColor, const oCFont* a_pFont, float a_fScale,
                        bool a_bWrap, oITextDrawRectModifier* a_pModifier);

    // The start point the text layout gives the text inside the box (the
    // style's alignment, wrap and maximum width apply), then the text drawn
    // there with the same font and style; null font: the default font,
    // then the style's post-drawer. Nothing for an empty text.
    void DrawTextInBox(const char* a_pText, const oCFont* a_pFont, const oCVec2& a_v2Min, const oCVec2& a_v2Max,
                       const oSTextLayoutParams& a_rStyle);

    // --- batching
    // The texture must not be null.
    void AddQuads(oCTexture* a_pTexture, const oS2dQuad* a_pQuads, uint32_t a_uCount);
    void AddQuad(oCTexture* a_pTexture, const oS2dQuad& a_rQuad) { AddQuads(a_pTexture, &a_rQuad, 1); }
    // Texture corners in texels (top-left, top-right, bottom-right,
    // bottom-left), scaled by the texture's reciprocal size.
    void AddQuadTexels(oCTexture* a_pTexture, const oCVec2 a_aTexels[4], const oCVec2& a_v2TopLeft,
                       const oCVec2& a_v2BottomRight, const oCColor& a_cColor);
    void AddQuadTexels(oCTexture* a_pTexture, const oCInt2 a_aTexels[4], const oCVec2& a_v2TopLeft,
                       const oCVec2& a_v2BottomRight, const oCColor& a_cColor);
    // Draws the waiting quads (when their texture has a GPU object) and
    // empties the batch, dropping its texture reference. Nothing when empty.
    void FlushQuads();

    uint32_t GetPendingCount() const { return m_uPending; }
    oCTexture* GetBatchTexture() const { return m_pBatchTexture.Get(); }

protected:
    oS2dQuad m_aBatch[kuBatchSize];
    uint32_t m_uPending = 0;
    oCTResourcePtr<oCTexture> m_pBatchTexture;
    uint8_t m_u8Blend = 1;
};

// The quads the 2D module's tiled nine-slice and text drawing build, one
// array for the process, reused between calls (main thread only). A stop
// hook of priority 3000 frees its storage.
oCTVector<oS2dQuad>& oGet2dQuadScratch();
// That hook: the start does nothing, the stop empties the array and frees
// its storage.
void o2dQuadScratchHook(bool a_bStart);

// The tile count the tiled nine-slice derives for one axis: round((extent -
// corner) / corner / (centre / border)) with the source sizes in texture
// units, more than half rounding up, at least 1. 0 when the proportions
// give no number (a zero border, centre or corner).
int32_t oNinePatchTileCount(float a_fCorner, float a_fExtent, float a_fBorder, float a_fCentre);
