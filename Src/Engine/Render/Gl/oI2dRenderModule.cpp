/*
 * Turns rectangles, nine-slice pictures and text into textured quads and gathers them into one
 * batch per texture, while outlines, polylines and arrows go out as single lines. The
 * quad-building calls end in AddQuads, which copies the quads into m_aBatch or, for a group larger
 * than the batch, hands them straight to the virtual DrawQuadBatch. FlushQuads empties the batch,
 * and it must run before device state such as the scissor or transform changes, because waiting
 * quads were added under the old state. Tiled nine-slices and text share one scratch array, so its
 * contents hold only until the next such call.
 */
#include "Engine/Render/Gl/oI2dRenderModule.h"

#include "Kernel/Threads/oSInitHook.h"

#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "Engine/Render/Gl/oTextLayout.h"
#include "Engine/Render/Resources/Fonts/oCFont.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"

#include <cmath>
#include <cstring>

oMETA_CLASS_DEFINE_ABSTRACT(oI2dRenderModule, 0x019FD28F, oCNullClass, oEMetaRoute::Virtual)

oCTVector<oS2dQuad>& oGet2dQuadScratch()
{
    // Being local to the function, the array is constructed on first use, so callers do not depend
    // on the order in which static objects are initialised.
    static oCTVector<oS2dQuad> s_vQuads;
    return s_vQuads;
}

void o2dQuadScratchHook(bool a_bStart)
{
    // The array object itself stays alive after the stop; only its contents go, and a later
    // drawing call can fill it again.
    if (!a_bStart)
        oGet2dQuadScratch().Clear();
}

namespace
{
oSInitHook s_o2dQuadScratchHook(&o2dQuadScratchHook, 3000);
} // namespace

oI2dRenderModule::oI2dRenderModule() = default;
oI2dRenderModule::~oI2dRenderModule() = default;

oIMetaClass* oI2dRenderModule::GetMetaClass() const { return GetStaticMetaClass(); }
uint32_t oI2dRenderModule::GetClassHash() const { return StaticClassId; }

// With these empty bodies the batch still fills, flushes and releases its texture as usual, but
// nothing reaches a screen. DrawRect, the polylines and DrawArrow are built on DrawLine, so a
// device module gets them by overriding that one method.
void oI2dRenderModule::DrawQuadBatch(oCTexture*, const oS2dQuad*, uint32_t, bool) {}
void oI2dRenderModule::DrawLine(const oCVec2&, const oCVec2&, float, const oCColor&) {}
void oI2dRenderModule::FillPolygon(const oCVec2*, uint32_t, float, const oCColor&) {}

// Reads only the first of the four colours, so a_pColors must point to at least one. A device
// module that blends the corners has to override this.
void oI2dRenderModule::FillRectGradient(const oCVec2& a_v2Position, const oCVec2& a_v2Size, const oCColor* a_pColors)
{
    FillRect(a_v2Position, a_v2Size, a_pColors[0]);
}

// State changes flush first because waiting quads carry no scissor or transform of their own:
// drawn later, they would take the new state. A device override must likewise flush before it
// touches the state, not after.
void oI2dRenderModule::SetScissor(int32_t, const oCInt2&, const oCInt2&) { FlushQuads(); }
void oI2dRenderModule::ClearScissor() { FlushQuads(); }
void oI2dRenderModule::SetTransform(const float*) { FlushQuads(); }

// A plain fill is a quad of the white built-in texture tinted by the quad colour, so consecutive
// fills share a batch. Without that texture nothing is drawn.
void oI2dRenderModule::FillRect(const oCVec2& a_v2Position, const oCVec2& a_v2Size, const oCColor& a_cColor)
{
    oCTexture* pWhite = oGetRenderBuiltins().m_pWhiteTexture.Get();
    if (pWhite == nullptr)
        return;
    oS2dQuad oQuad;
    oQuad.SetRect(a_v2Position.m_fX, a_v2Position.m_fY, a_v2Position.m_fX + a_v2Size.m_fX,
                  a_v2Position.m_fY + a_v2Size.m_fY);
    oQuad.m_cColor = a_cColor;
    AddQuad(pWhite, oQuad);
}

