/*
 * Keeps an engine-side graph in step with the legacy scene graph through function pointers that
 * the legacy layers call on each change. On the main thread a call acts at once; on another thread
 * it goes into m_oChanges or, for released data and forgotten clones, into two vectors under
 * m_oReleasedMutex. Apply then drains both on the main thread, freeing first and replaying the
 * queue second. Model pairs must be loaded before a node's data is made, because CreateData reads
 * them while it builds the node's graphic objects. Both Install and Uninstall belong to the main
 * thread, which owns the data set and the pair stores.
 */
#include "Game/World/oCQ1LegacySceneMirror.h"

#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Game/World/oCQ1RootSettingsGo.h"
#include "Game/World/oQ1RemasterAssetBridge.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/CKGameLoop.h"
#include "Legacy/Core/Game/KLegacyStart.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Scene/CGeometry.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGRootNode.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CClone.h"
#include "Legacy/Scene/Effects/KFxGameLayer.h"
#include "Legacy/Scene/KSceneGameLayer.h"

#include <cassert>

namespace
{
// The legacy entries are plain function pointers and can carry no object, so each of these free
// functions looks up the shared mirror and forwards its arguments unchanged.
void MirrorCreate(CSGLeaf* a_pLeaf)
{
    oGetQ1LegacySceneMirror().Create(a_pLeaf);
}
void MirrorAttach(CSGBranch* a_pParent, CSGLeaf* a_pLeaf, std::uint8_t a_uBone)
{
    oGetQ1LegacySceneMirror().Attach(a_pParent, a_pLeaf, a_uBone);
}
void MirrorDetach(CSGBranch* a_pParent, CSGLeaf* a_pLeaf)
{
    oGetQ1LegacySceneMirror().Detach(a_pParent, a_pLeaf);
}
void MirrorRelease(CSGLeaf* a_pLeaf)
{
    oGetQ1LegacySceneMirror().Release(a_pLeaf);
}
void MirrorRegisterGeometry(CGeometry* a_pGeometry)
{
    oGetQ1LegacySceneMirror().RegisterGeometry(a_pGeometry);
}
void MirrorUnregisterGeometry(CGeometry* a_pGeometry)
{
    oGetQ1LegacySceneMirror().UnregisterGeometry(a_pGeometry);
}
void MirrorRefreshClone(CNode* a_pClone, bool a_bAnimated)
{
    oGetQ1LegacySceneMirror().RefreshClone(a_pClone, a_bAnimated);
}
void MirrorForgetClone(CNode* a_pClone, bool a_bAnimated)
{
    oGetQ1LegacySceneMirror().ForgetClone(a_pClone, a_bAnimated);
}
void MirrorSyncNodeMaterialColour(CNode* a_pNode)
{
    oGetQ1LegacySceneMirror().SyncNodeMaterialColour(a_pNode);
}

// Both looks' geometries from the references the legacy object resolved
// when it read its name; what the pair held before is released.
void LoadMeshPair(oSQ1LegacyMeshPair& a_rPair, const KSGeometryMeshRef (&a_aRefs)[2])
{
    // Look 0 is the original and look 1 the remaster, the same order as in oSQ1LegacyMeshPair and
    // in the legacy reference array.
    for (int iLook = 0; iLook < 2; ++iLook)
    {
        const oCString& rPath = a_aRefs[iLook].m_sResource;
        if (rPath.Length() == 0)
        {
            // A look without a resource name must be emptied here, or a reload under a new name
            // would leave the previous model in the pair.
            a_rPair.m_apLooks[iLook].Release();
            continue;
        }
        oCTResourceRef<oCGeometry> oRef;
        oRef.Set(oSStringRef(oQ1MeshesArchiveName), oSStringRef(rPath.GetText()));
        oRef.Resolve();
        a_rPair.m_apLooks[iLook].Assign(oRef.GetResource());
    }
}

using oELoadKind = oCQ1LegacySceneChanges::oELoadKind;
} // namespace

// The function-local static is built on the first call, which C++ makes thread-safe, so a loader
// thread may be the first to arrive. The hook functions forward to this instance, whichever object
// Install was run on.
oCQ1LegacySceneMirror& oGetQ1LegacySceneMirror()
{
    static oCQ1LegacySceneMirror s_oMirror;
    return s_oMirror;
}

