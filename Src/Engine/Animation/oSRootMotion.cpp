#include "Engine/Animation/oSRootMotion.h"

namespace
{
const char* const s_apszRootMotions[] = {"None", "Translation XZ, Rotation Y", "Translation XZ, No Rotation"};

void RegisterRootMotions(oIMetaClass* a_pClass)
{
    oRegisterMetaEnumNames(a_pClass, "oSRootMotion", "Root Motion", 0x106B8E5F, s_apszRootMotions);
}
} // namespace

// The enumeration's own identifier is the one before its first value's.
oMETA_ENUM_DEFINE(oSRootMotion, 0x106B8E5E, &RegisterRootMotions)
