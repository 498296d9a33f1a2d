/*
 * Reads a two-axis stick value and silences each axis on its own when it lies within the dead
 * zone.
 */
#include "Engine/World/GameObjects/Standard/oCGoCptVirtualStick.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCGoCptVirtualStick, oCGoCptVirtualStick::ClassId, oCGoComponent,
                            oEMetaRoute::Virtual)

    void oCGoCptVirtualStick::RegisterMembers(oCMetaClass* a_pClass)
{
    oRegisterGoClassIdentity(a_pClass);
}

bool oCGoCptVirtualStick::Serialize(oISerializer& a_rSerializer)
{
    return oCGoComponent::Serialize(a_rSerializer) && m_oStickKeys.Serialize(a_rSerializer) &&
           a_rSerializer.SerializeFloat(&m_fDeadZone, nullptr);
}

void oCGoCptVirtualStick::GetValueInDeadZone(float& a_rfX, float& a_rfY) const
{
    GetValue(a_rfX, a_rfY);
    // The limit itself counts as dead, and what passes is not rescaled: with 0.4, (0.3, 0.9)
    // becomes (0, 0.9), and an axis jumps from 0 to just above 0.4.
    if (std::fabs(a_rfX) <= m_fDeadZone)
        a_rfX = 0.0f;
    if (std::fabs(a_rfY) <= m_fDeadZone)
        a_rfY = 0.0f;
}