oCQ1LegacySceneMirror::~oCQ1LegacySceneMirror()
{
    // Uninstall goes first: it cuts the hooks and deletes the data, whose nodes are members of
    // that data, before the root's remaining children are taken off.
    if (m_bInstalled)
        Uninstall();
    // The root node is a member; the nodes under it are the data's members.
    oTakeOffQ1Children(m_oRoot);
    (void)m_oRoot.RemoveFromParent(); // a teardown goes on
}

void oCQ1LegacySceneMirror::Install(const oIQ1RootSettingsHolder* a_pSettings)
{
    // Set before any hook is in place, since every entry compares its thread with this one to
    // choose between acting and queueing.
    m_oChanges.SetMainThread(std::this_thread::get_id());
    // The holder is borrowed and read again at each later lookup, so it has to stay alive until
    // Uninstall drops it.
    m_pSettings = a_pSettings;
    KSceneGameLayer& rScene = KGetSceneGameLayer();
    rScene.m_pfnMirrorCreate = &MirrorCreate;
    rScene.m_pfnMirrorAttach = &MirrorAttach;
    rScene.m_pfnMirrorDetach = &MirrorDetach;
    rScene.m_pfnMirrorRelease = &MirrorRelease;
    rScene.m_pfnBridgeRegisterGeometry = &MirrorRegisterGeometry;
    rScene.m_pfnBridgeUnregisterGeometry = &MirrorUnregisterGeometry;
    rScene.m_pfnMirrorRefreshClone = &MirrorRefreshClone;
    rScene.m_pfnMirrorForgetClone = &MirrorForgetClone;
    KGetFxGameLayer().m_pfnSyncNodeMaterialColour = &MirrorSyncNodeMaterialColour;
    m_bInstalled = true;
}

// Cuts the hooks first so that no new change comes in, then drops the queue, then frees the data,
// and last resets the settings and the scene root. A stream-file query that was set stays set.
void oCQ1LegacySceneMirror::Uninstall()
{
    KSceneGameLayer& rScene = KGetSceneGameLayer();
    rScene.m_pfnMirrorCreate = nullptr;
    rScene.m_pfnMirrorAttach = nullptr;
    rScene.m_pfnMirrorDetach = nullptr;
    rScene.m_pfnMirrorRelease = nullptr;
    rScene.m_pfnBridgeRegisterGeometry = nullptr;
    rScene.m_pfnBridgeUnregisterGeometry = nullptr;
    rScene.m_pfnMirrorRefreshClone = nullptr;
    rScene.m_pfnMirrorForgetClone = nullptr;
    KGetFxGameLayer().m_pfnSyncNodeMaterialColour = nullptr;
    m_oChanges.Clear();
    // Must run before the loop below. Data released on another thread is still in m_oData but has
    // a null m_pLegacyNode, which the loop would dereference.
    FreeReleasedData();
    for (oCQ1LeafAdditionnalData* pData : m_oData)
    {
        // The leaf outlives its data here, so its handle is cleared, or a later DataOf on it would
        // return a deleted object.
        static_cast<CSGLeaf*>(pData->m_pLegacyNode)->m_pMirror = nullptr;
        delete pData;
    }
    m_oData.clear();
    ClearMeshPairs();
    m_pSettings = nullptr;
    m_pSceneRoot = nullptr;
    m_bSceneRootSet = false;
    m_bInstalled = false;
}

// The flag tells a root set to null from one that was not set: after SetSceneRoot(nullptr) there
// is no root, while without any call the legacy registry is asked each time.
const CSGLeaf* oCQ1LegacySceneMirror::SceneRoot() const
{
    if (m_bSceneRootSet)
        return m_pSceneRoot;
    return KFindInPages<const CSGLeaf>(&CKYellowPages::GetSceneRoot);
}

// The handle on the leaf is the whole lookup, with no search in m_oData. A null leaf and a leaf
// without data both give null.
oCQ1LeafAdditionnalData* oCQ1LegacySceneMirror::DataOf(const CSGLeaf* a_pLeaf)
{
    return a_pLeaf ? static_cast<oCQ1LeafAdditionnalData*>(a_pLeaf->m_pMirror) : nullptr;
}

