/*
 * Checks the merge-mesh cook config from its clustering arithmetic up to the gathering of items
 * from a level. The first tests hand made-up items straight to oClusterMergeItems, which fills the
 * cluster list and writes a cluster index back into the items. The drawing test sets up groups by
 * hand and compares the recorded drawer calls. The settings tests run with the process-wide
 * resource root pointed at a test folder, so that root has to be put back afterwards. The
 * collection tests place a small geometry in the library, add objects that refer to it to a level,
 * and let the config group their meshes by material.
 */
#include "Common/Files/oFilesTestFolder.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Files/oResourceRoot.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaCall.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCStaticMeshGO.h"
#include "Engine/Resources/ResourcesTestHolder.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/Editor/oCMergeMeshCookConfigGo.h"
#include "Engine/Editor/oMergeMeshClusters.h"
#include "Engine/Resources/oSCookContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Gives the item the same bounds position and object position, and sets no object on it. Such
// items suit the clustering and drawing tests, but not ItemNames, which reads the name through the
// item's object.
oSMergeItem MakeItem(float a_fX, float a_fY, float a_fZ, std::uint32_t a_uVertices)
{
    oSMergeItem oItem;
    oItem.m_uVertexCount = a_uVertices;
    const float af[3] = {a_fX, a_fY, a_fZ};
    for (int i = 0; i < 3; ++i)
        oItem.m_afPosition[i] = oItem.m_afObjectPosition[i] = af[i];
    return oItem;
}

// The member counts of the clusters that have members: an item that no
// cluster takes in a refinement pass starts a new one, and the cluster it
// left stays, empty.
std::vector<std::size_t> MemberCounts(const std::vector<oSMergeCluster>& a_rvClusters)
{
    // The counts keep the order of the cluster list, so a comparison with an expected list also
    // checks which cluster came first.
    std::vector<std::size_t> vCounts;
    for (const oSMergeCluster& rCluster : a_rvClusters)
        if (!rCluster.m_vuMembers.empty())
            vCounts.push_back(rCluster.m_vuMembers.size());
    return vCounts;
}

// Runs a table of item lists through clustering and then checks that items and clusters agree with
// each other in both directions.
TEST(oMergeMeshClusters, SeedingAndRefinementFollowTheRadiusAndTheVertexLimit)
{
    struct oSCase
    {
        const char* m_pWhat;
        std::vector<oSMergeItem> m_vItems;
        std::uint32_t m_uLimit;
        float m_fRadius;
        std::vector<std::size_t> m_vExpected;
    };
    // An item has room in a cluster while the sum stays strictly below the limit: 100 + 100 fits
    // under 250 but not under 200. Distance is tested apart from that, so 60 units against a
    // radius of 50 splits two items of one vertex each. In the case of the two pairs the near
    // items are not neighbours in the list: items 0 and 2 belong together, and so do 1 and 3.
    const oSCase aCases[] = {
        {"limit 0: every item alone", {MakeItem(0, 0, 0, 1), MakeItem(1, 0, 0, 1), MakeItem(2, 0, 0, 1)}, 0, 50.0f,
         {1, 1, 1}},
        {"100 + 100 below 250: one cluster", {MakeItem(0, 0, 0, 100), MakeItem(10, 0, 0, 100)}, 250, 50.0f, {2}},
        {"100 + 100 is not below 200", {MakeItem(0, 0, 0, 100), MakeItem(10, 0, 0, 100)}, 200, 50.0f, {1, 1}},
        {"farther than the radius", {MakeItem(0, 0, 0, 1), MakeItem(60, 0, 0, 1)}, 1000, 50.0f, {1, 1}},
        {"a first item larger than the limit still starts a cluster", {MakeItem(0, 0, 0, 5000)}, 10, 50.0f, {1}},
        {"two near pairs far apart", {MakeItem(0, 0, 0, 1), MakeItem(200, 0, 0, 1), MakeItem(1, 0, 0, 1),
                                      MakeItem(201, 0, 0, 1)},
         1000, 50.0f, {2, 2}},
        // Stored counts summed in 32 bits would wrap below the limit.
        {"huge counts never wrap into room", {MakeItem(0, 0, 0, 0x80000000u), MakeItem(1, 0, 0, 0x80000000u)},
         0xFFFFFFFFu, 50.0f, {1, 1}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pWhat);
        // The table is const while clustering writes m_uCluster into the items, so each case works
        // on its own copy.
        std::vector<oSMergeItem> vItems = rCase.m_vItems;
        std::vector<oSMergeCluster> vClusters;
        oSMergeClusterSettings oSettings;
        oSettings.m_uMaxVertexCluster = rCase.m_uLimit;
        oSettings.m_fRadiusMaxCluster = rCase.m_fRadius;
        EXPECT_GE(oClusterMergeItems(vItems, vClusters, oSettings), 1u) << "the first pass always runs";
        EXPECT_EQ(MemberCounts(vClusters), rCase.m_vExpected);
        // Three seeds that lose their items to three new clusters give 6 entries. As a pass of
        // this kind adds one cluster per item, a size of twice the item count also means that
        // exactly one pass ran.
        if (rCase.m_uLimit == 0)
            EXPECT_EQ(vClusters.size(), 2 * vItems.size()) << "the seeds stay, emptied, beside the new clusters";
        for (std::uint32_t uCluster = 0; uCluster < vClusters.size(); ++uCluster)
        {
            // The sum is kept in 64 bits so that the expected value cannot itself wrap: two counts
            // of 0x80000000 add up to 0x100000000, which is 0 in 32 bits.
            std::uint64_t uSum = 0;
            for (std::uint32_t uMember : vClusters[uCluster].m_vuMembers)
            {
                // The item's index and the cluster's member list store the same fact twice. Code
                // that moves an item has to update both, along with the vertex counts of the
                // cluster it leaves and the one it joins.
                EXPECT_EQ(vItems[uMember].m_uCluster, uCluster);
                uSum += vItems[uMember].m_uVertexCount;
            }
            EXPECT_EQ(vClusters[uCluster].m_uVertexCount, uSum);
        }
    }
}

