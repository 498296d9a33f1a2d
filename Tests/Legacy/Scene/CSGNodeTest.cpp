#include "KSceneTestHelpers.h"

#include "Kernel/Hash/oHash.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Scene/DODezedid.h"

#include <cmath>
#include <cstring>

namespace
{
// One node of a test scene: its parent (-1 the root), flags, x position and
// whether it holds a geometry (the sample atomic).
struct SSceneNodeSpec
{
    int m_iParent = -1;
    std::uint16_t m_uFlags = 0;
    float m_fX = 0.0f;
    bool m_bGeometry = true;
};

// The root (11, 1, 0) and nodes (11, 3, i) named "N<i>", each with geometry
// (10, 2, i); children are listed in the order given.
std::vector<oSLegacyClassRecords> SceneLevel(const std::vector<SSceneNodeSpec>& a_rNodes)
{
    const auto NodeRef = [](int a_i) { return a_i < 0 ? oLegacyRef(11, 1) : oLegacyRef(11, 3, std::uint32_t(a_i)); };
    const auto FirstChild = [&a_rNodes, &NodeRef](int a_iParent) {
        for (std::size_t i = 0; i < a_rNodes.size(); ++i)
            if (a_rNodes[i].m_iParent == a_iParent)
                return NodeRef(int(i));
        return oLegacyNoRef;
    };
    const auto NextSibling = [&a_rNodes, &NodeRef](std::size_t a_i) {
        for (std::size_t j = a_i + 1; j < a_rNodes.size(); ++j)
            if (a_rNodes[j].m_iParent == a_rNodes[a_i].m_iParent)
                return NodeRef(int(j));
        return oLegacyNoRef;
    };
    oSLegacyClassRecords oRoot{11, 1, 1, 1, 0, {oLegacyBranchData(KSceneLeaf(oLegacyNoRef), FirstChild(-1))}};
    oSLegacyClassRecords oNodes{11, 3, std::uint16_t(a_rNodes.size()), 2, 0, {}};
    oSLegacyClassRecords oGeometries{10, 2, std::uint16_t(a_rNodes.size()), 2, 0, {}};
    for (std::size_t i = 0; i < a_rNodes.size(); ++i)
    {
        const SSceneNodeSpec& r = a_rNodes[i];
        oNodes.m_vObjects.push_back(
            oLegacyNodeData(KSceneLeaf(NodeRef(r.m_iParent), NextSibling(i), r.m_uFlags, r.m_fX), FirstChild(int(i)),
                            r.m_bGeometry ? oLegacyRef(10, 2, std::uint32_t(i)) : oLegacyNoRef, "N" + std::to_string(i)));
        oGeometries.m_vObjects.push_back(KSceneGeometry("Geometry" + std::to_string(i)));
    }
    return {oRoot, oNodes, oGeometries};
}

// One view plane n . c > d + r.
void ScenePlane(float a_fNx, float a_fDistance)
{
    oSPlaneSet& rPlanes = KGetSceneGameLayer().m_oViewPlanes;
    rPlanes.m_aPlanes[0].m_v3Normal = oCVec3(a_fNx, 0.0f, 0.0f);
    rPlanes.m_aPlanes[0].m_fDistance = a_fDistance;
    rPlanes.m_uCount = 1;
}

class CSGNodeTest : public KSceneTest
{
public:
    CNode* Node(int a_i) const { return Object<CNode>(11, 3, std::uint32_t(a_i)); }
    CSGRootNode* Root() const { return Object<CSGRootNode>(11, 1); }
    // Traverses the scene at frame a_uFrame and answers the nodes stamped with
    // it.
    std::vector<int> TraverseAt(std::uint16_t a_uFrame, int a_iCount) const
    {
        KSceneFrameCounter() = a_uFrame;
        Root()->Traverse(nullptr, nullptr);
        std::vector<int> v;
        for (int i = 0; i < a_iCount; ++i)
            if (Node(i)->m_uStamp == a_uFrame)
                v.push_back(i);
        return v;
    }
};
} // namespace

