/*
 * Stores the edition settings of 2D content in a versioned layout and provides one shared default
 * instance. Serialize serves both directions, and the order of its calls is the stored layout.
 */
#include "Engine/UiToolkit/oC2dElementEditionParam.h"

#include "Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_CONCRETE(oC2dElementEditionParam, oC2dElementEditionParam::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

void oC2dElementEditionParam::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Edition Params"));
    a_pClass->SetVersion(1, Version);
}

bool oC2dElementEditionParam::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const std::uint32_t uVersion = s.IsWriting() ? Version : s.GetClassVersion(ClassId).m_uMinor;
    // The first size stands in front of the others, so version 2 data starts directly with the
    // second size, followed by the third, the flag and the factor.
    if (uVersion >= 3 && (!s.SerializeUInt32(&m_uFirstWidth, nullptr) || !s.SerializeUInt32(&m_uFirstHeight, nullptr)))
        return false;
    if (!s.SerializeUInt32(&m_uSecondWidth, nullptr) || !s.SerializeUInt32(&m_uSecondHeight, nullptr) ||
        !s.SerializeUInt32(&m_uThirdWidth, nullptr) || !s.SerializeUInt32(&m_uThirdHeight, nullptr))
        return false;
    if (uVersion >= 1 && !s.SerializeBool(&m_bFlag, nullptr))
        return false;
    return uVersion < 2 || s.SerializeFloat(&m_fFactor, nullptr);
}

oC2dElementEditionParam& oDefaultElementEditionParam()
{
    // Built on the first call and returned by mutable reference, so a change reaches every caller.
    static oC2dElementEditionParam s_oDefault;
    return s_oDefault;
}
