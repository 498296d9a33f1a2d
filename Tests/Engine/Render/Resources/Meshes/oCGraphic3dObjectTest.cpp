/*
 * Checks how graphic objects take a geometry, move between the scene graph's visibility lists,
 * queue draw primitives and answer bone and locator queries. One fixture supplies a geometry of
 * two parts with a material each, a node already in a graph, and a handler that collects
 * primitives. The usual path is to attach an object to the node, give it the geometry, run the
 * graph so that world bounds are current, then call InsertPrimitives and read the handler's queue.
 * Skinned objects add a scheduler step and a pose, either their own or one handed over by an
 * owner. Primitives and objects hold plain addresses of poses, nodes and sources, so many tests
 * detach or clear things in a fixed order before their locals end.
 */
#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCGoCptGeometry.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCGraphicInstance3dObject.h"
#include "Engine/Render/Resources/Meshes/oS3dObjectLocator.h"
#include "Engine/Render/Resources/Materials/oCMaterialOverride.h"
#include "Meshes/oCMeshRecordingRenderModule.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oIRenderCuller.h"
#include "Engine/World/GameObjects/Periphery/oCDynPosRotGo.h"
#include "Engine/World/GameObjects/Periphery/oCGoBoneFollow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Records what objects queue; culls boxes whose minimum x is above a limit.
class oCGoRecordingHandler : public oIDrawPrimitiveHandler
{
public:
    // Only the box test can reject anything; cones and spheres pass. The default limit is the
    // largest finite float, so no box with a finite minimum is culled until a test lowers it. The
    // comparison is strict: a box that starts exactly at the limit is kept.
    class oCXLimitCuller : public oIRenderCuller
    {
    public:
        void SetFromSource(const oCMatrix4&, const oSPlaneSet&, const oCVec3&, float, float) override {}
        bool IsBoxCulled(const oCBox3& a_rBox) const override { return a_rBox.m_v3Min.m_fX > m_fLimit; }
        bool IsConeCulled(const oCVec3&, const oCVec3&, float, float) const override { return false; }
        bool IsSphereCulled(const oCVec3&, float) const override { return false; }
        float m_fLimit = 3.4028235e38f;
    };
    bool HandlePrimitive(const oSDrawPrimitive&) override { return true; }
    bool InsertPrimitive(const oSDrawPrimitive&) override { return true; }
    bool ShareWithDependants(const oSDrawPrimitive&) override { return false; }
    oSForwardLightList* GetForwardLights() const override { return m_pLights; }
    oCMaterial* GetDefaultMaterial() const override { return m_pDefault; }
    oCCamera* GetCamera() const override { return nullptr; }
    // The method is const but has to hand out a mutable culler, hence the cast. Tests change
    // m_fLimit directly on m_oCuller and the next insert sees it, because this is the same object
    // and not a copy.
    oIRenderCuller* GetCuller() const override { return const_cast<oCXLimitCuller*>(&m_oCuller); }

    // A made-up address that tells the handler's own light list apart from one set by an override.
    // It may be copied and compared, but nothing may read through it.
    oSForwardLightList* m_pLights = reinterpret_cast<oSForwardLightList*>(uintptr_t(0x100));
    oCMaterial* m_pDefault = nullptr;
    oCXLimitCuller m_oCuller;
};

// The geometry's box runs from -1 to 1 on each axis, so expected world bounds are the position
// plus or minus 1. Tests are free to alter the shared geometry and materials, since SetUp builds
// new ones for each test.
class oCGraphicObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
        m_pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
        for (int i = 0; i < 2; ++i)
        {
            oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
            m_apMaterials[i] = oCreateDynamicMaterial();
            pMesh->m_pMaterial.Assign(m_apMaterials[i].Get());
            m_pGeometry->AddMesh(pMesh.Get());
        }
        m_pGeometry->m_b3Bounds = oCBox3(oCVec3(-1.0f, -1.0f, -1.0f), oCVec3(1.0f, 1.0f, 1.0f));
        // The fixture owns this node through a plain pointer and deletes it in TearDown; the graph
        // is only told about it.
        m_pNode = new oCBasic3dGraphNode();
        ASSERT_TRUE(m_oGraph.AddNode(m_pNode));
    }
    void TearDown() override
    {
        // The node leaves the graph before it is deleted, so the graph is not left with a pointer
        // to freed memory. The geometry and material handles are let go next, and the resource
        // libraries go last, once the fixture holds nothing from them.
        ASSERT_TRUE(m_oGraph.RemoveNode(m_pNode));
        delete m_pNode;
        m_pGeometry.Release();
        m_apMaterials[0].Release();
        m_apMaterials[1].Release();
        oReleaseMeshResourceLibraries();
    }

    oCMeshRecordingRenderModule m_oModule;
    oCSceneGraph m_oGraph;
    oCBasic3dGraphNode* m_pNode = nullptr;
    oCTResourcePtr<oCGeometry> m_pGeometry;
    // The fixture keeps its own handles beside those in the meshes, so a test can change a part's
    // material or compare its address without going through the geometry.
    oCTResourcePtr<oCMaterial> m_apMaterials[2];
    oCGoRecordingHandler m_oHandler;
};
} // namespace

TEST_F(oCGraphicObjectTest, AnObjectIsHiddenUntilItHasBoundsThenVisibleInItsList)
{
    auto* pObject = new oCGraphic3dObject();
    ASSERT_NE(m_pNode->AttachObject(pObject), nullptr);
    // Attaching alone makes the object known to the graph, but without a geometry it has no bounds
    // to cull by, so it waits in the hidden list. SetGeometry below is what moves it across, with
    // no graph run in between.
    EXPECT_EQ(m_oGraph.GetHiddenList().GetFirst(), pObject);
    pObject->SetGeometry(m_pGeometry.Get());
    EXPECT_EQ(m_oGraph.GetVisibleList(oSSceneVisibilityLists::ListGraphic).GetFirst(), pObject);
    // The new bounds are only marked as out of date here; the world box is worked out when the
    // graph runs.
    EXPECT_TRUE(pObject->m_bBoundsDirty);
    m_pNode->SetTranslation(oCVec3(5.0f, 0.0f, 0.0f));
    m_oGraph.Run(oSTime());
    // The local minimum (-1, -1, -1) moved by the node's (5, 0, 0) gives (4, -1, -1).
    EXPECT_EQ(pObject->GetWorldBounds().m_v3Min, oCVec3(4.0f, -1.0f, -1.0f));
    // Setting a geometry that is already held must take and drop the same number of references. An
    // unequal count would either leak the geometry or free it while the object still uses it.
    const int32_t iCount = m_pGeometry->GetRefCount();
    pObject->SetGeometry(m_pGeometry.Get());
    EXPECT_EQ(m_pGeometry->GetRefCount(), iCount) << "setting the same geometry keeps it alive";
    pObject->ClearGeometry();
    // An inverted box, minimum above maximum, stands for empty. It appears at once after
    // ClearGeometry, without another graph run, and the object goes back to the hidden list.
    EXPECT_TRUE(pObject->GetWorldBounds().IsInverted());
    EXPECT_EQ(m_oGraph.GetHiddenList().GetFirst(), pObject);
    m_oHandler.m_vPrimitives.Clear();
    pObject->InsertPrimitives(m_oHandler);
    EXPECT_TRUE(m_oHandler.m_vPrimitives.IsEmpty()) << "empty world bounds insert nothing";
}

