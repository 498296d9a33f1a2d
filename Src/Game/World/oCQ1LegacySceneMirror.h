#pragma once

#include "Game/World/oCQ1LegacySceneChanges.h"
#include "Game/World/oCQ1LeafAdditionnalData.h"

#include <mutex>
#include <unordered_set>
#include <vector>

class CSGBranch;
class CSGLeaf;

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
class oCQ1LegacySceneMirror : private oIQ1LegacySceneChangeSink
{
public:
    oCQ1LegacySceneMirror() = default;
    oCQ1LegacySceneMirror(const oCQ1LegacySceneMirror&) = delete;
    oCQ1LegacySceneMirror& operator=(const oCQ1LegacySceneMirror&) = delete;
    ~oCQ1LegacySceneMirror() override;

    void Install();
    void Uninstall();
    bool IsInstalled() const { return m_bInstalled; }
    void Apply();
    bool HasPending() const { return m_oChanges.HasPending(); }

    // The entries (any thread).
    void Create(CSGLeaf* a_pLeaf);
    void Attach(CSGBranch* a_pParent, CSGLeaf* a_pLeaf, std::uint8_t a_uBone);
    void Detach(CSGBranch* a_pParent, CSGLeaf* a_pLeaf);
    void Release(CSGLeaf* a_pLeaf);

    // The legacy scene root (null: none; the legacy registry's while unset).
    void SetSceneRoot(const CSGLeaf* a_pRoot) { m_pSceneRoot = a_pRoot; m_bSceneRootSet = true; }
    oCBasic3dGraphNode& GetRootNode() { return m_oRoot; }
    static oCQ1LeafAdditionnalData* DataOf(const CSGLeaf* a_pLeaf);
    oCQ1LegacySceneChanges& GetChanges() { return m_oChanges; }

private:
    const CSGLeaf* SceneRoot() const;
    oCQ1LeafAdditionnalData* CreateData(CSGLeaf* a_pLeaf);
    void DestroyData(CSGLeaf* a_pLeaf);
    void FreeReleasedData();

    // The sink: queued changes run as the main thread's entries would.
    void OnGeometryLoaded(CGeometry*) override {}
    void OnAnimatedCloneLoaded(CNode*) override {}
    void OnCloneLoaded(CNode*) override {}
    void OnChildRemoved(CSGBranch* a_pParent, CSGLeaf* a_pChild) override;
    void OnChildAdded(CSGBranch* a_pParent, CSGLeaf* a_pChild, std::uint8_t a_uBone) override;
    void OnGeometryReleased(CGeometry*) override {}

    oCQ1LegacySceneChanges m_oChanges;
    oCBasic3dGraphNode m_oRoot;
    // Every data made (main thread).
    std::unordered_set<oCQ1LeafAdditionnalData*> m_oData;
    // Data of leaves released on another thread, freed by Apply.
    std::mutex m_oReleasedMutex;
    std::vector<oCQ1LeafAdditionnalData*> m_vReleased;
    const CSGLeaf* m_pSceneRoot = nullptr;
    bool m_bSceneRootSet = false;
    bool m_bInstalled = false;
};

oCQ1LegacySceneMirror& oGetQ1LegacySceneMirror();
