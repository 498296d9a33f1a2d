#include "Engine/Ui/oCUIGameButtonStateAnim.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCEnumMetaClass.h"

namespace
{
const char* const s_apcUIGameButtonStates[5] = {"Standard", "Hovered", "Pressed", "Active", "Disabled"};

void RegisterUIGameButtonStates(oIMetaClass* a_pClass)
{
    oRegisterMetaEnumNames(a_pClass, "oSUIGameButtonState", "Game Button State", 314725408,
                           s_apcUIGameButtonStates);
}
} // namespace

// The enumeration's own identifier comes before its values' (as the other
// reflected enumerations have it).
oMETA_ENUM_DEFINE(oSUIGameButtonState, 314725407, &RegisterUIGameButtonStates)

const char* oGetUIGameButtonStateName(std::uint32_t a_uState)
{
    return a_uState < 5 ? s_apcUIGameButtonStates[a_uState] : nullptr;
}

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