TEST_F(oCGraphicObjectTest, NodesCreateGraphicObjectsAttachedToThem)
{
    oI3dObject* pObject = m_pNode->CreateGraphicObject();
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(pObject->GetClassHash(), 5803u);
    EXPECT_EQ(pObject->m_pNode, m_pNode);
    EXPECT_EQ(m_oGraph.GetHiddenList().GetFirst(), pObject); // no bounds yet
    // The cast is unchecked. It holds because CreateGraphicObject, called on the node, makes an
    // object of this class, which the class hash above confirms.
    static_cast<oCGraphic3dObject*>(pObject)->SetGeometry(m_pGeometry.Get());
    EXPECT_EQ(m_oGraph.GetVisibleList(oSSceneVisibilityLists::ListGraphic).GetFirst(), pObject);
}

// Override tables: each part yields one primitive per table.
TEST_F(oCGraphicObjectTest, EachPartYieldsOnePrimitivePerOverrideTable)
{
    auto* pObject = new oCGraphic3dObject();
    ASSERT_NE(m_pNode->AttachObject(pObject), nullptr);
    pObject->SetGeometry(m_pGeometry.Get());
    m_oGraph.Run(oSTime());
    oCMaterialOverride oOwn, oFirst, oSecond;
    oCTResourcePtr<oCMaterial> pOverrideMaterial = oCreateDynamicMaterial();
    oFirst.SetMaterial(pOverrideMaterial.Get());
    oSecond.m_pLightSet = reinterpret_cast<oSForwardLightList*>(uintptr_t(0x200));
    // The slot in m_apOverrides is the part number. The object's own table overrides part 1 only,
    // while the two added tables override part 0 only, so in every table one part falls back to
    // its defaults.
    pObject->m_oOverrides.m_apOverrides[1] = &oOwn;
    pObject->AddOverrideTable().m_apOverrides[0] = &oFirst;
    pObject->AddOverrideTable().m_apOverrides[0] = &oSecond;
    // The queue keeps its storage from frame to frame: primitives are built
    // over what the last frame left there.
    oSDrawPrimitive oStale;
    // Any non-null address serves for the pointer fields, so the stale entry points at itself. The
    // values are chosen to differ from the zero or null expected later: a field that the insert
    // forgot to write would show up as 7, 9, 3 or 5.
    oStale.m_pParticleData = &oStale;
    oStale.m_apInstanceData[1] = &oStale;
    oStale.m_auSkinning[2] = 7;
    oStale.m_uBatchValue = 9;
    oStale.m_uInstanceCount = 3;
    oStale.m_u8Spare = 5;
    oStale.m_bUnlit = oStale.m_bCastsShadows = oStale.m_bReceivesShadows = true;
    oStale.m_fMaxDistance = 1.0f;
    m_oHandler.m_vPrimitives.Clear();
    // Six entries, because two parts times three tables (the object's own and two added) gives six
    // primitives, and each of them should land on a stale one.
    for (uint32_t u = 0; u < 6; ++u)
        m_oHandler.m_vPrimitives.Add(oStale);
    // Lowering the count, rather than building a new queue, is what leaves the stale contents in
    // the storage for InsertPrimitives to build over.
    m_oHandler.m_vPrimitives.SetCount(0);
    pObject->m_fMaxDistance = 250.0f;
    pObject->InsertPrimitives(m_oHandler);
    ASSERT_EQ(m_oHandler.m_vPrimitives.Count(), 6u);
    struct oSExpected
    {
        uint32_t m_uPart;
        oCMaterialOverride* m_pOverride;
        oCMaterial* m_pMaterial;
        uintptr_t m_uLights;
    };
    // Rows run part by part, and within a part through the object's own table and then the added
    // ones in order. The material is the override's if it has one, else the part's. The lights are
    // the handler's 0x100 only where there is no override; with one, its own light set counts even
    // when null. So oFirst changes the material and gives lights 0, while oSecond keeps the part's
    // material and gives 0x200.
    const oSExpected aExpected[] = {
        {0, nullptr, m_apMaterials[0].Get(), 0x100},
        {0, &oFirst, pOverrideMaterial.Get(), 0},
        {0, &oSecond, m_apMaterials[0].Get(), 0x200},
        {1, &oOwn, m_apMaterials[1].Get(), 0},
        {1, nullptr, m_apMaterials[1].Get(), 0x100},
        {1, nullptr, m_apMaterials[1].Get(), 0x100},
    };
    for (uint32_t u = 0; u < 6; ++u)
    {
        const oSDrawPrimitive& rPrimitive = m_oHandler.m_vPrimitives[u];
        EXPECT_EQ(rPrimitive.m_pPartGeometry, m_pGeometry->m_vpMeshes[aExpected[u].m_uPart].Get()) << u;
        EXPECT_EQ(rPrimitive.m_pOverride, aExpected[u].m_pOverride) << u;
        EXPECT_EQ(rPrimitive.m_pMaterial, aExpected[u].m_pMaterial) << u;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(rPrimitive.m_pForwardLights), aExpected[u].m_uLights) << u;
        // The primitive stores the addresses of the node's transform and the object's world box,
        // not copies. Both must stay in place for as long as the queue is read.
        EXPECT_EQ(rPrimitive.m_pTransform, &m_pNode->GetWorldTransform()) << u;
        EXPECT_EQ(rPrimitive.m_pBounds, &pObject->GetWorldBounds()) << u;
        EXPECT_EQ(rPrimitive.m_fMaxDistance, 250.0f) << u;
        EXPECT_EQ(rPrimitive.m_pParticleData, nullptr) << u;
        EXPECT_EQ(rPrimitive.m_apInstanceData[1], nullptr) << u;
        EXPECT_EQ(rPrimitive.m_auSkinning[2], 0u) << u;
        EXPECT_EQ(rPrimitive.m_uBatchValue, 0u) << u;
        EXPECT_EQ(rPrimitive.m_uInstanceCount, 0u) << u;
        EXPECT_EQ(rPrimitive.m_u8Spare, 0u) << u;
        EXPECT_FALSE(rPrimitive.m_bUnlit) << u;
    }
    pOverrideMaterial.Release();
}

TEST_F(oCGraphicObjectTest, ShadowAndLightFlagsComeFromTheNodeAndTheMaterial)
{
    struct oSCase
    {
        uint32_t m_uCastMode;
        uint32_t m_uBlend;
        uint32_t m_uReceive;
        uint32_t m_uLighting;
        // Only the upper four bits of this value reach the node; the lower four are masked off
        // when it is applied.
        uint8_t m_uNodeFlags;
        bool m_bCasts;
        bool m_bReceives;
        bool m_bUnlit;
    };
    // Neighbouring rows isolate one cause. Rows two and three differ only in the blend mode, which
    // turns off casting in the automatic mode but leaves receiving alone. The last row has a
    // material that would cast, receive and be lit, and the node flags alone reverse all three
    // results.
    const oSCase aCases[] = {
        {1, 2, 1, 2, 0x32, true, true, false},  // always casts, even when not opaque
        {2, 0, 1, 2, 0x32, true, true, false},  // auto casts when opaque
        {2, 2, 1, 2, 0x32, false, true, false}, // ... not when transparent
        {0, 0, 0, 2, 0x32, false, false, false}, // never
        {1, 0, 1, 1, 0x32, true, true, true},   // unlit material
        {1, 0, 1, 2, 0x42, false, false, true}, // node: no shadows, unlit
    };
    auto* pObject = new oCGraphic3dObject();
    ASSERT_NE(m_pNode->AttachObject(pObject), nullptr);
    pObject->SetGeometry(m_pGeometry.Get());
    m_oGraph.Run(oSTime());
    for (const oSCase& rCase : aCases)
    {
        // Only the first part's material is varied, which is why only the first primitive is
        // examined below although two are queued.
        oCMaterial* pMaterial = m_apMaterials[0].Get();
        pMaterial->m_eCastShadows = rCase.m_uCastMode;
        pMaterial->m_eBlendMode = rCase.m_uBlend;
        pMaterial->m_eReceiveShadows = rCase.m_uReceive;
        pMaterial->m_eLightingMode = rCase.m_uLighting;
        // Keeps the node's lower four bits, whatever they are, and replaces the upper four. With
        // lower bits of 0x5 and a case value of 0x32 the result is 0x35, so state held in the
        // lower half is not disturbed.
        m_pNode->m_uFlags = uint8_t((m_pNode->m_uFlags & 0x0F) | (rCase.m_uNodeFlags & 0xF0));
        m_oHandler.m_vPrimitives.Clear();
        // The graph is not run again between cases, so the flags have to be read from the material
        // and the node at the moment of the insert.
        pObject->InsertPrimitives(m_oHandler);
        ASSERT_EQ(m_oHandler.m_vPrimitives.Count(), 2u);
        const oSDrawPrimitive& rPrimitive = m_oHandler.m_vPrimitives[0];
        EXPECT_EQ(rPrimitive.m_bCastsShadows, rCase.m_bCasts) << rCase.m_uCastMode << " " << rCase.m_uBlend;
        EXPECT_EQ(rPrimitive.m_bReceivesShadows, rCase.m_bReceives) << rCase.m_uReceive;
        EXPECT_EQ(rPrimitive.m_bUnlit, rCase.m_bUnlit) << rCase.m_uLighting;
    }
}

