#include "Game/World/oCQ1EntitySceneContext.h"

#include "Common/Reflection/oCMetaClass.h"
#include "Kernel/Containers/oNodeListWalk.h"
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
    // An entity's orientation listeners may deactivate, destroy or activate
    // ampoules, this one's entity too, or end the scene with this context.
    (void)oWalkLinkedElements(m_lAmpoules, GetLife(), [&a_rCamera](oCQ1EntityCpntAmpoule& a_rAmpoule) {
        oCEntity* pEntity = a_rAmpoule.GetEntity();
        if (pEntity == nullptr)
            return;
        if (!pEntity->SetOrientation(oQ1FaceRotation(pEntity->GetPosition(), a_rCamera)))
            return; // the entity went with its ampoule; the walk goes on with the others
    }); // the last step: nothing follows
}
