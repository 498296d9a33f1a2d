#include "Engine/Ui/Game/oCUINavigableZone.h"

#include "Engine/Ui/Game/oCUINavigable.h"

namespace
{
constexpr std::uint32_t NotFound = ~0u;
}

oCUINavigableZone::~oCUINavigableZone()
{
    for (oCUINavigable* pElement : m_vpElements)
        pElement->m_pZone = nullptr;
}

std::uint32_t oCUINavigableZone::IndexOf(const oCUINavigable* a_pElement) const
{
    for (std::uint32_t i = 0; i < m_vpElements.Count(); ++i)
        if (m_vpElements[i] == a_pElement)
            return i;
    return NotFound;
}

void oCUINavigableZone::AddElement(oCUINavigable* a_pElement)
{
    if (!a_pElement || a_pElement->m_pZone == this)
        return;
    if (a_pElement->m_pZone)
        a_pElement->m_pZone->RemoveElement(a_pElement);
    a_pElement->m_pZone = this;
    m_vpElements.Add(a_pElement);
    if (!m_pCurrent)
        m_pCurrent = a_pElement;
}

void oCUINavigableZone::RemoveElement(oCUINavigable* a_pElement)
{
    const std::uint32_t uIndex = IndexOf(a_pElement);
    if (uIndex == NotFound)
        return;
    m_vpElements.RemoveAt(uIndex);
    a_pElement->m_pZone = nullptr;
    for (oCUINavigable* pElement : m_vpElements)
        for (oCUINavigable*& rpNeighbour : pElement->m_apNeighbours)
            if (rpNeighbour == a_pElement)
                rpNeighbour = nullptr;
    if (m_pCurrent == a_pElement)
        m_pCurrent = nullptr;
}

bool oCUINavigableZone::CanFocusNext() const
{
    const std::uint32_t uIndex = IndexOf(m_pCurrent);
    return uIndex != NotFound && uIndex + 1 < m_vpElements.Count();
}

bool oCUINavigableZone::CanFocusPrevious() const
{
    const std::uint32_t uIndex = IndexOf(m_pCurrent);
    return uIndex != NotFound && uIndex > 0;
}

bool oCUINavigableZone::FocusNext()
{
    return CanFocusNext() && FocusElement(m_vpElements[IndexOf(m_pCurrent) + 1], false);
}

bool oCUINavigableZone::FocusPrevious()
{
    return CanFocusPrevious() && FocusElement(m_vpElements[IndexOf(m_pCurrent) - 1], false);
}

bool oCUINavigableZone::FocusElement(oCUINavigable* a_pElement, bool)
{
    if (!a_pElement || a_pElement->m_pZone != this)
        return false;
    m_pCurrent = a_pElement;
    return true;
}

void oCUINavigableZone::RefreshLinks()
{
    for (oCUINavigable* pElement : m_vpElements)
    {
        const oCString* apNames[oCUINavigable::DirectionCount] = {&pElement->m_oLinks.m_sUp, &pElement->m_oLinks.m_sDown,
                                                                  &pElement->m_oLinks.m_sLeft,
                                                                  &pElement->m_oLinks.m_sRight};
        for (std::uint32_t uDirection = 0; uDirection < oCUINavigable::DirectionCount; ++uDirection)
        {
            oCUINavigable* pFound = nullptr;
            if (!apNames[uDirection]->IsEmpty())
                for (oCUINavigable* pCandidate : m_vpElements)
                    if (pCandidate->GetName().Equals(*apNames[uDirection]))
                    {
                        pFound = pCandidate;
                        break;
                    }
            pElement->m_apNeighbours[uDirection] = pFound;
        }
    }
}
