#pragma once

#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

class oIUICharFilter;

// Draws after a label's text (no class of the engine provides one).
class oIUILabelOverlay
{
public:
    virtual ~oIUILabelOverlay() = default;
    virtual void Draw(oIUIDrawer& a_rDrawer, const oIUICharFilter* a_pFilter) = 0;
};

// The toolkit's text widget: one text drawn inside its client area, the
// wide text when it is not empty, else the window's narrow text; with the
// window's font, a scale, an optional word wrap to the client width, an
// optional fit of the scale to the client width and two alignments, in
// the text colour at the effective alpha. It has no insets. Measuring and
// wrapping go through the labels' text services (oSetUILabelTextCalls) and
// work on temporaries: nothing is cached between frames.
class oCUILabel : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUILabel);

public:
    static constexpr uint32_t kuClassId = 5765;
    enum : int32_t
    {
        FitNone = 0,
        FitGrow = 1,   // grow to fill the client width
        FitShrink = 2, // shrink to fit it
        FitAlways = 3, // always fill it exactly
    };

    // A label has no insets: its text fills the rectangle.
    oCUILabel() { SetInsets(0, 0); }
    oMETA_CLASS_VIRTUALS()

    // The window's text, then UpdateContentSize.
    void SetText(const char* a_pText) override;
    // The narrow text measured at the scale (an empty one: 0 by one line
    // height x scale); the wide text is not measured. ApplyContentSize when
    // the size changed. Nothing without text services.
    void UpdateContentSize() override;
    // The frame when it draws one, then the text (see the fit and wrap
    // rules), then the overlay when both it and the filter are set.
    void Draw(oIUIDrawer& a_rDrawer) override;

    // The narrow text's height (line height x scale x lines, truncated),
    // wrapped to the client width at the scale when wrapping and wider.
    int32_t GetTextHeight() const;
    // The scale the fit mode gives a text measured a_fWidth wide at the
    // scale in a client area a_fClientWidth wide (a text 0 wide keeps it).
    float FitScale(float a_fWidth, float a_fClientWidth) const;

    void SetAlignment(int32_t a_iHorizontal, int32_t a_iVertical)
    {
        m_iHorzAlign = a_iHorizontal;
        m_iVertAlign = a_iVertical;
    }
    void SetVertAlignment(int32_t a_iVertical) { m_iVertAlign = a_iVertical; }
    int32_t GetHorzAlignment() const { return m_iHorzAlign; }
    int32_t GetVertAlignment() const { return m_iVertAlign; }
    void SetStyleFlag(bool a_bStyle) { m_bStyleFlag = a_bStyle; }
    void SetDrawFrame(bool a_bDraw) { m_bDrawFrame = a_bDraw; }
    bool GetDrawFrame() const { return m_bDrawFrame; }
    // Clears the wrap, then UpdateContentSize.
    void DisableWrap();

    // Sets the height to the text broken into lines at the client width
    // (oMeasureUiText), plus the top and bottom spacings, and answers the
    // change of height. Without a measure nothing changes and it answers 0.
    int32_t FitHeightToText();

    // Drawn instead of the narrow text when not empty.
    oCWString m_wsText;
    float m_fScale = 1.0f;
    // Handed to the text drawer: it wraps at the box width itself, and the
    // label never wraps the narrow text.
    bool m_bStyleFlag = false;
    bool m_bWrap = true;
    bool m_bDrawFrame = false;
    // 0 left, 1 centre, 2 right; 0 top, 1 centre, 2 bottom.
    int32_t m_iHorzAlign = 0;
    int32_t m_iVertAlign = 1;
    int32_t m_eFit = FitNone;
    const oIUICharFilter* m_pCharFilter = nullptr;
    oIUILabelOverlay* m_pOverlay = nullptr;
};
