/*
 * Describes a reflection capture as entity settings that can be saved and loaded, and pairs them
 * with a runtime component that adds no behaviour of its own. Most of the code is the versioned
 * reading and writing in Serialize.
 */
#include "Engine/Entities/Visual/oCEntityCpntReflectionProbe.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntReflectionProbeSettings, oCEntityCpntReflectionProbeSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntReflectionProbe, oCEntityCpntReflectionProbe::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntReflectionProbeSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Reflection probe"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCEntityCpntReflectionProbeSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing uses the current layout, and reading goes by the minor version found in the data.
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer) || !a_rSerializer.SerializeString(&m_sFolder, nullptr) ||
        !a_rSerializer.SerializeString(&m_sName, nullptr))
        return false;
    if (!bWriting && uMinor == 0)
    {
        // These eight bytes must still be consumed, or the near and far distances would be read
        // from the wrong place.
        std::uint32_t auDropped[2] = {};
        if (!a_rSerializer.SerializeUInt32(&auDropped[0], nullptr) ||
            !a_rSerializer.SerializeUInt32(&auDropped[1], nullptr))
            return false;
    }
    // Data of minor version 0 has no size, so m_uSize keeps its value, 512 in a fresh object.
    if ((bWriting || uMinor >= 1) && !a_rSerializer.SerializeUInt32(&m_uSize, nullptr))
        return false;
    return a_rSerializer.SerializeFloat(&m_fNear, nullptr) && a_rSerializer.SerializeFloat(&m_fFar, nullptr);
}

oIMetaClass* oCEntityCpntReflectionProbeSettings::GetCpntMetaClass() const
{
    return oCEntityCpntReflectionProbe::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntReflectionProbeSettings::CreateCpnt() const { return new oCEntityCpntReflectionProbe(this); }
