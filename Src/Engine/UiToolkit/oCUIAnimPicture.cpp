/*
 * Plays an animation whose frames are the cells of a grid in one texture. While the picture is
 * playing and shown, the desktop's update list calls Tick, which moves the time; GetFrame turns
 * that time into a cell and Draw paints it. Playing and being registered are separate states: a
 * hidden picture can still be playing, and the visibility and desktop handlers join or leave the
 * list to match.
 */
#include "Engine/UiToolkit/oCUIAnimPicture.h"

#include "Kernel/Time/oSTime.h"
#include "Engine/UiToolkit/oCUIDesktop.h"

#include <cmath>

oCUIAnimPicture::oCUIAnimPicture() = default;

oCUIAnimPicture::~oCUIAnimPicture()
{
    // The window's destructor leaves the parent after this class is gone:
    // the update list must not keep this tick.
    LeaveUpdateList();
}

void oCUIAnimPicture::JoinUpdateList()
{
    oCUIDesktop* pDesktop = GetDesktop();
    if (m_bRegistered && m_pTickDesktop == pDesktop)
        return;
    // Registered with another desktop: that registration must go before the remembered desktop is
    // overwritten, or it could no longer be removed.
    LeaveUpdateList();
    if (!pDesktop)
        return;
    RegisterExtraUpdate(oSCallback::Bind<&oCUIAnimPicture::Tick>(this));
    m_pTickDesktop = pDesktop;
    m_bRegistered = true;
}

void oCUIAnimPicture::LeaveUpdateList()
{
    if (!m_bRegistered)
        return;
    // Uses the desktop remembered at joining, since GetDesktop may already return another one or
    // null.
    m_pTickDesktop->Unregister(oSCallback::Bind<&oCUIAnimPicture::Tick>(this));
    m_pTickDesktop = nullptr;
    m_bRegistered = false;
    m_bExtraUpdates = false;
}

void oCUIAnimPicture::Play()
{
    // Set even when the picture cannot tick yet; the visibility or desktop handler joins the list
    // later. The time is kept, so playing resumes where it stopped.
    m_bPlaying = true;
    if (GetDesktop() && IsShownInTree())
        JoinUpdateList();
}

void oCUIAnimPicture::Stop()
{
    m_bPlaying = false;
    LeaveUpdateList();
}

float oCUIAnimPicture::GetDuration() const
{
    if (!(m_fFramesPerSecond > 0.0f) || m_uEndFrame < m_uStartFrame)
        return 0.0f;
    // Both end frames count: frames 0 to 9 at 10 per second last 1 second. Doubles keep the + 1
    // from wrapping at the largest frame number.
    return float((double(m_uEndFrame) - double(m_uStartFrame) + 1.0) / double(m_fFramesPerSecond));
}

void oCUIAnimPicture::Tick(const oSTime& a_rTime)
{
    m_fTime += m_bReverse ? -a_rTime.m_fDelta : a_rTime.m_fDelta;
    // Reverse play stops at 0 and does not loop. The negated test also turns a NaN time into 0.
    if (!(m_fTime >= 0.0f))
        m_fTime = 0.0f;
    else
    {
        const double fDuration = GetDuration();
        if (double(m_fTime) > fDuration)
        {
            // The loop is the end of the animation from its loop start; an
            // empty one (or none, without a rate) holds the end.
            const double fLoop =
                m_uLoopStartFrame <= m_uEndFrame && m_uLoopStartFrame >= m_uStartFrame &&
                        m_fFramesPerSecond > 0.0f
                    ? (double(m_uEndFrame) - double(m_uLoopStartFrame) + 1.0) / double(m_fFramesPerSecond)
                    : 0.0;
            if (fLoop > 0.0)
            {
                // Whole loops are taken off at once, so a long delta needs no repeated steps. With
                // frames 0 to 9, loop start 6 and 10 per second, the loop lasts 0.4; a time of
                // 1.15 takes ceil(0.15 / 0.4) = 1 turn and becomes 0.75, which is frame 7.
                const double fTurns = std::ceil((double(m_fTime) - fDuration) / fLoop);
                m_fTime = float(double(m_fTime) - fTurns * fLoop);
                // Rounding may leave it a hair past the end or before 0.
                if (double(m_fTime) > fDuration)
                    m_fTime = float(fDuration);
                if (m_fTime < 0.0f)
                    m_fTime = 0.0f;
            }
            else
                m_fTime = float(fDuration);
        }
    }
    m_oFrameDelegate.Invoke(this);
}

