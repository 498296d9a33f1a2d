#pragma once

#include "Game/World/oCQ1LegacySceneChanges.h"
#include "Game/World/oCQ1LeafAdditionnalData.h"

#include <map>
#include <mutex>
#include <unordered_set>
#include <utility>
#include <vector>

class CSGBranch;
class CSGLeaf;
class oIQ1RootSettingsHolder;

// The models of both looks of one legacy model-bearing object (original
// look at 0, remaster at 1); either may be null.
struct oSQ1LegacyMeshPair
{
    oCTResourcePtr<oCGeometry> m_apLooks[2];
};

// The mirror of the legacy scene graph: every legacy leaf that is linked
// gets its engine-side data (oCQ1LeafAdditionnalData, or the node data for
// legacy nodes), and the engine graph keeps the legacy graph's shape under
// the mirror's root node (the legacy scene root itself gets no data: its
// children hang under the root node).
//
// Install fills the legacy scene's create, attach, detach and release
// entries and takes the calling thread as the main thread; the entries act
// at once on the main thread and queue from any other (the sector loader),
// and Apply, once a frame on the main thread, hands on what was queued. A
// detach cancels a still-queued attach of the same parent and leaf; a leaf
// released on another thread has its queued changes dropped at once and
// its data freed by the next Apply. Uninstall frees every data left and
// clears the leaves' handles: a legacy leaf releases its data (Clear) before
// it is freed, so every leaf that still has data is alive.
//
// It also keeps the model pairs of the legacy geometries, clones and
// animated clones (filled by their load hooks, which it installs too, and
// read when their nodes get data: every node with models gets a graphic
// object per look, with the root settings' view distance and extra
// material, or the missing-model material on an original without remaster).
class oCQ1LegacySceneMirror : private oIQ1LegacySceneChangeSink
{
public:
    oCQ1LegacySceneMirror() = default;
    oCQ1LegacySceneMirror(const oCQ1LegacySceneMirror&) = delete;
    oCQ1LegacySceneMirror& operator=(const oCQ1LegacySceneMirror&) = delete;
    ~oCQ1LegacySceneMirror() override;

    // The root settings come through the holder (null: none, view distance
    // 100 and no extra material).
    void Install(const oIQ1RootSettingsHolder* a_pSettings = nullptr);
    void Uninstall();
    bool IsInstalled() const { return m_bInstalled; }
    // Hands on what was queued, unless the legacy loader has a sector file
    // open: its objects are then half read, and the whole frame is skipped.
    void Apply();
    bool HasPending() const { return m_oChanges.HasPending(); }
    // Whether the legacy loader has a sector file open (null: the game
    // loop's loading manager is asked; no game loop, none open).
    using oFnStreamFileOpen = bool (*)();
    void SetStreamFileOpenQuery(oFnStreamFileOpen a_pfnQuery) { m_pfnStreamFileOpen = a_pfnQuery; }

    // The entries (any thread).
    void Create(CSGLeaf* a_pLeaf);
    void Attach(CSGBranch* a_pParent, CSGLeaf* a_pLeaf, std::uint8_t a_uBone);
    void Detach(CSGBranch* a_pParent, CSGLeaf* a_pLeaf);
    void Release(CSGLeaf* a_pLeaf);
    void RegisterGeometry(CGeometry* a_pGeometry);
    void UnregisterGeometry(CGeometry* a_pGeometry);
    void RefreshClone(CNode* a_pClone, bool a_bAnimated);
    void ForgetClone(CNode* a_pClone, bool a_bAnimated);
    // The node's first geometry's first material colour on every "u_Kcolor"
    // of its data (nothing without data or geometry).
    void SyncNodeMaterialColour(CNode* a_pNode);

    // The pair of an object of a kind (null: none).
    const oSQ1LegacyMeshPair* FindPair(oCQ1LegacySceneChanges::oELoadKind a_eKind, const void* a_pObject) const;
    // Empties the three stores.
    void ClearMeshPairs();
    // The legacy level is unloaded (main thread): the queued clone and
    // animated-clone loads and the three stores are emptied, so no model of
    // it stays held.
    void OnLegacyLevelUnloaded();
    // What a mirrored graphic object gets from the root settings.
    float GetViewDistance() const;
    oCMaterialOverride* GetExtraOverride(const oCGeometry* a_pRemaster) const;

    // The legacy scene root (null: none; the legacy registry's while unset).
    void SetSceneRoot(const CSGLeaf* a_pRoot) { m_pSceneRoot = a_pRoot; m_bSceneRootSet = true; }
    oCBasic3dGraphNode& GetRootNode() { return m_oRoot; }
    static oCQ1LeafAdditionnalData* DataOf(const CSGLeaf* a_pLeaf);
    oCQ1LegacySceneChanges& GetChanges() { return m_oChanges; }

private:
    const CSGLeaf* SceneRoot() const;
    // Null when a listener told of the new data's attaches ended it.
    [[nodiscard]] oCQ1LeafAdditionnalData* CreateData(CSGLeaf* a_pLeaf);
    void DestroyData(CSGLeaf* a_pLeaf);
    void FreeReleasedData();
    // False when a listener told of an attach ended the data.
    [[nodiscard]] bool AddModels(CSGLeaf* a_pLeaf, oCQ1NodeAdditionnalData& a_rData);

    // The sink: queued changes run as the main thread's entries would.
    void OnGeometryLoaded(CGeometry* a_pGeometry) override;
    void OnAnimatedCloneLoaded(CNode* a_pClone) override;
    void OnCloneLoaded(CNode* a_pClone) override;
    void OnChildRemoved(CSGBranch* a_pParent, CSGLeaf* a_pChild) override;
    void OnChildAdded(CSGBranch* a_pParent, CSGLeaf* a_pChild, std::uint8_t a_uBone) override;
    void OnGeometryReleased(CGeometry* a_pGeometry) override;

    oCQ1LegacySceneChanges m_oChanges;
    oCBasic3dGraphNode m_oRoot{oCBasic3dGraphNode::Member};
    // Every data made (main thread).
    std::unordered_set<oCQ1LeafAdditionnalData*> m_oData;
    // Data of leaves released on another thread, freed by Apply.
    std::mutex m_oReleasedMutex;
    std::vector<oCQ1LeafAdditionnalData*> m_vReleased;
    // Clones forgotten on another thread: their pairs go at the next apply.
    std::vector<std::pair<CNode*, bool>> m_vForgotten;
    // By load kind (geometry, animated clone, clone); main thread.
    std::map<const void*, oSQ1LegacyMeshPair> m_aoPairs[oCQ1LegacySceneChanges::LoadKindCount];
    const oIQ1RootSettingsHolder* m_pSettings = nullptr;
    const CSGLeaf* m_pSceneRoot = nullptr;
    bool m_bSceneRootSet = false;
    bool m_bInstalled = false;
    oFnStreamFileOpen m_pfnStreamFileOpen = nullptr;
};

oCQ1LegacySceneMirror& oGetQ1LegacySceneMirror();
