/*
 * Runs the mesh merge end to end on small levels and checks what it leaves behind. The fixture
 * points the resource root at a temporary folder, keeps a few triangle geometries in the library
 * and puts a merge configuration into a level. A test adds named objects, then has the
 * configuration build clusters, flatten prefabs and merge, in that order, and compares the names
 * left in the level, the files written and the geometry read back from them. Further tests make a
 * save fail, or destroy objects from listeners and stop callbacks while the merge runs. The last
 * groups cover the export helpers, the cook step, prefabs and the clustering settings.
 */
#include "Common/Files/oFileSystem.h"
#include "Common/Files/oFilesTestFolder.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Files/oResourceRoot.h"
#include "Kernel/Diagnostics/oRunFault.h"
#include "Kernel/Memory/oMemoryManager.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Editor/oCGeometryFileExporter.h"
#include "Engine/Editor/oCMergeMeshCookConfigGo.h"
#include "Engine/Editor/oMergeMeshExport.h"
#include "Engine/Physics/Objects/oCStaticColMeshGO.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Materials/oCMaterialOverride.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCStaticMeshGO.h"
#include "Engine/Resources/ResourcesTestHolder.h"
#include "Engine/Resources/oIResourceImporter.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oSCookContext.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCVertexLayers.h"
#include "Engine/World/GameObjects/oCMultiGameObject.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace MergeOutput
{
// A triangle of three vertices with uvs (so that tangents can be made) about
// the origin.
void FillTriangle(oSTriangleMesh& a_rMesh, float a_fSize)
{
    // The returned pointer addresses the new triangle's three vertices. With uvs (1,0) and (0,1)
    // on the second and third, the u axis runs along the x edge and the v axis along the y edge,
    // so the uv area is not zero, as deriving tangents requires.
    oSVertex* pVertex = a_rMesh.AddTriangle(oCVec3(0, 0, 0), oCVec3(a_fSize, 0, 0), oCVec3(0, a_fSize, 0));
    pVertex[1].m_v2TexCoord = oCVec2(1, 0);
    pVertex[2].m_v2TexCoord = oCVec2(0, 1);
    // The source carries a bone name so that a test can see the merge drop it: the stored mesh is
    // expected to have none.
    a_rMesh.m_vsBoneNames.Add(oCString("Root"));
}

// Geometries held in the library under "Meshes\Merge\<name>", each mesh a
// triangle (or no triangle mesh at all) under the given material, and a
// named and a dynamic material.
class oCMergeResources
{
public:
    oCMergeResources()
        : m_oStoneRef(oSStringRef("Meshes"), oSStringRef("Merge\\stone.mat.ot"), oCMaterial::GetStaticMetaClass())
    {
        // The main thread is declared and the manager started before anything is held or created,
        // since the lines below already go through the libraries.
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
        m_pStoneHolder = m_oHolder.Hold(oCMaterial::GetLibrary(), m_oStoneRef);
        m_pStone = static_cast<oCMaterial*>(m_pStoneHolder.Get());
        // Wood is created without a reference, unlike stone. The pair covers both outcomes of a
        // merge: a named material is referred to, and one without a file has to be stored inside
        // the merged geometry.
        m_pWood = oNewDynamicResource(oCMaterial::GetLibrary(), 0);
    }

    // a_vbEmpty[i]: mesh i's buffer holds no triangle mesh.
    void AddGeometry(const char* a_pName, const std::vector<oCMaterial*>& a_rvpMaterials,
                     const std::vector<bool>& a_rvbEmpty = {})
    {
        // The name is the path below "Merge" and must match what the fixture's Add builds, because
        // an object finds its geometry by this category and path.
        const oCResourceRef oRef(oSStringRef("Meshes"), oSStringRef((std::string("Merge\\") + a_pName).c_str()),
                                 oCGeometry::GetStaticMetaClass());
        oCTResourcePtr<oIResource> pHolder = m_oHolder.Hold(oCGeometry::GetLibrary(), oRef);
        auto* pGeometry = static_cast<oCGeometry*>(pHolder.Get());
        // A failed ASSERT returns from this function only; the caller carries on without the
        // geometry.
        ASSERT_NE(pGeometry, nullptr);
        for (std::size_t i = 0; i < a_rvpMaterials.size(); ++i)
        {
            oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
            oCTResourcePtr<oCMeshBuffer> pBuffer = oNewDynamicResource(oCMeshBuffer::GetLibrary(), 0);
            // An index past the end of a_rvbEmpty counts as not empty, so the default empty list
            // gives each mesh its triangle.
            if (i >= a_rvbEmpty.size() || !a_rvbEmpty[i])
            {
                // The size grows with the index: mesh 0 gets a triangle of size 1 and mesh 1 one
                // of size 2. A test can therefore tell from the bounds which source mesh ended up
                // in a file.
                FillTriangle(*pBuffer->m_oParts.AddNewMesh(), 1.0f + float(i));
                pBuffer->UpdateBounds();
            }
            pMesh->m_pMeshBuffer.Assign(pBuffer.Get());
            pMesh->m_pMaterial.Assign(a_rvpMaterials[i]);
            pGeometry->AddMesh(pMesh.Get());
        }
        m_vpHeld.push_back(pHolder);
    }

    // The held geometries' meshes refer to the held material: they go first.
    ~oCMergeResources()
    {
        for (oCTResourcePtr<oIResource>& rpHeld : m_vpHeld)
            static_cast<oCGeometry*>(rpHeld.Get())->m_vpMeshes.Clear();
        // The counted pointers are dropped first and the queue is flushed afterwards, so that what
        // these releases queue is dealt with while the holder member still exists.
        m_vpHeld.clear();
        m_pWood.Release();
        oSResourceManager::Get().ReleaseQueued(true);
    }

    // Declared first: it frees what it handed out last.
    oCResourcesTestHolder m_oHolder;
    oCResourceRef m_oStoneRef;
    oCTResourcePtr<oIResource> m_pStoneHolder;
    // A plain pointer into what m_pStoneHolder holds, valid as long as that holder is.
    oCMaterial* m_pStone = nullptr;
    oCTResourcePtr<oCMaterial> m_pWood;
    // Kept in the order of the AddGeometry calls. The export test relies on it and fetches its
    // geometries by index.
    std::vector<oCTResourcePtr<oIResource>> m_vpHeld;
};

// Gives each test a fresh level with one configuration in it. Members are destroyed in reverse
// order of declaration, so the level goes before the folder and the resources its objects refer
// to.
class oMergeMeshOutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The root is global to the process, so the old value is saved before it is overwritten
        // and put back in TearDown. Otherwise later tests would resolve paths against this test's
        // folder.
        m_sOldRoot = oGetResourceRootPath();
        m_oFolder.Write("Root/readme.txt", "merge output\n");
        m_sRoot = oCFilesTestFolder::ToEngine(m_oFolder.Native("Root/"));
        oGetResourceRootPath() = oCString(m_sRoot.c_str());
        // Three shapes of source: one stone mesh, a stone and a wood mesh together, and a stone
        // mesh whose buffer holds no triangle mesh.
        m_oResources.AddGeometry("one.ogeo", {m_oResources.m_pStone});
        m_oResources.AddGeometry("two.ogeo", {m_oResources.m_pStone, m_oResources.m_pWood.Get()});
        m_oResources.AddGeometry("hollow.ogeo", {m_oResources.m_pStone}, {true});
        m_pConfig = oTCreateSerializable<oCMergeMeshCookConfigGo>();
        // Both vertex limits are far above a three-vertex triangle, so distance decides which
        // objects end up together: those a few units apart share a cluster, those hundreds apart
        // do not.
        m_pConfig->m_uMaxGameObjectVertex = 1000;
        m_pConfig->m_uMaxVertexCluster = 1000;
        m_pConfig->m_fRadiusMaxCluster = 50.0f;
        m_pConfig->m_sDirectoryName = oCString("MergedMesh\\Test");
        // The configuration is itself an object of the level, which destroys it with the others.
        // That is why Names and Merged have to skip it.
        m_oLevel.AddObject(m_pConfig);
    }
    void TearDown() override
    {
        // Objects go while the resources and the temporary root are still in place.
        m_oLevel.DestroyObjects();
        oGetResourceRootPath() = m_sOldRoot;
    }

    template <class T = oCStaticMeshGO>
    T* Add(const char* a_pName, const char* a_pGeometry, const oCVec3& a_v3Position)
    {
        // The level takes over the object in AddObject. The returned pointer is good until the
        // merge replaces the object or a test destroys it, so tests keep it just for set-up or for
        // objects expected to survive.
        T* pObject = oTCreateSerializable<T>();
        pObject->SetName(oCString(a_pName));
        pObject->GetGeometry().m_rGeometry.Set(oSStringRef("Meshes"),
                                               oSStringRef((std::string("Merge\\") + a_pGeometry).c_str()));
        pObject->SetPosition(a_v3Position);
        m_oLevel.AddObject(pObject);
        return pObject;
    }
    std::string Output(const std::string& a_sFile) const { return m_sRoot + "MergedMesh\\Test\\" + a_sFile; }
    bool Exists(const std::string& a_sFile) const
    {
        // Looks under the fixture's own output folder. A test that uses another folder has to
        // build the path itself.
        return oFileExists(oSStringRef(Output(a_sFile).c_str()));
    }
    // The merged file read back through the engine's geometry loader.
    oCTResourcePtr<oCGeometry> Reload(const std::string& a_sFile) const
    {
        // Loads into a new dynamic geometry, so the checks see what the file holds and not an
        // instance already in the library. EXPECT is used since ASSERT cannot return from a
        // function with a result.
        oCTResourcePtr<oCGeometry> pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
        oCResourceRef oRef;
        EXPECT_TRUE(oRef.SetFromFilePath(oSStringRef(Output(a_sFile).c_str()))) << a_sFile;
        EXPECT_TRUE(oImportResource(oRef, oCGeometry::GetStaticMetaClass(), pGeometry.Get())) << a_sFile;
        return pGeometry;
    }
    std::vector<std::string> Names() const
    {
        // Lists names in level order, which the tests compare exactly. Merged objects have no name
        // and show up as "", so {"C", "Far", ""} reads as two survivors followed by one merged
        // object.
        std::vector<std::string> v;
        for (oCGameObject* pObject : m_oLevel.GetObjects())
            if (pObject != m_pConfig)
                v.push_back(pObject->GetName().c_str());
        return v;
    }
    std::vector<oCStaticMeshGO*> Merged() const
    {
        // An empty name is taken as the mark of a merged object and the cast depends on it, so a
        // test that calls this must name the other objects it adds.
        std::vector<oCStaticMeshGO*> v;
        for (oCGameObject* pObject : m_oLevel.GetObjects())
            if (pObject != m_pConfig && pObject->GetName().IsEmpty())
                v.push_back(static_cast<oCStaticMeshGO*>(pObject));
        return v;
    }
    void Merge()
    {
        // The order matters. Building collects the meshes, prefab content included, into groups of
        // clusters; flattening moves the prefab content into the level; merging then writes one
        // file per cluster and swaps the objects for nameless ones. Tests that must look or
        // interfere between the steps call them one by one.
        m_pConfig->BuildClusters();
        m_pConfig->FlattenPrefabs();
        m_pConfig->MergeClusters(m_pConfig->GetOutputDirectory());
    }

    oCMergeResources m_oResources;
    oCFilesTestFolder m_oFolder;
    oCString m_sOldRoot;
    std::string m_sRoot;
    oCGameLevel m_oLevel;
    oCMergeMeshCookConfigGo* m_pConfig = nullptr;
};