TEST(oMergeMeshClusters, CentresAreTheMeansOfTheMembersAndRefinementMovesItemsToTheNearest)
{
    // Seeding puts the third item with the first (first accepting cluster);
    // refinement then moves it to the nearer second centre.
    std::vector<oSMergeItem> vItems = {MakeItem(0, 0, 0, 1), MakeItem(30, 0, 0, 1), MakeItem(28, 0, 0, 1)};
    // The second item must not join the first: radius 25.
    oSMergeClusterSettings oSettings;
    // Three items of one vertex each stay far below this limit, so distance alone decides the
    // result.
    oSettings.m_uMaxVertexCluster = 100;
    oSettings.m_fRadiusMaxCluster = 25.0f;
    oSettings.m_fMinKMeanMovement = 0.0f;
    std::vector<oSMergeCluster> vClusters;
    oClusterMergeItems(vItems, vClusters, oSettings);
    ASSERT_EQ(vClusters.size(), 2u);
    EXPECT_EQ(vItems[2].m_uCluster, 1u);
    EXPECT_EQ(MemberCounts(vClusters), (std::vector<std::size_t>{1, 2}));
    EXPECT_FLOAT_EQ(vClusters[0].m_afCentre[0], 0.0f);
    // The second cluster ends with the items at 30 and 28, whose mean is (30 + 28) / 2 = 29. The
    // mean is taken over positions and the first cluster keeps its lone item's position, 0.
    EXPECT_FLOAT_EQ(vClusters[1].m_afCentre[0], 29.0f);
}