TEST_F(CSGNodeTest, LevelRecordsBuildTheTreeHangFramesAndAtomicsAndTellTheMirror)
{
    const std::vector<oSLegacyClassRecords> vLevel = {
        {11, 1, 1, 1, 0, {oLegacyBranchData(KSceneLeaf(oLegacyNoRef), oLegacyRef(11, 2))}},
        {11, 2, 1, 2, 0,
         {oLegacySectorRootData(KSceneLeaf(oLegacyRef(11, 1)), oLegacyRef(11, 3), oLegacyNoRef, "Sector",
                                oLegacyRef(11, 1))}},
        {11, 3, 1, 2, 0,
         {oLegacyNodeData(KSceneLeaf(oLegacyRef(11, 2), oLegacyNoRef, 0, 5.0f), oLegacyNoRef, oLegacyRef(10, 2), "CRATE")}},
        {10, 2, 1, 2, 0, {KSceneGeometry(oGfxSampleAtomicPath)}},
    };
    ASSERT_EQ(1, LoadLevel(vLevel));
    CSGRootNode* pRoot = Object<CSGRootNode>(11, 1);
    CSGSectorRoot* pSector = Object<CSGSectorRoot>(11, 2);
    CNode* pCrate = Object<CNode>(11, 3);
    CGeometry* pGeometry = Object<CGeometry>(10, 2);
    ASSERT_TRUE(pRoot && pSector && pCrate && pGeometry);
    EXPECT_EQ(pSector, pRoot->m_pFirstChild);
    EXPECT_EQ(pRoot, pSector->m_pParent);
    EXPECT_EQ(pRoot, pSector->m_pCompanion);
    EXPECT_EQ(pCrate, pSector->m_pFirstChild);
    EXPECT_STREQ("CRATE", pCrate->GetName());
    EXPECT_EQ(0, pCrate->m_uStamp);
    EXPECT_EQ(pGeometry, pCrate->m_pGeometries);
    // Frames: the crate's under the sector root's, the whole tree under the
    // root's frame; the atomic on the crate's frame.
    EXPECT_EQ(&pSector->GetFrame()->m_oObject, pCrate->GetFrame()->m_oObject.m_pParent);
    EXPECT_EQ(pRoot->GetFrame(), pCrate->GetFrame()->m_pRoot);
    ASSERT_NE(nullptr, pGeometry->GetAtomic());
    EXPECT_EQ(pCrate->GetFrame(), GfxAtomicGetFrame(pGeometry->GetAtomic()));
    EXPECT_EQ(oStringHashNoCase(oGfxSampleAtomicPath, std::strlen(oGfxSampleAtomicPath), 1), pGeometry->GetNameHash());
    EXPECT_EQ((KSceneStrings{"Bridge.Resolve(LegacyGfx\\Sample.atomic,0)", "Bridge.Resolve(LegacyGfx\\Sample.atomic,1)",
                             "Bridge.Register", "Mirror.Create(#1)", "Mirror.Attach(#1,Sector,255)",
                             "Mirror.Attach(Sector,CRATE,255)"}),
              KTakeRecordedCalls());

    // World matrices come on demand, along the whole chain of parents.
    SetNodeMatrixPosition(pSector, GfxVector3{2.0f, 0.0f, 0.0f});
    EXPECT_FALSE(pCrate->IsHierarchyClean());
    pCrate->UpdateWorldMatrix();
    EXPECT_FLOAT_EQ(7.0f, pCrate->GetWorldMatrix()->m_vPos.x);
    EXPECT_FLOAT_EQ(2.0f, pSector->GetWorldMatrix()->m_vPos.x);

    // The traversal stamps the crate while its geometry's sphere (the sample's
    // centre (1, 0.5, 0), radius 1.1191, at x = 7: centre x = 8) is inside.
    ScenePlane(1.0f, 6.0f);
    KSceneFrameCounter() = 3;
    pRoot->Traverse(nullptr, nullptr);
    EXPECT_EQ(0, pCrate->m_uStamp);
    EXPECT_EQ(0, pSector->m_uStamp); // the sector root holds no geometry: never stamped
    EXPECT_EQ(3, pRoot->m_uStamp);
    const float fRadius = pGeometry->GetAtomic()->m_oWorldSphere.m_fRadius;
    EXPECT_FLOAT_EQ(8.0f, pGeometry->GetAtomic()->m_oWorldSphere.m_vCentre.x);
    ASSERT_EQ(8.0f, (8.0f - fRadius) + fRadius);
    ScenePlane(1.0f, 8.0f - fRadius); // touching the plane is inside
    KSceneFrameCounter() = 4;
    pRoot->Traverse(nullptr, nullptr);
    EXPECT_EQ(4, pCrate->m_uStamp);
    EXPECT_TRUE(pCrate->IsVisibleThisFrame());

    // Releasing the level tells the mirror and the bridge.
    KTakeRecordedCalls();
    m_pLoader.reset();
    const KSceneStrings vCalls = KTakeRecordedCalls();
    EXPECT_EQ(1, std::count(vCalls.begin(), vCalls.end(), "Bridge.Unregister"));
    EXPECT_EQ(1, std::count(vCalls.begin(), vCalls.end(), "Mirror.Release(CRATE)"));
}

