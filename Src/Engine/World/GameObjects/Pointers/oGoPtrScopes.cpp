/*
 * Turns scope words into objects, object arrays and level data by forwarding to a table of
 * functions installed at run time. The functions here share that one table pointer; without a
 * table, or without the scene or level a request needs, they give an empty answer or do nothing.
 * Three scope words have fixed meanings, and any other text is taken as the name of a loaded
 * level.
 */
#include "Engine/World/GameObjects/Pointers/oGoPtrScopes.h"

#include "Engine/World/GameObjects/Pointers/oIGoPtrOwner.h"

namespace
{
// Initialised at compile time, so a table installed during another file's static initialisation is
// not overwritten by a later initialiser.
constinit const oSGoPtrSceneScopes* s_pGoPtrSceneScopes = nullptr;

enum class oEGoScopeWord
{
    Level,
    Scene,
    Sibling,
    OtherLevel,
};

oEGoScopeWord GoScopeWordOf(const oSStringRef& a_rScope)
{
    if (a_rScope.Equals(oSStringRef("level")))
        return oEGoScopeWord::Level;
    if (a_rScope.Equals(oSStringRef("scene")))
        return oEGoScopeWord::Scene;
    if (a_rScope.Equals(oSStringRef("sib")))
        return oEGoScopeWord::Sibling;
    // The empty scope of a path such as ":Door" ends up here too and is looked up as a level name.
    return oEGoScopeWord::OtherLevel;
}
} // namespace

void oSetGoPtrSceneScopes(const oSGoPtrSceneScopes* a_pScopes)
{
    // Only the address is kept, so the table must stay alive while it is installed; null
    // uninstalls it.
    s_pGoPtrSceneScopes = a_pScopes;
}

const oSGoPtrSceneScopes* oGetGoPtrSceneScopes()
{
    return s_pGoPtrSceneScopes;
}

oCGameObject* oFindGoInScope(const oCGameLevel* a_pLevel, const oCGameScene* a_pScene,
                             const oSStringRef& a_rName, const oSStringRef& a_rScope)
{
    const oSGoPtrSceneScopes* pScopes = s_pGoPtrSceneScopes;
    if (!pScopes)
        return nullptr;
    switch (GoScopeWordOf(a_rScope))
    {
    case oEGoScopeWord::Level:
        return a_pLevel ? pScopes->m_pfnFindInLevel(a_pLevel, a_rName) : nullptr;
    case oEGoScopeWord::Scene:
        return a_pScene ? pScopes->m_pfnFindInScene(a_pScene, a_rName) : nullptr;
    case oEGoScopeWord::Sibling:
        // A level and a scene do not say whose siblings are meant, so this scope finds nothing
        // here even when both are given.
        return nullptr;
    case oEGoScopeWord::OtherLevel:
        break;
    }
    if (!a_pScene)
        return nullptr;
    // For the scope "Cellar" and the name "Door", the scene first finds the loaded level Cellar,
    // then Door is searched in that level; a_pLevel plays no part.
    const oCGameLevel* pLevel = pScopes->m_pfnFindLoadedLevel(a_pScene, a_rScope);
    return pLevel ? pScopes->m_pfnFindInLevel(pLevel, a_rName) : nullptr;
}

const oCTVector<oCGameObject*>& oGetGoScopeRoot(const oCGameLevel* a_pLevel, const oCGameScene* a_pScene,
                                                const oSStringRef& a_rScope)
{
    const oSGoPtrSceneScopes* pScopes = s_pGoPtrSceneScopes;
    // The result is a reference, so a request without objects needs the shared empty array; a
    // local one would be gone on return.
    if (!pScopes)
        return oSharedEmptyGoArray();
    switch (GoScopeWordOf(a_rScope))
    {
    case oEGoScopeWord::Level:
        return a_pLevel ? pScopes->m_pfnLevelObjects(a_pLevel) : oSharedEmptyGoArray();
    case oEGoScopeWord::Scene:
        return a_pScene ? pScopes->m_pfnSceneObjects(a_pScene) : oSharedEmptyGoArray();
    case oEGoScopeWord::Sibling:
        return oSharedEmptyGoArray();
    case oEGoScopeWord::OtherLevel:
        break;
    }
    // Picks the level by the same rule as oFindGoInScope, so listing a scope and looking up a name
    // in it refer to the same level.
    const oCGameLevel* pLevel = a_pScene ? pScopes->m_pfnFindLoadedLevel(a_pScene, a_rScope) : nullptr;
    return pLevel ? pScopes->m_pfnLevelObjects(pLevel) : oSharedEmptyGoArray();
}

void oListGoScopeContexts(const oCGameScene* a_pScene, oIGoPtrOwnerContextLister& a_rLister)
{
    if (a_pScene && s_pGoPtrSceneScopes)
        s_pGoPtrSceneScopes->m_pfnListLoadedLevels(a_pScene, a_rLister);
}

oCString oGetGoLevelScopeName(const oCGameScene* a_pScene, const oCGameLevel* a_pLevel)
{
    if (!a_pScene || !a_pLevel || !s_pGoPtrSceneScopes)
        return oCString();
    return s_pGoPtrSceneScopes->m_pfnLevelScopeName(a_pScene, a_pLevel);
}

void oNotifyGoLevelListeners(oCGameLevel* a_pLevel, std::uint32_t a_uEvent)
{
    if (a_pLevel && s_pGoPtrSceneScopes)
        s_pGoPtrSceneScopes->m_pfnNotifyLevelListeners(a_pLevel, a_uEvent);
}

oCGameObject* oGetGoLevelOwningObject(const oCGameLevel* a_pLevel)
{
    return a_pLevel && s_pGoPtrSceneScopes ? s_pGoPtrSceneScopes->m_pfnLevelOwningObject(a_pLevel) : nullptr;
}

bool oVisitSavedGoPtrs(const oCGameScene* a_pScene, oFnVisitGoPtr a_pfnVisit, void* a_pUser)
{
    // Without a scene or table the answer is false and a_pfnVisit is not called.
    return a_pScene && s_pGoPtrSceneScopes && s_pGoPtrSceneScopes->m_pfnVisitSavedGoPtrs(a_pScene, a_pfnVisit, a_pUser);
}
