/*
 * Registers the abstract beam emitter classes, reads and writes the values an emitter gives its
 * beam, and holds the per-thread random word used by emitters without a state of their own.
 */
#include "Engine/Vfx/Beams/oI3dBeamEmitter.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

oMETA_CLASS_DEFINE_ABSTRACT(oI3dBeamEmitterSetting, oI3dBeamEmitterSetting::ClassId, oIRsSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oI3dBeamEmitter, oI3dBeamEmitter::ClassId, oIRsRuntime, oEMetaRoute::Virtual)

bool oI3dBeamEmitterSetting::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    if (!s.SerializeBool(&m_bActive, nullptr) || !oI3dParticleEffectorSetting::SerializeFinite(s, m_fSize))
        return false;
    // The mode goes through a local: a stored 2 fails the read with m_iUvMode unchanged, though
    // the flag and size before it were already read into the setting.
    std::int32_t iMode = m_iUvMode;
    if (!s.SerializeInt32(&iMode, nullptr) || iMode < 0 || iMode > 1)
        return false;
    m_iUvMode = iMode;
    return oI3dParticleEffectorSetting::SerializeFinite(s, m_fUvLength) &&
           oI3dParticleEffectorSetting::SerializeFinite(s, m_afColor[0]) &&
           oI3dParticleEffectorSetting::SerializeFinite(s, m_afColor[1]) &&
           oI3dParticleEffectorSetting::SerializeFinite(s, m_afColor[2]) &&
           oI3dParticleEffectorSetting::SerializeFinite(s, m_afColor[3]);
}

void oI3dBeamEmitter::EndBeam(oCBeamGraphic3dObject& /*a_rObject*/)
{
    // Only the pointer is dropped here; deleting the beam as well would free it twice.
    m_pBeam = nullptr;
}

std::uint32_t& oI3dBeamEmitter::SharedRandomState()
{
    static thread_local std::uint32_t s_uState = 1;
    return s_uState;
}
