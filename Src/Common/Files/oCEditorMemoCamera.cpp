/*
 * Stores the memo as a flat run of floats, the six numbers before the vectors, using the class
 * version to tell whether the vectors are present.
 */
#include "Common/Files/oCEditorMemoCamera.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEditorMemoCamera, oCEditorMemoCamera::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCEditorMemoCamera::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, 1);
}

bool oCEditorMemoCamera::Serialize(oISerializer& a_rSerializer)
{
    for (float& rfValue : m_afValues)
        if (!a_rSerializer.SerializeFloat(&rfValue, nullptr))
            return false;
    // Writing always includes the vectors; reading 18 more floats from a version 1.0 memo would
    // consume whatever follows it.
    if (!a_rSerializer.IsWriting() && a_rSerializer.GetClassVersion(ClassId).m_uMinor == 0)
        return true;
    for (oCVec3& rv3 : m_av3Vectors)
        if (!a_rSerializer.SerializeFloat(&rv3.m_fX, nullptr) || !a_rSerializer.SerializeFloat(&rv3.m_fY, nullptr) ||
            !a_rSerializer.SerializeFloat(&rv3.m_fZ, nullptr))
            return false;
    return true;
}
