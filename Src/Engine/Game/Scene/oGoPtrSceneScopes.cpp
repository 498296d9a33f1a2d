// The level and scene look-ups behind game-object pointer scopes
// (oGoPtrScopes.h), installed when the game library is linked.

#include "Engine/Game/Levels/oCGameLevel.h"
#include "Engine/Game/Levels/oSLevelManager.h"
#include "Engine/Game/Scene/oCGameScene.h"
#include "Engine/GameObjects/Pointers/oGoPtrScopes.h"
#include "Engine/GameObjects/Pointers/oIGoPtrOwner.h"
#include "Engine/GameObjects/oCGameObject.h"

namespace oGoPtrSceneScopes
{
oCGameObject* FindByName(const oCTVector<oCGameObject*>& a_rvpObjects, const oSStringRef& a_rName)
{
    if (a_rName.IsEmpty())
        return nullptr;
    for (oCGameObject* pObject : a_rvpObjects)
        if (pObject && a_rName.Equals(pObject->GetName()))
            return pObject;
    return nullptr;
}

oCGameObject* FindInLevel(const oCGameLevel* a_pLevel, const oSStringRef& a_rName)
{
    return FindByName(a_pLevel->GetObjects(), a_rName);
}

const oCTVector<oCGameObject*>& LevelObjects(const oCGameLevel* a_pLevel)
{
    return a_pLevel->GetObjects();
}

oCGameObject* FindInScene(const oCGameScene* a_pScene, const oSStringRef& a_rName)
{
    return FindByName(a_pScene->GetObjects(), a_rName);
}

const oCTVector<oCGameObject*>& SceneObjects(const oCGameScene* a_pScene)
{
    return a_pScene->GetObjects();
}

const oCGameLevel* FindLoadedLevel(const oCGameScene* a_pScene, const oSStringRef& a_rLevelName)
{
    for (const oSLoadedLevel* pRecord : a_pScene->GetLevelManager().GetLoadedLevels())
        if (a_rLevelName.Equals(pRecord->m_oIdentifier.UiGetShortId()))
            return &pRecord->m_oLevel;
    return nullptr;
}

void ListLoadedLevels(const oCGameScene* a_pScene, oIGoPtrOwnerContextLister& a_rLister)
{
    for (const oSLoadedLevel* pRecord : a_pScene->GetLevelManager().GetLoadedLevels())
    {
        const oCString& rsName = pRecord->m_oIdentifier.UiGetShortId();
        if (!rsName.IsEmpty())
            a_rLister.OnContext(rsName);
    }
}

constexpr oSGoPtrSceneScopes s_oScopes = {&FindInLevel,  &LevelObjects,    &FindInScene,
                                          &SceneObjects, &FindLoadedLevel, &ListLoadedLevels};

struct oSInstaller
{
    oSInstaller() { oSetGoPtrSceneScopes(&s_oScopes); }
};
const oSInstaller s_oInstaller;
} // namespace oGoPtrSceneScopes