uint32_t oCUIAnimPicture::GetFrame() const
{
    uint64_t uFrame = m_uStartFrame;
    if (!(m_fFramesPerSecond > 0.0f))
        uFrame = m_uEndFrame > m_uStartFrame ? m_uEndFrame : m_uStartFrame;
    else
    {
        const double fOffset = std::trunc(double(m_fFramesPerSecond) * double(m_fTime));
        if (fOffset > 0.0)
        {
            const uint64_t uEnd = m_uEndFrame > m_uStartFrame ? m_uEndFrame : m_uStartFrame;
            // A time equal to the duration gives an offset one past the last frame, so it is held
            // at the end. Comparing as doubles first keeps the cast in range.
            uFrame = fOffset >= double(uEnd - m_uStartFrame) ? uEnd : m_uStartFrame + uint64_t(fOffset);
        }
    }
    if (m_iColumns > 0 && m_iRows > 0)
    {
        const uint64_t uCells = uint64_t(m_iColumns) * uint64_t(m_iRows);
        if (uFrame >= uCells)
            uFrame = uCells - 1;
    }
    return uint32_t(uFrame);
}

void oCUIAnimPicture::Draw(oIUIDrawer& a_rDrawer)
{
    if (!m_pTexture || m_iColumns <= 0 || m_iRows <= 0 || m_fFramesPerSecond == 0.0f)
        return;
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    int32_t iWidth = 0, iHeight = 0;
    if (!rCalls.m_pfnGetTextureSize || !rCalls.m_pfnGetTextureSize(m_pTexture, iWidth, iHeight) ||
        iWidth <= 0 || iHeight <= 0)
        return;
    const uint32_t uFrame = GetFrame();
    const int32_t iCellWidth = iWidth / m_iColumns, iCellHeight = iHeight / m_iRows;
    // Frames run row by row: with 8 columns, frame 10 is column 2, row 1.
    const float fX = float(int64_t(uFrame % uint32_t(m_iColumns)) * iCellWidth);
    const float fY = float(int64_t(uFrame / uint32_t(m_iColumns)) * iCellHeight);
    const float fLeft = fX / float(iWidth), fTop = fY / float(iHeight);
    const float fRight = (fX + float(iCellWidth)) / float(iWidth),
                fBottom = (fY + float(iCellHeight)) / float(iHeight);
    const float afCorners[8] = {fLeft, fTop, fRight, fTop, fRight, fBottom, fLeft, fBottom};
    a_rDrawer.DrawTextureCorners(
        m_pTexture, afCorners, a_rDrawer.m_aiClientOrigin[0], a_rDrawer.m_aiClientOrigin[1], GetInnerWidth(),
        GetInnerHeight(),
        oCColor(m_oTint.m_fR, m_oTint.m_fG, m_oTint.m_fB, m_oTint.m_fA * GetEffectiveAlpha()));
}

void oCUIAnimPicture::OnVisibilityChanged()
{
    oCUIWindow::OnVisibilityChanged();
    // Hiding the picture itself rewinds it.
    if (!IsVisible())
        m_fTime = 0.0f;
    if (!m_bPlaying)
        return;
    if (GetDesktop() && IsShownInTree())
    {
        JoinUpdateList();
        return;
    }
    if (m_bRestartOnGlobalVisibility)
        m_fTime = 0.0f;
    // The playing flag stays set, so showing the picture again rejoins the list.
    LeaveUpdateList();
}

void oCUIAnimPicture::OnParentChanged()
{
    oCUIWindow::OnParentChanged();
    // Losing the parent ends playback for good: a new parent does not restart it without another
    // Play.
    if (m_bPlaying && !GetParent())
        Stop();
}

void oCUIAnimPicture::OnDesktopChanged(oCUIDesktop* a_pPrevious)
{
    oCUIWindow::OnDesktopChanged(a_pPrevious);
    // Leaves the old desktop's list even if the picture is not shown on the new one; playback
    // itself survives the move.
    LeaveUpdateList();
    if (m_bPlaying && GetDesktop() && IsShownInTree())
        JoinUpdateList();
}

void oCUIAnimPicture::OnClose()
{
    oCUIWindow::OnClose();
    if (m_bPlaying)
        Stop();
}