TEST_F(oCGraphicObjectTest, InstancesAreCulledOneByOneAndCompacted)
{
    auto* pObject = new oCGraphicInstance3dObject();
    EXPECT_EQ(pObject->GetClassHash(), 315327458u);
    ASSERT_NE(m_pNode->AttachObject(pObject), nullptr);
    pObject->SetGeometry(m_pGeometry.Get());
    EXPECT_EQ(m_oGraph.GetVisibleList(oSSceneVisibilityLists::ListInstances).GetFirst(), pObject);
    m_oGraph.Run(oSTime());
    // Everything but the x position stays zero. The boxes expected below still reach 1 to each
    // side of the position, so a zeroed record must place the geometry without scaling it.
    oSGraphicInstanceRecord aRecords[3] = {};
    const float afX[3] = {10.0f, 2.0f, 4.0f};
    for (int i = 0; i < 3; ++i)
        aRecords[i].m_afPosition[0] = afX[i];
    oSGraphicInstanceSource oSource{aRecords};
    pObject->m_pInstanceSource = &oSource;
    // The count is given separately from the source, so it has to match the length of aRecords; a
    // larger one would read past the array.
    pObject->m_uInstanceCount = 3;
    struct oSCase
    {
        float m_fLimit;
        uint32_t m_uSurvivors;
        float m_fFirstX;
    };
    // With the geometry's box the instances at x = 10, 2 and 4 start at 9, 1 and 3. A limit of 100
    // keeps all three. A limit of 5 drops the first, so the one at 2 moves to the front and two
    // remain. A limit of 0 drops them all.
    const oSCase aCases[] = {{100.0f, 3, 10.0f}, {5.0f, 2, 2.0f}, {0.0f, 0, 0.0f}};
    for (const oSCase& rCase : aCases)
    {
        m_oHandler.m_oCuller.m_fLimit = rCase.m_fLimit;
        m_oHandler.m_vPrimitives.Clear();
        pObject->InsertPrimitives(m_oHandler);
        // With no survivors the queue has no entry 0 to look at, so this case must end here.
        if (rCase.m_uSurvivors == 0)
        {
            EXPECT_TRUE(m_oHandler.m_vPrimitives.IsEmpty()) << "all culled: nothing";
            continue;
        }
        ASSERT_EQ(m_oHandler.m_vPrimitives.Count(), 2u) << "one per part";
        const oSDrawPrimitive& rPrimitive = m_oHandler.m_vPrimitives[0];
        EXPECT_EQ(rPrimitive.m_uInstanceCount, rCase.m_uSurvivors);
        // For instanced primitives m_pTransform is the start of an array of matrices,
        // m_uInstanceCount long, and not the node's single transform. Any reader has to go by the
        // count.
        const auto* pMatrices = static_cast<const oCMatrix4*>(rPrimitive.m_pTransform);
        EXPECT_EQ(pMatrices[0].GetTranslation().m_fX, rCase.m_fFirstX) << "culled instances leave no gap";
        EXPECT_EQ(rPrimitive.m_pBounds->m_v3Min.m_fX, rCase.m_fFirstX - 1.0f) << "the first survivor's box";
    }
}

TEST_F(oCGraphicObjectTest, SkinnedObjectsShareOneAnimationStepOnTheHost)
{
    oSScheduler oHost;
    // The host has to be set before the objects are attached, since attaching is what registers
    // the animation step with it.
    m_oGraph.SetStepHost(&oHost);
    oCTResourcePtr<oCSkeleton> pSkeleton = oNewDynamicResource(oCSkeleton::GetLibrary(), 0);
    pSkeleton->AddBone(oCString("root"));
    pSkeleton->AddBone(oCString("tip"));
    m_pGeometry->m_pSkeleton.Assign(pSkeleton.Get());
    auto* pFirst = new oCAnimGraphic3dObject();
    auto* pSecond = new oCAnimGraphic3dObject();
    pFirst->SetGeometry(m_pGeometry.Get());
    pSecond->SetGeometry(m_pGeometry.Get());
    ASSERT_NE(m_pNode->AttachObject(pFirst), nullptr);
    ASSERT_NE(m_pNode->AttachObject(pSecond), nullptr);
    // Two skinned objects are attached, yet the host has one step: objects join the existing step
    // instead of adding their own.
    EXPECT_EQ(oHost.GetStepCount(), 1u);
    oIScheduleStep* pStep = oHost.FindStep(-10000, 5632);
    ASSERT_NE(pStep, nullptr);
    // The step puts both own poses back to the bind pose in a frame with time.
    const oSTime oFrame{1.0f / 30.0f, 1.0f / 30.0f};
    // Five matrices is a deliberately wrong size for a skeleton of two bones. If the step runs for
    // an object, the count comes back to 2; if it does not, the count stays at 5.
    pFirst->m_oModelPose.m_vBoneMatrices.Resize(5);
    pSecond->m_oModelPose.m_vBoneMatrices.Resize(5);
    EXPECT_TRUE(oHost.Run(oFrame));
    EXPECT_EQ(pFirst->m_oModelPose.m_vBoneMatrices.Count(), 2u);
    EXPECT_EQ(pSecond->m_oModelPose.m_vBoneMatrices.Count(), 2u);
    oSAnimModelPose oSource;
    // Handing over an external pose takes the object off the shared step. The step itself stays,
    // because pSecond is still on it.
    pFirst->SetAnimSource(&oSource);
    EXPECT_FALSE(pFirst->IsAnimStepRegistered());
    pFirst->m_oModelPose.m_vBoneMatrices.Resize(5);
    EXPECT_TRUE(oHost.Run(oFrame));
    EXPECT_EQ(pFirst->m_oModelPose.m_vBoneMatrices.Count(), 5u) << "a sourced object no longer updates itself";
    // pFirst has already left, so detaching pSecond removes the last member and with it the step.
    // A detached object belongs to the caller again, hence the delete below.
    ASSERT_TRUE(m_pNode->DetachObject(pSecond));
    EXPECT_EQ(oHost.GetStepCount(), 0u) << "the last one takes the step away";
    delete pSecond;
    // An object with a source can still join the step when asked to; only SetAnimSource takes it
    // off. As the first member it creates the step again.
    pFirst->RegisterAnimStepAndRefresh();
    EXPECT_EQ(oHost.GetStepCount(), 1u);
    // oHost and oSource are locals that end before TearDown runs. Deleting the objects here keeps
    // them from outliving the scheduler and the pose they refer to.
    ASSERT_TRUE(m_pNode->DeleteAllObjects());
    EXPECT_EQ(oHost.GetStepCount(), 0u);
    m_pGeometry->m_pSkeleton.Release();
    pSkeleton.Release();
}

