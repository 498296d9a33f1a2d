/*
 * Copies an event's name into its record.
 */
#include "Engine/World/GameObjects/oIEvent.h"

#include <cstring>

oIEvent::oIEvent(std::uint32_t a_uKind, const oSStringRef& a_rName) : m_uKind(a_uKind)
{
    // A 300-character name keeps 255, leaving index 255 for the terminator.
    m_uNameLength = a_rName.Length() < MaxNameLength ? a_rName.Length() : MaxNameLength;
    std::memcpy(m_acName, a_rName.GetText(), m_uNameLength);
    m_acName[m_uNameLength] = '\0';
}
