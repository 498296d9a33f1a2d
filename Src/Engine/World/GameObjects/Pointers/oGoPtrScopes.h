#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Text/oSStringRef.h"

#include <cstdint>

class oCGameLevel;
class oCGameObject;
class oCGameScene;
class oIGoPtr;
class oIGoPtrOwnerContextLister;

// How the owners that belong to a level and a scene (game objects,
// cinematic blocs) answer the questions of their pointers, by scope word:
//   "level"      the object of that name in the owner's level
//   "scene"      the first object of that name in the scene's object array
//   "sib"        nothing (an empty collection)
//   other words  the object of that name in the first loaded level of the
//                scene whose name (its identifier's short id) is the word
// Names compare byte for byte. A missing level or scene finds nothing.
//
// Levels and scenes belong to the game library above this one: it installs
// their look-ups at static initialisation (oSGoPtrSceneScopes); in a program
// without it every answer is empty.

oCGameObject* oFindGoInScope(const oCGameLevel* a_pLevel, const oCGameScene* a_pScene,
                             const oSStringRef& a_rName, const oSStringRef& a_rScope);
// The objects that make up the scope, or the shared empty collection.
const oCTVector<oCGameObject*>& oGetGoScopeRoot(const oCGameLevel* a_pLevel, const oCGameScene* a_pScene,
                                                const oSStringRef& a_rScope);
// The name of every loaded level of the scene whose name is not empty, in
// the order of the scene's list of loaded levels (newest first).
void oListGoScopeContexts(const oCGameScene* a_pScene, oIGoPtrOwnerContextLister& a_rLister);

using oFnVisitGoPtr = bool (*)(void* a_pUser, const oIGoPtr& a_rPointer);

// The look-ups the game library provides. Each is given a non-null level or
// scene.
struct oSGoPtrSceneScopes
{
    oCGameObject* (*m_pfnFindInLevel)(const oCGameLevel* a_pLevel, const oSStringRef& a_rName);
    const oCTVector<oCGameObject*>& (*m_pfnLevelObjects)(const oCGameLevel* a_pLevel);
    oCGameObject* (*m_pfnFindInScene)(const oCGameScene* a_pScene, const oSStringRef& a_rName);
    const oCTVector<oCGameObject*>& (*m_pfnSceneObjects)(const oCGameScene* a_pScene);
    // The first loaded level of that name, or null.
    const oCGameLevel* (*m_pfnFindLoadedLevel)(const oCGameScene* a_pScene, const oSStringRef& a_rLevelName);
    void (*m_pfnListLoadedLevels)(const oCGameScene* a_pScene, oIGoPtrOwnerContextLister& a_rLister);
    // The name under which the scene's level manager loaded the level (the
    // short id its look-ups answer to), empty when none of its records
    // holds it.
    oCString (*m_pfnLevelScopeName)(const oCGameScene* a_pScene, const oCGameLevel* a_pLevel);
    // Calls every listener of the level's change list with the event word.
    void (*m_pfnNotifyLevelListeners)(oCGameLevel* a_pLevel, std::uint32_t a_uEvent);
    // The game object the level is embedded in (a prefab's level), or null.
    oCGameObject* (*m_pfnLevelOwningObject)(const oCGameLevel* a_pLevel);
    // Hands the pointers of the scene's save contexts (the objects each one
    // saves), context by context in the scene's order, to a_pfnVisit until
    // it answers true; true when it did.
    bool (*m_pfnVisitSavedGoPtrs)(const oCGameScene* a_pScene, oFnVisitGoPtr a_pfnVisit, void* a_pUser);
};

// The name by which pointers of other levels reach a_pLevel ("Forest" of
// "Forest:Tree"), or empty: no level, no scene, a level loaded without the
// level manager or without a name.
oCString oGetGoLevelScopeName(const oCGameScene* a_pScene, const oCGameLevel* a_pLevel);
// The level's change listeners get the event word (1: its objects changed
// as a whole); nothing without a level or without the game library.
void oNotifyGoLevelListeners(oCGameLevel* a_pLevel, std::uint32_t a_uEvent);
// The game object a_pLevel is embedded in, or null (no level, or a level of
// its own).
oCGameObject* oGetGoLevelOwningObject(const oCGameLevel* a_pLevel);
// The pointers of the scene's save contexts (m_pfnVisitSavedGoPtrs); false
// without a scene or a save context.
bool oVisitSavedGoPtrs(const oCGameScene* a_pScene, oFnVisitGoPtr a_pfnVisit, void* a_pUser);

// Installs the look-ups (a static record); null removes them.
void oSetGoPtrSceneScopes(const oSGoPtrSceneScopes* a_pScopes);
const oSGoPtrSceneScopes* oGetGoPtrSceneScopes();