// The basic case: nearby objects with the same geometry and material become one geometry with a
// part per object, and the original transforms move into the parts.
TEST_F(oMergeMeshOutputTest, ThreeObjectsGiveOneFilePlacedAtTheirWorldTransformsAndCollisionMeshesStayEmpty)
{
    Add("A", "one.ogeo", oCVec3(0, 0, 0));
    oCStaticMeshGO* pB = Add("B", "one.ogeo", oCVec3(5, 0, 0));
    // The scale has to reach the stored bounds: the unit triangle doubled and moved to x 5 ends at
    // 5 + 2 * 1 = 7.
    pB->SetScale(oCVec3(2, 2, 2));
    // A collision object gives its visible mesh to the merge but must stay in the level, so it is
    // expected to survive with an empty geometry reference.
    auto* pCollision = Add<oCStaticColMeshGO>("C", "one.ogeo", oCVec3(0, 0, 5));
    Add("Far", "one.ogeo", oCVec3(500, 0, 0)); // alone with one mesh: left as it is
    oCTVector<oCResourceRef> vProduced;
    oSCookContext oContext;
    oContext.m_pvProducedRefs = &vProduced;
    // Hands the configuration the list in which it enters the files it writes. The list and the
    // context are locals, so the configuration is given null at the end of the test, before they
    // go out of scope.
    m_pConfig->ReadCookSettings(&oContext);
    Merge();

    EXPECT_EQ(Names(), (std::vector<std::string>{"C", "Far", ""})) << "A and B are gone, C stays for its collision";
    EXPECT_TRUE(pCollision->GetGeometry().m_rGeometry.IsEmpty());
    // The two numbers are the group and the cluster within it. A, B and C make cluster 0 of group
    // 0, and Far, 500 units away, would have been cluster 1.
    EXPECT_TRUE(Exists("Mesh_0_0.ogeo"));
    EXPECT_FALSE(Exists("Mesh_0_1.ogeo")) << "a lone one-mesh object writes nothing";
    const std::vector<oCStaticMeshGO*> vpMerged = Merged();
    ASSERT_EQ(vpMerged.size(), 1u);
    const oCGoCptGeometry& rShown = vpMerged[0]->GetGeometry();
    // The output folder "MergedMesh\Test" is split: its first folder becomes the category and the
    // rest goes in front of the file name as the path.
    EXPECT_STREQ(rShown.m_rGeometry.GetCategory().c_str(), "MergedMesh");
    EXPECT_STREQ(rShown.m_rGeometry.GetPath().c_str(), "Test\\Mesh_0_0.ogeo");
    EXPECT_EQ(rShown.m_rGeometry.GetMetaClass(), oCGeometry::GetStaticMetaClass());
    ASSERT_GE(rShown.m_vrMaterials.Count(), 1u);
    // The stone reference is put on the object as well as in the file. A material without a file
    // leaves this entry empty, as the next test checks.
    EXPECT_TRUE(rShown.m_vrMaterials[0] == m_oResources.m_oStoneRef);
    EXPECT_EQ(vpMerged[0]->GetPosition().m_fX, 0.0f) << "the merged object stands at the origin";
    ASSERT_EQ(vProduced.Count(), 1u);
    EXPECT_STREQ(vProduced[0].GetPath().c_str(), "Test\\Mesh_0_0.ogeo");
    EXPECT_TRUE(m_pConfig->GetGroups().empty()) << "the merge consumes the groups";

    oCTResourcePtr<oCGeometry> pGeometry = Reload("Mesh_0_0.ogeo");
    ASSERT_EQ(pGeometry->m_vpMeshes.Count(), 1u);
    const oCMesh* pMesh = pGeometry->m_vpMeshes[0].Get();
    EXPECT_EQ(pMesh->m_pMaterial.Get(), m_oResources.m_pStone) << "the named material is stored by reference";
    const oSGeometryPartList& rParts = pMesh->m_pMeshBuffer->m_oParts;
    ASSERT_EQ(rParts.m_vParts.Count(), 3u);
    EXPECT_EQ(rParts.m_vpMeshes.Count(), 1u) << "the three objects share one triangle mesh, stored once";
    // Expected values for A, B and C in the order of their parts. The translation is read from row
    // 3 of the matrix and the scale from the diagonal, which works here because none of the three
    // is rotated.
    const float afX[3] = {0, 5, 0}, afZ[3] = {0, 0, 5}, afScale[3] = {1, 2, 1};
    for (int i = 0; i < 3; ++i)
    {
        const oCMatrix4& m4 = rParts.m_vParts[i].m_m4Transform;
        EXPECT_FLOAT_EQ(m4.At(3, 0), afX[i]) << i;
        EXPECT_FLOAT_EQ(m4.At(3, 2), afZ[i]) << i;
        EXPECT_FLOAT_EQ(m4.At(0, 0), afScale[i]) << i;
    }
    const oSTriangleMesh* pStored = rParts.m_vpMeshes[0];
    // Both layers have to be in the stored mesh, while the bone name given to the source triangle
    // must be gone.
    EXPECT_NE(pStored->FindLayer("tangent"), nullptr);
    EXPECT_NE(pStored->FindLayer("binormal"), nullptr);
    EXPECT_EQ(pStored->m_vsBoneNames.Count(), 0u);
    EXPECT_FLOAT_EQ(pGeometry->m_b3Bounds.m_v3Max.m_fX, 7.0f) << "B's triangle of size 2 at x 5";

    // Nothing is left to merge a second time.
    m_pConfig->MergeClusters(m_pConfig->GetOutputDirectory());
    // The first merge emptied the groups, so a repeated call finds no cluster and adds no second
    // merged object.
    EXPECT_EQ(Merged().size(), 1u);
    // Takes back the pointer to the local list, since the configuration lives on until TearDown.
    m_pConfig->ReadCookSettings(nullptr);
}

