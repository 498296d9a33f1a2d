#pragma once

#include "Engine/Application/oProgress.h"
#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdint>

class oCUIDesktop;

// A render window as the engine drives it: an identifier, the desktop of
// the user-interface manager it owns, whether it is active and has the
// keyboard focus, its client size and the mouse inside it, its title, the
// re-centring of the cursor and the loading progress drawn in it. The
// window layer derives its windows from this; the base has no native
// window (a zero client size, the mouse at 0, 0).
class oIRenderWindow
{
public:
    oIRenderWindow() = default;
    virtual ~oIRenderWindow();
    oIRenderWindow(const oIRenderWindow&) = delete;
    oIRenderWindow& operator=(const oIRenderWindow&) = delete;

    virtual uint32_t GetId() const { return m_uId; }
    virtual bool IsActive() const { return true; }
    virtual bool HasFocus() const { return false; }
    virtual void GetClientSize(int32_t& a_riWidth, int32_t& a_riHeight) const;
    virtual void GetMousePosition(int32_t& a_riX, int32_t& a_riY) const;
    // The pointer's screen position as the system has it now (not as the
    // window's events last said); false when the window cannot ask.
    virtual bool QueryPointer(int32_t& a_riX, int32_t& a_riY) const;
    virtual void SetTitle(const char* a_pTitle);
    // A position of INT32_MAX on both axes means the centre of the window.
    virtual void SetCursorPosition(int32_t a_iX, int32_t a_iY);
    // Releases the window's view and render target before shutdown.
    virtual void ReleaseViewAndTarget();
    virtual int32_t DrawProgress(int32_t a_iKind, const oSProgressReport& a_rReport);

    oCUIDesktop* GetDesktop() const { return m_pDesktop; }
    // The window's place in its engine's list: ends when the engine takes
    // the window out (or the window dies), so that the engine's walks and
    // its release queue pass over a window that left, also when another
    // window was built in its storage and added.
    const oCLifeAnchor& GetEnginePlace() const { return m_oEnginePlace; }
    void SetDesktop(oCUIDesktop* a_pDesktop) { m_pDesktop = a_pDesktop; }

    uint32_t m_uId = 0;
    // The mouse position the engine saw last frame and the movement since.
    int32_t m_aiLastMouse[2] = {};
    int32_t m_aiMouseMovement[2] = {};

protected:
    oCUIDesktop* m_pDesktop = nullptr;

private:
    friend class oIRenderWindowMgr;
    oCLifeAnchor m_oEnginePlace;
};
