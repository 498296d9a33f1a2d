/*
 * Stores, loads and binds the enabled picker shared by the GPN filter kinds. The settings own the
 * picker and pass owner and reference calls on to it; Bind connects the runtime filter's listener
 * to it, and IsEnabled reads that listener.
 */
#include "Engine/Entities/Perception/oIEntityGpnFilter.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIEntityGpnFilterSettings, oIEntityGpnFilterSettings::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

void oIEntityGpnFilterSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Gpn Filter"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oIEntityGpnFilterSettings::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeObject(&m_oEnabled, nullptr);
}

bool oIEntityGpnFilterSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    return oSClassAlias{"oIGpnDetectorFilterSettings", "oIEntityGpnFilterSettings"}.Match(a_rContext) ||
           oISerializable::FixupClassName(a_rContext);
}

void oIEntityGpnFilterSettings::SetOwner(oIEntityCpntSettings* a_pOwner) { m_oEnabled.m_pOwner = a_pOwner; }

void oIEntityGpnFilterSettings::ResolveRefs() { m_oEnabled.ResolveRefs(); }

void oIEntityGpnFilterSettings::ReleaseRefs() { m_oEnabled.ReleaseRefs(); }

// An overriding kind has to call this, or IsEnabled has no bound listener to read. The settings
// are kept by pointer and must stay alive while the filter uses them; Unbind does not clear it.
void oIEntityGpnFilter::Bind(oCEntity* a_pEntity, const oIEntityGpnFilterSettings* a_pSettings)
{
    m_pEntity = a_pEntity;
    m_pSettings = a_pSettings;
    m_oEnabledListener.Bind(a_pEntity, a_pSettings->m_oEnabled);
}