namespace
{
// A skeleton of bones in a chain along x, one metre apart, bind matrices
// computed; each bone's skin-binding name is its name.
oCTResourcePtr<oCSkeleton> oMakeChainSkeleton(std::initializer_list<const char*> a_lNames)
{
    oCTResourcePtr<oCSkeleton> pSkeleton = oNewDynamicResource(oCSkeleton::GetLibrary(), 0);
    // Starts at -1 for the root and grows by one per bone, so it is always the index of the bone
    // added before. For "a", "b", "c" the parents are -1, 0 and 1.
    int32_t iParent = -1;
    for (const char* pName : a_lNames)
    {
        oCBone& rBone = pSkeleton->AddBone(oCString(pName));
        rBone.m_sSkinBindingName = oCString(pName);
        rBone.m_iParentIndex = iParent;
        oCMatrix4 m4;
        // The offset is relative to the parent: 0 for the root and 1 for the others. Summed along
        // the chain, the third bone ends up at x = 2 in model space.
        m4.SetTranslation(oCVec3(iParent < 0 ? 0.0f : 1.0f, 0.0f, 0.0f));
        rBone.SetLocalMatrix(m4);
        ++iParent;
    }
    pSkeleton->Rebuild();
    // Parents have lower indices than their children, so going upwards means a parent's model
    // matrix is ready when its child needs it. The inverse bind matrix is derived from the model
    // matrix and therefore comes second.
    for (uint32_t i = 0; i < pSkeleton->GetBoneCount(); ++i)
    {
        pSkeleton->GetBone(i).ComputeModelFromLocal();
        pSkeleton->GetBone(i).ComputeInverseBind();
    }
    return pSkeleton;
}
} // namespace

TEST_F(oCGraphicObjectTest, AnimatedObjectsHoldTheFirstSkeletonAndShowItsBindPose)
{
    oCTResourcePtr<oCSkeleton> pFirst = oMakeChainSkeleton({"a", "b", "c"});
    // "c" is bone 2 in pFirst but bone 0 here, so a bone map shows which of the two skeletons it
    // was built against.
    oCTResourcePtr<oCSkeleton> pOther = oMakeChainSkeleton({"c", "x"});
    // Part 0 names "c", "zz" and "a"; part 1 has a buffer without mesh names.
    oCTResourcePtr<oCMeshBuffer> apBuffers[2] = {oNewDynamicResource(oCMeshBuffer::GetLibrary(), 0),
                                                 oNewDynamicResource(oCMeshBuffer::GetLibrary(), 0)};
    for (const char* pName : {"c", "zz", "a"})
        apBuffers[0]->GetMesh()->m_vsBoneNames.Add(oCString(pName));
    for (uint32_t i = 0; i < 2; ++i)
        m_pGeometry->m_vpMeshes[i]->m_pMeshBuffer.Assign(apBuffers[i].Get());
    // Has neither parts nor a skeleton, only a box, so the first SetGeometry gives the object
    // bounds and nothing to animate.
    oCTResourcePtr<oCGeometry> pPlain = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
    pPlain->m_b3Bounds = oCBox3(oCVec3(0.0f, 0.0f, 0.0f), oCVec3(3.0f, 3.0f, 3.0f));

    auto* pObject = new oCAnimGraphic3dObject();
    ASSERT_NE(m_pNode->AttachObject(pObject), nullptr);
    pObject->SetGeometry(pPlain.Get());
    EXPECT_EQ(pObject->GetSkeleton(), nullptr) << "a geometry without skeleton leaves the object without animation";
    EXPECT_TRUE(pObject->m_oModelPose.m_vBoneMatrices.IsEmpty());
    EXPECT_EQ(pObject->GetLocalBounds().m_v3Max, oCVec3(3.0f, 3.0f, 3.0f));

    // The object picks up the skeleton from the geometry when the geometry is set, so the skeleton
    // must be assigned first.
    m_pGeometry->m_pSkeleton.Assign(pFirst.Get());
    pObject->ReplaceGeometry(m_pGeometry.Get());
    ASSERT_EQ(pObject->GetSkeleton(), pFirst.Get());
    ASSERT_EQ(pObject->m_oModelPose.m_vBoneMatrices.Count(), 3u);
    EXPECT_EQ(pObject->m_oModelPose.m_vBoneMatrices[2].GetTranslation(), oCVec3(2.0f, 0.0f, 0.0f)) << "bind pose";
    ASSERT_EQ(pObject->m_vBoneMaps.Count(), 2u);
    // One entry per bone name of the mesh, holding the skeleton's bone index: "c" is 2, "zz" is
    // unknown and becomes -1, "a" is 0. Code that uses the map has to allow for -1.
    const std::vector<int32_t> vExpected = {2, -1, 0};
    const oCTVector<int32_t>& rviMap = pObject->m_vBoneMaps[0].m_viSkeletonBoneOfMeshBone;
    EXPECT_EQ(std::vector<int32_t>(rviMap.Data(), rviMap.Data() + rviMap.Count()), vExpected);
    EXPECT_TRUE(pObject->m_vBoneMaps[1].m_viSkeletonBoneOfMeshBone.IsEmpty());

    // A later geometry keeps the first skeleton; its maps are rebuilt against it.
    m_pGeometry->m_pSkeleton.Assign(pOther.Get());
    pObject->SetGeometry(m_pGeometry.Get());
    EXPECT_EQ(pObject->GetSkeleton(), pFirst.Get());
    // The value would be 0 if the map had been built against pOther, where "c" comes first.
    EXPECT_EQ(pObject->m_vBoneMaps[0].m_viSkeletonBoneOfMeshBone[0], 2);

    // The primitives carry the pose in use, the part's map and the skeleton.
    m_oGraph.Run(oSTime());
    m_oHandler.m_vPrimitives.Clear();
    pObject->InsertPrimitives(m_oHandler);
    ASSERT_EQ(m_oHandler.m_vPrimitives.Count(), 2u);
    for (uint32_t u = 0; u < 2; ++u)
    {
        const oSDrawPrimitive& rPrimitive = m_oHandler.m_vPrimitives[u];
        // The skinning slots carry addresses stored as integers: the pose, this part's bone map,
        // then the skeleton. They refer into the object, so they are valid only while it keeps its
        // geometry and is alive.
        EXPECT_EQ(rPrimitive.m_auSkinning[0], reinterpret_cast<uintptr_t>(&pObject->m_oModelPose));
        EXPECT_EQ(rPrimitive.m_auSkinning[1], reinterpret_cast<uintptr_t>(&pObject->m_vBoneMaps[u]));
        EXPECT_EQ(rPrimitive.m_auSkinning[2], reinterpret_cast<uintptr_t>(pFirst.Get()));
    }
    oSAnimModelPose oExternal;
    pObject->SetAnimSource(&oExternal);
    m_oHandler.m_vPrimitives.Clear();
    pObject->InsertPrimitives(m_oHandler);
    EXPECT_EQ(m_oHandler.m_vPrimitives[0].m_auSkinning[0], reinterpret_cast<uintptr_t>(&oExternal));
    // oExternal is a local pose, so the object is put back on its own pose before it is used
    // further.
    pObject->SetAnimSource(nullptr);

    const int32_t iHeld = pFirst->GetRefCount();
    pObject->ClearGeometry();
    EXPECT_EQ(pObject->GetSkeleton(), nullptr);
    EXPECT_EQ(pFirst->GetRefCount(), iHeld - 1) << "clearing the geometry releases the skeleton";
    // The queued primitives still hold addresses inside pObject, so they are dropped before the
    // object is deleted.
    m_oHandler.m_vPrimitives.Clear();
    ASSERT_TRUE(m_pNode->DeleteAllObjects());
    m_pGeometry->m_pSkeleton.Release();
    for (uint32_t i = 0; i < 2; ++i)
        m_pGeometry->m_vpMeshes[i]->m_pMeshBuffer.Release();
}

