/*
 * Moves an effect record to or from a serializer and builds the text key it is found by. One chain
 * of calls serves both saving and loading, so the order of the calls is itself the stored layout.
 * The display label goes through the same key builder, so the two texts cannot drift apart.
 */
#include "Game/World/oCQ1KFxData.h"

#include "Common/Files/oTSerializeArray.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQ1KFxData, oCQ1KFxData::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCQ1KFxData::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Korvel1 oCKFxData"));
    a_pClass->SetVersion(1, 0);
}

namespace
{
// Works in place and stops at the first failure, so the values before it may already be replaced.
bool Floats(oISerializer& a_rSerializer, float* a_pfValues, int a_iCount)
{
    for (int i = 0; i < a_iCount; ++i)
        if (!a_rSerializer.SerializeFloat(&a_pfValues[i], nullptr))
            return false;
    return true;
}

// Goes through a local copy, so a failed read leaves the vector as it was.
bool Vec4(oISerializer& a_rSerializer, oCVec4& a_rv4)
{
    float af[4] = {a_rv4.m_fX, a_rv4.m_fY, a_rv4.m_fZ, a_rv4.m_fW};
    if (!Floats(a_rSerializer, af, 4))
        return false;
    a_rv4 = oCVec4(af[0], af[1], af[2], af[3]);
    return true;
}
} // namespace

bool oCQ1KFxData::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& r = a_rSerializer;
    // The && chain ends at the first failure: later members keep their values, earlier ones stay
    // as read. Inserting, removing or swapping a call shifts every value after it. On reading, the
    // second m_fValueA overwrites the first.
    return r.SerializeString(&m_sName, nullptr) && r.SerializeInt32(&m_i2, nullptr) &&
           r.SerializeString(&m_s3, nullptr) && r.SerializeUInt8(&m_u4, nullptr) && r.SerializeInt32(&m_i5, nullptr) &&
           Floats(r, m_af6, 3) && Floats(r, m_af7, 3) && r.SerializeFloat(&m_f8, nullptr) &&
           r.SerializeFloat(&m_f9, nullptr) && r.SerializeInt32(&m_i10, nullptr) && r.SerializeInt32(&m_i11, nullptr) &&
           Floats(r, m_af12, 4) && Floats(r, m_af16, 3) && Floats(r, m_af17, 3) && Floats(r, m_af18, 2) &&
           Vec4(r, m_v4Colour1) && r.SerializeFloat(&m_f20, nullptr) && r.SerializeUInt32(&m_uIdentifier, nullptr) &&
           r.SerializeInt32(&m_i22, nullptr) && r.SerializeFloat(&m_fValueA, nullptr) &&
           r.SerializeFloat(&m_f24, nullptr) && r.SerializeBool(&m_b25, nullptr) &&
           r.SerializeFloat(&m_fValueA, nullptr) && r.SerializeFloat(&m_f27, nullptr) &&
           r.SerializeBool(&m_b28, nullptr) && Floats(r, m_af29, 2) && Floats(r, m_af30, 2) &&
           r.SerializeBool(&m_b31, nullptr) && Vec4(r, m_v4Colour2) && Vec4(r, m_v4Colour3) &&
           r.SerializeBool(&m_b34, nullptr) && Floats(r, m_af35, 2) && r.SerializeUInt32(&m_u36, nullptr) &&
           r.SerializeInt32(&m_i37, nullptr) && r.SerializeUInt32(&m_u38, nullptr) &&
           oTSerializeArray(r, m_av4Array, nullptr) && r.SerializeUInt32(&m_u40, nullptr) &&
           r.SerializeBool(&m_b41, nullptr);
}

oCString oCQ1KFxData::MakeKey(const char* a_pName, std::uint32_t a_uIdentifier)
{
    // A null name counts as empty: null with 7 gives " - (7)".
    return oCString::Format("%s - (%u)", a_pName ? a_pName : "", a_uIdentifier);
}

void oCQ1KFxData::AppendLabel(oCTString<char>& a_rOut) const
{
    a_rOut.Append(MakeKey(m_sName.GetText(), m_uIdentifier));
}