// Gives back the leaf's data if it has some, so Create and any number of attaches share one
// object. Otherwise it builds node data with its models, or plain leaf data for a leaf that is not
// a node.
oCQ1LeafAdditionnalData* oCQ1LegacySceneMirror::CreateData(CSGLeaf* a_pLeaf)
{
    // Neither m_oData nor the pair stores take a lock; being used on one thread is what protects
    // them.
    assert(m_oChanges.IsMainThread());
    if (oCQ1LeafAdditionnalData* pData = DataOf(a_pLeaf))
        return pData;
    oCQ1LeafAdditionnalData* pData = nullptr;
    if (a_pLeaf->IsNode())
    {
        // Animated nodes and animated clones get skinned objects.
        auto* pNodeData = dynamic_cast<CAnimatedNode*>(a_pLeaf) ? new oCQ1AnimNodeAdditionnalData(a_pLeaf)
                                                               : new oCQ1NodeAdditionnalData(a_pLeaf);
        // Data a listener told of its attaches ended is not handed out.
        if (!AddModels(a_pLeaf, *pNodeData))
            return nullptr;
        pData = pNodeData;
    }
    else
        pData = new oCQ1LeafAdditionnalData(a_pLeaf);
    // The handle and the set entry are made only after AddModels has succeeded. On its failure the
    // data is already gone, so there is nothing to delete and no stale pointer left in either
    // place.
    a_pLeaf->m_pMirror = pData;
    m_oData.insert(pData);
    return pData;
}

// Picks the model source by the leaf's type and adds one mesh pair per model. The clone casts come
// before the CNode cast, so a clone shows its own pair and its geometry list is not walked.
bool oCQ1LegacySceneMirror::AddModels(CSGLeaf* a_pLeaf, oCQ1NodeAdditionnalData& a_rData)
{
    // Settings are read once per node, while its models are added; nothing here updates nodes that
    // already have data when the settings change later.
    const float fViewDistance = GetViewDistance();
    oCMaterialOverride* pMissing = oGetMissingFbxOverride();
    const auto Add = [&](const oSQ1LegacyMeshPair* a_pPair) {
        // No pair counts as success: a clone whose model was not loaded still gets its data and
        // its place in the graph, just without a graphic object.
        if (!a_pPair)
            return true;
        oCGeometry* pRemaster = a_pPair->m_apLooks[1].Get();
        return a_rData.AddMeshPair(a_pPair->m_apLooks[0].Get(), pRemaster, fViewDistance, pMissing,
                                   GetExtraOverride(pRemaster));
    };
    // Clones show their shared model, a sector root nothing, other nodes
    // (animated ones too) every geometry of their list.
    if (auto* pAnimatedClone = dynamic_cast<CAnimatedClone*>(a_pLeaf))
        return Add(FindPair(oELoadKind::AnimatedClone, pAnimatedClone));
    if (auto* pClone = dynamic_cast<CClone*>(a_pLeaf))
        return Add(FindPair(oELoadKind::Clone, pClone));
    if (dynamic_cast<CSGSectorRoot*>(a_pLeaf))
        return true;
    auto* pNode = dynamic_cast<CNode*>(a_pLeaf);
    if (!pNode)
        return true;
    // Nothing is told while the legacy list is walked: the data is new, its
    // node is in no graph (no listener, no graph hook runs) and the graphic
    // objects have no node attach hook of their own, so nothing can change
    // the list (the answers are acted on all the same).
    std::uint32_t uSteps = 0;
    // The step count bounds the walk to MaxLevelObjects geometries, so a list that links back on
    // itself still ends.
    for (CGeometry* pGeometry = pNode->m_pGeometries;
         pGeometry && uSteps++ < CKLoadingManager::MaxLevelObjects; pGeometry = pGeometry->m_pNext)
        if (!Add(FindPair(oELoadKind::Geometry, pGeometry)))
            return false;
    return true;
}

// Looks up with find, not the index operator, so asking for an unknown object adds no empty entry.
// The returned pointer goes into the map itself and holds until that entry is erased or the store
// is cleared.
const oSQ1LegacyMeshPair* oCQ1LegacySceneMirror::FindPair(oCQ1LegacySceneChanges::oELoadKind a_eKind,
                                                          const void* a_pObject) const
{
    const auto& rStore = m_aoPairs[a_eKind];
    const auto it = rStore.find(a_pObject);
    return it == rStore.end() ? nullptr : &it->second;
}

void oCQ1LegacySceneMirror::ClearMeshPairs()
{
    for (auto& rStore : m_aoPairs)
        rStore.clear();
}

void oCQ1LegacySceneMirror::OnLegacyLevelUnloaded()
{
    // The queued clone loads go before the stores are emptied; left in the queue, they would
    // refill the stores at the next Apply from clones of the unloaded level.
    m_oChanges.ClearCloneLoads();
    ClearMeshPairs();
}