// Two objects with the same two-mesh geometry yield four merged objects but just two files. Here
// the transforms stay on the objects, unlike in the previous test, where they were stored in the
// parts.
TEST_F(oMergeMeshOutputTest, ObjectsSharingAMultiMeshGeometryShareOneFilePerMeshInTheirOwnFrames)
{
    oCStaticMeshGO* pFirst = Add("First", "two.ogeo", oCVec3(0, 0, 0));
    // At 200 units the second object falls outside the first one's cluster, so its meshes become
    // clusters of their own and sharing a file is down to the equal geometry.
    oCStaticMeshGO* pSecond = Add("Second", "two.ogeo", oCVec3(200, 0, 0));
    // A quarter turn about the y axis: sine and cosine of the half angle, 45 degrees, are both the
    // square root of 0.5. The w component checked below is therefore 0.707 for this object and 1
    // for the unrotated one.
    pSecond->SetRotation(oCQuaternion(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)));
    pSecond->SetScale(oCVec3(3, 3, 3));
    (void)pFirst;
    Merge();

    EXPECT_EQ(Names(), (std::vector<std::string>{"", "", "", ""})) << "both objects replaced, one object per mesh each";
    // The stone meshes form group 0 and the wood meshes group 1, hence the differing first number
    // with the same cluster number 0.
    for (const char* pFile : {"Mesh_0_0.ogeo", "Mesh_1_0.ogeo"})
        EXPECT_TRUE(Exists(pFile)) << pFile;
    for (const char* pFile : {"Mesh_0_1.ogeo", "Mesh_1_1.ogeo"})
        EXPECT_FALSE(Exists(pFile)) << pFile << ": the second object shows the first one's file";
    const std::vector<oCStaticMeshGO*> vpMerged = Merged();
    ASSERT_EQ(vpMerged.size(), 4u);
    struct oSExpected
    {
        const char* m_pPath;
        float m_fX, m_fScale;
    };
    // Merged objects are added group by group and, within a group, cluster by cluster, so both
    // stone objects come before both wood ones.
    const oSExpected aExpected[4] = {{"Test\\Mesh_0_0.ogeo", 0, 1},
                                     {"Test\\Mesh_0_0.ogeo", 200, 3},
                                     {"Test\\Mesh_1_0.ogeo", 0, 1},
                                     {"Test\\Mesh_1_0.ogeo", 200, 3}};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_STREQ(vpMerged[i]->GetGeometry().m_rGeometry.GetPath().c_str(), aExpected[i].m_pPath);
        EXPECT_FLOAT_EQ(vpMerged[i]->GetPosition().m_fX, aExpected[i].m_fX);
        EXPECT_FLOAT_EQ(vpMerged[i]->GetScale().m_fY, aExpected[i].m_fScale);
        EXPECT_FLOAT_EQ(vpMerged[i]->GetRotation().m_fW, aExpected[i].m_fX == 0 ? 1.0f : std::sqrt(0.5f));
    }
    // Index 2 is the first object of group 1, whose material is the dynamic wood.
    EXPECT_TRUE(vpMerged[2]->GetGeometry().m_vrMaterials[0].IsEmpty())
        << "a material without a file is stored in the merged file, not referred to";
    // In its own frame: the part stays where the source mesh has it.
    oCTResourcePtr<oCGeometry> pGeometry = Reload("Mesh_1_0.ogeo");
    ASSERT_EQ(pGeometry->m_vpMeshes.Count(), 1u);
    const oSGeometryPartList& rParts = pGeometry->m_vpMeshes[0]->m_pMeshBuffer->m_oParts;
    ASSERT_EQ(rParts.m_vParts.Count(), 1u);
    // The object carries position, rotation and scale, so applying them in the file too would
    // place the mesh twice.
    EXPECT_TRUE(rParts.IsSimple()) << "identity placement";
    EXPECT_FLOAT_EQ(pGeometry->m_b3Bounds.m_v3Max.m_fX, 2.0f) << "the second mesh's triangle of size 2";
}

