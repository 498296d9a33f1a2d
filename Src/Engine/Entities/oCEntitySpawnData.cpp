/*
 * Reads and writes an entity's placement as bare floats, with older layouts read by their minor
 * version and brought to the current members.
 */
#include "Engine/Entities/oCEntitySpawnData.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntitySpawnData, oCEntitySpawnData::ClassId, oCSpawnData, oEMetaRoute::Virtual)

void oCEntitySpawnData::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Entity Spawn Data"));
    a_pClass->SetVersion(1, VersionMinor);
}

namespace
{
bool oSerializeFloats(oISerializer& a_rSerializer, float* a_pfValues, int a_iCount)
{
    for (int i = 0; i < a_iCount; ++i)
        if (!a_rSerializer.SerializeFloat(&a_pfValues[i], nullptr))
            return false;
    return true;
}
} // namespace

bool oCEntitySpawnData::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // The floats go through a local array, so a failed read leaves m_v3Position as it was; the
    // orientation and scale below work the same way.
    float afPosition[3] = {m_v3Position.m_fX, m_v3Position.m_fY, m_v3Position.m_fZ};
    if (!oSerializeFloats(a_rSerializer, afPosition, 3))
        return false;
    m_v3Position.Set(afPosition[0], afPosition[1], afPosition[2]);
    if (bWriting || uMinor >= 2)
    {
        float afOrientation[4] = {m_qOrientation.m_fX, m_qOrientation.m_fY, m_qOrientation.m_fZ, m_qOrientation.m_fW};
        if (!oSerializeFloats(a_rSerializer, afOrientation, 4))
            return false;
        m_qOrientation.m_fX = afOrientation[0];
        m_qOrientation.m_fY = afOrientation[1];
        m_qOrientation.m_fZ = afOrientation[2];
        m_qOrientation.m_fW = afOrientation[3];
    }
    else
    {
        // These floats are read just to bring the stream to the next field.
        float afDropped[6];
        if (!oSerializeFloats(a_rSerializer, afDropped, uMinor == 0 ? 6 : 3))
            return false;
    }
    // Traced by version: minor 0 reads 3 + 6 floats and the references, minor 2 reads 3 + 4 and
    // the references, minor 3 reads 3 + 4 and ends without scale, minor 4 reads 3 + 4 + 3.
    if (!bWriting && uMinor <= 2)
    {
        oCTVector<oISerializable*> vpDropped;
        if (!oTSerializeVector(a_rSerializer, vpDropped, nullptr))
            return false;
    }
    if (!bWriting && uMinor <= 3)
        return true;
    float afScale[3] = {m_v3Scale.m_fX, m_v3Scale.m_fY, m_v3Scale.m_fZ};
    if (!oSerializeFloats(a_rSerializer, afScale, 3))
        return false;
    m_v3Scale.Set(afScale[0], afScale[1], afScale[2]);
    return true;
}