// Both the holder and the settings it hands out may be null, for instance before the settings
// object has registered itself; either way the node data's default applies.
float oCQ1LegacySceneMirror::GetViewDistance() const
{
    const oCQ1RootSettingsGo* pSettings = m_pSettings ? m_pSettings->GetRootSettings() : nullptr;
    return pSettings ? pSettings->GetViewDistance() : oCQ1NodeAdditionnalData::DefaultViewDistance;
}

// The override is returned by address from inside the settings' own item list and is not owned by
// the caller. A null remaster model finds no item and so gives null.
oCMaterialOverride* oCQ1LegacySceneMirror::GetExtraOverride(const oCGeometry* a_pRemaster) const
{
    oCQ1RootSettingsGo* pSettings = m_pSettings ? m_pSettings->GetRootSettings() : nullptr;
    oCQ1RemasterExtraMaterialItemDesc* pItem = pSettings ? pSettings->FindExtraMaterial(a_pRemaster) : nullptr;
    return pItem ? &pItem->m_oOverride : nullptr;
}

void oCQ1LegacySceneMirror::OnGeometryLoaded(CGeometry* a_pGeometry)
{
    // The hash is tested again here because this also runs from the queue, some time after
    // RegisterGeometry made the same test.
    if (a_pGeometry && a_pGeometry->GetNameHash() != 0)
        LoadMeshPair(m_aoPairs[oELoadKind::Geometry][a_pGeometry], a_pGeometry->m_aMeshRefs);
}

void oCQ1LegacySceneMirror::OnCloneLoaded(CNode* a_pClone)
{
    auto* pClone = dynamic_cast<CClone*>(a_pClone);
    if (!pClone)
        return;
    // A clone whose model hash is zero loses its pair, so a refresh can also take a model away.
    // For geometries a zero hash leaves the stored pair as it was.
    if (pClone->m_oModel.m_uNameHash == 0)
        m_aoPairs[oELoadKind::Clone].erase(pClone);
    else
        LoadMeshPair(m_aoPairs[oELoadKind::Clone][pClone], pClone->m_oModel.m_aMeshRefs);
}

void oCQ1LegacySceneMirror::OnAnimatedCloneLoaded(CNode* a_pClone)
{
    auto* pClone = dynamic_cast<CAnimatedClone*>(a_pClone);
    if (!pClone)
        return;
    if (pClone->m_oModel.m_uNameHash == 0)
        m_aoPairs[oELoadKind::AnimatedClone].erase(pClone);
    else
        LoadMeshPair(m_aoPairs[oELoadKind::AnimatedClone][pClone], pClone->m_oModel.m_aMeshRefs);
}

void oCQ1LegacySceneMirror::OnGeometryReleased(CGeometry* a_pGeometry)
{
    m_aoPairs[oELoadKind::Geometry].erase(a_pGeometry);
}

void oCQ1LegacySceneMirror::RegisterGeometry(CGeometry* a_pGeometry)
{
    if (!a_pGeometry || a_pGeometry->GetNameHash() == 0)
        return;
    if (m_oChanges.IsMainThread())
        OnGeometryLoaded(a_pGeometry);
    else
        m_oChanges.QueueLoad(oELoadKind::Geometry, a_pGeometry);
}

void oCQ1LegacySceneMirror::UnregisterGeometry(CGeometry* a_pGeometry)
{
    if (!a_pGeometry)
        return;
    // A load still waiting in the queue is dropped first, on whatever thread this is, or a later
    // Apply would read the name and references of a geometry that may be freed by then.
    m_oChanges.PurgeGeometryLoad(a_pGeometry);
    if (m_oChanges.IsMainThread())
        OnGeometryReleased(a_pGeometry);
    else
        m_oChanges.QueueGeometryRelease(a_pGeometry);
}

// Used for first loads and for model changes alike, since loading overwrites both looks of an
// existing pair.
void oCQ1LegacySceneMirror::RefreshClone(CNode* a_pClone, bool a_bAnimated)
{
    if (!a_pClone)
        return;
    if (!m_oChanges.IsMainThread())
        return m_oChanges.QueueLoad(a_bAnimated ? oELoadKind::AnimatedClone : oELoadKind::Clone, a_pClone);
    if (a_bAnimated)
        OnAnimatedCloneLoaded(a_pClone);
    else
        OnCloneLoaded(a_pClone);
}

