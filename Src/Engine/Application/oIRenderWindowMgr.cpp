/*
 * Keeps an ordered list of owned windows and one process-wide pointer, which each manager's
 * constructor points at itself. Adding a window passes ownership in, and removing it ends its
 * place in the list but leaves the destruction to a separate call. Whatever is still listed dies
 * with the manager.
 */
#include "Engine/Application/oIRenderWindowMgr.h"

#include "Engine/Application/oIRenderWindow.h"

#include <utility>

namespace
{
constinit oIRenderWindowMgr* s_pRenderWindowMgr = nullptr;
} // namespace

oIRenderWindowMgr* oGetRenderWindowMgr()
{
    return s_pRenderWindowMgr;
}

oIRenderWindowMgr::oIRenderWindowMgr()
{
    s_pRenderWindowMgr = this;
}

oIRenderWindowMgr::~oIRenderWindowMgr()
{
    // Runs before the registration is cleared, so a window's destructor can still reach this
    // manager through oGetRenderWindowMgr.
    DeleteRenderWindows();
    if (s_pRenderWindowMgr == this)
        s_pRenderWindowMgr = nullptr;
}

void oIRenderWindowMgr::AddRenderWindow(oIRenderWindow* a_pWindow)
{
    if (a_pWindow && !m_vpRenderWindows.Find(a_pWindow))
        m_vpRenderWindows.Add(a_pWindow);
}

oIRenderWindow* oIRenderWindowMgr::GetMainRenderWindow() const
{
    return m_vpRenderWindows.Count() != 0 ? m_vpRenderWindows[0] : nullptr;
}

oIRenderWindow* oIRenderWindowMgr::FindRenderWindow(uint32_t a_uId) const
{
    for (uint32_t i = 0; i < m_vpRenderWindows.Count(); ++i)
        if (m_vpRenderWindows[i]->GetId() == a_uId)
            return m_vpRenderWindows[i];
    return nullptr;
}

bool oIRenderWindowMgr::RemoveRenderWindow(oIRenderWindow* a_pWindow)
{
    if (!a_pWindow || !m_vpRenderWindows.Find(a_pWindow))
        return false;
    m_vpRenderWindows.Remove(a_pWindow);
    a_pWindow->m_oEnginePlace.Invalidate();
    return true;
}

void oIRenderWindowMgr::DestroyRenderWindow(oIRenderWindow* a_pWindow)
{
    delete a_pWindow;
}

void oIRenderWindowMgr::DeleteRenderWindows()
{
    // With the list moved out, a window's destructor that calls RemoveRenderWindow gets false
    // instead of shifting the entries this loop walks.
    oCTVector<oIRenderWindow*> vpWindows(std::move(m_vpRenderWindows));
    m_vpRenderWindows.Clear();
    for (uint32_t i = 0; i < vpWindows.Count(); ++i)
        delete vpWindows[i];
}