void oI2dRenderModule::DrawRect(const oCVec2& a_v2Position, const oCVec2& a_v2Size, float a_fWidth,
                                const oCColor& a_cColor)
{
    // Corners run clockwise on screen from the top left (A, B, C, D), and the fourth line returns
    // to A to close the outline. For position (10, 20) and size (30, 40), C is (40, 60).
    const oCVec2 v2A = a_v2Position;
    const oCVec2 v2B(a_v2Position.m_fX + a_v2Size.m_fX, a_v2Position.m_fY);
    const oCVec2 v2C(a_v2Position.m_fX + a_v2Size.m_fX, a_v2Position.m_fY + a_v2Size.m_fY);
    const oCVec2 v2D(a_v2Position.m_fX, a_v2Position.m_fY + a_v2Size.m_fY);
    DrawLine(v2A, v2B, a_fWidth, a_cColor);
    DrawLine(v2B, v2C, a_fWidth, a_cColor);
    DrawLine(v2C, v2D, a_fWidth, a_cColor);
    DrawLine(v2D, v2A, a_fWidth, a_cColor);
}

void oI2dRenderModule::DrawPolylineTransformed(const oCVec2* a_pPoints, uint32_t a_uCount, float a_fWidth,
                                               const oCColor& a_cColor, float a_fScale, const oCVec2& a_v2Offset)
{
    // The identity transform goes through DrawPolyline, so a device module that overrides it
    // handles this common case as well. The exact float comparison is enough: a value merely close
    // to identity takes the loop below, which draws the same shape.
    if (a_fScale == 1.0f && a_v2Offset.m_fX == 0.0f && a_v2Offset.m_fY == 0.0f)
    {
        DrawPolyline(a_pPoints, a_uCount, a_fWidth, a_cColor);
        return;
    }
    // Starting at 1 makes counts of 0 and 1 draw nothing, with no unsigned count - 1 that could
    // wrap. Scale 2 and offset (10, 0) move point (2, 3) to (14, 6); the line width is passed on
    // unscaled.
    for (uint32_t i = 1; i < a_uCount; ++i)
    {
        const oCVec2 v2From(a_pPoints[i - 1].m_fX * a_fScale + a_v2Offset.m_fX,
                            a_pPoints[i - 1].m_fY * a_fScale + a_v2Offset.m_fY);
        const oCVec2 v2To(a_pPoints[i].m_fX * a_fScale + a_v2Offset.m_fX, a_pPoints[i].m_fY * a_fScale + a_v2Offset.m_fY);
        DrawLine(v2From, v2To, a_fWidth, a_cColor);
    }
}

void oI2dRenderModule::DrawPolyline(const oCVec2* a_pPoints, uint32_t a_uCount, float a_fWidth,
                                    const oCColor& a_cColor)
{
    for (uint32_t i = 1; i < a_uCount; ++i)
        DrawLine(a_pPoints[i - 1], a_pPoints[i], a_fWidth, a_cColor);
}

// The head is two strokes from the tip back to points 2 x head size behind it and one head size to
// either side. From (0, 0) to (100, 0) with head size 5, the factor is 0.1, H is (10, 0) and Q is
// (0, -5), so the strokes end at (90, -5) and (90, 5).
void oI2dRenderModule::DrawArrow(const oCVec2& a_v2From, const oCVec2& a_v2To, float a_fHeadSize, float a_fWidth,
                                 const oCColor& a_cColor)
{
    DrawLine(a_v2From, a_v2To, a_fWidth, a_cColor);
    float fHx = a_v2To.m_fX - a_v2From.m_fX;
    float fHy = a_v2To.m_fY - a_v2From.m_fY;
    const float fLength = std::sqrt(fHx * fHx + fHy * fHy);
    // Guards the division for an arrow of almost no length. H then keeps its tiny raw value and
    // both head strokes shrink to about a point at the tip.
    if (fLength > 0.0001f)
    {
        const float fFactor = 2.0f * a_fHeadSize / fLength;
        fHx *= fFactor;
        fHy *= fFactor;
    }
    const float fQx = fHy * 0.5f;
    const float fQy = -fHx * 0.5f;
    DrawLine(a_v2To, oCVec2(a_v2To.m_fX - fHx + fQx, a_v2To.m_fY - fHy + fQy), a_fWidth, a_cColor);
    DrawLine(a_v2To, oCVec2(a_v2To.m_fX - fHx - fQx, a_v2To.m_fY - fHy - fQy), a_fWidth, a_cColor);
}