// A cluster whose file cannot be written must leave the level as it was for its objects, without
// stopping the other clusters.
TEST_F(oMergeMeshOutputTest, AFailedSaveKeepsTheClustersObjectsAndAddsNone)
{
    Add("A", "one.ogeo", oCVec3(0, 0, 0));
    Add("B", "one.ogeo", oCVec3(5, 0, 0));
    // A lone object with two meshes is still split into one merged object per mesh, whereas a lone
    // one-mesh object would be left alone.
    Add("Two", "two.ogeo", oCVec3(300, 0, 0));
    // A folder where the first file would go: that save fails, the others
    // do not.
    ASSERT_TRUE(oCreateFolderRecursive(oSStringRef(Output("Mesh_0_0.ogeo\\").c_str()), false));
    oCTVector<oCResourceRef> vProduced;
    oSCookContext oContext;
    oContext.m_pvProducedRefs = &vProduced;
    m_pConfig->ReadCookSettings(&oContext);
    // Cleared before the merge so that the code read afterwards stems from this failure and from
    // no earlier one.
    oClearRunExitCode();
    testing::internal::CaptureStderr();
    Merge();
    const std::string sSaid = testing::internal::GetCapturedStderr();
    EXPECT_NE(sSaid.find("Warning: the merged geometry \"" + Output("Mesh_0_0.ogeo") +
                         "\" cannot be written; its objects are not merged"),
              std::string::npos)
        << sSaid;
    EXPECT_EQ(oGetRunExitCode(), oRunFaultExitCode) << "the lost merge is a fault of the run";
    // Cleared again so that the provoked fault does not carry over to what runs next.
    oClearRunExitCode();
    m_pConfig->ReadCookSettings(nullptr);
    // "Two"'s first mesh joins group 0 as cluster 1 and its second mesh
    // group 1: both written and "Two" replaced.
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "", ""}));
    EXPECT_EQ(vProduced.Count(), 2u) << "only what was written is entered";
    EXPECT_TRUE(Exists("Mesh_0_1.ogeo"));
    EXPECT_TRUE(Exists("Mesh_1_0.ogeo"));

    // When the failing cluster holds one mesh of an object whose other mesh
    // was written, the object stays whole and the other mesh's replacement
    // is not added (it would show that mesh twice).
    m_oLevel.DestroyObjects();
    // DestroyObjects took the old configuration along with the rest, so the fixture's pointer must
    // be set to a new one before anything uses it.
    m_pConfig = oTCreateSerializable<oCMergeMeshCookConfigGo>();
    m_pConfig->m_uMaxGameObjectVertex = 1000;
    m_pConfig->m_uMaxVertexCluster = 1000;
    m_pConfig->m_sDirectoryName = oCString("MergedMesh\\Test");
    m_oLevel.AddObject(m_pConfig);
    Add("Two", "two.ogeo", oCVec3(0, 0, 0));
    Merge();
    // The folder still blocks the stone mesh's file. "Two" therefore stays with both meshes, and
    // no nameless object for its wood mesh may appear beside it.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Two"}));
    oClearRunExitCode();
}

TEST_F(oMergeMeshOutputTest, AMeshWithoutTriangleMeshIsMergedAsAnEmptyOneAndItsSourceStaysUnchanged)
{
    Add("Hollow", "hollow.ogeo", oCVec3(0, 0, 0));
    Add("Full", "one.ogeo", oCVec3(1, 0, 0));
    m_pConfig->BuildClusters();
    ASSERT_EQ(m_pConfig->GetGroups().size(), 1u);
    // Read before the merge, because merging empties the groups. The pointer stays usable
    // afterwards since the held library geometry keeps the buffer alive. Item 0 is Hollow, the
    // object added first.
    const oCMeshBuffer* pSource = m_pConfig->GetGroups()[0].m_vItems[0].m_pMesh->m_pMeshBuffer.Get();
    m_pConfig->MergeClusters(m_pConfig->GetOutputDirectory());
    EXPECT_EQ(pSource->m_oParts.m_vpMeshes.Count(), 0u) << "the shared source buffer gains no mesh";
    EXPECT_EQ(pSource->m_oParts.m_vParts.Count(), 0u);
    oCTResourcePtr<oCGeometry> pGeometry = Reload("Mesh_0_0.ogeo");
    ASSERT_EQ(pGeometry->m_vpMeshes.Count(), 1u);
    const oSGeometryPartList& rParts = pGeometry->m_vpMeshes[0]->m_pMeshBuffer->m_oParts;
    ASSERT_EQ(rParts.m_vParts.Count(), 2u);
    // Parts follow the order of the items: the hollow mesh comes first with no vertices, then the
    // full one with its three.
    EXPECT_EQ(rParts.m_vParts[0].m_pMesh->GetNbVertices(), 0u);
    EXPECT_EQ(rParts.m_vParts[1].m_pMesh->GetNbVertices(), 3u);
}

// An output folder that leads out of the resource root must make the merge do nothing.
TEST_F(oMergeMeshOutputTest, NoFolderMeansNoMerge)
{
    Add("A", "one.ogeo", oCVec3(0, 0, 0));
    Add("B", "one.ogeo", oCVec3(5, 0, 0));
    // The second name hides the climb: "Mesh" goes down one level and the two ".." go up two,
    // which ends one level above the root. A test for a leading ".." would miss it.
    for (const char* pName : {"..\\Outside", "Mesh\\..\\..\\Up"})
    {
        SCOPED_TRACE(pName);
        m_pConfig->m_sDirectoryName = oCString(pName);
        Merge();
        // Since nothing was merged, the same two objects serve the second name as well.
        EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
    }
}

// Level listeners hear of the objects the merge adds; one that removes, adds
// and destroys objects, the configuration among them, must not bring the
// merge down on freed objects.
struct oSMeddler
{
    oCGameLevel* m_pLevel = nullptr;
    oCGameObject* m_pVictim = nullptr;
    // Left null when the configuration is to survive.
    oCGameObject* m_pConfig = nullptr;
    int m_iAdded = 0;
    static void Notify(void* a_pUser, oCGameLevel*, oELevelEvent a_eEvent)
    {
        auto* p = static_cast<oSMeddler*>(a_pUser);
        // Acts on the first added object alone. The counter goes up just for ObjectAdded, as the
        // test on the left ends the condition for other events. The guard also stops recursion:
        // the AddObject below notifies this function again, then with the count at 2.
        if (a_eEvent != oELevelEvent::ObjectAdded || ++p->m_iAdded != 1)
            return;
        if (p->m_pVictim)
        {
            // Taken out of the level before being destroyed, so the level keeps no pointer to a
            // dead object.
            p->m_pLevel->RemoveObject(p->m_pVictim);
            oDestroySerializable(p->m_pVictim);
            p->m_pVictim = nullptr;
        }
        auto* pNew = oTCreateSerializable<oCStaticMeshGO>();
        pNew->SetName(oCString("Added"));
        p->m_pLevel->AddObject(pNew);
        if (p->m_pConfig)
        {
            // Destroys the object whose MergeClusters is still running further up the call stack,
            // so that call must not touch its members once the notification returns.
            p->m_pLevel->RemoveObject(p->m_pConfig);
            oDestroySerializable(p->m_pConfig);
            p->m_pConfig = nullptr;
        }
    }
};

TEST_F(oMergeMeshOutputTest, AListenerThatRemovesAddsAndDestroysDuringTheMergeIsSafe)
{
    for (const bool bDestroyConfig : {false, true})
    {
        SCOPED_TRACE(bDestroyConfig);
        m_oLevel.DestroyObjects();
        m_pConfig = oTCreateSerializable<oCMergeMeshCookConfigGo>();
        m_pConfig->m_uMaxGameObjectVertex = 1000;
        m_pConfig->m_uMaxVertexCluster = 1000;
        m_pConfig->m_sDirectoryName = oCString("MergedMesh\\Test");
        m_oLevel.AddObject(m_pConfig);
        Add("Two", "two.ogeo", oCVec3(0, 0, 0));
        Add("Other", "two.ogeo", oCVec3(300, 0, 0));
        oSMeddler oMeddler;
        oMeddler.m_pLevel = &m_oLevel;
        // Victim stands alone at x 900, away from the merged clusters, so removing it changes the
        // level's list during the merge without spoiling a cluster.
        oMeddler.m_pVictim = Add("Victim", "one.ogeo", oCVec3(900, 0, 0));
        oMeddler.m_pConfig = bDestroyConfig ? m_pConfig : nullptr;
        m_pConfig->BuildClusters();
        const oCGameLevel::oSListener oListener{&oMeddler, &oSMeddler::Notify};
        // Registered after the set-up, so the objects added above do not use up the listener's
        // single strike.
        m_oLevel.AddListener(oListener);
        m_pConfig->MergeClusters(m_pConfig->GetOutputDirectory());
        m_oLevel.RemoveListener(oListener);
        if (bDestroyConfig)
        {
            // The merge stopped at the first announcement: the objects it
            // had not added yet were destroyed (the leak check sees it).
            EXPECT_EQ(Names(), (std::vector<std::string>{"", "Added"}));
            // The listener destroyed the configuration, so the fixture drops its pointer.
            m_pConfig = nullptr;
        }
        else
            EXPECT_EQ(Names(), (std::vector<std::string>{"", "Added", "", "", ""}));
    }
}