TEST_F(CSGNodeTest, TraversalStampsByHiddenFlagsCullingModesAndPlanes)
{
    // x = 100 is outside the plane x <= 10 in every case.
    struct SCase
    {
        const char* m_pName;
        std::vector<SSceneNodeSpec> m_vNodes;
        std::vector<int> m_vStamped;
    };
    const std::vector<SCase> vCases = {
        {"visible child under a hidden branch", {{-1, 0x2, 0.0f}, {0, 0, 0.0f}}, {}},
        {"culled node still traverses its children", {{-1, 0, 100.0f}, {0, 0, -100.0f}}, {1}},
        {"no geometry in modes 0-3 is never stamped",
         {{-1, 0x00, 0.0f, false}, {-1, 0x08, 0.0f, false}, {-1, 0x10, 0.0f, false}, {-1, 0x18, 0.0f, false}},
         {}},
        {"never-culled modes stamp outside the planes", {{-1, 0x10, 100.0f}, {-1, 0x18, 100.0f}, {-1, 0x00, 100.0f}}, {0, 1}},
        {"static and dynamic nodes inside", {{-1, 0x08, 0.0f}, {-1, 0x00, 0.0f}}, {0, 1}},
    };
    for (const SCase& rCase : vCases)
    {
        ASSERT_EQ(1, LoadLevel(SceneLevel(rCase.m_vNodes))) << rCase.m_pName;
        ScenePlane(1.0f, 10.0f);
        EXPECT_EQ(rCase.m_vStamped, TraverseAt(7, int(rCase.m_vNodes.size()))) << rCase.m_pName;
    }
    // Without planes every geometry is visible.
    ASSERT_EQ(1, LoadLevel(SceneLevel({{-1, 0, 1000.0f}})));
    KGetSceneGameLayer().m_oViewPlanes.m_uCount = 0;
    EXPECT_EQ(std::vector<int>{0}, TraverseAt(9, 1));
}

TEST_F(CSGNodeTest, AStaticNodeComputesItsBoundsOnceAfterLoad)
{
    ASSERT_EQ(1, LoadLevel(SceneLevel({{-1, 0x08, 0.0f}, {-1, 0x00, 0.0f}})));
    ScenePlane(1.0f, 10.0f);
    EXPECT_EQ((std::vector<int>{0, 1}), TraverseAt(5, 2));
    // Both move far out: the dynamic node follows, the static one keeps the
    // bounds of its first traversal.
    SetNodeMatrixPosition(Node(0), GfxVector3{100.0f, 0.0f, 0.0f});
    SetNodeMatrixPosition(Node(1), GfxVector3{100.0f, 0.0f, 0.0f});
    EXPECT_EQ(std::vector<int>{0}, TraverseAt(6, 2));
    EXPECT_EQ(std::vector<int>{0}, TraverseAt(7, 2));

    // Before its first traversal a static node's stamp is 0; the first one
    // stamps 65535 and then the frame when visible.
    ASSERT_EQ(1, LoadLevel(SceneLevel({{-1, 0x08, 100.0f}})));
    EXPECT_EQ(0, Node(0)->m_uStamp);
    ScenePlane(1.0f, 10.0f);
    EXPECT_TRUE(TraverseAt(5, 1).empty());
    EXPECT_EQ(65535, Node(0)->m_uStamp);
}