// The centre-to-border ratio of the source says how many corner sizes one tile should span;
// dividing the destination span, in corner sizes, by it gives the tile count. Corner 16, extent
// 144, border 0.25 and centre 0.5 give 8 / 2 = 4 tiles.
int32_t oNinePatchTileCount(float a_fCorner, float a_fExtent, float a_fBorder, float a_fCentre)
{
    const float fRatio = ((a_fExtent - a_fCorner) / a_fCorner) / (a_fCentre / a_fBorder);
    // The finite test alone is not enough: a zero border makes the divisor infinite and the ratio
    // 0, which would otherwise come out as one tile. The result 0 tells DrawNinePatchTiled to draw
    // nothing.
    if (!std::isfinite(fRatio) || a_fCorner == 0.0f || a_fBorder == 0.0f || a_fCentre == 0.0f)
        return 0;
    // Also catches negative ratios, for instance an extent smaller than the corner, so the count
    // never drops below one tile.
    if (fRatio < 1.0f)
        return 1;
    // Counts past this bound would only draw sub-pixel tiles.
    if (fRatio > 65536.0f)
        return 65536;
    // An exact half rounds down: 2.5 gives 2 and 2.6 gives 3. The bound above keeps the conversion
    // to int32_t in range.
    const float fFloor = std::floor(fRatio);
    const int32_t iCount = int32_t(fFloor) + (fRatio - fFloor > 0.5f ? 1 : 0);
    return iCount < 1 ? 1 : iCount;
}

