/*
 * Keeps two values in step: the bar's position, 0 at the start and 1 at the end, and the scrolling
 * layer's offset, 0 at the start and view minus length at the end. Bar drags, wheel notches and
 * SetPosition write the bar first and let ApplyPosition derive the offset from it. EnsureVisible
 * works the other way, from a wanted offset to a bar position, and may leave the way there to
 * Animate. SetUp has to run first, since nearly everything returns early without a bar. UpdateBar
 * has to follow a change of content length, view or speed, because ApplyPosition and Animate use
 * the ratio and speed it stores.
 */
#include "Engine/UiToolkit/oCUIScrollPanel.h"

#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUILayoutWindow.h"
#include "Engine/UiToolkit/oCUIScrollBar.h"

#include <cmath>

namespace
{
// Truncates towards zero and saturates, so -12.7 gives -12 and 1e12 gives INT32_MAX; a plain cast
// of a value out of range is undefined in C++.
int32_t PanelToInt(double a_fValue)
{
    // Only a NaN differs from itself.
    if (!(a_fValue == a_fValue))
        return 0;
    return a_fValue <= double(INT32_MIN) ? INT32_MIN : a_fValue >= double(INT32_MAX) ? INT32_MAX : int32_t(a_fValue);
}

float PanelUnit(float a_fValue)
{
    // The negated test also sends a NaN to 0.
    return !(a_fValue > 0.0f) ? 0.0f : a_fValue >= 1.0f ? 1.0f : a_fValue;
}

intptr_t PanelBarCommand(void* a_pPanel, void*)
{
    static_cast<oCUIScrollPanel*>(a_pPanel)->ApplyPosition();
    return 0;
}
} // namespace

oCUIScrollPanel::oCUIScrollPanel()
{
    m_aiSpacings[SideLeft] = m_aiSpacings[SideTop] = m_aiSpacings[SideRight] = m_aiSpacings[SideBottom] = 0;
    // Bound once, so that Register and Unregister are handed the same delegate.
    m_oUpdateDelegate = oSCallback::Bind<&oCUIScrollPanel::Animate>(this);
}

// The delegate is bound to this panel, so it has to leave the desktop's list before the panel is
// gone.
oCUIScrollPanel::~oCUIScrollPanel() { LeaveUpdateList(); }

void oCUIScrollPanel::SetUp(float a_fSpeed, uint32_t a_uOrientation, bool a_bAnchorEnd, bool a_bHideBar)
{
    m_fSpeed = a_fSpeed;
    m_uOrientation = a_uOrientation;
    m_bAnchorEnd = a_bAnchorEnd;
    m_bHideBar = a_bHideBar;
    // A later call only stores the four settings; the children and the bar's own orientation stay
    // as the first call made them.
    if (m_pScrollBar)
        return;
    m_pScrollBar = CreateChild<oCUIScrollBar>();
    m_pScrollBar->SetName("ScrollBarScrollLayer");
    m_pScrollBar->Setup(a_uOrientation, 1.0f, a_bAnchorEnd ? 1.0f : 0.0f);
    m_pScrollBar->m_oCommandDelegate.Set(this, &PanelBarCommand);
    if (a_bHideBar)
        m_pScrollBar->SetVisible(false, true);
    oCUILayoutWindow* pMask = CreateChild<oCUILayoutWindow>();
    pMask->SetName("ScrollPanelMaskLayer");
    pMask->m_uFlags |= FlagClipChildren;
    m_pMaskLayer = pMask;
    // A child of the mask and not of the panel, so its position is the scroll offset inside the
    // view and the mask's clipping applies to it.
    m_pScrollLayer = pMask->CreateChild<oCUILayoutWindow>();
    m_pScrollLayer->SetName("ScrollPanelScrollingLayer");
    // Comes last because Layout tests only the bar but also uses the mask and the layer.
    Layout();
}

// A vertical panel of 200 by 100 with thickness 15 puts the bar at (185, 0) and leaves the mask
// 185 wide.
void oCUIScrollPanel::Layout()
{
    if (!m_pScrollBar)
        return;
    const int32_t iThickness = m_iBarThickness < 0 ? 0 : m_iBarThickness;
    const int32_t iWidth = m_iWidth, iHeight = m_iHeight;
    const int32_t iInnerWidth = PanelToInt(double(iWidth) - iThickness);
    const int32_t iInnerHeight = PanelToInt(double(iHeight) - iThickness);
    // The layer keeps its length along the axis: that is its content's.
    if (IsVertical())
    {
        m_pScrollBar->SetPosition(iInnerWidth, 0);
        m_pScrollBar->SetSize(iThickness, iHeight);
        m_pMaskLayer->SetPosition(0, 0);
        m_pMaskLayer->SetSize(iInnerWidth, iHeight);
        m_pScrollLayer->SetSize(iInnerWidth, m_pScrollLayer->m_iHeight);
    }
    else
    {
        m_pScrollBar->SetPosition(0, iInnerHeight);
        m_pScrollBar->SetSize(iWidth, iThickness);
        m_pMaskLayer->SetPosition(0, 0);
        m_pMaskLayer->SetSize(iWidth, iInnerHeight);
        m_pScrollLayer->SetSize(m_pScrollLayer->m_iWidth, iInnerHeight);
    }
}

