/*
 * Small helpers shared by physics game objects: finding their world through the scene, deciding
 * whether to draw, and choosing the wire colour and editor category.
 */
#include "Engine/Physics/Objects/oPhysicGoSupport.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Physics/Objects/oIPhysicSceneContext.h"
#include "Engine/Physics/oCPhysicFilter.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/Scene/oCGameScene.h"

oIPhysicWorld* oGetPhysicWorldOf(const oCGameObject& a_rObject)
{
    oCGameScene* pScene = a_rObject.GetScene();
    return pScene ? pScene->m_pPhysicWorld : nullptr;
}

bool oShouldDrawPhysics(const oSDebugDrawContext& a_rOptions)
{
    // Either option alone forces drawing, whatever the switch says.
    return a_rOptions.m_u8DrawBounds != 0 || a_rOptions.m_u8Selected != 0 ||
           oCDebugDrawFlagsMgr::IsFlagEnabled(oIPhysicSceneContext::DebugDrawFlagId);
}

oCColor oPhysicWireColour(const oCPhysicFilter& a_rFilter)
{
    oCColor cColour = oGetPhysicGroupColour(a_rFilter.m_u16Group);
    // The group colour's own alpha is overwritten in this local copy.
    cColour.m_fA = 1.0f;
    return cColour;
}

const oCMetaClassCategory& oGetPhysicsMetaClassCategory()
{
    // Built on the first call; later calls return the same object, so the reference stays valid.
    static const oCMetaClassCategory s_oCategory(oSStringRef("Physics"), oSStringRef());
    return s_oCategory;
}