// Builds a grid of (countX + 2) x (countY + 2) quads: one column and row of border on each side
// and the tiles between them. ColumnX and RowY give the destination edges of a cell, Emit adds its
// source cell and colour, and the finished grid goes to AddQuads in one piece.
void oI2dRenderModule::DrawNinePatchTiled(oCTexture* a_pTexture, const oCInt2 a_aSource[4], const oCInt2& a_rCorner,
                                          const oCInt2& a_rExtent, const oCInt2& a_rPosition, const oCInt2& a_rFar,
                                          const oCInt2& a_rTiles, const oCColor& a_cColor)
{
    if (a_pTexture == nullptr)
        return;
    float afU[4];
    float afV[4];
    for (uint32_t i = 0; i < 4; ++i)
    {
        afU[i] = float(a_aSource[i].m_iX) * a_pTexture->m_fInvWidth;
        afV[i] = float(a_aSource[i].m_iY) * a_pTexture->m_fInvHeight;
    }
    int32_t iCountX = a_rTiles.m_iX;
    int32_t iCountY = a_rTiles.m_iY;
    // Each axis is derived separately, so a caller may fix one count and leave the other at 0.
    if (iCountX == 0)
        iCountX = oNinePatchTileCount(float(a_rCorner.m_iX), float(a_rExtent.m_iX), afU[1], afU[2] - afU[1]);
    if (iCountY == 0)
        iCountY = oNinePatchTileCount(float(a_rCorner.m_iY), float(a_rExtent.m_iY), afV[1], afV[2] - afV[1]);
    // A zero border, centre or corner gives no tile size: nothing to draw.
    if (iCountX == 0 || iCountY == 0)
        return;
    // A negative count from the caller becomes a single tile; zero has already been dealt with
    // above.
    if (iCountX < 1)
        iCountX = 1;
    if (iCountY < 1)
        iCountY = 1;
    // Computed in 64 bits, since the additions and the product can exceed 32 bits for large caller
    // counts. The limit is 1048576 quads for the whole grid: 1022 x 1022 tiles just fit, while
    // 65536 x 14 tiles (65538 x 16 cells) are refused and draw nothing.
    const uint64_t uQuads = uint64_t(iCountX + 2ll) * uint64_t(iCountY + 2ll);
    if (uQuads > (1u << 20))
        return;

    // The tiles share the span between the near corner and the start of the far one exactly, so
    // they stretch to leave no gap. With corner 16, extent 144 and 4 tiles, each is 32 wide and
    // the last ends at 144 from the position.
    const float fTileW = float(a_rExtent.m_iX - a_rCorner.m_iX) / float(iCountX);
    const float fTileH = float(a_rExtent.m_iY - a_rCorner.m_iY) / float(iCountY);
    const float fQx = float(a_rPosition.m_iX);
    const float fQy = float(a_rPosition.m_iY);
    const float fCx = float(a_rCorner.m_iX);
    const float fCy = float(a_rCorner.m_iY);
    const float fEx = float(a_rExtent.m_iX);
    const float fEy = float(a_rExtent.m_iY);

    // Column c: 0 left, 1..countX tiles, countX + 1 right; a_bCornerRow
    // selects the corners' right edge (the far corner) over the edge tiles'.
    auto ColumnX = [&](int32_t a_iColumn, bool a_bCorner, float& a_rfLeft, float& a_rfRight) {
        if (a_iColumn == 0)
        {
            a_rfLeft = fQx;
            a_rfRight = fQx + fCx;
        }
        else if (a_iColumn <= iCountX)
        {
            a_rfLeft = fQx + fCx + float(a_iColumn - 1) * fTileW;
            a_rfRight = fQx + fCx + float(a_iColumn) * fTileW;
        }
        else
        {
            a_rfLeft = fQx + fEx;
            // Only the four corner cells reach for a_rFar. The right-edge tiles keep the corner
            // width, so the two widths agree only when a_rFar.m_iX equals position + extent +
            // corner.
            a_rfRight = a_bCorner ? float(a_rFar.m_iX) : fQx + fEx + fCx;
        }
    };
    auto RowY = [&](int32_t a_iRow, bool a_bCorner, float& a_rfTop, float& a_rfBottom) {
        if (a_iRow == 0)
        {
            a_rfTop = fQy;
            a_rfBottom = fQy + fCy;
        }
        else if (a_iRow <= iCountY)
        {
            a_rfTop = fQy + fCy + float(a_iRow - 1) * fTileH;
            a_rfBottom = fQy + fCy + float(a_iRow) * fTileH;
        }
        else
        {
            a_rfTop = fQy + fEy;
            a_rfBottom = a_bCorner ? float(a_rFar.m_iY) : fQy + fEy + fCy;
        }
    };
    const int32_t iLastColumn = iCountX + 1;
    const int32_t iLastRow = iCountY + 1;
    // The shared array is emptied before the first Emit, as it may still hold quads from an
    // earlier picture or text. Nothing between here and AddQuads may use the scratch array.
    oCTVector<oS2dQuad>& rScratch = oGet2dQuadScratch();
    rScratch.Clear();
    auto Emit = [&](int32_t a_iColumn, int32_t a_iRow) {
        const bool bEdgeColumn = a_iColumn == 0 || a_iColumn == iLastColumn;
        const bool bEdgeRow = a_iRow == 0 || a_iRow == iLastRow;
        const bool bCorner = bEdgeColumn && bEdgeRow;
        oS2dQuad oQuad;
        float fLeft, fRight, fTop, fBottom;
        ColumnX(a_iColumn, bCorner, fLeft, fRight);
        RowY(a_iRow, bCorner, fTop, fBottom);
        oQuad.SetRect(fLeft, fTop, fRight, fBottom);
        // Maps the column to one of the three source cells: first to 0, last to 2, everything
        // between to 1, so every tile repeats the same centre texels.
        const uint32_t uSu = a_iColumn == 0 ? 0u : (a_iColumn == iLastColumn ? 2u : 1u);
        const uint32_t uSv = a_iRow == 0 ? 0u : (a_iRow == iLastRow ? 2u : 1u);
        oQuad.SetUvRect(afU[uSu], afV[uSv], afU[uSu + 1], afV[uSv + 1]);
        oQuad.m_cColor = a_cColor;
        rScratch.Add(oQuad);
    };
    // Quads are added in drawing order: top row, left edge, centre column by column, right edge,
    // bottom row. Corners are the cells where an edge column meets an edge row.
    Emit(0, 0);
    for (int32_t i = 1; i <= iCountX; ++i)
        Emit(i, 0);
    Emit(iLastColumn, 0);
    for (int32_t j = 1; j <= iCountY; ++j)
        Emit(0, j);
    for (int32_t i = 1; i <= iCountX; ++i)
        for (int32_t j = 1; j <= iCountY; ++j)
            Emit(i, j);
    for (int32_t j = 1; j <= iCountY; ++j)
        Emit(iLastColumn, j);
    Emit(0, iLastRow);
    for (int32_t i = 1; i <= iCountX; ++i)
        Emit(i, iLastRow);
    Emit(iLastColumn, iLastRow);
    // A grid of 4 x 4 tiles is 36 quads and joins the batch; 40 x 40 tiles make 1764, over
    // kuBatchSize, and are drawn immediately.
    AddQuads(a_pTexture, rScratch.Data(), rScratch.Count());
}

