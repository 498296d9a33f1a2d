#pragma once

#include "Kernel/Containers/oCTGlobalListNode.h"
#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/Ui/oEGfxAlign.h"

#include <cstdint>

class oIUIDrawer;

// A line of text drawn over the whole screen after everything else (the
// engine keeps two: the build text and a second line). Every live watermark
// is in one process-wide list in the order they were made (GetGlobalList;
// null while none exists), which the overlay pass draws each frame
// (oDrawWatermarks).
//
// Placement per axis: mode Left (0) takes the offset as the position; mode
// Right (2) takes the screen size plus the offset, so a negative offset
// measures from the right (or bottom) edge; any other mode keeps the
// position the text layout gave (the screen's origin). Changing the text,
// the font, the scale or the placement sets the relayout flag; the layout
// clears it.
class oC2dWatermark : public oCTGlobalListNode<oC2dWatermark, 0>
{
    oMETA_CLASS_DECLARE(oC2dWatermark);

public:
    static constexpr uint32_t ClassId = 0x103476ED;

    // The font (a render-side handle, null: the default font) and both
    // placement modes.
    struct oSLayoutRecord
    {
        const void* m_pFont = nullptr;
        oEGfxAlign m_eModeX = oEGfxAlign::Center;
        oEGfxAlign m_eModeY = oEGfxAlign::Center;
    };

    oC2dWatermark();
    explicit oC2dWatermark(const oSLayoutRecord& a_rLayout);
    virtual ~oC2dWatermark();
    oC2dWatermark(const oC2dWatermark&) = delete;
    oC2dWatermark& operator=(const oC2dWatermark&) = delete;

    virtual uint32_t GetClassId() const { return ClassId; }
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }

    void SetText(const char* a_pText);
    // Back to the empty text (an owned buffer is freed).
    void ClearText();
    const oCString& GetText() const { return m_sText; }
    void SetFont(const void* a_pFont);
    const void* GetFont() const { return m_pFont; }
    void SetScale(float a_fScale);

    // Offsets and modes of both axes.
    void SetPlacement(float a_fOffsetX, float a_fOffsetY, oEGfxAlign a_eModeX, oEGfxAlign a_eModeY);
    void SetShown(bool a_bShown) { m_bShown = a_bShown; }
    bool IsShown() const { return m_bShown; }
    bool NeedsLayout() const { return m_bRelayout; }

    // The text measured with the font at the scale (through the labels'
    // text calls; 0 by 0 without them) when the relayout flag is set, then
    // the position on a screen of the given size; the flag is cleared.
    void Layout(float a_fScreenWidth, float a_fScreenHeight);
    float GetX() const { return m_afPosition[0]; }
    float GetY() const { return m_afPosition[1]; }
    float GetMeasuredWidth() const { return m_afMeasured[0]; }
    float GetMeasuredHeight() const { return m_afMeasured[1]; }
    float GetOffset(uint32_t a_uAxis) const { return m_afOffset[a_uAxis & 1]; }
    oEGfxAlign GetMode(uint32_t a_uAxis) const { return m_aeMode[a_uAxis & 1]; }

    float m_afColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_fScale = 1.0f;

private:
    oCString m_sText;
    const void* m_pFont = nullptr;
    oEGfxAlign m_aeMode[2] = {oEGfxAlign::Center, oEGfxAlign::Center};
    float m_afOffset[2] = {};
    float m_afMeasured[2] = {};
    float m_afPosition[2] = {};
    bool m_bShown = false;
    bool m_bRelayout = true;
};

// The overlay pass of the watermarks: every shown watermark of the list, in
// list order, laid out on the screen of the given size and drawn at its
// truncated position in its colour and scale. A watermark that is not
// shown is never measured. Nothing while the list does not exist.
void oDrawWatermarks(oIUIDrawer& a_rDrawer, float a_fScreenWidth, float a_fScreenHeight);
