#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Editor/oMergeMeshClusters.h"
#include "Engine/Resources/oCTResourcePtr.h"
#include "Engine/Resources/oIResource.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

#include <cstdint>
#include <memory>
#include <vector>

class oCGameLevel;
class oCMaterial;
class oCMultiGameObject;
class oCStaticMeshGO;
struct oSCookContext;

// The static meshes of one material, as the collection found them, and
// their clusters.
struct oSMergeMaterialGroup
{
    oCMaterial* m_pMaterial = nullptr; // compared by identity
    std::vector<oSMergeItem> m_vItems;
    std::vector<oSMergeCluster> m_vClusters;
};

// The merge-mesh settings a designer places in a level ("Merge Mesh Cook
// Config"), and the collection and clustering of the level's static meshes
// that a merge works from. The groups live from one BuildClusters to the
// next, so that the editor's preview shows what a merge would do. The
// collected objects and prefabs are held by liveness guards and their
// geometries and materials by references: an object destroyed after the
// collection (by the editor before its merge, by a level listener during
// one) is never touched, and the cluster that lost it is not merged.
class oCMergeMeshCookConfigGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCMergeMeshCookConfigGo);

public:
    static constexpr std::uint32_t ClassId = 0xE53183D;
    static constexpr std::uint32_t VersionMinor = 3;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCMergeMeshCookConfigGo() = default;
    oCMergeMeshCookConfigGo(const oCMergeMeshCookConfigGo&) = delete;
    oCMergeMeshCookConfigGo& operator=(const oCMergeMeshCookConfigGo&) = delete;
    // Destroys the prefabs a flattening took out of the level and not yet
    // unloaded.
    ~oCMergeMeshCookConfigGo() override;

    // The game object's part, the folder name, the cluster vertex limit,
    // the radius (minor 1 on), the minimum movement and the pass count
    // (minor 2 on), the object vertex limit (minor 3 on); a field an older
    // stream lacks keeps its default.
    bool Serialize(oISerializer& a_rSerializer) override;
    // The shown group's clusters (those with members): a sphere of
    // diameter 1 at each centre, the index as a label (m_bDrawClusterNum),
    // a circle of the cluster radius about Y (m_bDrawRange); a line of width
    // 0.3 from each item's cluster centre to the item; all in the cluster's
    // colour.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;
    // The colour of cluster a_uCluster of group a_uGroup: four steps of a
    // linear congruential sequence seeded with (group + 1) x cluster x 1234
    // give blue, green and red (steps two to four), alpha 1.
    static oCColor GetClusterColor(std::uint32_t a_uGroup, std::uint32_t a_uCluster);

    // Editor commands.
    void UI_GenerateCluster() { BuildClusters(); }
    // The merge of the clusters the last preview built.
    void UI_MergeFromGeneratedCluster();
    void UI_DirectMerge();
    // Step the shown group, wrapping; nothing without groups.
    void Ui_PrevMat();
    void Ui_NextMat();
    // The shown group's material path, "<None>" when no group is shown.
    oCString Ui_GetMatName() const;
    // The shown group's clusters that have a member (0 without one).
    std::uint32_t UI_GetNumValidCluster() const;

    // Keeps the context; "MergeMesh" settings fill the two vertex limits
    // left at 0; an empty folder name becomes "MergedMesh\<level path
    // without ".level.ot" and without the first cook root it contains>".
    void ReadCookSettings(oSCookContext* a_pContext);
    // Resource root + folder name (or "Mesh\Merged\Default") + '\', with
    // '/' turned to '\'. Empty when the name leads out of the root.
    oCString GetOutputDirectory() const;
    // Collects the level's candidate meshes by material and clusters them.
    void BuildClusters();
    // The collection over one level, in list order; a prefab that takes part
    // (not ignored by merge, shown) has its content loaded when it is not,
    // is recorded and its content collected in its place (a stack of our
    // own, whatever the nesting).
    void CollectFromLevel(const oCGameLevel& a_rLevel);
    // Moves the recorded prefabs' objects (prefabs among them excepted), last
    // to first, into this object's level, and takes each recorded prefab out
    // of this object's level (this object destroys it when it unloads it).
    void FlattenPrefabs();
    // Writes one "Mesh_<group>_<cluster>.ogeo" per cluster into a_rsFolder
    // (created with its parents; nothing without it or without a concrete
    // resource exporter class) and puts one static mesh object in place of
    // the cluster's objects: they go, collision meshes excepted, which stay
    // with an empty geometry. A cluster of one object of one mesh is left
    // alone; one object of several meshes is written in its own frame and
    // the file shared among every object of that mesh. A cluster whose file
    // cannot be saved keeps its objects and adds none, and so does every
    // other cluster of those objects. A cluster one of whose objects was
    // destroyed since the collection is not merged either: its other
    // objects stay whole as after a failed save, and the merge says so.
    // Consumes the groups and unloads the prefabs. Level listeners hear of
    // each added object; one that destroys this object ends the merge
    // (objects not yet added are destroyed).
    void MergeClusters(const oCString& a_rsFolder);
    // Unloads the recorded prefabs' content, innermost first (a prefab's
    // content holds the prefabs recorded after it), and forgets them.
    void UnloadPrefabs();
    oSMergeClusterSettings GetClusterSettings() const;

    const std::vector<oSMergeMaterialGroup>& GetGroups() const { return m_vGroups; }
    std::vector<oSMergeMaterialGroup>& GetGroups() { return m_vGroups; }

    // Stored.
    oCString m_sDirectoryName;
    std::uint32_t m_uMaxGameObjectVertex = 0;
    std::uint32_t m_uMaxVertexCluster = 0;
    float m_fRadiusMaxCluster = 50.0f;
    float m_fMinKMeanMovement = 2.0f;
    std::int32_t m_iMaxKMeanIteration = 50;
    // Editor only.
    std::uint32_t m_uDrawClusterMat = 0;
    bool m_bDrawRange = false;
    bool m_bDrawClusterNum = false;

    // The recorded prefabs that still live, in recording order.
    std::vector<oCMultiGameObject*> GetPrefabs() const;
    // Whether the item's object still lives.
    bool IsItemAlive(const oSMergeItem& a_rItem) const;
    // Guards of callers that call out while they stand on the object.
    const oCLifeAnchor& GetLifeAnchor() const { return m_oLife; }