TEST_F(CSGNodeTest, ADynamicNodesBoundsCopyFollowsEveryChangeOfItsSphere)
{
    // Node 0 under the root, node 1 below it, node 2 (no geometry) moved far
    // out to x = 100 (world matrices come with the first traversal); the
    // plane keeps x <= 10. After two frames node 1 tests the copy
    // of its sphere; each change below takes node 1's sphere out of view.
    struct SCase
    {
        const char* m_pName;
        void (*m_pfnChange)(CSGNodeTest& a_rTest);
        std::vector<int> m_vStamped;
    };
    const std::vector<SCase> vCases = {
        {"its frame moved", [](CSGNodeTest& t) { SetNodeMatrixPosition(t.Node(1), GfxVector3{100.0f, 0.0f, 0.0f}); }, {0}},
        {"its parent's frame moved", [](CSGNodeTest& t) { SetNodeMatrixPosition(t.Node(0), GfxVector3{100.0f, 0.0f, 0.0f}); },
         {}},
        {"the library moved its frame",
         [](CSGNodeTest& t) {
             const GfxVector3 v{100.0f, 0.0f, 0.0f};
             GfxFrameTranslate(t.Node(1)->GetFrame(), &v);
         },
         {0}},
        {"moved while hidden, the dirty list emptied, shown again",
         [](CSGNodeTest& t) {
             t.Node(1)->m_uFlags |= CSGLeaf::FlagHidden;
             SetNodeMatrixPosition(t.Node(1), GfxVector3{100.0f, 0.0f, 0.0f});
             t.TraverseAt(7, 3);
             KSceneFlushDirtyFrames();
             t.Node(1)->m_uFlags &= std::uint16_t(~CSGLeaf::FlagHidden);
         },
         {0}},
        {"hung under a node far out",
         [](CSGNodeTest& t) {
             t.Node(0)->RemoveChild(t.Node(1));
             t.Node(2)->AddChild(t.Node(1));
         },
         {0}},
        {"its atomic hung on a frame far out",
         [](CSGNodeTest& t) { GfxAtomicSetFrame(t.Node(1)->m_pGeometries->GetAtomic(), t.Node(2)->GetFrame()); }, {0}},
        {"its geometry removed", [](CSGNodeTest& t) { t.Node(1)->RemoveGeometry(t.Node(1)->m_pGeometries); }, {0}},
    };
    for (const SCase& rCase : vCases)
    {
        ASSERT_EQ(1, LoadLevel(SceneLevel({{-1, 0, 0.0f}, {0, 0, 0.0f}, {-1, 0, 0.0f, false}}))) << rCase.m_pName;
        SetNodeMatrixPosition(Node(2), GfxVector3{100.0f, 0.0f, 0.0f});
        ScenePlane(1.0f, 10.0f);
        EXPECT_EQ((std::vector<int>{0, 1}), TraverseAt(5, 3)) << rCase.m_pName;
        KSceneFlushDirtyFrames();
        EXPECT_EQ((std::vector<int>{0, 1}), TraverseAt(6, 3)) << rCase.m_pName;
        KSceneFlushDirtyFrames();
        ASSERT_EQ(GfxBoundsEpoch(), Node(1)->m_uBoundsEpoch) << rCase.m_pName; // the copy is in use
        rCase.m_pfnChange(*this);
        EXPECT_EQ(rCase.m_vStamped, TraverseAt(8, 3)) << rCase.m_pName;
        KSceneFlushDirtyFrames();
        EXPECT_EQ(rCase.m_vStamped, TraverseAt(9, 3)) << rCase.m_pName;
    }
}

