/*
 * Runs per-frame window animations: an updater joins its window's list and the desktop's update
 * list, is ticked until Update returns true, then detaches. Attach, Tick and Detach share the
 * window pointer, which doubles as the attached mark, and the flags that decide when a
 * self-deleting updater is deleted. The two animating classes record start values and times in
 * OnStart; their Update eases from there towards the target and truncates to whole units.
 */
#include "Engine/UiToolkit/oIUIWindowUpdater.h"

#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <cmath>
#include <numbers>

oIUIWindowUpdater::~oIUIWindowUpdater()
{
    // A self-deleting updater is being deleted by its own detach or tick.
    if (m_pWindow && !m_bDeleting)
    {
        // Cleared so that Detach only unlinks and does not delete the object a second time.
        // Derived parts are already destroyed here, so a derived OnDetach is not reached.
        m_bDeleteWhenDone = false;
        Detach();
    }
}

bool oIUIWindowUpdater::Attach(oCUIWindow* a_pWindow)
{
    if (!a_pWindow || m_pWindow)
        return false;
    m_bStarted = false;
    m_pWindow = a_pWindow;
    m_pNext = a_pWindow->m_pUpdaters;
    a_pWindow->m_pUpdaters = this;
    // Remembered, so Detach unregisters from the desktop that got the updater even if the window's
    // desktop has changed since.
    m_pDesktop = a_pWindow->GetDesktop();
    if (m_pDesktop)
        m_pDesktop->AddUpdater(this);
    OnAttach();
    return true;
}

void oIUIWindowUpdater::Detach()
{
    if (!m_pWindow)
        return;
    // Runs while the window and desktop pointers are still set, so the hook can use GetWindow.
    OnDetach();
    if (m_pDesktop)
        m_pDesktop->RemoveUpdater(this);
    m_pDesktop = nullptr;
    // Walks the links rather than the nodes, so the head and a middle entry are unlinked by the
    // same assignment.
    for (oIUIWindowUpdater** ppLink = &m_pWindow->m_pUpdaters; *ppLink; ppLink = &(*ppLink)->m_pNext)
        if (*ppLink == this)
        {
            *ppLink = m_pNext;
            break;
        }
    m_pNext = nullptr;
    m_pWindow = nullptr;
    if (!m_bDeleteWhenDone)
        return;
    // Detached from inside its own tick (its window closed meanwhile): the
    // tick deletes it once it is out of it.
    if (m_bTicking)
    {
        m_bDeletePending = true;
        return;
    }
    m_bDeleting = true;
    delete this;
}

void oIUIWindowUpdater::Tick(const oSTime& a_rTime)
{
    // The ticking mark turns away a nested Tick made from within a hook.
    if (!m_pWindow || m_bTicking)
        return;
    m_bTicking = true;
    if (!m_bStarted)
    {
        OnStart(a_rTime);
        m_bStarted = true;
    }
    // A window that closed during a hook detached the updater: it neither
    // goes on nor finishes.
    if (m_pWindow && Update(a_rTime) && m_pWindow)
    {
        m_bStarted = false;
        OnFinish(a_rTime);
        // Cleared before Detach, which would otherwise only mark the deletion as pending, and the
        // return below skips the code that carries it out.
        m_bTicking = false;
        // A finish that closed or deleted the window detached the updater
        // already (a self-deleting one is then pending, below).
        if (m_pWindow)
        {
            Detach();
            // Detach may have deleted this updater, so no member may be touched after it.
            return;
        }
    }
    m_bTicking = false;
    if (m_bDeletePending)
    {
        m_bDeleting = true;
        delete this;
    }
}

float oUIEase(int32_t a_iEasing, float a_fStart, float a_fTarget, float a_fT)
{
    const double fT = a_fT, fPi = std::numbers::pi;
    double fF = 0.0;
    switch (a_iEasing)
    {
    // With start 100, target 200 and a_fT 0.5, this curve gives 0.293 and so 129.3; case 2 gives
    // 170.7 and case 3 gives 150.
    case 1:
        fF = 1.0 - std::cos(fPi * fT / 2.0);
        break;
    case 2:
        fF = std::sin(fPi * fT / 2.0);
        break;
    case 3:
        fF = (1.0 - std::cos(fPi * fT)) / 2.0;
        break;
    default:
        // The linear form is not clamped: from 100 to 200, a_fT 1.5 gives 250.
        return float(double(a_fStart) * (1.0 - fT) + double(a_fTarget) * fT);
    }
    const double fValue = (1.0 - fF) * a_fStart + fF * a_fTarget;
    // Between start and target whichever is the smaller: a shrinking window
    // eases down as a growing one eases up.
    const double fLow = a_fStart < a_fTarget ? a_fStart : a_fTarget;
    const double fHigh = a_fStart < a_fTarget ? a_fTarget : a_fStart;
    return float(fValue < fLow ? fLow : fValue > fHigh ? fHigh : fValue);
}