private:
    // An object or a prefab the collection took, and whether it still lives.
    template <class T>
    struct oSHeld
    {
        T* m_pObject = nullptr;
        std::unique_ptr<oCLifeGuard> m_pAlive;
        bool IsAlive() const { return m_pAlive && m_pAlive->IsAlive(); }
    };
    using oSHeldPrefab = oSHeld<oCMultiGameObject>;
    static oSHeldPrefab Hold(oCMultiGameObject* a_pPrefab);

    void CollectObject(oCGameObject* a_pObject);
    void ClearCollection();
    void ClearCollectionKeepingPrefabs();

    std::vector<oSHeld<oCStaticMeshGO>> m_vCollected;
    std::vector<oSHeldPrefab> m_vPrefabs;
    // Those FlattenPrefabs took out of the level: ours to destroy.
    std::vector<oSHeldPrefab> m_vTakenPrefabs;
    // The collected objects' geometries and the groups' materials, which
    // the items and groups point at: they outlive the objects that named
    // them until the groups go.
    std::vector<oCTResourcePtr<oIResource>> m_vpHeldResources;
    std::vector<oSMergeMaterialGroup> m_vGroups;
    oSCookContext* m_pCookContext = nullptr;
    oCLifeAnchor m_oLife;
};

// The level step of cooking: the level's first merge-mesh configuration (a
// default one when it has none) reads the cook settings, clusters and
// merges into its output folder, and leaves the level (destroyed). True when
// the configuration was in the level and left it. a_pLevel is an
// oCGameLevel.
bool oCookLevelMergeMeshes(void* a_pLevel, oSCookContext& a_rContext);

// The start-up hook's work (priority 3900): starting installs
// oCookLevelMergeMeshes as the level merge-mesh step, stopping takes it out
// again when it is still the one installed.
void oRunMergeMeshCookHook(bool a_bStart);
