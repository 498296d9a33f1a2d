#pragma once

#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

// A nine-slice picture: the texture cut at its inner rectangle (texture
// pixels: inner left and top to inner right and bottom) into four corners
// drawn once, four edges and a centre, over the whole window with borders
// of the given size on screen (window pixels, whatever the drawer's scale).
// The top and bottom edges repeat tiles-across times along the inner width,
// the left and right edges tiles-down times, the centre both; every
// repetition shows its whole slice. A tile count of 0 keeps the slices'
// proportions: (screen inner size / screen border) / (source inner size /
// source slice), rounded to the nearest (halves down), at least 1, and 1
// when a size involved is 0. No count exceeds the inner size in pixels. The
// texture is a handle the render side handed out; it is not owned.
class oCUISplitPicture : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUISplitPicture);

public:
    static constexpr uint32_t kuClassId = 191244891;

    oMETA_CLASS_VIRTUALS()

        // Nothing without a texture that has a size.
        void Draw(oIUIDrawer& a_rDrawer) override;
    // The repetitions along one axis for a window size: the stored count, or
    // the automatic one for 0, then bounded by the inner size.
    static uint32_t GetTileCount(uint32_t a_uStored, int64_t a_iScreenInner, int64_t a_iScreenBorder,
                                 int64_t a_iSourceInner, int64_t a_iSourceSlice);
    // The nine slices of a texture of the given size over the rectangle
    // (unscaled UI coordinates): a_aiInner holds the inner left, top, right
    // and bottom in texture pixels, the borders are screen pixels, the tile
    // counts as above. Nothing for a null texture or one without a size.
    static void DrawSlices(oIUIDrawer& a_rDrawer, void* a_pTexture, int32_t a_iTextureWidth,
                           int32_t a_iTextureHeight, const int32_t a_aiInner[4], int32_t a_iBorderWidth,
                           int32_t a_iBorderHeight, uint32_t a_uTilesAcross, uint32_t a_uTilesDown, int64_t a_iLeft,
                           int64_t a_iTop, int64_t a_iWidth, int64_t a_iHeight, const oCColor& a_rColor);

    int32_t m_iInnerLeft = 0;
    int32_t m_iInnerTop = 0;
    int32_t m_iInnerRight = 0;
    int32_t m_iInnerBottom = 0;
    int32_t m_iBorderWidth = 0;
    int32_t m_iBorderHeight = 0;
    uint32_t m_uTilesAcross = 0;
    uint32_t m_uTilesDown = 0;
    void* m_pTexture = nullptr;
    oCColor m_oColor{1.0f, 1.0f, 1.0f, 1.0f};
};