TEST(oMergeMeshClusters, RefinementStopsAtAFixedCapWhateverCountIsStored)
{
    // A negative minimum movement never stops the passes: only the count
    // does, and a stored count as large as a u32 holds must not run that many.
    std::vector<oSMergeItem> vItems = {MakeItem(0, 0, 0, 1), MakeItem(1, 0, 0, 1)};
    oSMergeClusterSettings oSettings;
    oSettings.m_uMaxVertexCluster = 100;
    oSettings.m_fMinKMeanMovement = -1.0f;
    std::vector<oSMergeCluster> vClusters;
    const std::uint32_t aCounts[] = {0u, 1u, 7u, 0xFFFFFFFFu};
    // The returned value is the number of passes run. A stored 0 still gives 1, since the first
    // pass runs regardless, 7 is obeyed as it stands, and the largest value is cut to
    // g_uMaxKMeanIterationCap.
    const std::uint32_t aExpected[] = {1u, 1u, 7u, g_uMaxKMeanIterationCap};
    for (int i = 0; i < 4; ++i)
    {
        oSettings.m_uMaxKMeanIteration = aCounts[i];
        EXPECT_EQ(oClusterMergeItems(vItems, vClusters, oSettings), aExpected[i]) << aCounts[i];
    }
    // Items no cluster takes start a new cluster in every pass, and the ones
    // they left stay: the list grows by the item count each pass, which the
    // cap bounds (the fuzz inputs that timed out had this shape).
    oSettings.m_uMaxVertexCluster = 0;
    oSettings.m_uMaxKMeanIteration = 5;
    EXPECT_EQ(oClusterMergeItems(vItems, vClusters, oSettings), 5u);
    // Two seeds plus two new clusters in each of five passes make 12, which is 2 * 6. The same
    // vector still held the clusters of the runs above, so the exact size also shows that a call
    // does not add to an earlier result.
    EXPECT_EQ(vClusters.size(), vItems.size() * 6);
}

// Turns drawer calls into strings in one list, so that a single comparison covers kind, order and
// arguments. Colours go to a separate list, filled by lines and spheres but not by labels or
// circles, so an index into m_vColors is not an index into m_vsCalls.
class oCClusterDrawRecorder : public oIDebugDrawer
{
public:
    void DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor& a_cColor, float a_fWidth) override
    {
        // std::to_string prints a float with six decimals, which is why a width of 0.3 appears as
        // "0.300000" in the expected calls.
        m_vsCalls.push_back("line " + Text(a_v3From) + " " + Text(a_v3To) + " " + std::to_string(a_fWidth));
        m_vColors.push_back(a_cColor);
    }
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override {}
    void DrawSphere(const oCVec3& a_v3Centre, float a_fRadius, const oCColor& a_cColor) override
    {
        m_vsCalls.push_back("marker " + Text(a_v3Centre) + " " + std::to_string(a_fRadius));
        m_vColors.push_back(a_cColor);
    }
    void DrawLabel(const char* a_szText, const oCVec3& a_v3Position, float, const oCColor&) override
    {
        m_vsCalls.push_back(std::string("label ") + a_szText + " " + Text(a_v3Position));
    }
    void DrawCircleAbout(const oCVec3& a_v3Centre, float a_fRadius, const oCVec3& a_v3Normal, const oCColor&) override
    {
        m_vsCalls.push_back("circle " + Text(a_v3Centre) + " " + std::to_string(a_fRadius) + " " + Text(a_v3Normal));
    }
    // Coordinates are cut to whole numbers towards zero, so 8.7 and 8.0 give the same text. Tests
    // that compare these strings should use whole coordinates.
    static std::string Text(const oCVec3& a_v3)
    {
        return std::to_string(int(a_v3[0])) + "," + std::to_string(int(a_v3[1])) + "," + std::to_string(int(a_v3[2]));
    }
    std::vector<std::string> m_vsCalls;
    std::vector<oCColor> m_vColors;
};

