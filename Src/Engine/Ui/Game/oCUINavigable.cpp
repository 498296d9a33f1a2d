#include "Engine/Ui/Game/oCUINavigable.h"

#include "Engine/Ui/Game/oCUINavigableListener.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"

oCUINavigable::~oCUINavigable()
{
    if (m_pZone)
        m_pZone->RemoveElement(this);
}

oCUINavigable* oCUINavigable::GetFocused() const
{
    return m_pZone ? m_pZone->GetCurrent() : nullptr;
}

oCUINavigable* oCUINavigable::GetNeighbour(EDirection a_eDirection) const
{
    return a_eDirection < DirectionCount ? m_apNeighbours[a_eDirection] : nullptr;
}

void oCUINavigable::SetNeighbour(EDirection a_eDirection, oCUINavigable* a_pNeighbour)
{
    if (a_eDirection < DirectionCount)
        m_apNeighbours[a_eDirection] = a_pNeighbour;
}

bool oCUINavigable::CanMove(EDirection a_eDirection) const
{
    const oCUINavigable* pFocused = GetFocused();
    const oCUINavigable* pNeighbour = pFocused ? pFocused->GetNeighbour(a_eDirection) : nullptr;
    return pNeighbour && pNeighbour->IsEnabled();
}

bool oCUINavigable::Move(EDirection a_eDirection)
{
    if (!CanMove(a_eDirection))
        return false;
    return m_pZone->FocusElement(GetFocused()->GetNeighbour(a_eDirection), false);
}

void oCUINavigable::AddListener(oCUINavigableListener* a_pListener)
{
    if (a_pListener)
        m_vpListeners.Add(a_pListener);
}

bool oCUINavigable::RemoveListener(oCUINavigableListener* a_pListener)
{
    for (std::uint32_t i = 0; i < m_vpListeners.Count(); ++i)
        if (m_vpListeners[i] == a_pListener)
        {
            m_vpListeners.RemoveAt(i);
            if (i < m_uNextListener)
                --m_uNextListener;
            return true;
        }
    return false;
}

bool oCUINavigable::Validate()
{
    oCUINavigable* pFocused = GetFocused();
    if (!pFocused)
        return false;
    // RemoveListener moves the cursor back over a removed entry: a listener
    // may take itself or another one out while being told.
    for (pFocused->m_uNextListener = 0; pFocused->m_uNextListener < pFocused->m_vpListeners.Count();)
        pFocused->m_vpListeners[pFocused->m_uNextListener++]->OnNavigableValidate(*pFocused);
    pFocused->m_uNextListener = 0;
    return true;
}