namespace
{
// A merged mesh whose stop, as the merge takes it out of a started scene,
// runs a test's function.
class oCStoppingMeshGo : public oCStaticMeshGO
{
public:
    void GameStop() override
    {
        oCStaticMeshGO::GameStop();
        if (m_fnOnStop)
        {
            // The function is copied to a local and the member cleared before the call. A second
            // stop then does nothing, and the running function does not live in a member that it
            // could destroy along with the object.
            const std::function<void()> fnOnStop = m_fnOnStop;
            m_fnOnStop = nullptr;
            fnOnStop();
        }
    }
    std::function<void()> m_fnOnStop;
};
} // namespace

TEST_F(oMergeMeshOutputTest, AStopThatDestroysAMergedObjectOrTheConfigurationEndsTheMergeSafely)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bDestroyConfig;
        std::vector<std::string> m_vsLeft;
    };
    // If Second is destroyed, the merge still ends with its one merged object. If the
    // configuration is destroyed, the level ends up empty: the sources are gone and no merged
    // object may be added.
    const oSCase aCases[] = {
        {"the stop destroys the other merged object", false, {""}},
        {"the stop destroys the configuration", true, {}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        m_oLevel.DestroyObjects();
        m_pConfig = oTCreateSerializable<oCMergeMeshCookConfigGo>();
        m_pConfig->m_uMaxGameObjectVertex = 1000;
        m_pConfig->m_uMaxVertexCluster = 1000;
        m_pConfig->m_sDirectoryName = oCString("MergedMesh\\Test");
        m_oLevel.AddObject(m_pConfig);
        // From the aligned heap, as the level destroys it.
        auto* pFirst = new (oAlignedMalloc(sizeof(oCStoppingMeshGo), alignof(oCStoppingMeshGo))) oCStoppingMeshGo();
        pFirst->SetName(oCString("First"));
        pFirst->GetGeometry().m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("Merge\\one.ogeo"));
        m_oLevel.AddObject(pFirst);
        oCStaticMeshGO* pSecond = Add("Second", "one.ogeo", oCVec3(1, 0, 0));
        oCGameScene oScene;
        oScene.RegisterLevel(&m_oLevel, true);
        // The scene has to be running, because removing an object from a started scene is what
        // calls GameStop, and with it the test's function.
        oScene.Start();
        // Set after the start and run from within MergeClusters, while the locals it captures by
        // reference are still in scope. m_pConfig is read at that moment.
        pFirst->m_fnOnStop = [&]
        {
            // One operand is cast to the base class because the two pointer types have no common
            // type of their own; the other then converts to it.
            oCGameObject* pVictim = rCase.m_bDestroyConfig ? static_cast<oCGameObject*>(m_pConfig) : pSecond;
            m_oLevel.RemoveObject(pVictim);
            oDestroySerializable(pVictim);
        };
        m_pConfig->BuildClusters();
        m_pConfig->MergeClusters(m_pConfig->GetOutputDirectory());
        if (rCase.m_bDestroyConfig)
            m_pConfig = nullptr;
        EXPECT_EQ(Names(), rCase.m_vsLeft);
        // The level outlives this local scene, so it is stopped and unregistered before the scene
        // is destroyed.
        oScene.Stop();
        EXPECT_TRUE(oScene.UnregisterLevel(&m_oLevel));
    }
}

// The editor's preview keeps its clusters until "Merge from generated
// cluster": an object or a prefab destroyed in between is never touched, the
// cluster that lost it is not merged (its other objects stay, whole: an
// object with a mesh in another cluster keeps that one too) and the merge
// says so; the other clusters merge as before.
TEST_F(oMergeMeshOutputTest, ObjectsAndPrefabsDestroyedAfterThePreviewLeaveTheirClustersUnmerged)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bPrefab;     // the victim is a prefab holding two meshes
        bool m_bMultiMesh;  // the victim's neighbour is a two-mesh object
        std::vector<std::string> m_vsNames;
        std::vector<const char*> m_vpWritten;
        std::vector<const char*> m_vpNotWritten;
    };
    // In the first case A and the victim form cluster 0 and C and D cluster 1. Losing the victim
    // leaves A as it was, while C and D become the one nameless object in Mesh_0_1.
    const oSCase aCases[] = {
        {"an object of a cluster", false, false, {"A", ""}, {"Mesh_0_1.ogeo"}, {"Mesh_0_0.ogeo"}},
        // "Two"'s stone mesh shares the lost cluster; its wood mesh's own
        // file is written but not shown: "Two" stays whole.
        {"an object beside a two-mesh one", false, true, {"Two", ""}, {"Mesh_0_1.ogeo"}, {"Mesh_0_0.ogeo"}},
        {"a prefab", true, false, {"A", ""}, {"Mesh_0_1.ogeo"}, {"Mesh_0_0.ogeo"}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        m_oLevel.DestroyObjects();
        // Files of the previous case would make the checks on written and unwritten files pass or
        // fail wrongly.
        std::filesystem::remove_all(m_oFolder.Native("Root/MergedMesh"));
        m_pConfig = oTCreateSerializable<oCMergeMeshCookConfigGo>();
        m_pConfig->m_uMaxGameObjectVertex = 1000;
        m_pConfig->m_uMaxVertexCluster = 1000;
        m_pConfig->m_sDirectoryName = oCString("MergedMesh\\Test");
        m_oLevel.AddObject(m_pConfig);
        // Cluster 0 near the origin (the victim's), cluster 1 at x 300.
        if (rCase.m_bMultiMesh)
            Add("Two", "two.ogeo", oCVec3(0, 0, 0));
        else
            Add("A", "one.ogeo", oCVec3(0, 0, 0));
        oCGameObject* pVictim = nullptr;
        if (rCase.m_bPrefab)
        {
            auto* pPrefab = oTCreateSerializable<oCMultiGameObject>();
            pPrefab->SetName(oCString("Victim"));
            m_oLevel.AddObject(pPrefab);
            pPrefab->Instantiate();
            for (const char* pName : {"P1", "P2"})
            {
                // Add always puts the object into the fixture's level, so it is taken out again
                // and handed to the prefab's own level.
                oCStaticMeshGO* pObject = Add(pName, "one.ogeo", oCVec3(1, 0, 0));
                m_oLevel.RemoveObject(pObject);
                pPrefab->GetPrefabLevel().AddObject(pObject);
            }
            pVictim = pPrefab;
        }
        else
            pVictim = Add("Victim", "one.ogeo", oCVec3(1, 0, 0));
        Add("C", "one.ogeo", oCVec3(300, 0, 0));
        Add("D", "one.ogeo", oCVec3(301, 0, 0));
        m_pConfig->UI_GenerateCluster();
        ASSERT_GE(m_pConfig->GetGroups().size(), 1u);
        // Two is right for the two-mesh case as well: the wood mesh is alone in its cluster, and
        // such a cluster is not counted here.
        ASSERT_EQ(m_pConfig->UI_GetNumValidCluster(), 2u);

        // Destroyed between preview and merge, while the kept clusters still list it or, for a
        // prefab, the meshes inside it.
        m_oLevel.RemoveObject(pVictim);
        oDestroySerializable(pVictim);
        oClearRunExitCode();
        testing::internal::CaptureStderr();
        m_pConfig->UI_MergeFromGeneratedCluster();
        const std::string sSaid = testing::internal::GetCapturedStderr();
        // The number counts clusters, not objects: the prefab takes two meshes with it, yet both
        // belonged to one cluster, so the text still says 1.
        EXPECT_NE(sSaid.find("Warning: 1 merge-mesh cluster(s) lost an object before the merge; their other objects "
                             "are not merged"),
                  std::string::npos)
            << sSaid;
        EXPECT_EQ(oGetRunExitCode(), oRunFaultExitCode);
        oClearRunExitCode();
        EXPECT_EQ(Names(), rCase.m_vsNames);
        for (const char* pFile : rCase.m_vpWritten)
            EXPECT_TRUE(Exists(pFile)) << pFile;
        for (const char* pFile : rCase.m_vpNotWritten)
            EXPECT_FALSE(Exists(pFile)) << pFile;
        // The groups are dropped even though one cluster was not merged, so a second merge cannot
        // come back to it.
        EXPECT_TRUE(m_pConfig->GetGroups().empty());
    }
}

