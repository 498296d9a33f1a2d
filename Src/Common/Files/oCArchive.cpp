#include "Common/Files/oCArchive.h"

oMETA_CLASS_DEFINE_CONCRETE(oCArchive, oCArchive::ClassId, oISerializable, oEMetaRoute::Virtual)

namespace
{
// A class mark whose meaning belongs to the reflection core; archives carry
// it and register no member.
constexpr oEMetaItemFlag kArchiveClassMark = static_cast<oEMetaItemFlag>(0x10000u);
} // namespace

void oCArchive::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetFlag(kArchiveClassMark, true);
}

oCArchive::oCArchive(const oCArchive& a_rSource) : oISerializable(a_rSource) {}

bool oCArchive::Serialize(oISerializer&)
{
    return true;
}

oCArchive& oGetDefaultArchive()
{
    static oCArchive s_oDefault;
    return s_oDefault;
}
