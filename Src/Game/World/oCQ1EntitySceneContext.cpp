#include "Game/World/oCQ1EntitySceneContext.h"

#include "Common/Reflection/oCMetaClass.h"
#include "Game/World/oCQ1Entity.h"
#include "Game/World/oCQ1EntityCpntAmpoule.h"
#include "Game/World/oCQ1GameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQ1EntitySceneContext, oCQ1EntitySceneContext::ClassId, oCEntitySceneContext,
                            oEMetaRoute::Virtual)

oCQ1EntitySceneContext::~oCQ1EntitySceneContext() { oClearListNodes(m_lAmpoules); }

oCEntity* oCQ1EntitySceneContext::CreateEntity(oCEntitySettings* a_pSettings)
{
    return oMetaNew<oCQ1Entity>(a_pSettings);
}

void oCQ1EntitySceneContext::FaceAmpoules(const oCVec3& a_rCamera)
{
    for (oCQ1EntityCpntAmpoule* pAmpoule : m_lAmpoules)
        if (oCEntity* pEntity = pAmpoule->GetEntity())
            pEntity->SetOrientation(oQ1FaceRotation(pEntity->GetPosition(), a_rCamera));
}
