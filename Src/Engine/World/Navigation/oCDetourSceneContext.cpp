#include "Engine/World/Navigation/oCDetourSceneContext.h"

#include <new>

oMETA_CLASS_DEFINE_CONCRETE(oCDetourSceneContext, oCDetourSceneContext::ClassId, oIGameSceneContext,
                            oEMetaRoute::Virtual)

void oCDetourSceneContext::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetValueCallbacks(&oCDetourSceneContext::ConstructInPlace, a_pClass->GetCopyConstructCallback(),
                                a_pClass->GetDestroyCallback());
}

void* oCDetourSceneContext::ConstructInPlace(void* a_pMemory)
{
    if (a_pMemory)
        ::new (a_pMemory) oCDetourSceneContext();
    return a_pMemory;
}
