#pragma once

#include "Kernel/Text/oSStringRef.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

// A scroll bar: a thumb sliding along a track, its position a fraction from
// 0 (start of the track) to 1. The owner sets the thumb ratio (the visible
// fraction of its content) and reads the position back when the bar raises
// its command (committed), which it does whenever a drag or ScrollBy moved
// it; direct writes of the fields raise nothing. A press on the thumb starts
// a drag (the bar takes the mouse capture), the position then follows the
// mouse from where the drag began, and the release ends it wherever the
// mouse is. Drawn from up to three pictures (track, thumb, thumb under the
// mouse), stretched or as nine-slice pictures; a horizontal bar shows the
// stretched pictures a quarter turn round, so vertically drawn pictures
// serve both. Nothing is drawn while the content fits (ratio 1 or more).
// The pictures are handles the render side handed out; they are not owned.
class oCUIScrollBar : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUIScrollBar);

public:
    static constexpr uint32_t kuClassId = 10556647;
    static constexpr uint32_t kuPictures = 3;
    enum : uint32_t
    {
        PictureTrack = 0,
        PictureThumb = 1,
        PictureThumbOver = 2,
    };

    oCUIScrollBar();
    oMETA_CLASS_VIRTUALS()

        void DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse) override;
    void OnMouseLeave() override;
    void Draw(oIUIDrawer& a_rDrawer) override;

    // Out-of-range indices are ignored.
    void SetPicture(uint32_t a_uIndex, void* a_pTexture);
    void SetSecondaryRatio(float a_fRatio) { m_fThumbRatio2 = a_fRatio; }
    // The position moved by the delta, clamped to 0..1, then the command.
    void ScrollBy(float a_fDelta);
    // No event.
    void Setup(uint32_t a_uOrientation, float a_fRatio, float a_fPosition);
    // "Scroll Bkg", "Scroll Cursor", "Scroll Cursor Over"; empty past them.
    static oSStringRef GetPictureName(uint32_t a_uIndex);
    // "Horizontal", "Vertical"; empty past them.
    static oSStringRef GetOrientationName(uint32_t a_uIndex);
    // One picture as nine slices over the rectangle (window coordinates)
    // with the split description of its index; nothing without a texture.
    void DrawSplitPicture(uint32_t a_uIndex, oIUIDrawer& a_rDrawer, void* a_pTexture, int32_t a_iX, int32_t a_iY,
                          int32_t a_iWidth, int32_t a_iHeight, const oCColor& a_rColor) const;

    // The thumb in client coordinates: x, y, width, height. Its length is
    // the ratio of the track (truncated); ratios and positions outside
    // 0..1 count as their nearest end.
    void GetThumbRect(int32_t a_aiRect[4]) const;
    bool IsVertical() const { return m_uOrientation != 0; }

    float m_fPosition = 0.0f;
    // The thumb's length uses the second ratio, and the bar shows only
    // while both ratios are below 1.
    bool m_bDualRatio = false;
    float m_fThumbRatio = 0.0f;
    float m_fThumbRatio2 = 0.0f;
    bool m_bHover = false;
    bool m_bDragging = false;
    int32_t m_iDragStartX = 0;
    int32_t m_iDragStartY = 0;
    float m_fDragStartPosition = 0.0f;
    // 0 a horizontal track, anything else a vertical one.
    uint32_t m_uOrientation = 1;
    void* m_rPictures[kuPictures] = {};
    oCColor m_oPictureColors[kuPictures] = {{1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f},
                                            {1.0f, 1.0f, 1.0f, 1.0f}};
    bool m_bSplit = false;
    // The split description, one pair per picture in each array: the inner
    // rectangle's top-left and bottom-right corners in texture pixels, the
    // borders on screen, the tile counts (0: automatic); the last two
    // arrays are kept for the styles and not read here.
    int32_t m_oSplit[6][kuPictures][2] = {};

private:
    // Client width and height.
    int32_t GetTrackWidth() const;
    int32_t GetTrackHeight() const;
    float GetRatio() const { return m_bDualRatio ? m_fThumbRatio2 : m_fThumbRatio; }
};
