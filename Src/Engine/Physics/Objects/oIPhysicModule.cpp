#include "Engine/Physics/Objects/oIPhysicModule.h"

#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Physics/Objects/oIPhysicSceneContext.h"
#include "Engine/World/Scene/oIGameScene.h"

namespace
{
oCBulletPhysicModule s_oBulletPhysicModule;

// Keeps its place among the start-up hooks; physics needs nothing there.
oSInitHook s_oPhysicModuleHook(&oNullInitHook, 9000);
} // namespace

oCBulletPhysicModule& oGetBulletPhysicModule()
{
    return s_oBulletPhysicModule;
}

oIPhysicSceneContext* oCBulletPhysicModule::CreateSceneContext()
{
    return new oCBulletSceneContext(oCBulletWorld::DefaultFixedStep);
}

void oCBulletPhysicModule::DestroySceneContext(oIPhysicSceneContext* a_pContext)
{
    if (!a_pContext)
        return;
    // An attached context would leave its step in the scene's scheduler and
    // its world in the scene.
    if (oIGameScene* pScene = a_pContext->GetScene())
        pScene->RemoveContext(a_pContext);
    delete a_pContext;
}

bool oCBulletPhysicModule::CreateShapeList(const oC3dShapeList& a_rSource, oSBulletShapeList*& a_rpShapeList)
{
    a_rpShapeList = oBuildBulletShapeList(a_rSource);
    return true;
}

bool oCBulletPhysicModule::DestroyShapeList(oSBulletShapeList* a_pShapeList)
{
    oReleaseBulletShapeList(a_pShapeList);
    return true;
}

btEmptyShape* oCBulletPhysicModule::GetEmptyShape()
{
    oIPhysicModule* pModule = oIPhysicModule::GetInstance();
    oCBulletPhysicModule* pBullet = dynamic_cast<oCBulletPhysicModule*>(pModule);
    return pBullet ? &pBullet->m_oEmptyShape : nullptr;
}
