#include "Engine/Vfx/Beams/oI3dBeamRenderer.h"

#include "Common/Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <algorithm>

oMETA_CLASS_DEFINE_ABSTRACT(oI3dBeamRendererSetting, oI3dBeamRendererSetting::ClassId, oIRsSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oI3dBeamRenderer, oI3dBeamRenderer::ClassId, oIRsRuntime, oEMetaRoute::Virtual)

void oSBeamBoundsAccumulator::Merge(const oCBox3& a_rBox)
{
    const oCVec3& a = m_oBox.m_v3Min;
    const oCVec3& b = m_oBox.m_v3Max;
    if (a.m_fX == 0.0f && a.m_fY == 0.0f && a.m_fZ == 0.0f && b.m_fX == 0.0f && b.m_fY == 0.0f && b.m_fZ == 0.0f)
    {
        m_oBox = a_rBox;
        return;
    }
    m_oBox.m_v3Min = oCVec3(std::min(a.m_fX, a_rBox.m_v3Min.m_fX), std::min(a.m_fY, a_rBox.m_v3Min.m_fY),
                            std::min(a.m_fZ, a_rBox.m_v3Min.m_fZ));
    m_oBox.m_v3Max = oCVec3(std::max(b.m_fX, a_rBox.m_v3Max.m_fX), std::max(b.m_fY, a_rBox.m_v3Max.m_fY),
                            std::max(b.m_fZ, a_rBox.m_v3Max.m_fZ));
}

void oI3dBeamRendererSetting::RegisterMembers(oCMetaClass* a_pClass)
{
    oCreateMetaAttribute<bool, oI3dBeamRendererSetting>(0, oSStringRef("m_bActive"),
                                                        oMETA_OFFSETOF(oI3dBeamRendererSetting, m_bActive));
    (void)a_pClass;
}

bool oI3dBeamRendererSetting::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeBool(&m_bActive, nullptr);
}