// A level listener told of the objects the flattening moves destroys a
// collected object and a prefab not yet flattened, and adds an object: the
// flattening skips the destroyed prefab, the merge leaves the clusters that
// lost their objects unmerged and merges the rest.
struct oSFlattenMeddler
{
    oCGameLevel* m_pLevel = nullptr;
    std::vector<oCGameObject*> m_vpVictims;
    int m_iAdded = 0;
    static void Notify(void* a_pUser, oCGameLevel*, oELevelEvent a_eEvent)
    {
        auto* p = static_cast<oSFlattenMeddler*>(a_pUser);
        // Strikes once, at the first object the flattening moves. Its own AddObject below calls
        // back in with the count at 2 and returns here.
        if (a_eEvent != oELevelEvent::ObjectAdded || ++p->m_iAdded != 1)
            return;
        // A victim may be a plain object or a whole prefab, whose content goes with it.
        for (oCGameObject* pVictim : p->m_vpVictims)
        {
            p->m_pLevel->RemoveObject(pVictim);
            oDestroySerializable(pVictim);
        }
        p->m_vpVictims.clear();
        auto* pNew = oTCreateSerializable<oCStaticMeshGO>();
        pNew->SetName(oCString("Added"));
        p->m_pLevel->AddObject(pNew);
    }
};

TEST_F(oMergeMeshOutputTest, AListenerThatDestroysCollectedObjectsAndPrefabsDuringTheFlatteningIsSafe)
{
    // Makes a prefab with two meshes at the same x, so each prefab yields exactly one cluster.
    auto NewPrefab = [&](const char* a_pName, const char* a_pFirst, const char* a_pSecond, float a_fX)
    {
        auto* pPrefab = oTCreateSerializable<oCMultiGameObject>();
        pPrefab->SetName(oCString(a_pName));
        m_oLevel.AddObject(pPrefab);
        pPrefab->Instantiate();
        for (const char* pName : {a_pFirst, a_pSecond})
        {
            oCStaticMeshGO* pObject = Add(pName, "one.ogeo", oCVec3(a_fX, 0, 0));
            m_oLevel.RemoveObject(pObject);
            pPrefab->GetPrefabLevel().AddObject(pObject);
        }
        return pPrefab;
    };
    // Clusters: {A, X} at the origin, {P1, P2} of Outer at 300, {Q1, Q2} of
    // Other at 600.
    Add("A", "one.ogeo", oCVec3(0, 0, 0));
    oCStaticMeshGO* pX = Add("X", "one.ogeo", oCVec3(1, 0, 0));
    NewPrefab("Outer", "P1", "P2", 300);
    oCMultiGameObject* pOther = NewPrefab("Other", "Q1", "Q2", 600);
    m_pConfig->BuildClusters();
    ASSERT_EQ(m_pConfig->GetPrefabs().size(), 2u);
    ASSERT_EQ(m_pConfig->UI_GetNumValidCluster(), 3u);

    oSFlattenMeddler oMeddler;
    oMeddler.m_pLevel = &m_oLevel;
    // One victim is an ordinary collected object and the other a prefab still waiting for its
    // turn, so the flattening's own list loses an entry while it is being walked.
    oMeddler.m_vpVictims = {pX, pOther};
    const oCGameLevel::oSListener oListener{&oMeddler, &oSFlattenMeddler::Notify};
    m_oLevel.AddListener(oListener);
    m_pConfig->FlattenPrefabs();
    // P2 moved first: the listener struck then; P1 followed; Outer left the
    // level; Other was gone.
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "P2", "Added", "P1"}));
    // Outer has left the level but still counts, as the configuration holds it until the merge
    // destroys it.
    EXPECT_EQ(m_pConfig->GetPrefabs().size(), 1u) << "the destroyed prefab no longer counts";
    oClearRunExitCode();
    testing::internal::CaptureStderr();
    m_pConfig->MergeClusters(m_pConfig->GetOutputDirectory());
    const std::string sSaid = testing::internal::GetCapturedStderr();
    m_oLevel.RemoveListener(oListener);
    // Two clusters are short: {A, X} lost X, and {Q1, Q2} went with Other.
    EXPECT_NE(sSaid.find("Warning: 2 merge-mesh cluster(s) lost an object"), std::string::npos) << sSaid;
    oClearRunExitCode();
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "Added", ""}));
    // Clusters keep their numbers when others are skipped: {P1, P2} was number 1 and is written as
    // Mesh_0_1, although it is the one cluster merged.
    EXPECT_FALSE(Exists("Mesh_0_0.ogeo"));
    EXPECT_TRUE(Exists("Mesh_0_1.ogeo"));
    EXPECT_FALSE(Exists("Mesh_0_2.ogeo"));
    EXPECT_TRUE(m_pConfig->GetPrefabs().empty()) << "Outer unloaded and destroyed (the leak check sees it)";
}