TEST_F(CSGNodeTest, ChildrenAreAddedAtTheHeadAndMarkedOnesCollected)
{
    ASSERT_EQ(1, LoadLevel(SceneLevel({{-1, 0x4}, {-1}, {-1, 0x4}, {-1, 0x4}, {-1}})));
    CSGLeaf* apOut[4] = {};
    // The file lists the root's children 0 to 4; with capacity 2 the first
    // two marked ones are collected.
    ASSERT_EQ(2, Root()->CollectMarkedChildren(apOut, 2));
    EXPECT_EQ(Node(0), apOut[0]);
    EXPECT_EQ(Node(2), apOut[1]);
    EXPECT_EQ(0, Node(0)->CollectMarkedChildren(apOut, 4));

    // Taken off and added A, B, C, they are listed C, B, A, frames and mirror
    // following.
    for (int i : {0, 1, 2})
        Root()->RemoveChild(Node(i));
    EXPECT_EQ(nullptr, Node(0)->GetFrame()->m_oObject.m_pParent);
    KTakeRecordedCalls();
    for (int i : {0, 1, 2})
        Root()->AddChild(Node(i));
    EXPECT_EQ((KSceneStrings{"Mirror.Attach(#1,N0,255)", "Mirror.Attach(#1,N1,255)", "Mirror.Attach(#1,N2,255)"}),
              KTakeRecordedCalls());
    EXPECT_EQ(Node(2), Root()->m_pFirstChild);
    EXPECT_EQ(Node(1), Node(2)->m_pNext);
    EXPECT_EQ(Node(0), Node(1)->m_pNext);
    EXPECT_EQ(Node(3), Node(0)->m_pNext);
    EXPECT_EQ(&Root()->GetFrame()->m_oObject, Node(0)->GetFrame()->m_oObject.m_pParent);
    // A leaf that already hangs somewhere, or an ancestor, is refused.
    Node(4)->AddChild(Node(3));
    Node(0)->AddChild(Root());
    EXPECT_EQ(Root(), Node(3)->m_pParent);
    EXPECT_EQ(nullptr, Node(0)->m_pFirstChild);
    Root()->DetachAllChildren();
    EXPECT_EQ(nullptr, Root()->m_pFirstChild);
    EXPECT_EQ(nullptr, Node(3)->m_pParent);
    EXPECT_EQ(5u, Calls("Mirror.Detach").size());
}

TEST_F(CSGNodeTest, SavesWriteTheirRecordSizes)
{
    ASSERT_EQ(1, LoadLevel({{11, 1, 1, 1, 0, {oLegacyBranchData(KSceneLeaf(oLegacyNoRef), oLegacyNoRef)}},
                            {11, 2, 1, 2, 0, {oLegacySectorRootData(KSceneLeaf(oLegacyNoRef), oLegacyNoRef, oLegacyNoRef, "S", 7)}},
                            {11, 3, 1, 2, 0, {oLegacyNodeData(KSceneLeaf(oLegacyNoRef), oLegacyNoRef, oLegacyNoRef, "N")}},
                            {11, 8, 1, 2, 0, {oLegacyLeafData(KSceneLeaf(oLegacyNoRef, oLegacyNoRef, 0x1234, 3.0f))}},
                            {11, 9, 1, 2, 0, {oLegacyBranchData(KSceneLeaf(oLegacyNoRef), oLegacyNoRef)}}}));
    struct SCase
    {
        std::uint32_t m_uClassId;
        int m_iBytes;
    };
    for (const SCase& rCase : {SCase{8, 75}, SCase{9, 79}, SCase{1, 79}, SCase{3, 0}, SCase{2, 4}})
    {
        IKSerializable* pObject = Object<IKSerializable>(11, rCase.m_uClassId);
        ASSERT_NE(nullptr, pObject);
        KMemBytes oOut({});
        EXPECT_EQ(1, pObject->Save(&oOut.m_oFile, 4));
        EXPECT_EQ(std::size_t(rCase.m_iBytes), oOut.Used().size()) << rCase.m_uClassId;
    }
    // The leaf's record reads back as written (the stored words are kept
    // without a reader).
    KMemBytes oOut({});
    Object<CSGLeaf>(11, 8)->Save(&oOut.m_oFile, 4);
    EXPECT_EQ(oLegacyLeafData(KSceneLeaf(oLegacyNoRef, oLegacyNoRef, 0x1234, 3.0f)), oOut.Used());
}

