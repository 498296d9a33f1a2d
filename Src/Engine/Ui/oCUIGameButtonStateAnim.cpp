#include "Engine/Ui/oCUIGameButtonStateAnim.h"

#include "Common/Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_CONCRETE(oCUIGameButtonStateAnim, oCUIGameButtonStateAnim::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

void oCUIGameButtonStateAnim::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Game Button State Anim"));
    a_pClass->SetVersion(1, Version);
}

bool oCUIGameButtonStateAnim::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const std::uint32_t uVersion = s.IsWriting() ? Version : s.GetClassVersion(ClassId).m_uMinor;
    if (!s.SerializeBool(&m_bFrameAnim, nullptr) || !s.SerializeUInt32(&m_uColumns, nullptr) ||
        !s.SerializeUInt32(&m_uRows, nullptr) || !s.SerializeUInt32(&m_uLoopStartFrame, nullptr) ||
        !s.SerializeFloat(&m_fFramesPerSecond, nullptr))
        return false;
    return uVersion < 1 || s.SerializeString(&m_sAnimName, nullptr);
}
