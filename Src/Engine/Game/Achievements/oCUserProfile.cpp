/*
 * Reads, writes and compares user profiles and makes their identifiers. The registered class
 * version decides which fields Serialize writes, while on reading the version found in the file
 * decides which of the later fields are taken. Making an identifier touches no profile; the caller
 * stores the returned text.
 */
#include "Engine/Game/Achievements/oCUserProfile.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"

#include <random>

oMETA_CLASS_DEFINE_CONCRETE(oCUserProfile, oCUserProfile::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCUserProfile::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCUserProfile::Serialize(oISerializer& a_rSerializer)
{
    // Readers stop at the version of the file; writers write the fields of
    // the registered version (every field, once registration has run).
    const std::uint32_t uMinor = a_rSerializer.IsWriting() ? GetStaticMetaClass()->GetVersion() >> 16
                                                           : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // The order of these calls is the stored layout, and a failure returns with the earlier fields
    // already changed. A file of minor version 2 fills the five texts and leaves both integers as
    // they were, 100 and 50 in a new profile.
    if (!a_rSerializer.SerializeString(&m_sIdentifier, "m_sIdentifier") ||
        !a_rSerializer.SerializeString(&m_sUserName, "m_sUserName"))
        return false;
    if (uMinor >= 1 && !a_rSerializer.SerializeString(&m_sText3, "m_sText3"))
        return false;
    if (uMinor >= 2 && (!a_rSerializer.SerializeString(&m_sText4, "m_sText4") ||
                        !a_rSerializer.SerializeString(&m_sText5, "m_sText5")))
        return false;
    if (uMinor >= 3 && !a_rSerializer.SerializeInt32(&m_iValue1, "m_iValue1"))
        return false;
    if (uMinor >= 4 && !a_rSerializer.SerializeInt32(&m_iValue2, "m_iValue2"))
        return false;
    return true;
}

oCString oCUserProfile::MakeIdentifier()
{
    std::random_device oDevice;
    std::uint8_t au8Bytes[16];
    for (std::uint32_t i = 0; i < 16; i += 4)
    {
        // One draw supplies four bytes, low byte first, so four draws fill the array.
        const std::uint32_t uWord = oDevice();
        for (std::uint32_t j = 0; j < 4; ++j)
            au8Bytes[i + j] = static_cast<std::uint8_t>(uWord >> (8 * j));
    }
    // The unsigned cast keeps a top byte of 0x80 or more out of the sign bit of an int. Bytes 78
    // 56 34 12 print as 12345678.
    const std::uint32_t uFirst = au8Bytes[0] | au8Bytes[1] << 8 | au8Bytes[2] << 16 | std::uint32_t(au8Bytes[3]) << 24;
    const std::uint32_t uSecond = au8Bytes[4] | au8Bytes[5] << 8;
    const std::uint32_t uThird = au8Bytes[6] | au8Bytes[7] << 8;
    return oCString::Format("{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", uFirst, uSecond, uThird,
                            au8Bytes[8], au8Bytes[9], au8Bytes[10], au8Bytes[11], au8Bytes[12], au8Bytes[13],
                            au8Bytes[14], au8Bytes[15]);
}

bool oCUserProfile::operator==(const oCUserProfile& a_rOther) const
{
    return m_sIdentifier.Equals(a_rOther.m_sIdentifier) && m_sUserName.Equals(a_rOther.m_sUserName) &&
           m_sText3.Equals(a_rOther.m_sText3) && m_iValue1 == a_rOther.m_iValue1 &&
           m_iValue2 == a_rOther.m_iValue2 && m_sText4.Equals(a_rOther.m_sText4) &&
           m_sText5.Equals(a_rOther.m_sText5);
}