TEST_F(CSGNodeTest, DamagedRecordsFailTheLoad)
{
    const auto Name = [](int a_iLength) {
        return oLegacyNodeData(KSceneLeaf(oLegacyNoRef), oLegacyNoRef, oLegacyNoRef, std::string(std::size_t(a_iLength), 'n'));
    };
    struct SCase
    {
        const char* m_pName;
        std::vector<oSLegacyClassRecords> m_vLevel;
        int m_iResult;
    };
    const std::vector<SCase> vCases = {
        {"name of 149", {{11, 3, 1, 2, 0, {Name(149)}}}, 1},
        {"name of 150", {{11, 3, 1, 2, 0, {Name(150)}}}, CKLoadingManager::ErrBadFile},
        {"name of 0", {{11, 3, 1, 2, 0, {oLegacyNodeData(KSceneLeaf(oLegacyNoRef), oLegacyNoRef, oLegacyNoRef, "", 0)}}}, 1},
        {"negative name", {{11, 3, 1, 2, 0, {oLegacyNodeData(KSceneLeaf(oLegacyNoRef), oLegacyNoRef, oLegacyNoRef, "", -5)}}}, 1},
        {"record cut short", {{11, 3, 1, 2, 0, {std::vector<std::uint8_t>(40, 0)}}}, CKLoadingManager::ErrBadFile},
        // A matrix value that is not finite (a level file's inverted bytes).
        {"matrix position NaN",
         {{11, 3, 1, 2, 0,
           {oLegacyNodeData(KSceneLeaf(oLegacyNoRef, oLegacyNoRef, 0, std::nanf("")), oLegacyNoRef, oLegacyNoRef, "A")}}},
         CKLoadingManager::ErrBadFile},
        {"matrix position infinite",
         {{11, 3, 1, 2, 0,
           {oLegacyNodeData(KSceneLeaf(oLegacyNoRef, oLegacyNoRef, 0, -INFINITY), oLegacyNoRef, oLegacyNoRef, "A")}}},
         CKLoadingManager::ErrBadFile},
        {"matrix position large but finite",
         {{11, 3, 1, 2, 0,
           {oLegacyNodeData(KSceneLeaf(oLegacyNoRef, oLegacyNoRef, 0, 3.0e38f), oLegacyNoRef, oLegacyNoRef, "A")}}},
         1},
        {"children list loops",
         {{11, 1, 1, 1, 0, {oLegacyBranchData(KSceneLeaf(oLegacyNoRef), oLegacyRef(11, 3, 0))}},
          {11, 3, 2, 2, 0,
           {oLegacyNodeData(KSceneLeaf(oLegacyRef(11, 1), oLegacyRef(11, 3, 1)), oLegacyNoRef, oLegacyNoRef, "A"),
            oLegacyNodeData(KSceneLeaf(oLegacyRef(11, 1), oLegacyRef(11, 3, 0)), oLegacyNoRef, oLegacyNoRef, "B")}}},
         CKLoadingManager::ErrBadFile},
        {"a leaf outside a looping list is released",
         {{11, 9, 1, 2, 0, {oLegacyBranchData(KSceneLeaf(oLegacyNoRef), oLegacyRef(11, 3, 1))}},
          {11, 3, 3, 2, 0,
           {oLegacyNodeData(KSceneLeaf(oLegacyRef(11, 9)), oLegacyNoRef, oLegacyNoRef, "C"),
            oLegacyNodeData(KSceneLeaf(oLegacyRef(11, 9), oLegacyRef(11, 3, 2)), oLegacyNoRef, oLegacyNoRef, "A"),
            oLegacyNodeData(KSceneLeaf(oLegacyRef(11, 9), oLegacyRef(11, 3, 1)), oLegacyNoRef, oLegacyNoRef, "B")}}},
         CKLoadingManager::ErrBadFile},
        {"parents loop",
         {{11, 3, 2, 2, 0,
           {oLegacyNodeData(KSceneLeaf(oLegacyRef(11, 3, 1)), oLegacyRef(11, 3, 1), oLegacyNoRef, "A"),
            oLegacyNodeData(KSceneLeaf(oLegacyRef(11, 3, 0)), oLegacyRef(11, 3, 0), oLegacyNoRef, "B")}}},
         CKLoadingManager::ErrBadFile},
        {"child of another parent",
         {{11, 1, 1, 1, 0, {oLegacyBranchData(KSceneLeaf(oLegacyNoRef), oLegacyRef(11, 3, 0))}},
          {11, 3, 1, 2, 0, {oLegacyNodeData(KSceneLeaf(oLegacyNoRef), oLegacyNoRef, oLegacyNoRef, "A")}}},
         CKLoadingManager::ErrBadFile},
        {"geometry list loops",
         {{11, 3, 1, 2, 0, {oLegacyNodeData(KSceneLeaf(oLegacyNoRef), oLegacyNoRef, oLegacyRef(10, 2), "A")}},
          {10, 2, 1, 2, 0, {KSceneGeometry("G", oLegacyRef(10, 2))}}},
         CKLoadingManager::ErrBadFile},
    };
    for (const SCase& rCase : vCases)
        EXPECT_EQ(rCase.m_iResult, LoadLevel(rCase.m_vLevel)) << rCase.m_pName;
    ASSERT_EQ(1, LoadLevel({{11, 3, 1, 2, 0, {Name(3)}}}));
    EXPECT_STREQ("nnn", Node(0)->GetName());
}

