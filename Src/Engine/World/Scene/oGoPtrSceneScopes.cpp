// The level and scene look-ups behind game-object pointer scopes
// (oGoPtrScopes.h), installed when the game library is linked, and the name
// indexes of registration passes (oGoPtrSceneScopes.h).

#include "Engine/World/Scene/oGoPtrSceneScopes.h"

#include "Kernel/Containers/oCIndexHashSlots.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/GameObjects/Pointers/oGoPtrScopes.h"
#include "Engine/World/GameObjects/States/oCMonoStateStoreGo.h"
#include "Engine/World/GameObjects/Pointers/oIGoPtrOwner.h"
#include "Engine/World/GameObjects/oCGameObject.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace oGoPtrSceneScopes
{
// The first object of each name in one object array: open-addressing slots
// over the array's positions keyed by a 64-bit hash of each name, beside a
// copy of the names in one block. While no game object has been renamed
// since the index was built, a look-up reads only the index (the objects
// themselves lie all over memory); after a rename a hit is checked against
// the object's current name. Equal hashes of different names cost a walk.
struct oSNameIndex
{
    const oCTVector<oCGameObject*>* m_pvpObjects = nullptr;
    oCTVector<std::uint64_t> m_vuHashes;
    // The names of positions 0..i end at m_vuNameEnds[i] in m_vcNames.
    oCTVector<char> m_vcNames;
    oCTVector<std::uint32_t> m_vuNameEnds;
    oCIndexHashSlots m_oSlots;
    std::uint32_t m_uNameChanges = 0;

    std::string_view NameAt(std::uint32_t a_uAt) const
    {
        const std::uint32_t uStart = a_uAt ? m_vuNameEnds[a_uAt - 1] : 0;
        return std::string_view(m_vcNames.Data() + uStart, m_vuNameEnds[a_uAt] - uStart);
    }
};

std::uint64_t NameHash(const oSStringRef& a_rName)
{
    return std::hash<std::string_view>()(a_rName.AsStdView());
}

// The passes of the one scene that has them. The first m_uActive indexes
// belong to the current pass; the others keep their storage for the next
// passes, so a level registered again and again does not allocate (and fault
// in) its tables each time. At most kKeptIndexes are kept.
constexpr std::uint32_t kKeptIndexes = 4;
struct oSPassState
{
    const oCGameScene* m_pScene = nullptr;
    int m_iDepth = 0;
    std::uint32_t m_uActive = 0;
    std::vector<std::unique_ptr<oSNameIndex>> m_vpIndexes;

    void DropIndexes()
    {
        m_uActive = 0;
        if (m_vpIndexes.size() > kKeptIndexes)
            m_vpIndexes.resize(kKeptIndexes);
    }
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
    for (std::uint32_t i = 0; i < a_rState.m_uActive; ++i)
        if (a_rState.m_vpIndexes[i]->m_pvpObjects == &a_rvpObjects)
            return *a_rState.m_vpIndexes[i];
    if (a_rState.m_uActive == a_rState.m_vpIndexes.size())
        a_rState.m_vpIndexes.push_back(std::make_unique<oSNameIndex>());
    oSNameIndex& rIndex = *a_rState.m_vpIndexes[a_rState.m_uActive++];
    rIndex.m_pvpObjects = &a_rvpObjects;
    rIndex.m_uNameChanges = oCGameObject::GetNameChangeCount();
    const std::uint32_t uCount = a_rvpObjects.Count();
    rIndex.m_vuHashes.SetCount(uCount);
    rIndex.m_vuNameEnds.SetCount(uCount);
    rIndex.m_vcNames.SetCount(0);
    std::uint64_t* puHashes = rIndex.m_vuHashes.Data();
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        // Holes and nameless objects take the empty name: a look-up never
        // asks for it.
        const oCGameObject* pObject = a_rvpObjects[i];
        const oSStringRef oName = pObject ? oSStringRef(pObject->GetName()) : oSStringRef();
        puHashes[i] = NameHash(oName);
        rIndex.m_vcNames.InsertCopies(rIndex.m_vcNames.Count(), oName.GetText(), oName.Length());
        rIndex.m_vuNameEnds[i] = rIndex.m_vcNames.Count();
    }
    rIndex.m_oSlots.Build(uCount, [puHashes](std::uint32_t a_uAt) { return puHashes[a_uAt]; });
    return rIndex;
}

