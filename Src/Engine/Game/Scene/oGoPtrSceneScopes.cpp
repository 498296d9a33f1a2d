// The level and scene look-ups behind game-object pointer scopes
// (oGoPtrScopes.h), installed when the game library is linked, and the name
// indexes of registration passes (oGoPtrSceneScopes.h).

#include "Engine/Game/Scene/oGoPtrSceneScopes.h"

#include "Engine/Game/Levels/oCGameLevel.h"
#include "Engine/Game/Levels/oSLevelManager.h"
#include "Engine/Game/Scene/oCGameScene.h"
#include "Engine/GameObjects/Pointers/oGoPtrScopes.h"
#include "Engine/GameObjects/Pointers/oIGoPtrOwner.h"
#include "Engine/GameObjects/oCGameObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace oGoPtrSceneScopes
{
// The is_transparent mark, together with std::equal_to<> in the map, lets find take a string_view
// without building a std::string.
struct oSNameHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view a_sName) const { return std::hash<std::string_view>()(a_sName); }
};

// The first object of each name in one object array.
struct oSNameIndex
{
    // The array's address identifies the index. The map is a snapshot: objects added to the array
    // later are not in it.
    const oCTVector<oCGameObject*>* m_pvpObjects = nullptr;
    std::unordered_map<std::string, oCGameObject*, oSNameHash, std::equal_to<>> m_oFirst;
};

// The passes of the one scene that has them.
struct oSPassState
{
    const oCGameScene* m_pScene = nullptr;
    // Counts nested passes of the scene; the indexes are used only while it is above zero.
    int m_iDepth = 0;
    std::vector<std::unique_ptr<oSNameIndex>> m_vpIndexes;
};

oSPassState& PassState()
{
    static oSPassState s_oState;
    return s_oState;
}

oCGameObject* WalkForName(const oCTVector<oCGameObject*>& a_rvpObjects, const oSStringRef& a_rName)
{
    for (oCGameObject* pObject : a_rvpObjects)
        if (pObject && a_rName.Equals(pObject->GetName()))
            return pObject;
    return nullptr;
}

const oSNameIndex& IndexOf(oSPassState& a_rState, const oCTVector<oCGameObject*>& a_rvpObjects)
{
    // Compares addresses, not contents, so an array must stay where it is while its index is kept.
    for (const std::unique_ptr<oSNameIndex>& rpIndex : a_rState.m_vpIndexes)
        if (rpIndex->m_pvpObjects == &a_rvpObjects)
            return *rpIndex;
    auto pIndex = std::make_unique<oSNameIndex>();
    pIndex->m_pvpObjects = &a_rvpObjects;
    pIndex->m_oFirst.reserve(a_rvpObjects.Count());
    // emplace keeps the entry already there, so for objects named "A", "B", "A" the index gives
    // the first "A", the same answer as WalkForName.
    for (oCGameObject* pObject : a_rvpObjects)
        if (pObject && !pObject->GetName().IsEmpty())
            pIndex->m_oFirst.emplace(std::string(pObject->GetName().AsStdView()), pObject);
    a_rState.m_vpIndexes.push_back(std::move(pIndex));
    // The index is held by unique_ptr, so this reference stays good when the vector grows for
    // another array.
    return *a_rState.m_vpIndexes.back();
}

// a_pScene: the scene the array belongs to.
oCGameObject* FindByName(const oCGameScene* a_pScene, const oCTVector<oCGameObject*>& a_rvpObjects,
                         const oSStringRef& a_rName)
{
    // Stops an empty name from matching an object that has no name.
    if (a_rName.IsEmpty())
        return nullptr;
    oSPassState& rState = PassState();
    // Outside a pass, or for a scene other than the one the pass is for, no index is built and the
    // array is walked.
    if (rState.m_iDepth == 0 || rState.m_pScene != a_pScene || !a_pScene)
        return WalkForName(a_rvpObjects, a_rName);
    const oSNameIndex& rIndex = IndexOf(rState, a_rvpObjects);
    const auto it = rIndex.m_oFirst.find(a_rName.AsStdView());
    // The name is compared again because the object may have been renamed since the index was
    // built. This reads the object, so one that is destroyed during a pass must leave the indexes
    // first (oDropGoNameIndexes).
    if (it != rIndex.m_oFirst.end() && a_rName.Equals(it->second->GetName()))
        return it->second;
    // Also finds objects that were added or given this name after the index was built, so a miss
    // costs a full walk.
    return WalkForName(a_rvpObjects, a_rName);
}

oCGameObject* FindInLevel(const oCGameLevel* a_pLevel, const oSStringRef& a_rName)
{
    return FindByName(a_pLevel->GetScene(), a_pLevel->GetObjects(), a_rName);
}

const oCTVector<oCGameObject*>& LevelObjects(const oCGameLevel* a_pLevel)
{
    return a_pLevel->GetObjects();
}

oCGameObject* FindInScene(const oCGameScene* a_pScene, const oSStringRef& a_rName)
{
    return FindByName(a_pScene, a_pScene->GetObjects(), a_rName);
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
        // A level with an empty short id is left out of the list.
        if (!rsName.IsEmpty())
            a_rLister.OnContext(rsName);
    }
}

// The entries are matched to the struct's fields by position, so their order must follow its
// declaration.
constexpr oSGoPtrSceneScopes s_oScopes = {&FindInLevel,  &LevelObjects,    &FindInScene,
                                          &SceneObjects, &FindLoadedLevel, &ListLoadedLevels};

struct oSInstaller
{
    oSInstaller() { oSetGoPtrSceneScopes(&s_oScopes); }
};
// Its constructor installs the table during static initialisation. The table is constexpr, so it
// is complete by then whatever the order of other initialisers.
const oSInstaller s_oInstaller;
} // namespace oGoPtrSceneScopes

oCGoNameIndexPass::oCGoNameIndexPass(const oCGameScene* a_pScene)
{
    oGoPtrSceneScopes::oSPassState& rState = oGoPtrSceneScopes::PassState();
    // A pass for a second scene does not open while another scene's is running; look-ups in that
    // second scene then walk their arrays. A nested pass for the same scene only raises the depth.
    if (rState.m_iDepth > 0 && rState.m_pScene != a_pScene)
        return;
    rState.m_pScene = a_pScene;
    ++rState.m_iDepth;
    m_bOpened = true;
}

oCGoNameIndexPass::~oCGoNameIndexPass()
{
    // A pass that did not open must not lower the depth, or it would end the other scene's pass
    // early.
    if (!m_bOpened)
        return;
    oGoPtrSceneScopes::oSPassState& rState = oGoPtrSceneScopes::PassState();
    // Only the outermost pass clears the state: going from 2 to 1 keeps the indexes for the pass
    // still open, going from 1 to 0 frees them.
    if (--rState.m_iDepth > 0)
        return;
    rState.m_pScene = nullptr;
    rState.m_vpIndexes.clear();
}

void oDropGoNameIndexes(const oCGameScene* a_pScene)
{
    oGoPtrSceneScopes::oSPassState& rState = oGoPtrSceneScopes::PassState();
    // The pass itself stays open, so the next look-up builds a new index from the array as it is
    // then.
    if (rState.m_pScene == a_pScene)
        rState.m_vpIndexes.clear();
}
