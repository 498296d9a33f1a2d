#pragma once

#include "Engine/UiToolkit/oCUILayoutWindow.h"

class oCUIDesktop;

// A short-lived coloured rectangle laid over a region of a desktop: it
// fades linearly from 0.6 of full opacity to 0 over its duration while
// staying above its siblings, then queues itself for deletion. It never
// takes the mouse and draws only its fill (no children, no frame). It
// ticks through its desktop's update list while it has a parent.
class oCUIHighlightWindow : public oCUILayoutWindow
{
public:
    // The duration that means "unset" (Start makes it 0.2 s).
    static constexpr float kfUnsetDuration = 3.4028235e38f;

    oCUIHighlightWindow();
    ~oCUIHighlightWindow() override;

    // Full alpha 0.6, shown at once, not taking the mouse, with the
    // duration (the unset one: 0.2 s) as its whole and remaining life.
    void Start(float a_fDuration = kfUnsetDuration);
    // Start with random extra x (engine generator mod 1000) x 0.001 +
    // minimum duration.
    void StartRandom();
    // The remaining time less the frame's delta: still above 0, to the
    // front; otherwise queued for deletion.
    void Tick(const oSTime& a_rTime);

    // With a parent: on its desktop's update list; without: off it. A move
    // to another desktop moves it to that desktop's list.
    void OnParentChanged() override;
    void OnDesktopChanged(oCUIDesktop* a_pPrevious) override;
    // The drawer's rectangle at its origin, cut to the clip, filled with the
    // colour at alpha remaining / duration x full alpha (whatever the
    // ancestors' alphas), with the scissor off.
    void Render(oIUIDrawer& a_rDrawer) override;

    // A highlight child of a_pParent (normally a desktop) at the position
    // with the size, started with the duration.
    static oCUIHighlightWindow* HighlightRect(oCUIWindow* a_pParent, float a_fDuration, int32_t a_iX, int32_t a_iY,
                                             int32_t a_iWidth, int32_t a_iHeight);
    // HighlightRect on a_pParent at a_pWindow's client origin (root position
    // plus its left and top insets) plus the point.
    static oCUIHighlightWindow* HighlightInWindow(oCUIWindow* a_pParent, const oCUIWindow* a_pWindow, int32_t a_iX,
                                                  int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight,
                                                  float a_fDuration);
    // HighlightRect over a_pWindow's client area.
    static oCUIHighlightWindow* HighlightWindow(oCUIWindow* a_pParent, float a_fDuration, const oCUIWindow* a_pWindow);

    float GetDuration() const { return m_fDuration; }
    float GetRemaining() const { return m_fRemaining; }

    // Red, green and blue of the fill (its alpha is not used).
    oCColor m_oColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_fMinimumDuration = 0.2f;
    float m_fRandomExtra = 0.2f;

private:
    void JoinUpdateList();
    void LeaveUpdateList();

    float m_fDuration = 0.0f;
    float m_fRemaining = 0.0f;
    // The desktop whose update list ticks it, or null.
    oCUIDesktop* m_pTickDesktop = nullptr;
};
