/*
 * The base attach and detach just store and clear the scene pointer; the class test rejects null
 * first, then accepts an equal class before asking about bases.
 */
#include "Engine/World/Scene/oIGameSceneContext.h"

#include "Common/Reflection/oIMetaClass.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIGameSceneContext, oIGameSceneContext::ClassId, oCNullClass, oEMetaRoute::Virtual)

void oIGameSceneContext::OnAttach(oIGameScene* a_pScene)
{
    m_pScene = a_pScene;
}

void oIGameSceneContext::OnDetach(oIGameScene*)
{
    m_pScene = nullptr;
}

bool oIsKindOfMetaClass(oIMetaClass* a_pClass, oIMetaClass* a_pBase)
{
    return a_pClass && a_pBase && (a_pClass == a_pBase || oIsBaseMetaClassOf(a_pClass, a_pBase));
}
