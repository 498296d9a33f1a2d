#include "Engine/Physics/Objects/oPhysicGoSupport.h"

#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/Scene/oCGameScene.h"

oIPhysicWorld* oGetPhysicWorldOf(const oCGameObject& a_rObject)
{
    oCGameScene* pScene = a_rObject.GetScene();
    return pScene ? pScene->m_pPhysicWorld : nullptr;
}