void oCUIScrollPanel::OnRectChanged(const oSUIRect& a_rPrevious)
{
    oCUIWindow::OnRectChanged(a_rPrevious);
    // The members already hold the new size here; a pure move needs no new layout.
    if (a_rPrevious.m_iWidth != m_iWidth || a_rPrevious.m_iHeight != m_iHeight)
        Layout();
}

void oCUIScrollPanel::SetBarPart(uint32_t a_uPart, void* a_pTexture, const int32_t a_aiInner[4],
                                 const int32_t a_aiBorder[2], const uint32_t a_auTiles[2], const oCColor& a_rColor)
{
    if (!m_pScrollBar || a_uPart >= oCUIScrollBar::kuPictures)
        return;
    oCUIScrollBar& rBar = *m_pScrollBar;
    rBar.m_bSplit = true;
    rBar.SetPicture(a_uPart, a_pTexture);
    rBar.m_oSplit[0][a_uPart][0] = a_aiInner[0];
    rBar.m_oSplit[0][a_uPart][1] = a_aiInner[1];
    rBar.m_oSplit[1][a_uPart][0] = a_aiInner[2];
    rBar.m_oSplit[1][a_uPart][1] = a_aiInner[3];
    rBar.m_oSplit[2][a_uPart][0] = a_aiBorder[0];
    rBar.m_oSplit[2][a_uPart][1] = a_aiBorder[1];
    // The counts arrive unsigned but are stored signed, so larger ones stop at INT32_MAX instead
    // of turning negative.
    for (uint32_t i = 0; i < 2; ++i)
        rBar.m_oSplit[3][a_uPart][i] = a_auTiles[i] > uint32_t(INT32_MAX) ? INT32_MAX : int32_t(a_auTiles[i]);
    rBar.m_oPictureColors[a_uPart] = a_rColor;
}

// Only stores the values; the bar shows them after the next UpdateBar.
void oCUIScrollPanel::SetCursorOptions(bool a_bFixed, bool a_bInPixels, float a_fSize)
{
    m_bFixedThumb = a_bFixed;
    m_bThumbInPixels = a_bInPixels;
    m_fThumbSize = a_fSize;
}

int32_t oCUIScrollPanel::GetLayerLength() const
{
    if (!m_pScrollLayer)
        return 0;
    return IsVertical() ? m_pScrollLayer->m_iHeight : m_pScrollLayer->m_iWidth;
}

int32_t oCUIScrollPanel::GetMaskLength() const
{
    if (!m_pMaskLayer)
        return 0;
    return IsVertical() ? m_pMaskLayer->m_iHeight : m_pMaskLayer->m_iWidth;
}

// The coordinate across the axis is reset to 0 each time.
void oCUIScrollPanel::PlaceLayer(int32_t a_iOffset)
{
    if (!m_pScrollLayer)
        return;
    if (IsVertical())
        m_pScrollLayer->SetPosition(0, a_iOffset);
    else
        m_pScrollLayer->SetPosition(a_iOffset, 0);
}