namespace
{
// The value truncated toward zero, kept in the int32 range (NaN: 0).
int32_t UpdaterTruncate(float a_fValue)
{
    if (!(a_fValue == a_fValue))
        return 0;
    // The largest float below 2^31; larger values would make the cast undefined.
    if (a_fValue >= 2147483520.0f)
        return INT32_MAX;
    if (a_fValue <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(a_fValue);
}

float UpdaterProgress(const oSTime& a_rTime, float a_fStartTime, float a_fDuration)
{
    // A start of 10 and a duration of 2 give 0.25 at time 10.5; a zero or negative duration counts
    // as complete instead of dividing.
    return a_fDuration > 0.0f ? (a_rTime.m_fTotal - a_fStartTime) / a_fDuration : 1.0f;
}
} // namespace

void oCSizeWindowUpdater::SetStartSizeFrom(const oCUIWindow& a_rWindow)
{
    m_afStartSize[0] = float(a_rWindow.m_iWidth);
    m_afStartSize[1] = float(a_rWindow.m_iHeight);
}

void oCSizeWindowUpdater::SetTargetSizeFrom(const oCUIWindow& a_rWindow)
{
    m_afTargetSize[0] = float(a_rWindow.m_iWidth);
    m_afTargetSize[1] = float(a_rWindow.m_iHeight);
}

void oCSizeWindowUpdater::OnStart(const oSTime& a_rTime)
{
    // The window's size is taken only when both entries are unset. It is stored as the start, so a
    // later run of the same updater begins from it again.
    if (m_afStartSize[0] == kfUnset && m_afStartSize[1] == kfUnset)
        SetStartSizeFrom(*GetWindow());
    m_afCurrentSize[0] = m_afStartSize[0];
    m_afCurrentSize[1] = m_afStartSize[1];
    m_fStartTime = a_rTime.m_fTotal;
    m_fEndTime = a_rTime.m_fTotal + m_fDuration;
}

bool oCSizeWindowUpdater::Update(const oSTime& a_rTime)
{
    oCUIWindow& rWindow = *GetWindow();
    // Tested before easing, so a zero duration finishes on the first tick without a SetSize call.
    if (a_rTime.m_fTotal >= m_fEndTime)
    {
        m_afCurrentSize[0] = m_afTargetSize[0];
        m_afCurrentSize[1] = m_afTargetSize[1];
        rWindow.m_bAutoWidth = true;
        rWindow.m_bAutoHeight = true;
        return true;
    }
    const float fT = UpdaterProgress(a_rTime, m_fStartTime, m_fDuration);
    for (uint32_t i = 0; i < 2; ++i)
        m_afCurrentSize[i] = oUIEase(m_iEasing, m_afStartSize[i], m_afTargetSize[i], fT);
    // Fractions are dropped: halfway from 100 to 201, linear, is 150.5 and sets 150.
    rWindow.SetSize(UpdaterTruncate(m_afCurrentSize[0]), UpdaterTruncate(m_afCurrentSize[1]));
    return false;
}

void oCPositionSizeWindowUpdater::SetStartFrom(const oCUIWindow& a_rWindow)
{
    m_afStartPosition[0] = float(a_rWindow.m_iX);
    m_afStartPosition[1] = float(a_rWindow.m_iY);
    m_afStartSize[0] = float(a_rWindow.m_iWidth);
    m_afStartSize[1] = float(a_rWindow.m_iHeight);
}

void oCPositionSizeWindowUpdater::SetTargetFrom(const oCUIWindow& a_rWindow)
{
    m_afTargetPosition[0] = float(a_rWindow.m_iX);
    m_afTargetPosition[1] = float(a_rWindow.m_iY);
    m_afTargetSize[0] = float(a_rWindow.m_iWidth);
    m_afTargetSize[1] = float(a_rWindow.m_iHeight);
}

void oCPositionSizeWindowUpdater::OnStart(const oSTime& a_rTime)
{
    const oCUIWindow& rWindow = *GetWindow();
    // Position and size fall back separately, so a caller may give one and leave the other to the
    // window.
    if (m_afStartPosition[0] == kfUnset && m_afStartPosition[1] == kfUnset)
    {
        m_afStartPosition[0] = float(rWindow.m_iX);
        m_afStartPosition[1] = float(rWindow.m_iY);
    }
    if (m_afStartSize[0] == kfUnset && m_afStartSize[1] == kfUnset)
    {
        m_afStartSize[0] = float(rWindow.m_iWidth);
        m_afStartSize[1] = float(rWindow.m_iHeight);
    }
    for (uint32_t i = 0; i < 2; ++i)
    {
        m_afCurrentPosition[i] = m_afStartPosition[i];
        m_afCurrentSize[i] = m_afStartSize[i];
    }
    m_fStartTime = a_rTime.m_fTotal;
    m_fEndTime = a_rTime.m_fTotal + m_fDuration;
}

bool oCPositionSizeWindowUpdater::Update(const oSTime& a_rTime)
{
    oCUIWindow& rWindow = *GetWindow();
    if (a_rTime.m_fTotal >= m_fEndTime)
    {
        for (uint32_t i = 0; i < 2; ++i)
        {
            m_afCurrentPosition[i] = m_afTargetPosition[i];
            m_afCurrentSize[i] = m_afTargetSize[i];
        }
        rWindow.m_bAutoWidth = true;
        rWindow.m_bAutoHeight = true;
        return true;
    }
    const float fT = UpdaterProgress(a_rTime, m_fStartTime, m_fDuration);
    for (uint32_t i = 0; i < 2; ++i)
    {
        m_afCurrentPosition[i] = oUIEase(m_iEasing, m_afStartPosition[i], m_afTargetPosition[i], fT);
        m_afCurrentSize[i] = oUIEase(m_iEasing, m_afStartSize[i], m_afTargetSize[i], fT);
    }
    // The previous rectangle moves with it: no move is reported.
    rWindow.m_iX = rWindow.m_oPrevRect.m_iX = UpdaterTruncate(m_afCurrentPosition[0]);
    rWindow.m_iY = rWindow.m_oPrevRect.m_iY = UpdaterTruncate(m_afCurrentPosition[1]);
    oCUIWindow::NoteGeometryChanged();
    // Of the eased size only the width reaches the window; the height stays in m_afCurrentSize.
    rWindow.m_iMinWidth = UpdaterTruncate(m_afCurrentSize[0]);
    rWindow.ApplyContentSize();
    return false;
}