// Checks how a scene graph is turned into export parts: one part per mesh, with its name, material
// name, world transform and a copy of the triangles. Declared first, the resources are destroyed
// after the nodes and graphic objects that use them.
TEST(oMergeMeshExport, PartsOfAGraphicObjectAndOfASubtree)
{
    oCMergeResources oResources;
    oResources.AddGeometry("two.ogeo", {oResources.m_pStone, oResources.m_pWood.Get()});
    oResources.AddGeometry("one.ogeo", {oResources.m_pWood.Get()});
    oCGeometry* pTwo = static_cast<oCGeometry*>(oResources.m_vpHeld[0].Get());
    oCGeometry* pOne = static_cast<oCGeometry*>(oResources.m_vpHeld[1].Get());

    // Names, overrides and placement.
    oCBasic3dGraphNode oRoot, oShown, oHidden;
    ASSERT_TRUE(oRoot.AddChild(&oShown));
    ASSERT_TRUE(oRoot.AddChild(&oHidden));
    oHidden.SetEnabled(false);
    oShown.SetTranslation(oCVec3(4, 0, 0));
    // Brings the node's world transform up to date, since the collected parts are expected to show
    // the translation of 4.
    oShown.RecomputeNow(true);
    oCGraphic3dObject oTwo, oOne, oUnseen, oDynamic;
    oTwo.SetGeometry(pTwo);
    oOne.SetGeometry(pOne);
    oUnseen.SetGeometry(pOne);
    // A geometry without a reference has no file name to lend its part, which covers the "DYNA"
    // name expected below.
    oCTResourcePtr<oCGeometry> pDynamic = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
    pDynamic->AddMesh(pOne->m_vpMeshes[0].Get());
    oDynamic.SetGeometry(pDynamic.Get());
    oCMaterialOverride oOverride;
    oOverride.SetMaterial(oResources.m_pStone);
    // The slot is the mesh index: the wood of mesh 1 is replaced by stone, so both parts of "two"
    // are expected to report the stone material.
    oTwo.m_oOverrides.m_apOverrides[1] = &oOverride;
    ASSERT_NE(oRoot.AttachObject(&oTwo), nullptr);
    // A node lists the object attached last first.
    ASSERT_NE(oShown.AttachObject(&oDynamic), nullptr);
    ASSERT_NE(oShown.AttachObject(&oOne), nullptr);
    ASSERT_NE(oHidden.AttachObject(&oUnseen), nullptr);
    std::vector<oSExportPart> vParts;
    oCollectExportParts(oRoot, vParts);
    ASSERT_EQ(vParts.size(), 4u) << "the disabled child's object is left out";
    // A geometry with several meshes gets a suffix with the mesh index, one with a single mesh
    // keeps its plain file name. The root's own object comes before those of its child.
    const char* apNames[4] = {"two.ogeo_M0", "two.ogeo_M1", "one.ogeo", "DYNA"};
    const char* apMaterials[4] = {"stone.mat.ot", "stone.mat.ot", "DYNAMIC_", "DYNAMIC_"};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_STREQ(vParts[i].m_sName.c_str(), apNames[i]);
        // Tests for a prefix: rfind at position 0 can match nowhere but at the start. The rest of
        // a dynamic name depends on an address and is checked separately.
        EXPECT_EQ(std::string(vParts[i].m_sMaterialName.c_str()).rfind(apMaterials[i], 0), 0u)
            << vParts[i].m_sMaterialName.c_str();
        EXPECT_TRUE(vParts[i].m_sSecondName.IsEmpty());
        ASSERT_NE(vParts[i].m_pMesh, nullptr);
        EXPECT_EQ(vParts[i].m_pMesh->GetNbVertices(), 3u);
        // The first two parts hang on the root at x 0, the other two on the shown child at x 4.
        EXPECT_EQ(vParts[i].m_m4Transform.At(3, 0), i < 2 ? 0.0f : 4.0f);
    }
    EXPECT_NE(vParts[2].m_pMesh, pOne->m_vpMeshes[0]->m_pMeshBuffer->m_oParts.m_vpMeshes[0])
        << "a part holds its own copy";
    // A material without a file is named after its address in decimal, which keeps two of them
    // apart within one run.
    const std::string sWood = "DYNAMIC_" + std::to_string(reinterpret_cast<std::uintptr_t>(oResources.m_pWood.Get()));
    EXPECT_STREQ(vParts[2].m_sMaterialName.c_str(), sWood.c_str());
    // The graphic objects are locals declared after the nodes and so are destroyed before them.
    // They must be detached first, or a node would still list a dead object.
    ASSERT_TRUE(oRoot.DetachObject(&oTwo));
    ASSERT_TRUE(oShown.DetachObject(&oOne));
    ASSERT_TRUE(oShown.DetachObject(&oDynamic));
    ASSERT_TRUE(oHidden.DetachObject(&oUnseen));
    ASSERT_TRUE(oRoot.RemoveChild(&oShown));
    ASSERT_TRUE(oRoot.RemoveChild(&oHidden));
    // The graphic objects give up their geometry before the dynamic one is released and the queue
    // is flushed.
    oTwo.ClearGeometry();
    oOne.ClearGeometry();
    oUnseen.ClearGeometry();
    oDynamic.ClearGeometry();
    pDynamic.Release();
    oSResourceManager::Get().ReleaseQueued(true);
}

TEST(oMergeMeshExport, TheGeometryExporterWritesGeometriesOnly)
{
    oCFilesTestFolder oFolder;
    const std::string sPath = oCFilesTestFolder::ToEngine(oFolder.Native("out.ogeo"));
    oCGeometryFileExporter oExporter;
    oCTResourcePtr<oCMaterial> pMaterial = oNewDynamicResource(oCMaterial::GetLibrary(), 0);
    // A resource of the wrong type must be refused without leaving a file behind.
    oExporter.Export(pMaterial.Get(), oCString(sPath.c_str()));
    EXPECT_FALSE(oExporter.m_bWritten);
    EXPECT_FALSE(oFileExists(oSStringRef(sPath.c_str())));
    oCTResourcePtr<oCGeometry> pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
    // The same exporter is used again on purpose: m_bWritten has to describe the latest call,
    // going from false to true here and back to false on the failure below.
    oExporter.Export(pGeometry.Get(), oCString(sPath.c_str()));
    EXPECT_TRUE(oExporter.m_bWritten);
    EXPECT_TRUE(oFileExists(oSStringRef(sPath.c_str())));
    // A path it cannot write (a folder stands there) is said, as a fault of
    // the run, and not taken for written.
    const std::string sFolder = oCFilesTestFolder::ToEngine(oFolder.Native("taken.ogeo"));
    ASSERT_TRUE(oCreateFolderRecursive(oSStringRef((sFolder + "\\").c_str()), false));
    oClearRunExitCode();
    testing::internal::CaptureStderr();
    oExporter.Export(pGeometry.Get(), oCString(sFolder.c_str()));
    const std::string sSaid = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(oExporter.m_bWritten);
    EXPECT_NE(sSaid.find("Warning: the geometry file \"" + sFolder + "\" cannot be written"), std::string::npos) << sSaid;
    EXPECT_EQ(oGetRunExitCode(), oRunFaultExitCode);
    oClearRunExitCode();
    pGeometry.Release();
    pMaterial.Release();
    oSResourceManager::Get().ReleaseQueued(true);
}
} // namespace MergeOutput

