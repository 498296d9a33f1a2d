/*
 * Ties a listener window to its nearest navigable ancestor and passes each notification on to one
 * of four delegate lists. OnSiblingsChanged renews the tie, the OnNavigable handlers all go
 * through Publish, and the destructor detaches from the host.
 */
#include "Engine/Ui/Game/oCUINavigableListener.h"

#include "Engine/Ui/Game/oCUINavigable.h"

oCUINavigableListener::~oCUINavigableListener()
{
    if (m_pNavigableHost)
        m_pNavigableHost->DetachListener(this);
}

oCUINavigable* oCUINavigableListener::GetNavigable() const
{
    // The downcast relies on the host being an oCUINavigable; OnSiblingsChanged attaches to
    // nothing else.
    return static_cast<oCUINavigable*>(m_pNavigableHost);
}

void oCUINavigableListener::OnSiblingsChanged()
{
    oCLifeGuard oAlive(GetLifeAnchor());
    oCUIWindow::OnSiblingsChanged();
    // The base call may delete this window, so no member is read before this check.
    if (!oAlive.IsAlive())
        return;
    // The old host is left even when the search below finds no new one.
    if (m_pNavigableHost)
        m_pNavigableHost->DetachListener(this);
    for (oCUIWindow* pWindow = GetParent(); pWindow; pWindow = pWindow->GetParent())
        if (auto* pNavigable = dynamic_cast<oCUINavigable*>(pWindow))
        {
            pNavigable->AddListener(this);
            OnNavigableEnabled(pNavigable->IsActive());
            return;
        }
}

void oCUINavigableListener::Publish(oCTReentrantList<oSCallback>& a_rvDelegates, bool a_bValue)
{
    // The event lives on the stack, so a delegate must not keep its address after returning.
    oSNavigableListenerEvent oEvent{this, a_bValue};
    oCLifeGuard oAlive(GetLifeAnchor());
    // Nothing of the listener follows the walk; its callers touch nothing of
    // it afterwards either.
    (void)a_rvDelegates.ForEach(
        [&](const oSCallback& a_rDelegate)
        {
            a_rDelegate.Invoke(&oEvent);
            return oAlive.IsAlive();
        });
}

void oCUINavigableListener::OnNavigableEnabled(bool a_bEnabled) { Publish(m_vEnabled, a_bEnabled); }
void oCUINavigableListener::OnNavigableHovered(bool a_bHovered) { Publish(m_vHovered, a_bHovered); }
void oCUINavigableListener::OnNavigableFocused(bool a_bFocused, std::int32_t) { Publish(m_vFocused, a_bFocused); }
void oCUINavigableListener::OnNavigableValidated() { Publish(m_vValidated, true); }
