/*
 * Registers the two abstract beam effector classes with reflection, stores the base setting's
 * active flag and holds the per-thread random word that effectors use when no state of their own
 * was given.
 */
#include "Engine/Vfx/Beams/oI3dBeamEffector.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_ABSTRACT(oI3dBeamEffectorSetting, oI3dBeamEffectorSetting::ClassId, oIRsSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oI3dBeamEffector, oI3dBeamEffector::ClassId, oIRsRuntime, oEMetaRoute::Virtual)

bool oI3dBeamEffectorSetting::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeBool(&m_bActive, nullptr);
}

std::uint32_t& oI3dBeamEffector::SharedRandomState()
{
    static thread_local std::uint32_t s_uState = 1;
    return s_uState;
}