TEST_F(oCGraphicObjectTest, AnimatedBoundsFollowTheBonesOfThePoseInUse)
{
    oCTResourcePtr<oCSkeleton> pSkeleton = oMakeChainSkeleton({"a"});
    const oCBox3 b3Bones(oCVec3(-1.0f, -1.0f, -1.0f), oCVec3(1.0f, 1.0f, 1.0f));
    const oCBox3 b3Geometry(oCVec3(2.0f, 2.0f, 2.0f), oCVec3(4.0f, 4.0f, 4.0f));
    struct oSCase
    {
        const char* m_pName;
        bool m_bGeometry;
        float m_fMargin;
        bool m_bPoseBox;
        bool m_bExpectEmpty;
        float m_fMin;
        float m_fMax;
    };
    // A margin above zero grows the bone box on each side and the geometry plays no part: [-1, 1]
    // with 0.5 becomes [-1.5, 1.5]. With no margin, the bone box is widened by the geometry's
    // largest side and shifted by its centre. If the pose has no box, the geometry's own box is
    // used, and with neither margin nor geometry the result is empty even though the pose has one.
    const oSCase aCases[] = {
        // Largest side 2, centre 3: [-1 - 2 + 3, 1 + 2 + 3].
        {"bones widened by the geometry", true, 0.0f, true, false, 0.0f, 6.0f},
        {"bones grown by the margin", true, 0.5f, true, false, -1.5f, 1.5f},
        {"margin without geometry", false, 0.25f, true, false, -1.25f, 1.25f},
        {"no bone box: the geometry's", true, 0.0f, false, false, 2.0f, 4.0f},
        {"no geometry, no margin", false, 0.0f, true, true, 0.0f, 0.0f},
    };
    for (const oSCase& rCase : aCases)
    {
        // A new object per case, so no skeleton, margin or bounds carry over from the previous
        // one. It is never attached to a node, so only its local bounds are in question.
        oCAnimGraphic3dObject oObject;
        m_pGeometry->m_b3Bounds = b3Geometry;
        m_pGeometry->m_pSkeleton.Assign(pSkeleton.Get());
        if (rCase.m_bGeometry)
            oObject.SetGeometry(m_pGeometry.Get());
        oSAnimModelPose oPose;
        // When this is skipped the pose keeps its default box, which the object must treat as
        // holding no bones.
        if (rCase.m_bPoseBox)
            oPose.m_b3Bounds = b3Bones;
        oObject.m_fBoundsMargin = rCase.m_fMargin;
        // No scheduler runs in this test, so the bounds have to be right straight after this call.
        // That is why the pose's box and the margin are filled in before it.
        oObject.SetAnimSource(&oPose);
        const oCBox3& rBox = oObject.GetLocalBounds();
        if (rCase.m_bExpectEmpty)
        {
            EXPECT_TRUE(rBox.IsInverted()) << rCase.m_pName;
            continue;
        }
        EXPECT_EQ(rBox.m_v3Min, oCVec3(rCase.m_fMin, rCase.m_fMin, rCase.m_fMin)) << rCase.m_pName;
        EXPECT_EQ(rBox.m_v3Max, oCVec3(rCase.m_fMax, rCase.m_fMax, rCase.m_fMax)) << rCase.m_pName;
        oObject.ClearGeometry();
    }
    m_pGeometry->m_pSkeleton.Release();
}