TEST(oMergeMeshDebugDraw, TheShownGroupsClustersAndItemsAreDrawnInTheirClusterColours)
{
    struct oSColorCase
    {
        std::uint32_t m_uGroup, m_uCluster;
        float m_fR, m_fG, m_fB;
    };
    // The colours are fixed expected values, compared with a small tolerance. The first two cases
    // differ in the cluster index alone, which shows that it takes part in the colour.
    for (const oSColorCase& rCase : {oSColorCase{0, 0, 0.0743736f, 0.6481521f, 0.2355724f},
                                     oSColorCase{0, 1, 0.2672811f, 0.3894467f, 0.0065004f},
                                     oSColorCase{2, 5, 0.9679861f, 0.7679678f, 0.7993713f}})
    {
        const oCColor c = oCMergeMeshCookConfigGo::GetClusterColor(rCase.m_uGroup, rCase.m_uCluster);
        EXPECT_NEAR(c.m_fR, rCase.m_fR, 1e-5f);
        EXPECT_NEAR(c.m_fG, rCase.m_fG, 1e-5f);
        EXPECT_NEAR(c.m_fB, rCase.m_fB, 1e-5f);
        EXPECT_EQ(c.m_fA, 1.0f);
    }

    oCMergeMeshCookConfigGo oConfig;
    oCClusterDrawRecorder oNothing;
    oConfig.DebugDraw(oNothing, oSDebugDrawContext());
    EXPECT_TRUE(oNothing.m_vsCalls.empty()) << "no groups, nothing drawn";

    oConfig.GetGroups().resize(1);
    oSMergeMaterialGroup& rGroup = oConfig.GetGroups()[0];
    rGroup.m_vItems = {MakeItem(2, 0, 0, 1), MakeItem(10, 0, 0, 1)};
    // No clustering runs in this test, so the item's index, the member lists and the centre are
    // set by hand and must match. The first item keeps its default index, which the expected lines
    // show to be cluster 0.
    rGroup.m_vItems[1].m_uCluster = 2;
    rGroup.m_vClusters.resize(3);
    rGroup.m_vClusters[0].m_vuMembers = {0};
    rGroup.m_vClusters[2].m_vuMembers = {1};
    // The centre is deliberately not the mean of its one member at 10, so the line from 8 to 10
    // has a visible length and shows that drawing uses the stored centre.
    rGroup.m_vClusters[2].m_afCentre[0] = 8.0f;
    oConfig.m_bDrawRange = true;
    oConfig.m_bDrawClusterNum = true;
    oConfig.m_fRadiusMaxCluster = 5.0f;
    oCClusterDrawRecorder oDrawn;
    oConfig.DebugDraw(oDrawn, oSDebugDrawContext());
    // Clusters come first, with marker, label and range circle together, and the item lines
    // follow. The circle's radius is m_fRadiusMaxCluster and its normal is the Y axis. Labels
    // carry the index in the cluster list, so the second one shown is 2 and not 1.
    const std::vector<std::string> vExpected = {
        "marker 0,0,0 0.500000", "label 0 0,0,0", "circle 0,0,0 5.000000 0,1,0",
        "marker 8,0,0 0.500000", "label 2 8,0,0", "circle 8,0,0 5.000000 0,1,0", // the empty cluster 1 is skipped
        "line 0,0,0 2,0,0 0.300000", "line 8,0,0 10,0,0 0.300000"};
    EXPECT_EQ(oDrawn.m_vsCalls, vExpected);
    // Two markers and two lines make four colours. Index 1 is the marker of cluster 2 and index 3
    // is the line of that cluster's item, so both must have the colour of group 0, cluster 2.
    ASSERT_EQ(oDrawn.m_vColors.size(), 4u);
    EXPECT_EQ(oDrawn.m_vColors[1].m_fR, oCMergeMeshCookConfigGo::GetClusterColor(0, 2).m_fR);
    EXPECT_EQ(oDrawn.m_vColors[3].m_fG, oCMergeMeshCookConfigGo::GetClusterColor(0, 2).m_fG);

    // With one group the valid index is 0, so 1 already lies past the end.
    oConfig.m_uDrawClusterMat = 1;
    oCClusterDrawRecorder oOutside;
    oConfig.DebugDraw(oOutside, oSDebugDrawContext());
    EXPECT_TRUE(oOutside.m_vsCalls.empty()) << "no group shown";
}

// Points the resource root at a folder with a small settings file for the length of one test. The
// old root is saved before the change and restored in TearDown, because tests that run later in
// the same process read the same variable.
class oMergeMeshConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_sOldRoot = oGetResourceRootPath();
        m_oFolder.Write("Root/oImport.ini", "[MergeMesh]\nMaxVertexCluster=3000\nMaxGameObjectVertex=400\n");
        // The trailing slash matters, because the tests append names such as "oImport.ini"
        // directly to m_sRoot.
        m_sRoot = oCFilesTestFolder::ToEngine(m_oFolder.Native("Root/"));
        oGetResourceRootPath() = oCString(m_sRoot.c_str());
    }
    void TearDown() override { oGetResourceRootPath() = m_sOldRoot; }

    oCFilesTestFolder m_oFolder;
    oCString m_sOldRoot;
    std::string m_sRoot;
};