TEST_F(CSGNodeTest, NodeFrameRotationsKeepOrTurnThePosition)
{
    ASSERT_EQ(1, LoadLevel(SceneLevel({{-1, 0, 4.0f}})));
    CNode* pNode = Node(0);
    const GfxMatrix& rModel = pNode->GetFrame()->m_oModel;
    // Replacing the rotation keeps the position; x turns to -z about y.
    SetNodeRotation(pNode, GfxVector3{0.0f, 2.0f, 0.0f}, 90.0f);
    EXPECT_FLOAT_EQ(4.0f, rModel.m_vPos.x);
    EXPECT_NEAR(-1.0f, rModel.m_vRight.z, 1e-6f);
    // Turning about its own axes goes before the local matrix: the position
    // stays, the axes turn on.
    RotateNodeFrame(pNode, GfxVector3{0.0f, 1.0f, 0.0f}, 90.0f);
    EXPECT_FLOAT_EQ(4.0f, rModel.m_vPos.x);
    EXPECT_NEAR(-1.0f, rModel.m_vRight.x, 1e-6f);
    // From-to: the at axis (z) turned onto x; nothing for equal or zero
    // directions.
    SetNodeMatrix(pNode, GfxMatrix{{1, 0, 0}, 0x20003, {0, 1, 0}, 0, {0, 0, 1}, 0, {4, 0, 0}, 0});
    pNode->RotateFromTo(GfxVector3{0.0f, 0.0f, 1.0f}, GfxVector3{3.0f, 0.0f, 0.0f});
    EXPECT_NEAR(1.0f, rModel.m_vAt.x, 1e-5f);
    EXPECT_FLOAT_EQ(4.0f, rModel.m_vPos.x);
    const GfxMatrix oBefore = rModel;
    pNode->RotateFromTo(GfxVector3{1.0f, 0.0f, 0.0f}, GfxVector3{1.0f, 0.0f, 0.0f});
    pNode->RotateFromTo(GfxVector3{0.0f, 0.0f, 0.0f}, GfxVector3{1.0f, 0.0f, 0.0f});
    EXPECT_EQ(0, std::memcmp(&oBefore, &rModel, sizeof oBefore));
    // About a pivot: the point at the pivot stays there.
    pNode->RotateFromToAbout(GfxVector3{1.0f, 0.0f, 0.0f}, GfxVector3{0.0f, 0.0f, 1.0f}, GfxVector3{4.0f, 0.0f, 0.0f});
    EXPECT_NEAR(4.0f, rModel.m_vPos.x, 1e-5f);
    EXPECT_NEAR(0.0f, rModel.m_vPos.z, 1e-5f);
}