void oCQ1LegacySceneMirror::ForgetClone(CNode* a_pClone, bool a_bAnimated)
{
    if (!a_pClone)
        return;
    m_oChanges.PurgeNode(a_pClone);
    if (m_oChanges.IsMainThread())
    {
        m_aoPairs[a_bAnimated ? oELoadKind::AnimatedClone : oELoadKind::Clone].erase(a_pClone);
        return;
    }
    // Only the address and the kind are kept. FreeReleasedData uses the address as a map key and
    // does not dereference it, so the clone may be freed straight after this call.
    std::lock_guard oLock(m_oReleasedMutex);
    m_vForgotten.emplace_back(a_pClone, a_bAnimated);
}

void oCQ1LegacySceneMirror::SyncNodeMaterialColour(CNode* a_pNode)
{
    // The cast is null both for a leaf without data and for one with plain leaf data, so either is
    // left alone.
    auto* pData = dynamic_cast<oCQ1NodeAdditionnalData*>(DataOf(a_pNode));
    if (!pData || !a_pNode->m_pGeometries)
        return;
    const GfxAtomic* pAtomic = a_pNode->m_pGeometries->GetAtomic();
    const VoRovorive* pShape = pAtomic ? pAtomic->m_pGeometry : nullptr;
    if (!pShape || pShape->m_oMaterials.m_iCount <= 0 || !pShape->m_oMaterials.m_ppMaterials[0])
        return;
    const GfxRGBA& rColour = pShape->m_oMaterials.m_ppMaterials[0]->m_oColour;
    // Colour bytes become fractions of one: a red of 255 gives 1.0 and a red of 51 gives 0.2.
    pData->SetColour({rColour.m_uRed / 255.0f, rColour.m_uGreen / 255.0f, rColour.m_uBlue / 255.0f,
                      rColour.m_uAlpha / 255.0f});
}

void oCQ1LegacySceneMirror::DestroyData(CSGLeaf* a_pLeaf)
{
    oCQ1LeafAdditionnalData* pData = DataOf(a_pLeaf);
    // The handle is cleared before the delete, so nothing that runs during the destructor can
    // reach the dying data through DataOf.
    a_pLeaf->m_pMirror = nullptr;
    if (!pData)
        return;
    m_oData.erase(pData);
    delete pData;
}

void oCQ1LegacySceneMirror::FreeReleasedData()
{
    std::vector<oCQ1LeafAdditionnalData*> vReleased;
    std::vector<std::pair<CNode*, bool>> vForgotten;
    {
        // The lists are swapped out under the lock and worked through after it, so a loader thread
        // in Release or ForgetClone waits for two swaps at most, not for the destructors.
        std::lock_guard oLock(m_oReleasedMutex);
        vReleased.swap(m_vReleased);
        vForgotten.swap(m_vForgotten);
    }
    for (const auto& [pClone, bAnimated] : vForgotten)
        m_aoPairs[bAnimated ? oELoadKind::AnimatedClone : oELoadKind::Clone].erase(pClone);
    for (oCQ1LeafAdditionnalData* pData : vReleased)
    {
        m_oData.erase(pData);
        delete pData;
    }
}

void oCQ1LegacySceneMirror::Create(CSGLeaf* a_pLeaf)
{
    // Off the main thread the data is made at the leaf's first link, which
    // is queued.
    if (a_pLeaf && m_oChanges.IsMainThread() && a_pLeaf != SceneRoot())
        (void)CreateData(a_pLeaf); // the last step: nothing follows
}

void oCQ1LegacySceneMirror::Attach(CSGBranch* a_pParent, CSGLeaf* a_pLeaf, std::uint8_t a_uBone)
{
    if (!a_pLeaf)
        return;
    if (m_oChanges.IsMainThread())
        OnChildAdded(a_pParent, a_pLeaf, a_uBone);
    else
        m_oChanges.QueueAddition(a_pParent, a_pLeaf, a_uBone);
}

void oCQ1LegacySceneMirror::Detach(CSGBranch* a_pParent, CSGLeaf* a_pLeaf)
{
    // An attach of the same pair that is still queued was not yet seen by the engine graph, so
    // cancelling it completes the detach and no removal may follow.
    if (!a_pLeaf || m_oChanges.CancelAddition(a_pParent, a_pLeaf))
        return;
    if (m_oChanges.IsMainThread())
        OnChildRemoved(a_pParent, a_pLeaf);
    else
        m_oChanges.QueueRemoval(a_pParent, a_pLeaf);
}