// Invokes a method through the reflection data by its id, with no arguments. A failed ASSERT_NE
// leaves this helper but not the calling test, which goes on to its next check.
void Call(oCGameObject& a_rObject, std::uint32_t a_uId)
{
    oIMetaMethod* pMethod = a_rObject.GetMetaClass()->FindMethodById(a_uId, true);
    ASSERT_NE(pMethod, nullptr);
    oCVariant oResult;
    pMethod->Invoke(&a_rObject, nullptr, &oResult);
}

TEST_F(oMergeMeshConfigTest, TheMaterialStepsWrapAndTheReadOnlyPropertiesFollowTheShownGroup)
{
    oCMergeMeshCookConfigGo oConfig;
    EXPECT_STREQ(oConfig.Ui_GetMatName().c_str(), "<None>");
    EXPECT_EQ(oConfig.UI_GetNumValidCluster(), 0u);
    Call(oConfig, 0xE5487EF); // "<" without groups
    EXPECT_EQ(oConfig.m_uDrawClusterMat, 0u);

    oConfig.GetGroups().resize(3);
    oConfig.GetGroups()[2].m_vClusters.resize(3);
    oConfig.GetGroups()[2].m_vClusters[0].m_vuMembers = {0};
    oConfig.GetGroups()[2].m_vClusters[2].m_vuMembers = {1, 2};
    // With three groups a step back from 0 lands on 2, and the step forward from 2 below lands on
    // 0. With no groups the index stayed at 0.
    Call(oConfig, 0xE5487EF); // "<" from group 0
    EXPECT_EQ(oConfig.m_uDrawClusterMat, 2u);
    EXPECT_EQ(oConfig.UI_GetNumValidCluster(), 2u) << "the empty cluster is not counted";
    EXPECT_STREQ(oConfig.Ui_GetMatName().c_str(), "") << "a group without a material has no path";
    Call(oConfig, 0xE5487EE); // ">" from group 2
    EXPECT_EQ(oConfig.m_uDrawClusterMat, 0u);
    Call(oConfig, 0xE5487EE);
    EXPECT_EQ(oConfig.m_uDrawClusterMat, 1u);
    // An index past the groups can be set directly on the field, and the read-only properties then
    // answer as they do when there are no groups.
    oConfig.m_uDrawClusterMat = 9;
    EXPECT_STREQ(oConfig.Ui_GetMatName().c_str(), "<None>");
    EXPECT_EQ(oConfig.UI_GetNumValidCluster(), 0u);

    const oIMetaClass* pClass = oCMergeMeshCookConfigGo::GetStaticMetaClass();
    EXPECT_EQ(pClass->GetId(), 0xE53183Du);
    EXPECT_STREQ(pClass->GetLabel().GetText(), "Merge Mesh Cook Config");
    oIMetaMethod* pPreview = oConfig.GetMetaClass()->FindMethodById(0xE531844, true);
    ASSERT_NE(pPreview, nullptr);
    EXPECT_STREQ(pPreview->GetName().c_str(), "Preview Cluster");
}

