#pragma once

#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

// A bar that shows a value between 0 and 1: a background picture over the
// client area, then a fill picture over the filled part along the
// direction, with a second (trailing) fill behind it that shows only where
// the second value exceeds the main one. Values above 1 draw as 1, values
// of 0 or less (or not a number) draw no fill. Only the red, green and blue
// of the three colours are used: the alpha drawn is the window's own times
// its ancestors'. The pictures are the render side's texture handles; the
// window keeps them and never owns them (whoever set them keeps them
// alive). A missing picture skips its layer. The client insets start at 0,
// so the bar covers the whole window.
class oCUIGauge : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUIGauge);

public:
    static constexpr uint32_t kuClassId = 0x0C69BEA5;
    static constexpr uint32_t kuPictures = 3;
    enum : uint32_t
    {
        PictureBackground = 0,
        PictureFill = 1,
        PictureSecondFill = 2,
    };
    enum : int32_t
    {
        DirectionLeftToRight = 0,
        DirectionRightToLeft = 1,
        DirectionTopToBottom = 2,
        DirectionBottomToTop = 3,
    };

    oCUIGauge();
    oMETA_CLASS_VIRTUALS()

    void Draw(oIUIDrawer& a_rDrawer) override;

    // The main value as given (the drawing limits it).
    void SetValue(float a_fValue) { m_fValue = a_fValue; }
    float GetValue() const { return m_fValue; }
    // Out-of-range indices are ignored.
    void SetPicture(uint32_t a_uIndex, void* a_pTexture);
    void* GetPicture(uint32_t a_uIndex) const { return a_uIndex < kuPictures ? m_apPictures[a_uIndex] : nullptr; }
    void SetPictureColor(uint32_t a_uIndex, const oCColor& a_rColor);

    // The part of the client rectangle {x, y, w, h} (absolute pixels) filled
    // for the fraction f (limited to 1) along the direction: 0 from the left
    // edge (x to x + trunc(w f)), 1 from the right edge, 2 from the top, 3
    // from the bottom; any other direction fills like 0. Empty for f of 0
    // or less.
    static void GetFilledPart(const int32_t a_aiClient[4], int32_t a_iDirection, float a_fFraction,
                              int32_t a_aiOut[4]);

    float m_fValue = 1.0f;
    float m_fSecondValue = 0.0f;
    void* m_apPictures[kuPictures] = {};
    oCColor m_aoColors[kuPictures] = {{1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    int32_t m_iDirection = DirectionLeftToRight;
    // Off: the fill picture is squeezed into the filled part; on: it keeps
    // its scale over the whole client area and is cut at the value.
    bool m_bClipFill = false;

protected:
    // The client rectangle in absolute pixels (the drawer's client origin,
    // the inner size).
    void GetClientRect(const oIUIDrawer& a_rDrawer, int32_t a_aiOut[4]) const;
    // The whole bar: background, trailing fill, main fill.
    void DrawBar(oIUIDrawer& a_rDrawer, const int32_t a_aiClient[4], float a_fAlpha);

private:
    void DrawFraction(oIUIDrawer& a_rDrawer, const int32_t a_aiClient[4], uint32_t a_uPicture, float a_fFraction,
                      float a_fAlpha);
};