void oI2dRenderModule::DrawNinePatch(oCTexture* a_pTexture, const oCInt2 a_aSource[4], const oCInt2& a_rTopLeft,
                                     const oCInt2& a_rBottomRight, const oCColor& a_cColor)
{
    if (a_pTexture == nullptr)
        return;
    // In 64 bits: a corner at the edge of the integers (a far node,
    // saturated by the drawer) plus the border width must not wrap.
    const auto Offset = [](int32_t a_iAt, int32_t a_iFrom, int32_t a_iTo)
    { return float(int64_t(a_iAt) + (int64_t(a_iTo) - int64_t(a_iFrom))); };
    // The inner edges are measured inwards from the nearer destination corner by the source border
    // width. Source columns 0, 8, 24, 32 drawn from x = 100 to 200 give edges 100, 108, 192, 200,
    // so only the middle column stretches.
    const float afX[4] = {float(a_rTopLeft.m_iX), Offset(a_rTopLeft.m_iX, a_aSource[0].m_iX, a_aSource[1].m_iX),
                          Offset(a_rBottomRight.m_iX, a_aSource[3].m_iX, a_aSource[2].m_iX),
                          float(a_rBottomRight.m_iX)};
    const float afY[4] = {float(a_rTopLeft.m_iY), Offset(a_rTopLeft.m_iY, a_aSource[0].m_iY, a_aSource[1].m_iY),
                          Offset(a_rBottomRight.m_iY, a_aSource[3].m_iY, a_aSource[2].m_iY),
                          float(a_rBottomRight.m_iY)};
    oS2dQuad aQuads[9];
    for (uint32_t uRow = 0; uRow < 3; ++uRow)
    {
        for (uint32_t uColumn = 0; uColumn < 3; ++uColumn)
        {
            // Cells are stored row by row; cell (column, row) uses edges column and column + 1,
            // row and row + 1, in both destination and source.
            oS2dQuad& rQuad = aQuads[uRow * 3 + uColumn];
            rQuad.SetRect(afX[uColumn], afY[uRow], afX[uColumn + 1], afY[uRow + 1]);
            rQuad.SetUvRect(float(a_aSource[uColumn].m_iX) * a_pTexture->m_fInvWidth,
                            float(a_aSource[uRow].m_iY) * a_pTexture->m_fInvHeight,
                            float(a_aSource[uColumn + 1].m_iX) * a_pTexture->m_fInvWidth,
                            float(a_aSource[uRow + 1].m_iY) * a_pTexture->m_fInvHeight);
            rQuad.m_cColor = a_cColor;
        }
    }
    AddQuads(a_pTexture, aQuads, 9);
}

