#include "Engine/Animation/oSRootMotion.h"

namespace
{
const char* const s_apszRootMotions[] = {"None", "Translation XZ, Rotation Y", "Translation XZ, No Rotation"};

oSStringRef RootMotionName(std::uint32_t a_u) { return oSStringRef(s_apszRootMotions[a_u]); }

void RegisterRootMotions(oIMetaClass* a_pClass)
{
    oCEnumMetaClass* pEnum = static_cast<oCEnumMetaClass*>(a_pClass);
    pEnum->SetName("oSRootMotion");
    pEnum->SetLabel("Root Motion");
    oAddMetaEnumTable(pEnum, 0x106B8E5F, 3, &RootMotionName, nullptr);
}
} // namespace

// The enumeration's own identifier is the one before its first value's.
oMETA_ENUM_DEFINE(oSRootMotion, 0x106B8E5E, &RegisterRootMotions)
