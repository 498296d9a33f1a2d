#pragma once

#include "Kernel/Math/oCColorRamp.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

// A ring that fills with a value between 0 and 1. Both pictures hold half a
// ring; the drawing turns them into place: the background half drawn as it
// is and turned half a turn gives the whole ring, the fill half turned by
// the sweep (clockwise: pi - 2 pi v) shows the filled part, completed past
// the half by the fill drawn once more unturned, or cut before it by the
// background drawn again over the other half. The fill colour is the ramp
// at the value (limited to 0..1) times the window's accumulated alpha. The
// pictures are texture handles the window keeps and never owns.
class oCUICircularGauge : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUICircularGauge);

public:
    static constexpr uint32_t kuClassId = 0x0CEA0095;
    static constexpr uint32_t kuPictures = 2;
    enum : uint32_t
    {
        PictureBackground = 0, // "Half Empty Circle"
        PictureFill = 1,       // "Half Full Circle"
    };

    oCUICircularGauge();
    oMETA_CLASS_VIRTUALS()

    void Draw(oIUIDrawer& a_rDrawer) override;

    // Out-of-range indices are ignored.
    void SetPicture(uint32_t a_uIndex, void* a_pTexture);
    // The texture corners (top-left, top-right, bottom-right, bottom-left,
    // x and y in turn) of the whole texture turned about its centre.
    static void GetTurnedCorners(float a_fAngle, float a_afOut[8]);

    bool m_bClockwise = true;
    float m_fValue = 1.0f;
    oCColorRamp m_oRamp;
    void* m_apPictures[kuPictures] = {};
};