void oI2dRenderModule::DrawNinePatchUnscaled(oCTexture* a_pTexture, const oCInt2 a_aSource[4],
                                             const oCInt2& a_rCorner, const oCInt2& a_rExtent,
                                             const oCInt2& a_rPosition, const oCInt2& a_rFar, const oCColor& a_cColor)
{
    // An explicit count of 1 x 1 skips the derivation from the proportions and yields nine quads,
    // with the edges and centre stretched over their whole span.
    DrawNinePatchTiled(a_pTexture, a_aSource, a_rCorner, a_rExtent, a_rPosition, a_rFar, oCInt2(1, 1), a_cColor);
}

void oI2dRenderModule::DrawText(const char* a_pText, const oCVec2& a_v2Position, const oCColor& a_cColor,
                                const oCFont* a_pFont, float a_fScale, oITextDrawRectModifier* a_pModifier)
{
    if (a_pText == nullptr || a_pText[0] == 0)
        return;
    const oCFont* pFont = a_pFont != nullptr ? a_pFont : oGetDefaultFont();
    if (pFont == nullptr || !pFont->m_rPage)
        return;
    // Wrapping, alignment and maximum width keep the defaults of oSTextLayoutParams;
    // DrawTextInRect is the way to set them.
    oSTextLayoutParams oParams;
    oParams.m_cColor = a_cColor;
    oParams.m_fScale = a_fScale;
    oParams.m_pModifier = a_pModifier;
    oCTVector<oS2dQuad>& rScratch = oGet2dQuadScratch();
    uint32_t uCount = 0;
    oLayoutText(*pFont, rScratch, uCount, a_pText, a_v2Position.m_fX, a_v2Position.m_fY, oParams);
    // The count reported by the layout decides how much is submitted, not the array's own count.
    // The font page serves as the batch texture, so texts in one font can share a batch.
    if (uCount != 0)
        AddQuads(pFont->m_rPage.Get(), rScratch.Data(), uCount);
}

void oI2dRenderModule::DrawTextInRect(const char* a_pText, const oCVec2& a_v2Position, const oCVec2& a_v2Size,
                                      oEGfxAlign a_eHAlign, oEGfxAlign a_eVAlign, const oCColor& a_cColor,
                                      const oCFont* a_pFont, float a_fScale, bool a_bWrap,
                                      oITextDrawRectModifier* a_pModifier)
{
    oSTextLayoutParams oParams;
    oParams.m_cColor = a_cColor;
    oParams.m_fScale = a_fScale;
    // The maximum width must equal the rectangle's width, because the layout aligns and wraps
    // against it rather than against the box passed below. Text and font are checked in
    // DrawTextInBox.
    oParams.m_fMaxWidth = a_v2Size.m_fX;
    oParams.m_eHAlign = a_eHAlign;
    oParams.m_eVAlign = a_eVAlign;
    oParams.m_bWrap = a_bWrap;
    oParams.m_pModifier = a_pModifier;
    DrawTextInBox(a_pText, a_pFont, a_v2Position,
                  oCVec2(a_v2Position.m_fX + a_v2Size.m_fX, a_v2Position.m_fY + a_v2Size.m_fY), oParams);
}

void oI2dRenderModule::DrawTextInBox(const char* a_pText, const oCFont* a_pFont, const oCVec2& a_v2Min,
                                     const oCVec2& a_v2Max, const oSTextLayoutParams& a_rStyle)
{
    if (a_pText == nullptr || a_pText[0] == 0)
        return;
    const oCFont* pFont = a_pFont != nullptr ? a_pFont : oGetDefaultFont();
    if (pFont == nullptr || !pFont->m_rPage)
        return;
    // The layout aligns each line across the maximum width; the origin only
    // places the block vertically.
    const oCVec2 v2Origin =
        oGetTextOriginInRectV(a_pText, *pFont, a_rStyle, a_v2Min.m_fX, a_v2Min.m_fY, a_v2Max.m_fX, a_v2Max.m_fY);
    oCTVector<oS2dQuad>& rScratch = oGet2dQuadScratch();
    uint32_t uCount = 0;
    oLayoutText(*pFont, rScratch, uCount, a_pText, v2Origin.m_fX, v2Origin.m_fY, a_rStyle);
    if (uCount != 0)
        AddQuads(pFont->m_rPage.Get(), rScratch.Data(), uCount);
    // Runs even when the layout gave no quads, but not for an empty text or a missing font. The
    // text may still be waiting in the batch at this point.
    if (a_rStyle.m_pPostDrawer != nullptr)
        a_rStyle.m_pPostDrawer->PostDraw(a_rStyle);
}