// Saves a config with a distinct value in each field, reads it back, and then edits the saved text
// into the shorter 1.1 form to check which values the fields missing there take.
TEST_F(oMergeMeshConfigTest, TheStoredFormsKeepTheirFieldsAndOlderOnesTheDefaults)
{
    oCMergeMeshCookConfigGo oConfig;
    oConfig.m_sDirectoryName = oCString("MergedMesh\\Town");
    oConfig.m_uMaxVertexCluster = 1234;
    oConfig.m_fRadiusMaxCluster = 12.5f;
    oConfig.m_fMinKMeanMovement = 0.25f;
    oConfig.m_iMaxKMeanIteration = 9;
    oConfig.m_uMaxGameObjectVertex = 777;
    oConfig.m_uDrawClusterMat = 4;
    oCString sText;
    ASSERT_TRUE(SaveToText(&oConfig, sText));
    const std::string sSaved(sText.c_str());
    // 240326717 is the class id 0xE53183D in decimal, followed by the version of the stored form.
    EXPECT_NE(sSaved.find("[240326717](1.3)"), std::string::npos) << sSaved;

    oCMergeMeshCookConfigGo oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead)) << sSaved;
    EXPECT_STREQ(oRead.m_sDirectoryName.c_str(), "MergedMesh\\Town");
    EXPECT_EQ(oRead.m_uMaxVertexCluster, 1234u);
    EXPECT_FLOAT_EQ(oRead.m_fRadiusMaxCluster, 12.5f);
    EXPECT_FLOAT_EQ(oRead.m_fMinKMeanMovement, 0.25f);
    EXPECT_EQ(oRead.m_iMaxKMeanIteration, 9);
    EXPECT_EQ(oRead.m_uMaxGameObjectVertex, 777u);
    EXPECT_EQ(oRead.m_uDrawClusterMat, 0u) << "not stored";

    // The 1.1 form: the folder, the limit and the radius only.
    std::string sOld = sSaved;
    // The count 16 is the length of "[240326717](1.3)": 11 characters for the id in brackets and 5
    // for the version.
    sOld.replace(sOld.find("[240326717](1.3)"), 16, "[240326717](1.1)");
    // The saved lines share the name "(null)", so a field is recognised by its type letter and
    // value. That is why the values set above must stay distinct and must match these strings when
    // either is changed.
    for (const char* pCut : {"f|(null)=0.25\n", "u|(null)=9\n", "u|(null)=777\n"})
    {
        const std::size_t uAt = sOld.find(pCut);
        ASSERT_NE(uAt, std::string::npos) << pCut << "\n" << sOld;
        sOld.erase(uAt, std::string(pCut).size());
    }
    oCMergeMeshCookConfigGo oOld;
    ASSERT_TRUE(LoadFromText(oCString(sOld.c_str()), &oOld)) << sOld;
    EXPECT_STREQ(oOld.m_sDirectoryName.c_str(), "MergedMesh\\Town");
    EXPECT_EQ(oOld.m_uMaxVertexCluster, 1234u);
    // The fields cut from the text keep what the constructor gave them: 2.0, 50 and 0.
    EXPECT_FLOAT_EQ(oOld.m_fMinKMeanMovement, 2.0f);
    EXPECT_EQ(oOld.m_iMaxKMeanIteration, 50);
    EXPECT_EQ(oOld.m_uMaxGameObjectVertex, 0u);
}

// Checks how a config completes itself from the cook context, and that the output directory stays
// below the resource root.
TEST_F(oMergeMeshConfigTest, CookSettingsFillZeroLimitsAndTheFolderComesFromTheLevelPath)
{
    oSCookContext oContext;
    oContext.m_vsSettingsFiles.Add(oCString((m_sRoot + "oImport.ini").c_str()));
    oContext.m_vsRootFolders.Add(oCString("D:\\Other\\"));
    oContext.m_vsRootFolders.Add(oCString("D:\\Data\\"));
    // The level lies under the second root folder, so the search has to go past the first.
    // Removing "D:\Data\" and ".level.ot" leaves "Levels/Town", which is put behind "MergedMesh\".
    oContext.m_sLevelPath = oCString("D:\\Data\\Levels/Town.level.ot");

    oCMergeMeshCookConfigGo oConfig;
    oConfig.m_uMaxGameObjectVertex = 90; // stored values win
    oConfig.ReadCookSettings(&oContext);
    // The vertex limit was 0 and takes 3000 from the settings file, while the object limit keeps
    // its stored 90 instead of the file's 400.
    EXPECT_EQ(oConfig.m_uMaxVertexCluster, 3000u);
    EXPECT_EQ(oConfig.m_uMaxGameObjectVertex, 90u);
    EXPECT_STREQ(oConfig.m_sDirectoryName.c_str(), "MergedMesh\\Levels/Town");
    // The stored name keeps its mixed separators; the output path turns them into backslashes and
    // ends with one.
    EXPECT_EQ(std::string(oConfig.GetOutputDirectory().c_str()), m_sRoot + "MergedMesh\\Levels\\Town\\");

    oCMergeMeshCookConfigGo oNamed;
    oNamed.m_sDirectoryName = oCString("Mine");
    oSCookContext oEmpty;
    oNamed.ReadCookSettings(&oEmpty);
    EXPECT_STREQ(oNamed.m_sDirectoryName.c_str(), "Mine");
    EXPECT_EQ(oNamed.m_uMaxVertexCluster, 0u) << "no settings file, nothing filled";
    EXPECT_EQ(oNamed.m_uMaxGameObjectVertex, 0u);

    oCMergeMeshCookConfigGo oDefault;
    EXPECT_EQ(std::string(oDefault.GetOutputDirectory().c_str()), m_sRoot + "Mesh\\Merged\\Default\\");
    // In "Mesh\..\..\Up" the first ".." cancels "Mesh" and the second climbs above the root, so a
    // check of the first component alone would not catch it. An empty result is the sign of
    // refusal, and callers must test for it before building a path on it.
    for (const char* pOutside : {"..\\Elsewhere", "../Elsewhere", "Mesh\\..\\..\\Up", "/tmp/abs"})
    {
        oDefault.m_sDirectoryName = oCString(pOutside);
        EXPECT_TRUE(oDefault.GetOutputDirectory().IsEmpty()) << pOutside;
    }
}
} // namespace

