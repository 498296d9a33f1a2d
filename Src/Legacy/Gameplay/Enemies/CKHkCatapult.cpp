#include "Legacy/Gameplay/Enemies/CKHkCatapult.h"

#include "Legacy/Core/CKTClassRegistration.h"

namespace
{
const CKTClassRegistration<CKHkCatapult> s_oCatapultRegistration(2, CKHkCatapult::ClassId);
} // namespace

void CKHkCatapult::ClearGroundProbe()
{
    m_oProbe = {};
    m_oProbe.m_iState = CSGroundContact::NoGround;
}
