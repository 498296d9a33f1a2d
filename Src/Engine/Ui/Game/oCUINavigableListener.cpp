#include "Engine/Ui/Game/oCUINavigableListener.h"

#include "Engine/Ui/Game/oCUINavigable.h"

oCUINavigableListener::~oCUINavigableListener()
{
    if (m_pNavigableHost)
        m_pNavigableHost->DetachListener(this);
}

oCUINavigable* oCUINavigableListener::GetNavigable() const
{
    return static_cast<oCUINavigable*>(m_pNavigableHost);
}

void oCUINavigableListener::OnSiblingsChanged()
{
    oCUIWindow::OnSiblingsChanged();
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

void oCUINavigableListener::Publish(const oCTVector<oSCallback>& a_rvDelegates, bool a_bValue)
{
    oSNavigableListenerEvent oEvent{this, a_bValue};
    const oCTVector<oSCallback> vDelegates(a_rvDelegates);
    for (const oSCallback& rDelegate : vDelegates)
        rDelegate.Invoke(&oEvent);
}

void oCUINavigableListener::OnNavigableEnabled(bool a_bEnabled) { Publish(m_vEnabled, a_bEnabled); }
void oCUINavigableListener::OnNavigableHovered(bool a_bHovered) { Publish(m_vHovered, a_bHovered); }
void oCUINavigableListener::OnNavigableFocused(bool a_bFocused, std::int32_t) { Publish(m_vFocused, a_bFocused); }
void oCUINavigableListener::OnNavigableValidated() { Publish(m_vValidated, true); }