namespace MergeCollection
{
// A geometry of two meshes (materials A and B, 100 vertices each, bounds
// centred at x 1) held in the library for the life of a test.
struct oSTwoMeshGeometry
{
    oCResourceRef m_oRef;
    // Members are destroyed in reverse order, so the held geometry and the materials are released
    // before this holder goes.
    oCResourcesTestHolder m_oResources;
    oCTResourcePtr<oIResource> m_pHolder;
    oCTResourcePtr<oCMaterial> m_apMaterials[2];

    oSTwoMeshGeometry()
        : m_oRef(oSStringRef("Meshes"), oSStringRef("Merge\\two.ogeo"), oCGeometry::GetStaticMetaClass())
    {
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
        m_pHolder = m_oResources.Hold(oCGeometry::GetLibrary(), m_oRef);
        auto* pGeometry = static_cast<oCGeometry*>(m_pHolder.Get());
        // A constructor cannot use the ASSERT macros, so a failed hold just leaves the geometry
        // unfilled. The group counts checked by the tests then do not match.
        if (!pGeometry)
            return;
        for (int i = 0; i < 2; ++i)
        {
            m_apMaterials[i] = oNewDynamicResource(oCMaterial::GetLibrary(), 0);
            oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
            oCTResourcePtr<oCMeshBuffer> pBuffer = oNewDynamicResource(oCMeshBuffer::GetLibrary(), 0);
            oSTriangleMesh* pTriangles = pBuffer->m_oParts.AddNewMesh();
            // The contents of the vertices play no part in these tests, just their number: 100 per
            // mesh and so 200 per object.
            for (int v = 0; v < 100; ++v)
                pTriangles->m_vVertices.Add(oSVertex());
            // The centre is ((0 + 2) / 2, 0, 0) = (1, 0, 0). Being off the origin, it lets scale
            // and rotation show in an item's position.
            pBuffer->m_b3Bounds = oCBox3(oCVec3(0.0f, -1.0f, -1.0f), oCVec3(2.0f, 1.0f, 1.0f));
            pMesh->m_pMeshBuffer.Assign(pBuffer.Get());
            pMesh->m_pMaterial.Assign(m_apMaterials[i].Get());
            pGeometry->AddMesh(pMesh.Get());
        }
    }
};

// The geometry is declared before the level, so it is built first and destroyed last. TearDown
// destroys the level's objects while the geometry they refer to is still held.
class oMergeMeshCollectionTest : public ::testing::Test
{
protected:
    // The names set here must equal those in m_oRef, as that is how the object reaches the held
    // geometry. The level destroys the object in TearDown, so the returned pointer is for use
    // within the test and must not be deleted.
    oCStaticMeshGO* Add(const char* a_pName, bool a_bVisible, std::int32_t a_iIgnored, bool a_bGeometry = true)
    {
        auto* pObject = oTCreateSerializable<oCStaticMeshGO>();
        pObject->SetName(oCString(a_pName));
        if (a_bGeometry)
            pObject->GetGeometry().m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("Merge\\two.ogeo"));
        pObject->SetVisible(a_bVisible);
        pObject->m_bIgnoredByMerge.m_iValue = a_iIgnored;
        m_oLevel.AddObject(pObject);
        return pObject;
    }
    void TearDown() override { m_oLevel.DestroyObjects(); }

    oSTwoMeshGeometry m_oGeometry;
    oCGameLevel m_oLevel;
};

std::vector<std::string> ItemNames(const oSMergeMaterialGroup& a_rGroup)
{
    std::vector<std::string> v;
    for (const oSMergeItem& rItem : a_rGroup.m_vItems)
        v.push_back(rItem.m_pObject->GetName().c_str());
    return v;
}