TEST_F(oCGraphicObjectTest, TheAnimationStepFollowsTheExternalPoseOnlyWhenTimePasses)
{
    oSScheduler oHost;
    m_oGraph.SetStepHost(&oHost);
    oCTResourcePtr<oCSkeleton> pSkeleton = oMakeChainSkeleton({"a", "b"});
    m_pGeometry->m_pSkeleton.Assign(pSkeleton.Get());
    auto* pObject = new oCAnimGraphic3dObject();
    pObject->SetGeometry(m_pGeometry.Get());
    ASSERT_NE(m_pNode->AttachObject(pObject), nullptr);
    // Taken by value so that later frames can be compared with the bounds the geometry gave at the
    // start.
    const oCBox3 b3Before = pObject->GetLocalBounds();
    // Attached with no pose handed over: the bind pose, the bounds kept.
    pObject->m_oModelPose.m_vBoneMatrices[1].SetTranslation(oCVec3(9.0f, 0.0f, 0.0f));
    EXPECT_TRUE(oHost.Run(oSTime{0.0f, 0.0f}));
    EXPECT_EQ(pObject->m_oModelPose.m_vBoneMatrices[1].GetTranslation(), oCVec3(9.0f, 0.0f, 0.0f))
        << "a paused frame changes nothing";
    // The first value of the time makes the difference. Once it is above zero, the step puts bone
    // 1 back from x = 9 to its bind position, one unit along the chain.
    EXPECT_TRUE(oHost.Run(oSTime{0.1f, 0.1f}));
    EXPECT_EQ(pObject->m_oModelPose.m_vBoneMatrices[1].GetTranslation(), oCVec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(pObject->GetLocalBounds().m_v3Min, b3Before.m_v3Min);

    // An owner's external pose: the step (joined again) takes its bounds
    // from it in frames with time only.
    oSAnimModelPose oExternal;
    pObject->SetAnimSource(&oExternal);
    // SetAnimSource has just taken the object off the step, so it has to join again by hand to
    // have its bounds updated from the external pose.
    pObject->RegisterAnimStep();
    // The box is filled in after the pose was handed over, so only a later step can bring it into
    // the object's bounds.
    oExternal.m_b3Bounds = oCBox3(oCVec3(-1.0f, -1.0f, -1.0f), oCVec3(1.0f, 1.0f, 1.0f));
    // The second value grows here while the first stays zero, and the bounds do not move. A step
    // that looked at the running value would fail this check.
    EXPECT_TRUE(oHost.Run(oSTime{0.0f, 0.1f}));
    EXPECT_EQ(pObject->GetLocalBounds().m_v3Min, b3Before.m_v3Min);
    EXPECT_TRUE(oHost.Run(oSTime{0.1f, 0.2f}));
    // Geometry box [-1, 1]: largest side 2, centre 0.
    EXPECT_EQ(pObject->GetLocalBounds().m_v3Min, oCVec3(-3.0f, -3.0f, -3.0f));
    EXPECT_EQ(pObject->GetLocalBounds().m_v3Max, oCVec3(3.0f, 3.0f, 3.0f));
    // Following an external pose changes the bounds only; the object's own matrices stay as the
    // earlier frame left them.
    EXPECT_EQ(pObject->m_oModelPose.m_vBoneMatrices[1].GetTranslation(), oCVec3(1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(m_pNode->DeleteAllObjects());
    m_pGeometry->m_pSkeleton.Release();
}

TEST_F(oCGraphicObjectTest, BonePointsAndTheBlockAfterTheBones)
{
    oCAnimGraphic3dObject oObject;
    oCTResourcePtr<oCSkeleton> pSkeleton = oNewDynamicResource(oCSkeleton::GetLibrary(), 0);
    pSkeleton->AddBone(oCString("root"));
    pSkeleton->AddBone(oCString("hand"));
    m_pGeometry->m_pSkeleton.Assign(pSkeleton.Get());
    oObject.SetGeometry(m_pGeometry.Get());
    oObject.m_oModelPose.m_vBoneMatrices.Resize(2);
    oObject.m_oModelPose.m_vBoneMatrices[0].SetIdentity();
    oObject.m_oModelPose.m_vBoneMatrices[1].SetTranslation(oCVec3(0.0f, 1.0f, 0.0f));
    oCMatrix4 m4Scale;
    // Doubles x and leaves the rest of the identity alone, so (1, 0, 0) becomes (2, 0, 0) where no
    // bone takes part.
    m4Scale.m_afValues[0] = 2.0f;
    const oCVec3 v3P(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(oObject.TransformBonePoint(0, oCMatrix4(), v3P), v3P);
    EXPECT_EQ(oObject.TransformBonePoint(1, m4Scale, v3P), oCVec3(2.0f, 1.0f, 0.0f)) << "the bone acts first";
    EXPECT_EQ(oObject.TransformBonePoint(5, m4Scale, v3P), oCVec3(2.0f, 0.0f, 0.0f)) << "past the bones: no bone";
    EXPECT_EQ(oObject.GetMatricesAfterBones(), nullptr) << "no matrix follows the two bones";
    // The skeleton has two bones, so index 2 is the first matrix beyond them and the one whose
    // address is returned. The start of the block depends on the skeleton's bone count, and there
    // is a block only if the array is longer than that.
    oObject.m_oModelPose.m_vBoneMatrices.Resize(3);
    EXPECT_EQ(oObject.GetMatricesAfterBones(), &oObject.m_oModelPose.m_vBoneMatrices[2]);
    oSAnimModelPose oSource;
    // One matrix is fewer than the skeleton's two bones. Nothing can follow the bones, and bone 1
    // has no matrix either, so the point below comes back unchanged.
    oSource.m_vBoneMatrices.Resize(1);
    oObject.SetAnimSource(&oSource);
    EXPECT_EQ(oObject.GetMatricesAfterBones(), nullptr) << "the source's array is the one in use";
    EXPECT_EQ(oObject.TransformBonePoint(1, oCMatrix4(), v3P), v3P);
    oObject.ClearGeometry();
    m_pGeometry->m_pSkeleton.Release();
    pSkeleton.Release();
}

TEST_F(oCGraphicObjectTest, LocatorsPlaceOffsetsAndBonesInTheWorld)
{
    oCTResourcePtr<oCSkeleton> pSkeleton = oNewDynamicResource(oCSkeleton::GetLibrary(), 0);
    pSkeleton->AddBone(oCString("root"));
    pSkeleton->AddBone(oCString("Hand"));
    m_pGeometry->m_pSkeleton.Assign(pSkeleton.Get());
    // Two kinds of locator: "Muzzle" is an offset relative to the bone "Hand", while "Tag" names
    // no bone and is relative to the node.
    oCLocator oMuzzle;
    oMuzzle.m_sName = oCString("Muzzle");
    oMuzzle.m_sBoneName = oCString("Hand");
    oMuzzle.m_m4Transform.SetTranslation(oCVec3(0.0f, 0.0f, 1.0f));
    oCLocator oTag;
    oTag.m_sName = oCString("Tag");
    oTag.m_m4Transform.SetTranslation(oCVec3(3.0f, 0.0f, 0.0f));
    m_pGeometry->m_vLocators.Add(oMuzzle);
    m_pGeometry->m_vLocators.Add(oTag);
    auto* pStatic = new oCGraphic3dObject();
    auto* pAnimated = new oCAnimGraphic3dObject();
    ASSERT_NE(m_pNode->AttachObject(pStatic), nullptr);
    ASSERT_NE(m_pNode->AttachObject(pAnimated), nullptr);
    pStatic->SetGeometry(m_pGeometry.Get());
    pAnimated->SetGeometry(m_pGeometry.Get());
    // The pose is written after SetGeometry, because setting a geometry with a skeleton fills the
    // object's own pose with the bind pose and would overwrite it.
    pAnimated->m_oModelPose.m_vBoneMatrices.Resize(2);
    pAnimated->m_oModelPose.m_vBoneMatrices[0].SetIdentity();
    pAnimated->m_oModelPose.m_vBoneMatrices[1].SetTranslation(oCVec3(0.0f, 2.0f, 0.0f));
    m_pNode->SetTranslation(oCVec3(10.0f, 0.0f, 0.0f)); // not yet computed: the locator refreshes it

    // One locator is reused for all cases, so a lookup has to clear what the last one left. "Tag"
    // after "MUZZLE" must go back to bone -1, and "nothing" after "tag" must lose the offset of 3.
    oS3dObjectLocator oLocator;
    struct oSCase
    {
        oCGraphic3dObject* m_pObject;
        const char* m_pName;
        bool m_bFound;
        int32_t m_iBone;
        oCVec3 m_v3World;
    };
    // World positions are offset, then bone, then node. "MUZZLE" gives (0, 0, 1) + (0, 2, 0) +
    // (10, 0, 0) = (10, 2, 1). A failed lookup still leaves the locator usable: it keeps the
    // object's node and yields the node's own position.
    const oSCase aCases[] = {
        {pStatic, "nothing", false, -1, {10.0f, 0.0f, 0.0f}},
        {pStatic, "tag", true, -1, {13.0f, 0.0f, 0.0f}},       // names match without regard to case
        {pAnimated, "nothing", false, -1, {10.0f, 0.0f, 0.0f}},
        {pAnimated, "Hand", true, 1, {10.0f, 2.0f, 0.0f}},      // a bone by name
        {pAnimated, "MUZZLE", true, 1, {10.0f, 2.0f, 1.0f}},    // the offset relative to its bone
        {pAnimated, "Tag", true, -1, {13.0f, 0.0f, 0.0f}},      // an offset without bone: node space
    };
    for (const oSCase& rCase : aCases)
    {
        EXPECT_EQ(oLocator.SetFromObject(rCase.m_pObject, oCString(rCase.m_pName)), rCase.m_bFound) << rCase.m_pName;
        EXPECT_EQ(oLocator.m_iBone, rCase.m_iBone) << rCase.m_pName;
        EXPECT_EQ(oLocator.m_pNode, m_pNode);
        oCMatrix4 m4World;
        oLocator.GetWorldMatrix(m4World);
        EXPECT_EQ(m4World.GetTranslation(), rCase.m_v3World) << rCase.m_pName;
    }
    // A bone index the matrices do not reach uses no bone.
    EXPECT_TRUE(oLocator.SetFromObject(pAnimated, oCString("Muzzle")));
    // The array shrinks after the lookup has stored bone 1, so the locator must check the index
    // against the matrices when it is asked for a position. Only offset and node remain: (0, 0, 1)
    // + (10, 0, 0).
    pAnimated->m_oModelPose.m_vBoneMatrices.Resize(1);
    oCMatrix4 m4World;
    oLocator.GetWorldMatrix(m4World);
    EXPECT_EQ(m4World.GetTranslation(), oCVec3(10.0f, 0.0f, 1.0f));

    // Setting a bare node drops the object, bone and offset of the last lookup, leaving the node's
    // transform as the only one.
    oLocator.SetNode(m_pNode);
    oCMatrix4 m4Untouched;
    // A marker value: if GetLocalMatrix wrote an identity matrix, this entry would turn from 7
    // into 1.
    m4Untouched.m_afValues[0] = 7.0f;
    oLocator.GetLocalMatrix(m4Untouched);
    EXPECT_EQ(m4Untouched.m_afValues[0], 7.0f) << "nothing written without bone or offset";
    oCMatrix4 m4In, m4Out;
    m4In.SetTranslation(oCVec3(1.0f, 2.0f, 3.0f));
    // Without a bone or an offset, locator space and node space are the same, so the matrix comes
    // through unchanged. The world version below adds only the node's 10 on x.
    oLocator.TransformToNodeSpace(m4Out, m4In);
    EXPECT_EQ(m4Out, m4In);
    oLocator.GetWorldMatrixOf(m4Out, m4In);
    EXPECT_EQ(m4Out.GetTranslation(), oCVec3(11.0f, 2.0f, 3.0f));
    ASSERT_TRUE(m_pNode->DeleteAllObjects());
    m_pGeometry->m_pSkeleton.Release();
    pSkeleton.Release();
}

namespace
{
// Records arrows and lines as (kind, start x, end x, end y, end z, width, colour r, g, b).
class oCLocatorDrawRecorder : public oIDebugDrawer
{
public:
    // Lines are kind 0 and arrows kind 1. The arrow's head size is stored as a tenth value after
    // the colour, and lines put 0 there so that all records have the same length.
    void DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor& a_cColor, float a_fWidth) override
    {
        Add(0.0f, a_v3From, a_v3To, a_cColor, a_fWidth, 0.0f);
    }
    // Strips and spheres are swallowed without a record, so drawing them would not change the
    // number of calls a test sees.
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override {}
    void DrawSphere(const oCVec3&, float, const oCColor&) override {}
    void DrawHeadedArrow(const oCVec3& a_v3From, const oCVec3& a_v3To, float a_fHead, const oCColor& a_cColor,
                         float a_fWidth) override
    {
        Add(1.0f, a_v3From, a_v3To, a_cColor, a_fWidth, a_fHead);
    }
    void Add(float a_fKind, const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor& c, float a_fWidth,
             float a_fHead)
    {
        m_vCalls.push_back({a_fKind, a_v3From.m_fX, a_v3To.m_fX, a_v3To.m_fY, a_v3To.m_fZ, a_fWidth, c.m_fR, c.m_fG,
                            c.m_fB, a_fHead});
    }
    std::vector<std::vector<float>> m_vCalls;
};
} // namespace

TEST_F(oCGraphicObjectTest, LocatorsDrawTheirScaledAxesAsArrowsAndUnitAxesAsLines)
{
    // The node at x = 10, scaled by 2 on every axis.
    oCMatrix4 m4;
    // The first three rows hold the axes and the last row the position.
    m4.SetRow(0, oCVec3(2, 0, 0));
    m4.SetRow(1, oCVec3(0, 2, 0));
    m4.SetRow(2, oCVec3(0, 0, 2));
    m4.SetRow(3, oCVec3(10, 0, 0));
    m_pNode->SetFromMatrix(m4);
    oS3dObjectLocator oLocator;
    oLocator.SetNode(m_pNode);
    oCLocatorDrawRecorder oDrawer;
    oLocator.DebugDraw(oDrawer);
    // The arrows come first, in the order z, x, y, and follow the scaled axes: the x arrow ends at
    // 10 + 2 = 12. The lines follow in the same order with length 1 whatever the scale, so the x
    // line ends at 11. The order of calls is part of what is checked.
    const std::vector<std::vector<float>> vExpected = {
        {1, 10, 10, 0, 2, 1, 0, 0, 0.5f, 0.2f},   {1, 10, 12, 0, 0, 1, 0.5f, 0, 0, 0.2f},
        {1, 10, 10, 2, 0, 1, 0, 0.5f, 0, 0.2f},   {0, 10, 10, 0, 1, 2, 0.5f, 0.5f, 1, 0},
        {0, 10, 11, 0, 0, 2, 1, 0.5f, 0.5f, 0}, {0, 10, 10, 1, 0, 2, 0.5f, 1, 0.5f, 0},
    };
    // Stops the test on a different number of calls, since the loop below indexes the recorded
    // calls by the expected count.
    ASSERT_EQ(oDrawer.m_vCalls.size(), vExpected.size());
    for (size_t i = 0; i < vExpected.size(); ++i)
        for (size_t j = 0; j < vExpected[i].size(); ++j)
            EXPECT_NEAR(oDrawer.m_vCalls[i][j], vExpected[i][j], 1e-5f) << i << " " << j;
}

TEST_F(oCGraphicObjectTest, GeometryComponentsAnswerBoneQueries)
{
    oCAnimGraphic3dObject oObject;
    oCTResourcePtr<oCSkeleton> pSkeleton = oNewDynamicResource(oCSkeleton::GetLibrary(), 0);
    pSkeleton->AddBone(oCString("root"));
    pSkeleton->AddBone(oCString("hand"));
    pSkeleton->AddBone(oCString("tip"));
    oCBasic3dGraphNode oNode;
    oNode.SetTranslation(oCVec3(10.0f, 0.0f, 0.0f));
    // This node is in no graph, so no graph run will refresh its world transform and it has to be
    // done by hand.
    oNode.UpdateWorldTransform();
    oCGoCptGeometry oComponent;
    oComponent.m_pObject = &oObject;
    oComponent.m_bReady = true;
    EXPECT_EQ(oComponent.GetGraphicObject(), &oObject);

    // Compares the raw bytes, which is stricter than comparing numbers: 0 and -0 would count as
    // different. That suits the check that a failed query has not written to its output.
    auto Same = [](const oCMatrix4& a_rA, const oCMatrix4& a_rB) { return std::memcmp(&a_rA, &a_rB, sizeof(a_rA)) == 0; };
    oCMatrix4 m4Untouched;
    m4Untouched.SetTranslation(oCVec3(7.0f, 7.0f, 7.0f));
    oCMatrix4 m4Out = m4Untouched;
    // No skeleton: false both ways, the output untouched.
    EXPECT_FALSE(oComponent.GetBoneMatrix(oCString("hand"), m4Out));
    // The node is set before the world query, so the missing skeleton and not a missing node is
    // the reason it fails.
    oComponent.m_pNode = &oNode;
    EXPECT_FALSE(oComponent.GetBoneWorldMatrix(oCString("hand"), m4Out));
    EXPECT_TRUE(Same(m4Out, m4Untouched));

    m_pGeometry->m_pSkeleton.Assign(pSkeleton.Get());
    oObject.SetGeometry(m_pGeometry.Get());
    // The skeleton knows three bones but the pose has two matrices, so "tip" can be found by name
    // at index 2 and still has nothing to return.
    oObject.m_oModelPose.m_vBoneMatrices.Resize(2); // the tip has no matrix
    oObject.m_oModelPose.m_vBoneMatrices[0].SetIdentity();
    oObject.m_oModelPose.m_vBoneMatrices[1].SetTranslation(oCVec3(0.0f, 1.0f, 0.0f));
    struct oSCase
    {
        const char* m_pBone;
        bool m_bReady;
        bool m_bFound;
    };
    const oSCase aCases[] = {
        {"hand", true, true}, {"root", true, true}, {"Hand", true, false}, // names are exact
        {"", true, false},    {"tip", true, false},                        // index past the matrices
        {"hand", false, false},                                            // not ready
    };
    for (const oSCase& rCase : aCases)
    {
        // The ready flag gates the query even for a bone that exists: "hand" succeeds in the first
        // case and fails in the last with nothing else changed.
        oComponent.m_bReady = rCase.m_bReady;
        m4Out = m4Untouched;
        EXPECT_EQ(oComponent.GetBoneMatrix(oCString(rCase.m_pBone), m4Out), rCase.m_bFound) << rCase.m_pBone;
        if (!rCase.m_bFound)
            EXPECT_TRUE(Same(m4Out, m4Untouched)) << rCase.m_pBone;
    }
    oComponent.m_bReady = true;
    ASSERT_TRUE(oComponent.GetBoneMatrix(oCString("hand"), m4Out));
    EXPECT_TRUE(Same(m4Out, oObject.m_oModelPose.m_vBoneMatrices[1]));
    // In the world: the bone first, then the node (0, 1, 0) + (10, 0, 0).
    ASSERT_TRUE(oComponent.GetBoneWorldMatrix(oCString("hand"), m4Out));
    EXPECT_EQ(m4Out.TransformPoint(oCVec3(0.0f, 0.0f, 0.0f)), oCVec3(10.0f, 1.0f, 0.0f));
    // The animation source's matrices are the ones in use.
    oSAnimModelPose oSource;
    // With one matrix in the source, "hand" at index 1 is out of reach although the object's own
    // pose still has it, while "root" at index 0 is found.
    oSource.m_vBoneMatrices.Resize(1);
    oObject.SetAnimSource(&oSource);
    EXPECT_FALSE(oComponent.GetBoneMatrix(oCString("hand"), m4Out)) << "the source holds one matrix";
    EXPECT_TRUE(oComponent.GetBoneMatrix(oCString("root"), m4Out));
    // Without a node the world query reads nothing.
    oComponent.m_pNode = nullptr;
    m4Out = m4Untouched;
    EXPECT_FALSE(oComponent.GetBoneWorldMatrix(oCString("root"), m4Out));
    EXPECT_TRUE(Same(m4Out, m4Untouched));
    // oSource ends before oObject does, so the object lets go of it first.
    oObject.SetAnimSource(nullptr);
    oObject.ClearGeometry();
    m_pGeometry->m_pSkeleton.Release();
    pSkeleton.Release();
}

namespace
{
// Finds the one bone owner by its name.
class oCOneObjectOwner : public oIGoPtrOwner
{
public:
    const oCTVector<oCGameObject*>& GetScopeRoot(const oSStringRef&) override { return oSharedEmptyGoArray(); }
    // The context argument is ignored and only the exact name "Hero" is answered; other names give
    // null.
    oCGameObject* FindGo(const oSStringRef& a_rName, const oSStringRef&) override
    {
        return a_rName.Equals(oSStringRef("Hero")) ? m_pObject : nullptr;
    }
    void ListContexts(oIGoPtrOwnerContextLister&) override {}
    oCGameObject* m_pObject = nullptr;
};
} // namespace

TEST_F(oCGraphicObjectTest, BoneFollowersFindBonesThroughTheGeometryComponentsInOrder)
{
    // "Hero" carries three geometry components: a plain object, an animated
    // one with bones "root", "" and "hand", and another animated one with
    // "hand" and "tail".
    oCTResourcePtr<oCSkeleton> apSkeletons[2] = {oNewDynamicResource(oCSkeleton::GetLibrary(), 0),
                                                 oNewDynamicResource(oCSkeleton::GetLibrary(), 0)};
    // The bone with the empty name takes index 1 and pushes "hand" to index 2. In the other
    // skeleton "hand" is 0, so the index found tells which component answered.
    for (const char* pName : {"root", "", "hand"})
        apSkeletons[0]->AddBone(oCString(pName));
    for (const char* pName : {"hand", "tail"})
        apSkeletons[1]->AddBone(oCString(pName));
    oCTResourcePtr<oCGeometry> apGeometries[2] = {oNewDynamicResource(oCGeometry::GetLibrary(), 0),
                                                  oNewDynamicResource(oCGeometry::GetLibrary(), 0)};
    oCGraphic3dObject oPlain;
    oCAnimGraphic3dObject aoAnimated[2];
    oCGoCptGeometry aoComponents[3];
    aoComponents[0].m_pObject = &oPlain;
    oCDynPosRotGo oHero;
    for (int i = 0; i < 2; ++i)
    {
        apGeometries[i]->m_pSkeleton.Assign(apSkeletons[i].Get());
        aoComponents[i + 1].m_pObject = &aoAnimated[i];
    }
    // The order of adding is the order in which a follower searches the components, and the
    // expected results below depend on it.
    for (oCGoCptGeometry& rComponent : aoComponents)
        oHero.AddComponent(&rComponent, oCString("Geometry"));
    oCOneObjectOwner oOwner;
    oOwner.m_pObject = &oHero;

    // Link does the lookup, so the owner, the path and the bone name must all be in place before
    // it is called.
    auto Follow = [&](const char* a_pBone, oCGoBoneFollow& a_rFollow) {
        a_rFollow.Init(&oOwner);
        a_rFollow.m_pBoneOwner.SetPath(oSStringRef("scene:Hero"));
        a_rFollow.m_sBoneName = oCString(a_pBone);
        a_rFollow.Link();
    };
    {
        // Before the objects hold skeletons no component offers bones.
        oCGoBoneFollow oFollow;
        // The skeletons already sit in the geometries, but no object has been given a geometry
        // yet, so the search finds no holder and the index stays at -1.
        Follow("hand", oFollow);
        EXPECT_EQ(oFollow.GetBoneIndex(), -1);
        EXPECT_EQ(aoComponents[1].GetActiveBoneHolder(), nullptr);
        EXPECT_EQ(aoComponents[0].GetActiveBoneHolder(), nullptr) << "a plain object holds no bones";
        oFollow.Unlink();
    }
    for (int i = 0; i < 2; ++i)
        aoAnimated[i].SetGeometry(apGeometries[i].Get());
    struct oSCase
    {
        const char* m_pBone;
        std::int32_t m_iIndex;
        int m_iComponent; // -1: none
    };
    const oSCase aCases[] = {
        {"hand", 2, 1},   // in both skeletons: the first component in order
        {"tail", 1, 2},   // only the last component knows it
        {"root", 0, 1},   //
        {"wing", -1, -1}, // no skeleton knows it
        {"", -1, -1},     // never, though a bone carries the empty name
        {"Hand", -1, -1}, // names are exact
    };
    for (const oSCase& rCase : aCases)
    {
        oCGoBoneFollow oFollow;
        Follow(rCase.m_pBone, oFollow);
        EXPECT_EQ(oFollow.GetBoneIndex(), rCase.m_iIndex) << rCase.m_pBone;
        EXPECT_EQ(oFollow.GetBoneHolder(),
                  rCase.m_iComponent < 0 ? nullptr : aoComponents[rCase.m_iComponent].GetActiveBoneHolder())
            << rCase.m_pBone;
        EXPECT_EQ(oFollow.IsValid(), rCase.m_iIndex != -1) << rCase.m_pBone;
        // Each follower is unlinked before it goes out of scope, so that no link to the hero or
        // its components outlasts it.
        oFollow.Unlink();
    }
    {
        // The pose the follower reads is the animated object's, at its node.
        oCBasic3dGraphNode oNode;
        oNode.SetTranslation(oCVec3(10.0f, 0.0f, 0.0f));
        oNode.UpdateWorldTransform();
        aoComponents[2].m_pNode = &oNode;
        // SetGeometry gave this object a pose with a matrix for each of its two bones, so index 1,
        // "tail", can be written. The follower then reads (0, 2, 0) from the bone plus (10, 0, 0)
        // from the node.
        aoAnimated[1].m_oModelPose.m_vBoneMatrices[1].SetTranslation(oCVec3(0.0f, 2.0f, 0.0f));
        oCGoBoneFollow oFollow;
        Follow("tail", oFollow);
        EXPECT_EQ(oFollow.GetBonePosition(), oCVec3(10.0f, 2.0f, 0.0f));
        oIGoBoneHolder* pHolder = aoComponents[2].GetActiveBoneHolder();
        oCMatrix4 m4;
        // Index 2 is the first one beyond the two bones, and -1 is what a failed bone search
        // yields; the holder must refuse both.
        EXPECT_FALSE(pHolder->GetBonePose(2, m4)) << "past the pose";
        EXPECT_FALSE(pHolder->GetBonePose(-1, m4));
        oFollow.Unlink();
        // oNode is local to this block, so the component must drop its address before the block
        // ends.
        aoComponents[2].m_pNode = nullptr;
    }
    // The components and the objects they point to are locals of this test, so they are taken off
    // the hero and cut loose from their objects before any of them is destroyed.
    for (oCGoCptGeometry& rComponent : aoComponents)
    {
        oHero.RemoveComponent(&rComponent);
        rComponent.m_pObject = nullptr;
    }
    for (int i = 0; i < 2; ++i)
    {
        aoAnimated[i].ClearGeometry();
        apGeometries[i]->m_pSkeleton.Release();
    }
}
