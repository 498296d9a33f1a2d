/*
 * Adds a stored duration to the base bloc: the base fields go first, and the duration follows as a
 * bare float, without a range check, only when they succeeded.
 */
#include "Engine/Cinematics/oIDurationCineBloc.h"

#include "Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIDurationCineBloc, oIDurationCineBloc::ClassId, oICineBloc, oEMetaRoute::Virtual)

void oIDurationCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Duration cinematic bloc"));
    a_pClass->SetVersion(1, 0);
}

bool oIDurationCineBloc::Serialize(oISerializer& a_rSerializer)
{
    return oICineBloc::Serialize(a_rSerializer) && a_rSerializer.SerializeFloat(&m_fDuration, nullptr);
}
