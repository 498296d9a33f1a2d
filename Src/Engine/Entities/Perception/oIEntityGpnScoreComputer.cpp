/*
 * Stores, loads and binds the weight picker shared by the GPN score computer kinds. The settings
 * keep the picker, and the runtime part reads its value through a listener.
 */
#include "Engine/Entities/Perception/oIEntityGpnScoreComputer.h"

#include "Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIEntityGpnScoreComputerSettings, oIEntityGpnScoreComputerSettings::ClassId,
                            oISerializable, oEMetaRoute::Virtual)

void oIEntityGpnScoreComputerSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Gpn Score Computer"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oIEntityGpnScoreComputerSettings::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeObject(&m_oWeight, nullptr);
}

void oIEntityGpnScoreComputerSettings::SetOwner(oIEntityCpntSettings* a_pOwner) { m_oWeight.m_pOwner = a_pOwner; }

void oIEntityGpnScoreComputerSettings::ResolveRefs() { m_oWeight.ResolveRefs(); }

void oIEntityGpnScoreComputerSettings::ReleaseRefs() { m_oWeight.ReleaseRefs(); }

// ComputeWeightedScore reads the weight through this listener at each call: a score of 0.5 with
// weight 2 gives 1. The settings must not be null.
void oIEntityGpnScoreComputer::Bind(oCEntity* a_pEntity, const oIEntityGpnScoreComputerSettings* a_pSettings)
{
    m_pEntity = a_pEntity;
    m_pSettings = a_pSettings;
    m_oWeightListener.Bind(a_pEntity, a_pSettings->m_oWeight);
}