void oCQ1LegacySceneMirror::Release(CSGLeaf* a_pLeaf)
{
    if (!a_pLeaf)
        return;
    // Queued changes that name this leaf must go before the caller frees it, or Apply would work
    // on a dead pointer.
    m_oChanges.PurgeNode(a_pLeaf);
    if (m_oChanges.IsMainThread())
    {
        DestroyData(a_pLeaf);
        return;
    }
    // The data belongs to the main thread: it leaves the leaf now and goes
    // at the next apply (its engine node may still be linked until then).
    if (oCQ1LeafAdditionnalData* pData = DataOf(a_pLeaf))
    {
        a_pLeaf->m_pMirror = nullptr;
        // The data outlives the leaf from here on, so its back pointer is cut before it is handed
        // over.
        pData->m_pLegacyNode = nullptr;
        std::lock_guard oLock(m_oReleasedMutex);
        m_vReleased.push_back(pData);
    }
}

namespace
{
bool LegacyStreamFileOpen()
{
    const CKGameLoop* pLoop = KGetGameLoop();
    const CKLoadingManager* pLoading = pLoop ? pLoop->GetLoadingManager() : nullptr;
    return pLoading && pLoading->IsReadInFlight();
}
} // namespace

void oCQ1LegacySceneMirror::Apply()
{
    assert(m_oChanges.IsMainThread());
    // Nothing is lost by returning here: the queue and the released lists stay as they are until a
    // call finds no read in flight.
    if ((m_pfnStreamFileOpen ? m_pfnStreamFileOpen : &LegacyStreamFileOpen)())
        return;
    // Forgotten pairs must go before the queue is replayed. If a new clone was loaded at a
    // forgotten clone's address, the replay then stores its pair after the old one was erased, not
    // before.
    FreeReleasedData();
    m_oChanges.Apply(*this);
}

// Makes the data for both ends if needed, takes the child off its old parent and links it under
// the new one. Parents need not come first: a child attached to a parent that is still loose hangs
// under it, and the whole branch follows when that parent is attached.
void oCQ1LegacySceneMirror::OnChildAdded(CSGBranch* a_pParent, CSGLeaf* a_pChild, std::uint8_t a_uBone)
{
    const CSGLeaf* pRoot = SceneRoot();
    const bool bUnderRoot = a_pParent && a_pParent == pRoot;
    oCQ1LeafAdditionnalData* pParentData = nullptr;
    if (a_pParent && !bUnderRoot)
        pParentData = CreateData(a_pParent);
    if (a_pParent && !bUnderRoot && !pParentData)
        return; // a listener told of the parent's models ended its data
    oCQ1LeafAdditionnalData* pChildData = CreateData(a_pChild);
    // The child is unlinked first because a legacy leaf can move from one parent to another. When
    // the removal answers false, pChildData is not touched again.
    if (!pChildData || !pChildData->m_oNode.RemoveFromParent())
        return;
    bool bStands = true;
    // Without a scene root, or with a null parent, the child's data is made but stays unlinked;
    // its bone index is still stored below.
    if (pRoot)
    {
        if (bUnderRoot)
            bStands = m_oRoot.AddChild(&pChildData->m_oNode);
        else if (pParentData)
            bStands = pParentData->m_oNode.AddChild(&pChildData->m_oNode);
    }
    if (!bStands)
        return;
    pChildData->m_iBoneIndex = a_uBone;
}

// Works with existing data only and makes none: a leaf or parent without data has no engine link
// to undo.
void oCQ1LegacySceneMirror::OnChildRemoved(CSGBranch* a_pParent, CSGLeaf* a_pChild)
{
    const CSGLeaf* pRoot = SceneRoot();
    oCQ1LeafAdditionnalData* pChildData = DataOf(a_pChild);
    if (!pRoot || !pChildData)
        return;
    oI3dGraphNode* pParentNode = nullptr;
    if (a_pParent && a_pParent == pRoot)
        pParentNode = &m_oRoot;
    else if (oCQ1LeafAdditionnalData* pParentData = DataOf(a_pParent))
        pParentNode = &pParentData->m_oNode;
    // Checking the actual parent keeps a late removal harmless: if the child has moved from A to B
    // meanwhile, a removal naming A leaves the link to B in place.
    if (pParentNode && pChildData->m_oNode.GetParent() == pParentNode)
        (void)pParentNode->RemoveChild(&pChildData->m_oNode); // the last step: nothing follows
}