// Five objects cover the flag combinations. A visible object takes part unless its flag is True, a
// hidden one takes part when the flag is False, and one without geometry gives no items.
TEST_F(oMergeMeshCollectionTest, CandidatesGroupByMaterialAndTheFlagsAndTheObjectLimitDecide)
{
    oCStaticMeshGO* pShown = Add("Shown", true, oCTriBool::Default);
    Add("Hidden", false, oCTriBool::Default);
    Add("HiddenForced", false, oCTriBool::False);
    Add("Ignored", true, oCTriBool::True);
    Add("NoGeometry", true, oCTriBool::Default, false);
    auto* pConfig = oTCreateSerializable<oCMergeMeshCookConfigGo>();
    // BuildClusters takes no level, so the config is added to the one whose objects it should
    // gather. From here on the level destroys it too.
    m_oLevel.AddObject(pConfig);

    struct oSCase
    {
        std::uint32_t m_uObjectLimit;
        std::size_t m_uGroups;
    };
    // The object has 200 vertices over its two meshes.
    for (const oSCase& rCase : {oSCase{0, 0}, oSCase{200, 0}, oSCase{201, 2}})
    {
        SCOPED_TRACE(rCase.m_uObjectLimit);
        pConfig->m_uMaxGameObjectVertex = rCase.m_uObjectLimit;
        pConfig->m_uMaxVertexCluster = 1000;
        pConfig->BuildClusters();
        ASSERT_EQ(pConfig->GetGroups().size(), rCase.m_uGroups);
    }
    const auto& rGroups = pConfig->GetGroups();
    EXPECT_EQ(rGroups[0].m_pMaterial, m_oGeometry.m_apMaterials[0].Get());
    EXPECT_EQ(rGroups[1].m_pMaterial, m_oGeometry.m_apMaterials[1].Get());
    for (const oSMergeMaterialGroup& rGroup : rGroups)
    {
        // Both groups list the same objects, because an object gives one item per mesh and its two
        // meshes have different materials. The order is that in which the objects were added.
        EXPECT_EQ(ItemNames(rGroup), (std::vector<std::string>{"Shown", "HiddenForced"}));
        ASSERT_EQ(rGroup.m_vClusters.size(), 1u) << "both at the origin, 200 below 1000";
        EXPECT_EQ(rGroup.m_vClusters[0].m_uVertexCount, 200u);
    }
    EXPECT_EQ(pShown->GetGeometry().m_vrMaterials.Count(), 2u) << "one override entry per mesh";
}

TEST_F(oMergeMeshCollectionTest, ItemPositionsAreTheBoundsCentreScaledRotatedAndPlaced)
{
    oCStaticMeshGO* pObject = Add("Turned", true, oCTriBool::Default);
    pObject->SetScale(oCVec3(2.0f, 2.0f, 2.0f));
    pObject->SetRotation(oCQuaternion(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f))); // 90 degrees about Y
    pObject->SetPosition(oCVec3(10.0f, 0.0f, 0.0f));
    oCMergeMeshCookConfigGo oConfig;
    // The limit has to be set, since 0 would collect nothing; 1000 leaves room for the object's
    // 200 vertices.
    oConfig.m_uMaxGameObjectVertex = 1000;
    oConfig.CollectFromLevel(m_oLevel);
    ASSERT_EQ(oConfig.GetGroups().size(), 2u);
    const oSMergeItem& rItem = oConfig.GetGroups()[0].m_vItems.at(0);
    // The bounds centre (1, 0, 0) is scaled by 2 to (2, 0, 0), turned by 90 degrees about Y to (0,
    // 0, -2), and moved by 10 along X to (10, 0, -2). The object's own position stays (10, 0, 0),
    // which is why an item stores both.
    EXPECT_NEAR(rItem.m_afPosition[0], 10.0f, 1e-4f);
    EXPECT_NEAR(rItem.m_afPosition[1], 0.0f, 1e-4f);
    EXPECT_NEAR(rItem.m_afPosition[2], -2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(rItem.m_afObjectPosition[0], 10.0f);
    // The item counts the 100 vertices of its mesh, whereas the object limit is compared with the
    // 200 of the whole object.
    EXPECT_EQ(rItem.m_uVertexCount, 100u);
}
} // namespace MergeCollection