// Keeps the batch to one texture and one blend mode. The quads are copied, so the caller may reuse
// its array on return.
void oI2dRenderModule::AddQuads(oCTexture* a_pTexture, const oS2dQuad* a_pQuads, uint32_t a_uCount)
{
    // Such a group could never fit, so it goes to the device directly and leaves the batch and its
    // texture reference as they were.
    if (a_uCount > kuBatchSize)
    {
        DrawQuadBatch(a_pTexture, a_pQuads, a_uCount, true);
        return;
    }
    // Exactly kuBatchSize quads still fit: 1000 waiting plus 24 stay together, while 1000 plus 30
    // flush first and leave 30 waiting. The sum cannot wrap, as neither part exceeds kuBatchSize.
    if (m_pBatchTexture.Get() != a_pTexture || m_u8Blend != 1 || m_uPending + a_uCount > kuBatchSize)
    {
        FlushQuads();
        m_pBatchTexture.Assign(a_pTexture);
        m_u8Blend = 1;
    }
    // A raw byte copy, so oS2dQuad must stay a type that can be copied bytewise, without owning
    // members.
    if (a_uCount != 0)
        std::memcpy(static_cast<void*>(m_aBatch + m_uPending), a_pQuads, sizeof(oS2dQuad) * a_uCount);
    m_uPending += a_uCount;
}

void oI2dRenderModule::AddQuadTexels(oCTexture* a_pTexture, const oCVec2 a_aTexels[4], const oCVec2& a_v2TopLeft,
                                     const oCVec2& a_v2BottomRight, const oCColor& a_cColor)
{
    oS2dQuad oQuad;
    for (uint32_t i = 0; i < 4; ++i)
    {
        // Texels times the reciprocal size give texture coordinates: texel 64 of a 256 wide
        // texture becomes 0.25. The texture is read here, before AddQuad, so it must not be null.
        oQuad.m_afUv[i * 2] = a_aTexels[i].m_fX * a_pTexture->m_fInvWidth;
        oQuad.m_afUv[i * 2 + 1] = a_aTexels[i].m_fY * a_pTexture->m_fInvHeight;
    }
    oQuad.SetRect(a_v2TopLeft.m_fX, a_v2TopLeft.m_fY, a_v2BottomRight.m_fX, a_v2BottomRight.m_fY);
    oQuad.m_cColor = a_cColor;
    AddQuad(a_pTexture, oQuad);
}

void oI2dRenderModule::AddQuadTexels(oCTexture* a_pTexture, const oCInt2 a_aTexels[4], const oCVec2& a_v2TopLeft,
                                     const oCVec2& a_v2BottomRight, const oCColor& a_cColor)
{
    oCVec2 av2Texels[4];
    for (uint32_t i = 0; i < 4; ++i)
        av2Texels[i] = oCVec2(float(a_aTexels[i].m_iX), float(a_aTexels[i].m_iY));
    AddQuadTexels(a_pTexture, av2Texels, a_v2TopLeft, a_v2BottomRight, a_cColor);
}

void oI2dRenderModule::FlushQuads()
{
    if (m_uPending == 0)
        return;
    oCTexture* pTexture = m_pBatchTexture.Get();
    // The batch's own reference keeps the texture alive during the draw, which is why it is
    // released last. DrawQuadBatch must not flush in turn: the pending count is still set while it
    // runs, so the same quads would be drawn again.
    if (pTexture != nullptr && pTexture->HasGpuObject())
        DrawQuadBatch(pTexture, m_aBatch, m_uPending, m_u8Blend != 0);
    m_uPending = 0;
    m_pBatchTexture.Release();
}
