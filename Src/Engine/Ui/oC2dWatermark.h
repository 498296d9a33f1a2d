#pragma once

#include "Common/Kernel/Containers/oCTGlobalListNode.h"
#include "Common/Kernel/Text/oCTString.h"
#include "Engine/Ui/oEGfxAlign.h"

#include <cstdint>

// A line of text drawn over the whole screen after everything else (the
// engine keeps two: the build text and a second line). Every live watermark
// is in one process-wide list (GetGlobalList, newest first; null while none
// exists), which the overlay pass draws each frame.
//
// Placement per axis: mode Left (0) takes the offset as the position; mode
// Right (2) takes the screen size plus the offset, so a negative offset
// measures from the right (or bottom) edge; any other mode keeps the
// position the text layout gave. Changing the text or the placement sets the
// relayout flag; Layout clears it.
class oC2dWatermark : public oCTGlobalListNode<oC2dWatermark, 0>
{
public:
    static constexpr uint32_t ClassId = 0x103476ED;

    oC2dWatermark() = default;
    virtual ~oC2dWatermark();
    oC2dWatermark(const oC2dWatermark&) = delete;
    oC2dWatermark& operator=(const oC2dWatermark&) = delete;

    virtual uint32_t GetClassId() const { return ClassId; }

    void SetText(const char* a_pText);
    // Back to the empty text (an owned buffer is freed).
    void ClearText();
    const oCString& GetText() const { return m_sText; }

    // Offsets and modes of both axes.
    void SetPlacement(float a_fOffsetX, float a_fOffsetY, oEGfxAlign a_eModeX, oEGfxAlign a_eModeY);
    void SetShown(bool a_bShown) { m_bShown = a_bShown; }
    bool IsShown() const { return m_bShown; }
    bool NeedsLayout() const { return m_bRelayout; }

    // Computes the drawing position on a screen of the given size and clears
    // the relayout flag.
    void Layout(float a_fScreenWidth, float a_fScreenHeight);
    float GetX() const { return m_afPosition[0]; }
    float GetY() const { return m_afPosition[1]; }
    float GetOffset(uint32_t a_uAxis) const { return m_afOffset[a_uAxis & 1]; }
    oEGfxAlign GetMode(uint32_t a_uAxis) const { return m_aeMode[a_uAxis & 1]; }

    float m_afColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_fScale = 1.0f;

private:
    oCString m_sText;
    oEGfxAlign m_aeMode[2] = {oEGfxAlign::Center, oEGfxAlign::Center};
    float m_afOffset[2] = {};
    float m_afPosition[2] = {};
    bool m_bShown = false;
    bool m_bRelayout = true;
};
