/*
 * Reads and writes a single GPN Id and renders it as a label, using the scene context's table of
 * declared worlds when a context is set.
 */
#include "Engine/Entities/Perception/oCGpnIdPicker.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Entities/Perception/oCGpnSceneContext.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGpnIdPicker, oCGpnIdPicker::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCGpnIdPicker::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Gpn Picker"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCGpnIdPicker::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeInt32(&m_iGpnId, nullptr);
}

void oCGpnIdPicker::AppendLabel(oCString& a_rText) const
{
    if (!m_pContext)
    {
        a_rText.Append(oSStringRef("Gpn Picker"));
        return;
    }
    // The search covers declared worlds, not the trees, so a world made on demand by AddNode also
    // reads "(None)".
    const oSGpnWorldEntry* pEntry = m_pContext->FindWorldEntry(m_iGpnId);
    if (pEntry)
        a_rText.Append(oSStringRef(pEntry->m_sName));
    else
        a_rText.Append(oSStringRef("(None)"));
}