// a_pScene: the scene the array belongs to.
oCGameObject* FindByName(const oCGameScene* a_pScene, const oCTVector<oCGameObject*>& a_rvpObjects,
                         const oSStringRef& a_rName)
{
    if (a_rName.IsEmpty())
        return nullptr;
    oSPassState& rState = PassState();
    if (rState.m_iDepth == 0 || rState.m_pScene != a_pScene || !a_pScene)
        return WalkForName(a_rvpObjects, a_rName);
    const oSNameIndex& rIndex = IndexOf(rState, a_rvpObjects);
    const std::uint64_t* puHashes = rIndex.m_vuHashes.Data();
    const std::int32_t iAt =
        rIndex.m_oSlots.Find(NameHash(a_rName), [puHashes](std::uint32_t a_uAt) { return puHashes[a_uAt]; });
    // The array changes only through the scene, which drops the indexes; its
    // count is compared all the same, so a position never runs past it.
    if (iAt >= 0 && std::uint32_t(iAt) < a_rvpObjects.Count())
    {
        oCGameObject* pObject = a_rvpObjects[std::uint32_t(iAt)];
        const bool bFresh = rIndex.m_uNameChanges == oCGameObject::GetNameChangeCount()
            && rIndex.m_vuNameEnds.Count() == a_rvpObjects.Count();
        const bool bSame = bFresh ? a_rName.AsStdView() == rIndex.NameAt(std::uint32_t(iAt))
                                  : pObject && a_rName.Equals(pObject->GetName());
        if (bSame)
            return pObject;
    }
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
        if (!rsName.IsEmpty())
            a_rLister.OnContext(rsName);
    }
}

oCString LevelScopeName(const oCGameScene* a_pScene, const oCGameLevel* a_pLevel)
{
    const oSLoadedLevel* pRecord = a_pScene->GetLevelManager().FindRecordOfLevel(a_pLevel);
    return pRecord ? pRecord->m_oIdentifier.UiGetShortId() : oCString();
}

void NotifyLevelListeners(oCGameLevel* a_pLevel, std::uint32_t a_uEvent)
{
    a_pLevel->NotifyListeners(static_cast<oELevelEvent>(a_uEvent));
}

oCGameObject* LevelOwningObject(const oCGameLevel* a_pLevel)
{
    return a_pLevel->GetOwningObject();
}

// The scene's save contexts are its mono state stores, in the scene's list
// order: each lists the objects whose states a save keeps.
bool VisitSavedGoPtrs(const oCGameScene* a_pScene, oFnVisitGoPtr a_pfnVisit, void* a_pUser)
{
    for (const oCMonoStateStoreGo* pStore : const_cast<oCGameScene*>(a_pScene)->GetMonoStateStores())
    {
        for (const oCMonoStateStoreGoEntry* pEntry : pStore->GetEntries())
        {
            if (pEntry && a_pfnVisit(a_pUser, pEntry->m_pTarget))
                return true;
        }
    }
    return false;
}

constexpr oSGoPtrSceneScopes s_oScopes = {&FindInLevel,    &LevelObjects,    &FindInScene,
                                          &SceneObjects,   &FindLoadedLevel, &ListLoadedLevels,
                                          &LevelScopeName, &NotifyLevelListeners, &LevelOwningObject,
                                          &VisitSavedGoPtrs};

struct oSInstaller
{
    oSInstaller() { oSetGoPtrSceneScopes(&s_oScopes); }
};
const oSInstaller s_oInstaller;
} // namespace oGoPtrSceneScopes

oCGoNameIndexPass::oCGoNameIndexPass(const oCGameScene* a_pScene)
{
    oGoPtrSceneScopes::oSPassState& rState = oGoPtrSceneScopes::PassState();
    if (rState.m_iDepth > 0 && rState.m_pScene != a_pScene)
        return;
    rState.m_pScene = a_pScene;
    ++rState.m_iDepth;
    m_bOpened = true;
}

oCGoNameIndexPass::~oCGoNameIndexPass()
{
    if (!m_bOpened)
        return;
    oGoPtrSceneScopes::oSPassState& rState = oGoPtrSceneScopes::PassState();
    if (--rState.m_iDepth > 0)
        return;
    rState.m_pScene = nullptr;
    rState.DropIndexes();
}

void oDropGoNameIndexes(const oCGameScene* a_pScene)
{
    oGoPtrSceneScopes::oSPassState& rState = oGoPtrSceneScopes::PassState();
    if (rState.m_pScene == a_pScene)
        rState.DropIndexes();
}
