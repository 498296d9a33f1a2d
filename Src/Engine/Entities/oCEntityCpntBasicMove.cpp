/*
 * Registers the move component and its settings with the meta class system, files the settings
 * under the Move category, and lets the settings name their runtime class and build an instance of
 * it that points back to them.
 */
#include "Engine/Entities/oCEntityCpntBasicMove.h"

#include "Common/Reflection/oCMetaClassCategory.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntBasicMoveSettings, oCEntityCpntBasicMoveSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntBasicMove, oCEntityCpntBasicMove::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntBasicMoveSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetMoveMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Basic Move"));
}

oIMetaClass* oCEntityCpntBasicMoveSettings::GetCpntMetaClass() const
{
    return oCEntityCpntBasicMove::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntBasicMoveSettings::CreateCpnt() const { return new oCEntityCpntBasicMove(this); }
