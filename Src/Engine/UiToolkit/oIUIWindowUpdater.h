#pragma once

#include "Kernel/Time/oSTime.h"

#include <cstdint>

class oCUIDesktop;
class oCUIWindow;

// Changes one window a little every frame until it reports that it is
// done. Attached to a window (its updaters form a list headed by the
// window) and ticked by the update list of the window's desktop at attach
// time; a finished updater detaches itself, and so does one whose window
// closes or is destroyed, or whose desktop goes. Main thread only.
//
// An updater made to delete itself when done is deleted by its detach
// (whatever detached it; from inside its own tick, when the tick ends): its
// owner must not touch it after attaching. Attaching an attached updater
// again is refused.
class oIUIWindowUpdater
{
public:
    explicit oIUIWindowUpdater(bool a_bDeleteWhenDone) : m_bDeleteWhenDone(a_bDeleteWhenDone) {}
    // Detaches an attached updater (without deleting it again).
    virtual ~oIUIWindowUpdater();
    oIUIWindowUpdater(const oIUIWindowUpdater&) = delete;
    oIUIWindowUpdater& operator=(const oIUIWindowUpdater&) = delete;

    // Pushes the updater at the head of the window's list, registers it
    // with the window's desktop (a window without desktop never ticks it)
    // and calls OnAttach. False for a null window or an attached updater.
    bool Attach(oCUIWindow* a_pWindow);
    // OnDetach, off the desktop's update list and the window's list; then
    // deleted when it deletes itself when done.
    void Detach();
    // Detaches an attached updater; nothing otherwise.
    void Stop() { Detach(); }
    // One frame: OnStart on the first, then Update; done: OnFinish, Detach.
    // An updater detached by a hook (its window closed) does not finish.
    void Tick(const oSTime& a_rTime);

    oCUIWindow* GetWindow() const { return m_pWindow; }
    bool IsStarted() const { return m_bStarted; }

protected:
    virtual void OnAttach() {}
    virtual void OnDetach() {}
    virtual void OnStart(const oSTime&) {}
    virtual void OnFinish(const oSTime&) {}
    // True when done.
    virtual bool Update(const oSTime& a_rTime) = 0;

private:
    friend class oCUIWindow;
    oIUIWindowUpdater* m_pNext = nullptr;
    oCUIWindow* m_pWindow = nullptr;
    oCUIDesktop* m_pDesktop = nullptr;
    bool m_bDeleteWhenDone;
    bool m_bStarted = false;
    bool m_bDeleting = false;
    bool m_bTicking = false;
    bool m_bDeletePending = false;
};

// The easing of a window updater's values at normalised time a_fT: 0
// linear, 1 sine ease-in, 2 sine ease-out, 3 sine ease-in-out; another
// value is linear. The sine curves stay between start and target,
// whichever is the smaller.
float oUIEase(int32_t a_iEasing, float a_fStart, float a_fTarget, float a_fT);

// Animates a window's size from a start size (by default the window's size
// at the first tick) to a target size over a duration (seconds of the
// frame's total time), then hands the size back to the window's content
// (auto size on; the target itself is not written).
class oCSizeWindowUpdater : public oIUIWindowUpdater
{
public:
    static constexpr float kfUnset = 3.4028235e38f;
    explicit oCSizeWindowUpdater(bool a_bDeleteWhenDone) : oIUIWindowUpdater(a_bDeleteWhenDone) {}
    void SetStartSizeFrom(const oCUIWindow& a_rWindow);
    void SetTargetSizeFrom(const oCUIWindow& a_rWindow);

    int32_t m_iEasing = 0;
    float m_fDuration = 1.0f;
    float m_fStartTime = 0.0f;
    float m_fEndTime = 0.0f;
    float m_afStartSize[2] = {kfUnset, kfUnset};
    float m_afCurrentSize[2] = {};
    float m_afTargetSize[2] = {};

protected:
    void OnStart(const oSTime& a_rTime) override;
    bool Update(const oSTime& a_rTime) override;
};

// Animates a window's position and minimum width (so its width, through
// ApplyContentSize) from a start (by default the window's rectangle at the
// first tick) to a target, as the size updater does.
class oCPositionSizeWindowUpdater : public oIUIWindowUpdater
{
public:
    static constexpr float kfUnset = 3.4028235e38f;
    explicit oCPositionSizeWindowUpdater(bool a_bDeleteWhenDone) : oIUIWindowUpdater(a_bDeleteWhenDone) {}
    void SetStartFrom(const oCUIWindow& a_rWindow);
    void SetTargetFrom(const oCUIWindow& a_rWindow);

    int32_t m_iEasing = 0;
    float m_fDuration = 1.0f;
    float m_fStartTime = 0.0f;
    float m_fEndTime = 0.0f;
    float m_afStartPosition[2] = {kfUnset, kfUnset};
    float m_afStartSize[2] = {kfUnset, kfUnset};
    float m_afCurrentPosition[2] = {};
    float m_afCurrentSize[2] = {};
    float m_afTargetPosition[2] = {};
    float m_afTargetSize[2] = {};

protected:
    void OnStart(const oSTime& a_rTime) override;
    bool Update(const oSTime& a_rTime) override;
};
