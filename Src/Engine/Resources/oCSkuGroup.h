#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Math/oContainerElements.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Text/oSPlatform.h"

// A product variant's product and target platform (a SKU group). Stored by
// the mastering settings: the product, then the platform as a 32-bit value;
// a stored platform outside the enumeration fails the read.
class oCSkuGroup : public oISerializable
{
    oMETA_CLASS_DECLARE(oCSkuGroup);

public:
    static constexpr std::uint32_t ClassId = 319557673;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    // "<product>_<platform name>", such as P_Win64.
    void GetDisplayText(oCString& a_rsOut) const;

    oCString m_sProduct;
    oSPlatform::EType m_ePlatform = oSPlatform::Win32;
};

oCONTAINER_EMBEDDED_OBJECT(oCSkuGroup);

// Reads a stored enumeration value (32 bits) and checks that it lies below
// a_uCount; a writer writes it. False on a failed or out-of-range read, the
// value then left as it was.
template<class E>
bool oSerializeEnumValue(oISerializer& a_rSerializer, E& a_reValue, std::uint32_t a_uCount, const char* a_pKey)
{
    std::uint32_t uValue = static_cast<std::uint32_t>(a_reValue);
    if (!a_rSerializer.SerializeUInt32(&uValue, a_pKey))
        return false;
    if (uValue >= a_uCount)
        return false;
    a_reValue = static_cast<E>(uValue);
    return true;
}