// With a length of 400 and a view of 100 the fraction is 0.25 and the end offset -300, so a layer
// left at -350 by content that shrank is pulled back to -300.
void oCUIScrollPanel::UpdateBar()
{
    if (!m_pScrollBar)
        return;
    const double fLength = GetLayerLength(), fVisible = GetMaskLength();
    const float fFraction = fLength > 0.0 ? float(std::fmin(1.0, fVisible / fLength)) : 1.0f;
    // A fixed thumb in pixels of the view, or in percent of it.
    float fThumb = 0.5f;
    // A size of 20 in a view of 100 gives 0.2 either way; in a view of 50 it gives 0.4 in pixels
    // and still 0.2 in percent.
    if (m_bFixedThumb)
        fThumb = m_bThumbInPixels ? (fVisible > 0.0 ? float(std::fmin(1.0, double(m_fThumbSize) / fVisible)) : 1.0f)
                                  : float(std::fmin(1.0, double(m_fThumbSize) / 100.0));
    // Stays the true visible fraction even with a fixed thumb, because ApplyPosition computes the
    // offset from it; the fixed size goes into the secondary ratio.
    m_pScrollBar->m_fThumbRatio = fFraction;
    m_pScrollBar->SetSecondaryRatio(fThumb);
    m_pScrollBar->m_bDualRatio = m_bFixedThumb;
    m_fPositionSpeed = m_fSpeed;
    m_fOffsetSpeed = float(fLength * double(m_fSpeed));
    // Without content there is nothing to scroll: a full bar at its start,
    // whatever end it was anchored to.
    if (!(fLength > 0.0))
        m_pScrollBar->m_fPosition = 0.0f;
    const int32_t iEnd = PanelToInt(fVisible - fLength); // the offset showing the end
    // A length of 60 in a view of 100 is placed at 40, so its end meets the view's end. The return
    // is needed because the clamp below would move it back to 0.
    if (m_bAnchorEnd && fFraction >= 1.0f)
    {
        PlaceLayer(iEnd);
        return;
    }
    const int32_t iOffset = IsVertical() ? m_pScrollLayer->m_iY : m_pScrollLayer->m_iX;
    const int32_t iLow = iEnd < 0 ? iEnd : 0;
    PlaceLayer(iOffset < iLow ? iLow : iOffset > 0 ? 0 : iOffset);
}

// The view shows the rows from -offset to view minus offset. With a view of 100, a length of 400
// and an offset of 0, rows 150 to 180 need the offset 100 - 180 = -80, and the bar goes to 80 /
// 300, about 0.27. If both ends stick out, the top decides. Rows already in view change nothing,
// not even a running animation.
void oCUIScrollPanel::EnsureVisible(int32_t a_iTop, int32_t a_iBottom)
{
    if (!m_pScrollBar || !IsVertical())
        return;
    const int64_t iVisible = GetMaskLength(), iLength = GetLayerLength();
    const int64_t iOffset = m_pScrollLayer->m_iY;
    int64_t iNew = iOffset;
    if (a_iTop < -iOffset)
        iNew = -int64_t(a_iTop);
    else if (a_iBottom > iVisible - iOffset)
        iNew = iVisible - a_iBottom;
    else
        return;
    const int32_t iTarget = PanelToInt(double(iNew));
    // Content that fits has no travel: its bar stays at the start.
    const float fValue =
        iLength > iVisible ? PanelUnit(float(-double(iTarget) / double(iLength - iVisible))) : 0.0f;
    if (m_fSpeed == 0.0f)
    {
        PlaceLayer(iTarget);
        m_pScrollBar->m_fPosition = fValue;
        return;
    }
    // The start values are read from where the layer and bar stand now, so a call during an
    // animation continues from there without a jump.
    m_fTargetOffset = float(iTarget);
    m_fCurrentOffset = float(iOffset);
    m_fTargetPosition = fValue;
    m_fCurrentPosition = m_pScrollBar->m_fPosition;
    m_bAnimating = true;
}

// With a ratio of 0.25, a length of 400 and a position of 0.5 the offset is -0.75 * 400 * 0.5 =
// -150; position 1 gives -300, the end.
void oCUIScrollPanel::ApplyPosition()
{
    if (!m_pScrollBar)
        return;
    // In float, as the ratio and the position are.
    const float fOffset = (m_pScrollBar->m_fThumbRatio - 1.0f) * float(GetLayerLength()) * m_pScrollBar->m_fPosition;
    PlaceLayer(PanelToInt(double(fOffset)));
    // A command handler may destroy the panel, so the guard is taken before the command and asked
    // before the panel is used again.
    oCLifeGuard oAlive(GetLifeAnchor());
    oSUICommandEvent oEvent{this, true};
    RaiseCommand(oEvent);
    // The content moved on screen: every window below hears it.
    if (oAlive.IsAlive())
        NotifyMoved(0);
}

void oCUIScrollPanel::SetPosition(float a_fPosition)
{
    if (!m_pScrollBar)
        return;
    m_pScrollBar->m_fPosition = a_fPosition;
    ApplyPosition();
}

// Before SetUp only the flag is stored, and SetUp then replaces it with its own argument.
void oCUIScrollPanel::SetBarVisible(bool a_bShow)
{
    m_bHideBar = !a_bShow;
    if (m_pScrollBar)
        m_pScrollBar->SetVisible(a_bShow, false);
}