namespace MergeOutput
{
TEST_F(oMergeMeshOutputTest, TheCookStepMergesWithTheCookSettingsAndTheLevelsFolderAndLeavesNoConfiguration)
{
    // The step is a global function pointer that the hook sets or clears. It is checked in both
    // states and left installed, because the loop below calls through it.
    EXPECT_EQ(oLevelMergeMeshStep, &oCookLevelMergeMeshes) << "installed by the start-up hook";
    oRunMergeMeshCookHook(false);
    EXPECT_EQ(oLevelMergeMeshStep, nullptr);
    oRunMergeMeshCookHook(true);
    EXPECT_EQ(oLevelMergeMeshStep, &oCookLevelMergeMeshes);

    m_oFolder.Write("Root/oImport.ini", "[MergeMesh]\nMaxVertexCluster=3000\nMaxGameObjectVertex=400\n");
    oCTVector<oCResourceRef> vProduced;
    oSCookContext oContext;
    oContext.m_vsSettingsFiles.Add(oCString((m_sRoot + "oImport.ini").c_str()));
    oContext.m_vsRootFolders.Add(oCString(m_sRoot.c_str()));
    // For a level without a configuration the output folder follows from this path: relative to
    // the root and without its extensions it is "Levels\Town", which goes below "MergedMesh".
    oContext.m_sLevelPath = oCString((m_sRoot + "Levels\\Town.level.ot").c_str());
    oContext.m_pvProducedRefs = &vProduced;
    struct oSCase
    {
        bool m_bConfigInLevel;
        const char* m_pFile;
    };
    for (const oSCase& rCase : {oSCase{false, "MergedMesh\\Levels\\Town\\Mesh_0_0.ogeo"},
                                oSCase{true, "MergedMesh\\Test\\Mesh_0_0.ogeo"}})
    {
        SCOPED_TRACE(rCase.m_bConfigInLevel);
        m_oLevel.DestroyObjects();
        // With a null pointer Names skips nothing, so a configuration still in the level would
        // appear as an extra entry. The one made below is kept in a local for the same reason.
        m_pConfig = nullptr;
        if (rCase.m_bConfigInLevel)
        {
            // Its own folder and limits win over the settings.
            auto* pConfig = oTCreateSerializable<oCMergeMeshCookConfigGo>();
            pConfig->m_sDirectoryName = oCString("MergedMesh\\Test");
            pConfig->m_uMaxGameObjectVertex = 1000;
            m_oLevel.AddObject(pConfig);
        }
        Add("A", "one.ogeo", oCVec3(0, 0, 0));
        Add("B", "one.ogeo", oCVec3(5, 0, 0));
        // Emptied per case, so the count of one refers to this run alone.
        vProduced.Clear();
        EXPECT_TRUE(oLevelMergeMeshStep(&m_oLevel, oContext));
        EXPECT_EQ(Names(), (std::vector<std::string>{""})) << "merged, and the configuration has left";
        EXPECT_TRUE(oFileExists(oSStringRef((m_sRoot + rCase.m_pFile).c_str()))) << rCase.m_pFile;
        EXPECT_EQ(vProduced.Count(), 1u);
    }
    // Without a level the step reports failure.
    EXPECT_FALSE(oCookLevelMergeMeshes(nullptr, oContext));
}

TEST_F(oMergeMeshOutputTest, PrefabContentIsCollectedFlattenedIntoTheLevelAndThePrefabsUnloaded)
{
    // Outer holds two meshes and Inner (a prefab in a prefab) one more;
    // Ignored holds one that the merge must not see.
    auto NewPrefab = [&](oCGameLevel& a_rLevel, const char* a_pName, bool a_bIgnored)
    {
        // Takes the level as a parameter so that a prefab can be put inside another one. The flag
        // is set before the prefab is added.
        auto* pPrefab = oTCreateSerializable<oCMultiGameObject>();
        pPrefab->SetName(oCString(a_pName));
        pPrefab->m_bIgnoreMerge = a_bIgnored;
        a_rLevel.AddObject(pPrefab);
        pPrefab->Instantiate(); // no stream: loaded, and empty until filled here
        return pPrefab;
    };
    auto AddTo = [&](oCMultiGameObject* a_pPrefab, const char* a_pName, float a_fX)
    {
        oCStaticMeshGO* pObject = Add(a_pName, "one.ogeo", oCVec3(a_fX, 0, 0));
        m_oLevel.RemoveObject(pObject);
        a_pPrefab->GetPrefabLevel().AddObject(pObject);
    };
    oCMultiGameObject* pOuter = NewPrefab(m_oLevel, "Outer", false);
    AddTo(pOuter, "P1", 0);
    AddTo(pOuter, "P2", 1);
    oCMultiGameObject* pInner = NewPrefab(pOuter->GetPrefabLevel(), "Inner", false);
    AddTo(pInner, "P3", 2);
    oCMultiGameObject* pIgnored = NewPrefab(m_oLevel, "Ignored", true);
    AddTo(pIgnored, "Q", 3);

    m_pConfig->BuildClusters();
    // A container is listed before the prefab found inside it, and the ignored one does not
    // appear.
    EXPECT_EQ(m_pConfig->GetPrefabs(), (std::vector<oCMultiGameObject*>{pOuter, pInner}));
    ASSERT_EQ(m_pConfig->GetGroups().size(), 1u);
    EXPECT_EQ(m_pConfig->GetGroups()[0].m_vItems.size(), 3u) << "the ignored prefab is not searched";
    m_pConfig->FlattenPrefabs();
    // Outer's list is P1, P2, Inner. Walked from the end, it passes over Inner, moves P2 and then
    // P1, and after that Inner yields P3. Ignored was in the level already and stays in front.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ignored", "P2", "P1", "P3"}))
        << "the content moved last to first, the outer prefab taken out of the level";
    EXPECT_EQ(pOuter->GetPrefabLevel().GetObjects().Count(), 1u) << "the inner prefab stays in its container";
    m_pConfig->MergeClusters(m_pConfig->GetOutputDirectory());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ignored", ""}));
    EXPECT_TRUE(m_pConfig->GetPrefabs().empty()) << "unloaded (the taken prefab destroyed: the leak check sees it)";
    EXPECT_EQ(pIgnored->GetPrefabLevel().GetObjects().Count(), 1u);

    // A preview keeps the prefabs until the next one; destroying the
    // configuration then destroys the prefab it took out.
    oCMultiGameObject* pAgain = NewPrefab(m_oLevel, "Again", false);
    AddTo(pAgain, "R1", 0);
    AddTo(pAgain, "R2", 1);
    m_pConfig->BuildClusters();
    m_pConfig->FlattenPrefabs();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ignored", "", "R2", "R1"}));
}

TEST_F(oMergeMeshOutputTest, ANegativeMinimumMovementCountsAsNoneAndAddsNoClusterPerPass)
{
    // Items no cluster takes (limit 0) start a new cluster in every pass:
    // with passes forced by a movement no pass can stay under, the list
    // would grow by the item count per pass, up to the pass count.
    m_pConfig->m_uMaxVertexCluster = 0;
    m_pConfig->m_iMaxKMeanIteration = 1000;
    for (float fMovement : {-1.0f, 0.0f})
    {
        SCOPED_TRACE(fMovement);
        m_pConfig->m_fMinKMeanMovement = fMovement;
        // A negative setting is raised to 0 when it is read for clustering, while the field keeps
        // what was entered.
        EXPECT_EQ(m_pConfig->GetClusterSettings().m_fMinKMeanMovement, 0.0f);
        // True in the first round only, when the configuration is alone in the level. The second
        // round clusters the same four items again, as building clusters removes none.
        if (m_oLevel.GetObjects().Count() == 1)
            for (int i = 0; i < 4; ++i)
                Add("Item", "one.ogeo", oCVec3(float(i), 0, 0));
        m_pConfig->BuildClusters();
        ASSERT_EQ(m_pConfig->GetGroups().size(), 1u);
        // Four emptied seeds plus four clusters from a single pass give 8. Were a pass forced each
        // time, 1000 passes would add about 4000. The same count in the second round shows that
        // building starts over and does not append.
        EXPECT_EQ(m_pConfig->GetGroups()[0].m_vClusters.size(), 8u) << "the seeds, emptied, and one pass's clusters";
    }
    m_pConfig->m_fMinKMeanMovement = 0.5f;
    // A positive value passes through unchanged.
    EXPECT_EQ(m_pConfig->GetClusterSettings().m_fMinKMeanMovement, 0.5f);
}
} // namespace MergeOutput