// A step of 10 over a length of 400 gives 0.025 a notch. For a length of 0 the step itself is
// returned, and the clamp in OnMouseButton turns that into 0 or 1.
float oCUIScrollPanel::GetStepRatio() const
{
    const int32_t iLength = m_uOrientation > 1 ? 1 : GetLayerLength();
    // A layer of length 0: a notch goes straight to an end.
    return iLength > 0 ? float(m_uWheelStep) / float(iLength) : float(m_uWheelStep);
}

void oCUIScrollPanel::OnMouseButton(const oSUIMouseEvent& a_rEvent)
{
    oCUIWindowHold oHold(*this);
    oCUIWindow::OnMouseButton(a_rEvent);
    // The base handler can end this window's life, so no member is read before the hold is asked.
    if (!oHold.Stands() || !m_pScrollBar)
        return;
    const int32_t iWheel = a_rEvent.m_oMouse.m_iWheel;
    if (iWheel != 1 && iWheel != -1)
        return;
    const float fStep = GetStepRatio();
    m_pScrollBar->m_fPosition = PanelUnit(m_pScrollBar->m_fPosition + (iWheel < 0 ? fStep : -fStep));
    ApplyPosition();
}

// From offset 0 to -80 at speed 800, a frame of 0.05 reaches 40: the offset becomes -40 and the
// bar covers half of its way too. The next frame has 40 left, which is within reach, so both land
// and the animation stops.
void oCUIScrollPanel::Animate(const oSTime& a_rTime)
{
    if (!m_bAnimating || !m_pScrollBar)
        return;
    const float fReach = m_fOffsetSpeed * a_rTime.m_fDelta;
    // Taken before the offset moves; the bar's share and the stop test below both rely on this old
    // distance.
    const float fDiff = m_fTargetOffset - m_fCurrentOffset;
    const float fStep = fDiff < 0.0f ? -fReach : fReach;
    // A speed of 0 (or less) jumps.
    const bool bJump = !(m_fOffsetSpeed > 0.0f);
    if (m_fCurrentOffset != m_fTargetOffset)
    {
        if (bJump || std::fabs(fDiff) <= fReach)
            m_fCurrentOffset = m_fTargetOffset;
        else
            m_fCurrentOffset += fStep;
    }
    // Writes y alone, as EnsureVisible starts animations for vertical panels only.
    if (m_pScrollLayer)
        m_pScrollLayer->SetPosition(m_pScrollLayer->m_iX, PanelToInt(m_fCurrentOffset));
    if (m_fCurrentPosition != m_fTargetPosition)
    {
        // The same part of its way as the offset covered (all of it when
        // the offset had none left).
        const float fLeft = std::fabs(m_fTargetPosition - m_fCurrentPosition);
        // Testing for a distance of 0 also keeps the division from running on it.
        const float fMove = bJump || fDiff == 0.0f ? fLeft : fLeft * (fStep / fDiff);
        if (fLeft <= fMove)
            m_fCurrentPosition = m_fTargetPosition;
        else
            m_fCurrentPosition += m_fTargetPosition > m_fCurrentPosition ? fMove : -fMove;
        // Set directly and not through ApplyPosition, so the frames of an animation raise no
        // command.
        m_pScrollBar->m_fPosition = m_fCurrentPosition;
    }
    if (bJump || std::fabs(fDiff) <= std::fabs(fStep))
        m_bAnimating = false;
}

void oCUIScrollPanel::OnVisibilityChanged()
{
    oCUIWindow::OnVisibilityChanged();
    FollowVisibility();
}

void oCUIScrollPanel::OnDesktopChanged(oCUIDesktop* a_pPrevious)
{
    oCUIWindow::OnDesktopChanged(a_pPrevious);
    FollowVisibility();
}

void oCUIScrollPanel::OnParentChanged()
{
    oCUIWindow::OnParentChanged();
    FollowVisibility();
}

// Called after each event that can change the desktop or the visibility. It compares the wanted
// desktop with the one registered at, so repeated calls neither register twice nor drop the entry.
void oCUIScrollPanel::FollowVisibility()
{
    oCUIDesktop* pDesktop = IsShownInTree() ? GetDesktop() : nullptr;
    if (pDesktop == m_pUpdateList)
        return;
    // Has to come before the new registration, while m_pUpdateList still names the old desktop.
    LeaveUpdateList();
    if (!pDesktop)
        return;
    pDesktop->Register(m_oUpdateDelegate);
    m_pUpdateList = pDesktop;
}

void oCUIScrollPanel::LeaveUpdateList()
{
    if (!m_pUpdateList)
        return;
    m_pUpdateList->Unregister(m_oUpdateDelegate);
    m_pUpdateList = nullptr;
}
