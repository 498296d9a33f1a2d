/*
 * Checks how scatter settings turn a surface geometry into placement records, and how two placers
 * consume them: one draws the records as instances of a single object, the other sorts them into a
 * field of point-mesh cells. The fixture builds small triangle surfaces in memory, and the tests
 * run the generator directly or through a spawned entity. In the entity tests the order matters:
 * settings are added and registered, geometries are held afterwards, and then the entity is
 * created, given its scene context and spawned. The listener tests delete, detach or rebuild scene
 * objects while they are being attached, then run a frame and a despawn to show that the placers
 * have let go of what vanished. The remaining tests save settings as text and binary and read them
 * back.
 */
#include "oVisualTestEntity.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Entities/Visual/oCEntityCpntFuzzPlacer.h"
#include "Engine/Entities/Visual/oCEntityCpntInstancePlacer.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Shaders/oIShaderParam.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oCTGraphNodeRef.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Scene/oGraphAttachActTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace oVisualTest;

// Dynamic geometries made in memory, released after each test.
class oPlacerTest : public ::testing::Test
{
protected:
    void SetUp() override { oSResourceManager::Get().Start(); }
    void TearDown() override
    {
        // The references are dropped from the outside in, geometries before the meshes they list
        // and meshes before their buffers. The libraries go last, once the fixture holds nothing
        // from them.
        m_vpGeometries.clear();
        m_vpMeshes.clear();
        m_vpBuffers.clear();
        oReleaseMeshResourceLibraries();
    }
    // A geometry of one part per mesh given (null: a part without triangle
    // mesh).
    oCGeometry* MakeGeometry(const std::vector<oSTriangleMesh*>& a_vpMeshes)
    {
        // The fixture keeps a reference to each resource, so the raw pointer returned stays usable
        // until TearDown, even when a test loops over many cases and builds a new geometry in
        // each.
        m_vpGeometries.push_back(oNewDynamicResource(oCGeometry::GetLibrary(), 0));
        oCGeometry* pGeometry = m_vpGeometries.back().Get();
        for (oSTriangleMesh* pSource : a_vpMeshes)
        {
            m_vpMeshes.push_back(oNewDynamicResource(oCMesh::GetLibrary(), 0));
            m_vpBuffers.push_back(oNewDynamicResource(oCMeshBuffer::GetLibrary(), 0));
            oCMesh* pMesh = m_vpMeshes.back().Get();
            pMesh->m_pMeshBuffer.Assign(m_vpBuffers.back().Get());
            if (pSource)
            {
                // The vertices are copied into the buffer's own mesh and the source is deleted, so
                // the caller gives up the pointer it passed and must not reuse it. A null source
                // still adds a mesh with its buffer, which keeps the part count equal to the size
                // of the list.
                m_vpBuffers.back()->GetMesh()->CopyFrom(*pSource);
                delete pSource;
            }
            pGeometry->AddMesh(pMesh);
        }
        return pGeometry;
    }
    // One triangle (0,0,0), (a,0,0), (0,0,b) whose mask channel is the
    // given value at every vertex.
    static oSTriangleMesh* Triangle(float a_fA, float a_fB, float a_fMask, std::int32_t a_iChannel = 0)
    {
        // The two legs lie along X and Z, so the area is a_fA * a_fB / 2: 1 by 5 gives 2.5.
        oSTriangleMesh* p = oSTriangleMesh::Create();
        p->AddTriangle(oCVec3(0, 0, 0), oCVec3(a_fA, 0, 0), oCVec3(0, 0, a_fB));
        for (oSVertex& r : p->m_vVertices)
        {
            // The channels that are not the mask stay at 0.5, so reading the wrong one gives a
            // value different from the 0 or 1 that most cases use.
            r.m_cColor = oCColor(0.5f, 0.5f, 0.5f, 0.5f);
            // The colour is indexed as four consecutive floats starting at red, so a_iChannel must
            // be 0 to 3; another value would write outside the colour.
            float* pf = &r.m_cColor.m_fR;
            pf[a_iChannel] = a_fMask;
            r.m_v3Normal = oCVec3(0, 1, 0);
        }
        return p;
    }
    static std::uint32_t Generate(oCGeometry* a_pGeometry, float a_fDensity, std::uint32_t a_uSeed,
                                  std::int32_t a_iChannel, oCTVector<oSPlacementRecord>& a_rvOut)
    {
        // The settings are local, so each call starts from defaults apart from the four values set
        // here. The return value is the generator's own count, which callers can compare with the
        // size of a_rvOut.
        oIEntityCpntPlacerSettings oSettings;
        oSettings.m_rPlacementGeometry.HoldResource(a_pGeometry);
        oSettings.m_fDensity = a_fDensity;
        oSettings.m_uSeed = a_uSeed;
        oSettings.m_iMaskChannel = a_iChannel;
        return oIEntityCpntGraphicObjectPlacer::GeneratePlacements(oSettings, a_rvOut);
    }
    // The generator's first draw for a seed.
    static float FirstDraw(std::uint32_t a_uSeed)
    {
        // The multiplication wraps at 32 bits by design, and bits 16 to 30 form the draw, from 0
        // to 1 inclusive. Seed 1 gives 2745024, shifted to 41, so about 0.00125. This must stay in
        // step with the generator, or the seeds chosen from it would no longer select the intended
        // branch.
        const std::uint32_t u = a_uSeed * 214013u + 2531011u;
        return float((u >> 16) & 0x7FFFu) / 32767.0f;
    }

    std::vector<oCTResourcePtr<oCGeometry>> m_vpGeometries;
    std::vector<oCTResourcePtr<oCMesh>> m_vpMeshes;
    std::vector<oCTResourcePtr<oCMeshBuffer>> m_vpBuffers;
};
} // namespace

TEST_F(oPlacerTest, AreaDensityAndMaskDecideTheRecords)
{
    // Area 2.5: two candidates, a third when the first draw is below 0.5.
    std::uint32_t uLow = 1, uHigh = 1;
    // Seed 1 already draws about 0.00125, so this search ends at once.
    while (!(FirstDraw(uLow) < 0.5f))
        ++uLow;
    // A draw of at least 0.5 needs 16384 or more out of 32767. The draw climbs by a little over 3
    // per seed, and the search stops at 5006.
    while (!(FirstDraw(uHigh) >= 0.5f))
        ++uHigh;
    struct oSCase
    {
        const char* m_pWhat;
        float m_fMask;
        float m_fDensity;
        std::uint32_t m_uSeed;
        std::int32_t m_iChannel;
        std::uint32_t m_uExpected;
    };
    // Density 1 on area 2.5 asks for 2.5 records: two whole ones, and the fraction 0.5 becomes a
    // third when the first draw falls below it. With mask 1 no candidate is rejected, so the
    // counts are exact. With mask 0 even the 250 candidates of density 100 leave none. A channel
    // outside 0 to 3 yields nothing instead of falling back to a valid one.
    const oSCase aCases[] = {
        {"area 2.5, low first draw", 1.0f, 1.0f, uLow, 0, 3},
        {"area 2.5, high first draw", 1.0f, 1.0f, uHigh, 0, 2},
        {"mask 1 on the alpha channel", 1.0f, 1.0f, uHigh, 3, 2},
        {"mask 0", 0.0f, 1.0f, uLow, 0, 0},
        {"mask 0, density 100", 0.0f, 100.0f, uLow, 1, 0},
        {"mask channel 4", 1.0f, 1.0f, uLow, 4, 0},
        {"mask channel -1", 1.0f, 1.0f, uLow, -1, 0},
        {"negative density", 1.0f, -1.0f, uLow, 0, 0},
        {"NaN density", 1.0f, NAN, uLow, 0, 0},
        {"density 0", 1.0f, 0.0f, uLow, 0, 0},
    };
    for (const oSCase& c : aCases)
    {
        // Triangle can only write channels 0 to 3, so the cases with channel 4 and -1 build their
        // mesh with channel 0. Generate below still receives the invalid number, which is what
        // those cases exercise.
        const std::int32_t iChannel = c.m_iChannel >= 0 && c.m_iChannel <= 3 ? c.m_iChannel : 0;
        oCGeometry* pGeometry = MakeGeometry({Triangle(1.0f, 5.0f, c.m_fMask, iChannel)});
        oCTVector<oSPlacementRecord> v;
        EXPECT_EQ(Generate(pGeometry, c.m_fDensity, c.m_uSeed, c.m_iChannel, v), c.m_uExpected) << c.m_pWhat;
        EXPECT_EQ(v.Count(), c.m_uExpected) << c.m_pWhat;
        for (const oSPlacementRecord& r : v)
        {
            EXPECT_GE(r.m_v3Position.m_fX, 0.0f) << c.m_pWhat;
            EXPECT_GE(r.m_v3Position.m_fZ, 0.0f) << c.m_pWhat;
            // A point (x, z) lies inside the triangle when x/1 + z/5 is at most 1, the divisors
            // being the two legs. The small tolerance absorbs float rounding on the slanted edge.
            EXPECT_LE(r.m_v3Position.m_fX / 1.0f + r.m_v3Position.m_fZ / 5.0f, 1.0f + 1e-5f) << c.m_pWhat;
            // The record's red holds the sampled mask, not the vertex red. In the alpha case the
            // vertices have red 0.5 and alpha 1, and the record must show 1.
            EXPECT_FLOAT_EQ(r.m_cColor.m_fR, c.m_fMask) << c.m_pWhat;
            EXPECT_EQ(r.m_cColor.m_fG, 1.0f) << c.m_pWhat;
            EXPECT_EQ(r.m_v2TexCoord.m_fX, 0.0f) << c.m_pWhat;
            ExpectNear(r.m_v3Normal, oCVec3(0, 1, 0), c.m_pWhat);
        }
    }
}

TEST_F(oPlacerTest, SameSeedSameRecordsAndBadTrianglesDrawNothing)
{
    // The null part in the middle has no triangles to sample; the generator has to step over it
    // and still reach the third part.
    oCGeometry* pGeometry = MakeGeometry({Triangle(10.0f, 10.0f, 0.5f), nullptr, Triangle(4.0f, 4.0f, 1.0f)});
    oCTVector<oSPlacementRecord> vA, vB, vC;
    const std::uint32_t uA = Generate(pGeometry, 2.0f, 7, 0, vA);
    ASSERT_GT(uA, 0u);
    ASSERT_EQ(Generate(pGeometry, 2.0f, 7, 0, vB), uA);
    // Comparing raw bytes demands bit-identical records, which is stricter than comparing members
    // within a tolerance.
    EXPECT_EQ(std::memcmp(vA.Data(), vB.Data(), uA * sizeof(oSPlacementRecord)), 0);
    Generate(pGeometry, 2.0f, 8, 0, vC);
    // The count is compared first so that memcmp runs only when both arrays have uA records;
    // otherwise it could read past the end of a shorter vC.
    EXPECT_TRUE(vC.Count() != uA || std::memcmp(vA.Data(), vC.Data(), uA * sizeof(oSPlacementRecord)) != 0);
    // A triangle naming a vertex past the array is skipped without a draw:
    // the others give the same records as before.
    oSTriangleMesh* pBad = Triangle(10.0f, 10.0f, 0.5f);
    oSTriangle oBad;
    oBad.m_au32[0] = 0;
    oBad.m_au32[1] = 1;
    oBad.m_au32[2] = 99;
    // The bad triangle goes in front of the good one, and index 99 is far past the mesh's three
    // vertices. If skipping it used up a random draw, the sequence for everything after it would
    // shift and the byte comparison below would fail.
    pBad->m_vTriangles.Insert(0, oBad);
    oCGeometry* pWithBad = MakeGeometry({pBad, nullptr, Triangle(4.0f, 4.0f, 1.0f)});
    oCTVector<oSPlacementRecord> vD;
    ASSERT_EQ(Generate(pWithBad, 2.0f, 7, 0, vD), uA);
    EXPECT_EQ(std::memcmp(vA.Data(), vD.Data(), uA * sizeof(oSPlacementRecord)), 0);
}

TEST_F(oPlacerTest, RecordsStopAtTheCapAndHugeAreasAreSkipped)
{
    oCGeometry* pGeometry = MakeGeometry({Triangle(1.0f, 2.0f, 1.0f)});
    oCTVector<oSPlacementRecord> v;
    // The area is 1 * 2 / 2 = 1, so three million records are asked for, and the result must be
    // exactly the cap.
    EXPECT_EQ(Generate(pGeometry, 3.0e6f, 1, 0, v), oIEntityCpntGraphicObjectPlacer::MaxRecords);
    // An area whose count does not fit 32 bits, or is infinite, gives none.
    oCGeometry* pHuge = MakeGeometry({Triangle(1.0e30f, 1.0e30f, 1.0f)});
    // Legs of 1e30 give an area of 5e59, beyond the range of a 32-bit float, so the product
    // becomes infinite in float arithmetic. Converting such a value to an integer is undefined in
    // C++, which is why it has to be rejected before the conversion.
    EXPECT_EQ(Generate(pHuge, 1.0f, 1, 0, v), 0u);
    EXPECT_EQ(Generate(pGeometry, INFINITY, 1, 0, v), 0u);
    // Settings that hold no placement geometry are valid input and give zero records.
    oIEntityCpntPlacerSettings oNone;
    EXPECT_EQ(oIEntityCpntGraphicObjectPlacer::GeneratePlacements(oNone, v), 0u);
}

TEST_F(oPlacerTest, InstancePlacerDrawsTheRecordsAsInstancesOfOneObject)
{
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bInstanceGeometry;
        std::uint32_t m_uParts;
    };
    // The 141 parts make a long override list, long enough to check entry 139 near its end. The
    // second case leaves the instance geometry unset, to show that records and overrides do not
    // depend on it.
    for (const oSCase& c : {oSCase{"instanced", true, 141}, oSCase{"no instance geometry", false, 2}})
    {
        oSVisualEntity e;
        auto* p = e.Add<oCEntityCpntInstancePlacerSettings>("Placer");
        p->m_bActivatedOnStart = true;
        p->m_fDensity = 4.0f;
        p->m_fScale = 2.0f;
        p->m_v3Offset = oCVec3(0, 1, 0);
        p->m_bUseMaxDistance = true;
        p->m_fMaxDistance = 50.0f;
        // One material entry per part; the placer's override count is compared with this list's
        // size below, also when no instance geometry is held.
        p->m_vrPartMaterials.InsertDefault(0, c.m_uParts);
        oCGeometry* pSurface = MakeGeometry({Triangle(3.0f, 3.0f, 1.0f)});
        std::vector<oSTriangleMesh*> vpParts(c.m_uParts, nullptr);
        oCGeometry* pInstance = MakeGeometry(vpParts);
        e.m_oWorld.RegisterAll();
        // Held after the template's registration (which loads named files).
        p->m_rPlacementGeometry.HoldResource(pSurface);
        if (c.m_bInstanceGeometry)
            p->m_rInstanceGeometry.HoldResource(pInstance);
        // The entity is built from the settings after the geometries are held, and it gets its
        // scene context before Spawn, because the components look for both while they start.
        e.m_pEntity = std::make_unique<oCEntity>(&e.m_pGo->GetSettings());
        e.m_pEntity->m_pSceneContext = &e.m_oEntities;
        e.m_pEntity->Spawn(nullptr);
        auto* pPlacer = e.Named<oCEntityCpntInstancePlacer>("Placer");
        ASSERT_NE(pPlacer, nullptr) << c.m_pWhat;
        // The surface covers 3 * 3 / 2 = 4.5 and density 4 asks for 18 records at mask 1, well
        // above the 10 required.
        const std::uint32_t uRecords = pPlacer->GetRecords().Count();
        EXPECT_GT(uRecords, 10u) << c.m_pWhat << ": records are computed either way";
        EXPECT_TRUE(pPlacer->IsRegistered()) << c.m_pWhat;
        EXPECT_EQ(pPlacer->GetOverrideCount(), c.m_uParts) << c.m_pWhat;
        oCGraphicInstance3dObject* pObject = pPlacer->GetInstancedObject();
        if (!c.m_bInstanceGeometry)
        {
            EXPECT_EQ(pObject, nullptr) << c.m_pWhat;
            continue;
        }
        ASSERT_NE(pObject, nullptr) << c.m_pWhat;
        EXPECT_EQ(pObject->GetNode(), &e.m_pEntity->GetNode()) << c.m_pWhat;
        EXPECT_EQ(pObject->m_fInstanceMaxDistance, 50.0f) << c.m_pWhat;
        // The scale sits on the diagonal and the offset in row 3. The Y offset must come out as 1,
        // not 2, so the scale does not multiply it.
        EXPECT_FLOAT_EQ(pObject->m_m4InstanceLocal.At(0, 0), 2.0f) << c.m_pWhat;
        EXPECT_FLOAT_EQ(pObject->m_m4InstanceLocal.At(3, 1), 1.0f) << c.m_pWhat;
        // The object refers to the placer's own override by address, not to a copy, so the
        // placer's overrides must stay in place for as long as the object uses them.
        EXPECT_EQ(pObject->m_oOverrides.m_apOverrides[139], &pPlacer->GetOverride(139)) << c.m_pWhat;
        EXPECT_EQ(pObject->m_uInstanceCount, 0u) << c.m_pWhat << ": handed over at the last update";
        e.Frame(1.0f / 30.0f);
        EXPECT_EQ(pObject->m_uInstanceCount, uRecords) << c.m_pWhat;
        ASSERT_NE(pObject->m_pInstanceSource, nullptr) << c.m_pWhat;
        // Equal addresses prove that the instances are not copied: the object reads the placer's
        // record array directly, so that array must not move or shrink without a new handover.
        EXPECT_EQ(static_cast<const void*>(pObject->m_pInstanceSource->m_pInstances),
                  static_cast<const void*>(pPlacer->GetRecords().Data()))
            << c.m_pWhat << ": read in place";
        EXPECT_FALSE(pPlacer->HasChanged()) << c.m_pWhat;
        e.m_pEntity->Despawn();
        e.m_pEntity.reset();
        p->m_rPlacementGeometry.ReleaseResource();
        p->m_rInstanceGeometry.ReleaseResource();
    }
}

TEST_F(oPlacerTest, InstancePlacerSettingsKeepTheirMaterialsWhenTheGeometryDoesNotLoad)
{
    oCEntityCpntInstancePlacerSettings oSettings;
    oSettings.m_vrPartMaterials.InsertDefault(0, 3);
    // No geometry is held, so there is no part count to size the list to, and the three entries
    // must survive.
    oSettings.SetOwner(nullptr);
    EXPECT_EQ(oSettings.m_vrPartMaterials.Count(), 3u);
    // The owner is cleared before being set again, so that the second SetOwner runs the sizing
    // with the geometry now held.
    oSettings.ClearOwner(nullptr);
    // A loaded geometry of two parts sizes the list to them.
    oSettings.m_rInstanceGeometry.HoldResource(MakeGeometry({nullptr, nullptr}));
    oSettings.SetOwner(nullptr);
    EXPECT_EQ(oSettings.m_vrPartMaterials.Count(), 2u);
    oSettings.m_rInstanceGeometry.ReleaseResource();
}

TEST(oCEntityCpntInstancePlacerSettings, EveryStoredVersionReads)
{
    oCEntityCpntInstancePlacerSettings oOut;
    oOut.m_fDensity = 2.5f;
    oOut.m_uSeed = 9;
    oOut.m_iMaskChannel = 2;
    oOut.m_fScale = 3.0f;
    oOut.m_v3Offset = oCVec3(1, 2, 3);
    oOut.m_qRotation = oCQuaternion(0, 1, 0, 0);
    oOut.m_bUseMaxDistance = true;
    oOut.m_fMaxDistance = 40.0f;
    oOut.m_vrPartMaterials.InsertDefault(0, 2);
    const std::string sText = oSaveText(&oOut);
    oCEntityCpntInstancePlacerSettings oText, oBinary;
    // Saving the loaded object again and comparing the text covers every stored member at once,
    // including those not checked one by one below.
    ASSERT_TRUE(oLoadTextBothForms(sText, &oText));
    EXPECT_EQ(oSaveText(&oText), sText);
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oOut), &oBinary));
    EXPECT_EQ(oSaveText(&oBinary), sText);
    EXPECT_EQ(oText.m_iMaskChannel, 2);
    EXPECT_EQ(oText.m_uSeed, 9u);
    EXPECT_EQ(oText.m_vrPartMaterials.Count(), 2u);
    EXPECT_EQ(oText.m_qRotation.m_fY, 1.0f);
    // 1.0 ends after the rotation.
    const std::string sClass = "oCEntityCpntInstancePlacerSettings[315327479]";
    // Without this check a changed version number would make the replacement below do nothing, and
    // the old form would not be tested at all.
    ASSERT_NE(sText.find(sClass + "(1.1)"), std::string::npos) << sText;
    oSTextMembers oMembers(oReplaceFirst(sText, sClass + "(1.1)", sClass + "(1.0)"));
    // The last two members are the maximum distance switch and its value, which version 1.0 does
    // not store. Removing them together with changing the version number produces a valid 1.0
    // text.
    oMembers.m_vMembers.resize(oMembers.m_vMembers.size() - 2);
    oCEntityCpntInstancePlacerSettings oOld;
    ASSERT_TRUE(oLoadTextBothForms(oMembers.Join(), &oOld)) << oMembers.Join();
    // The source had true and 40, so false and 0 show that the missing members keep their
    // defaults, while the scale stored before them is still read.
    EXPECT_FALSE(oOld.m_bUseMaxDistance);
    EXPECT_EQ(oOld.m_fMaxDistance, 0.0f);
    EXPECT_EQ(oOld.m_fScale, 3.0f);
    EXPECT_EQ(oOut.GetSortPriority(), 0);
    EXPECT_FALSE(oOut.GetDefaultAutoDeactivate());
}

namespace
{
oSPlacementRecord FuzzRecord(float a_fX, float a_fY, float a_fZ)
{
    // Zero initialisation gives the members not set here a known value.
    oSPlacementRecord r{};
    r.m_v3Position = oCVec3(a_fX, a_fY, a_fZ);
    r.m_cColor = oCColor(1, 1, 1, 1);
    return r;
}
} // namespace

TEST_F(oPlacerTest, FuzzFieldCellsOfOneHundredUnits)
{
    struct oSCase
    {
        const char* m_pWhat;
        std::vector<oCVec3> m_v;
        std::vector<std::uint32_t> m_vuPerCell;
    };
    // A cell index is the coordinate divided by 100 and rounded down, on X and Z only; the heights
    // 5 and -5 share a cell. Cells are listed in the order their first record appears: 250 opens
    // cell 2, 10 opens cell 0 and 260 returns to cell 2, giving counts 2 and 1. Records with a
    // non-finite or enormous coordinate are dropped, even when, as with the infinite Y, that axis
    // does not choose the cell.
    const oSCase aCases[] = {
        {"-0.5 and 0.5 in cells -1 and 0", {{-0.5f, 0, 0}, {0.5f, 0, 0}}, {1, 1}},
        {"50 and 150 in two cells", {{50, 0, 50}, {150, 0, 50}}, {1, 1}},
        {"10 and 90 share one", {{10, 5, 10}, {90, -5, 90}}, {2}},
        {"first appearance order", {{250, 0, 0}, {10, 0, 0}, {260, 0, 0}}, {2, 1}},
        {"non-finite and huge skipped", {{NAN, 0, 0}, {0, INFINITY, 0}, {1e30f, 0, 0}, {5, 0, 5}}, {1}},
        {"no records", {}, {}},
    };
    for (const oSCase& c : aCases)
    {
        oCFuzzField oField;
        oField.Init();
        oCTVector<oSPlacementRecord> v;
        for (const oCVec3& p : c.m_v)
            v.Add(FuzzRecord(p.m_fX, p.m_fY, p.m_fZ));
        oField.Rebuild(v);
        ASSERT_EQ(oField.GetCellCount(), c.m_vuPerCell.size()) << c.m_pWhat;
        for (std::uint32_t i = 0; i < oField.GetCellCount(); ++i)
        {
            oCGraphic3dObject* pObject = oField.GetCellObject(i);
            EXPECT_EQ(pObject->GetNode(), oField.GetNode()) << c.m_pWhat;
            EXPECT_EQ(pObject->m_oOverrides.m_apOverrides[0], &oField.GetOverride()) << c.m_pWhat;
            oCGeometry* pGeometry = pObject->GetGeometry();
            ASSERT_NE(pGeometry, nullptr) << c.m_pWhat;
            ASSERT_EQ(pGeometry->m_vpMeshes.Count(), 1u) << c.m_pWhat;
            const oSTriangleMesh& rMesh = *pGeometry->m_vpMeshes[0]->m_pMeshBuffer->GetMesh();
            // Each record becomes one vertex, and the mesh has no triangles. Code that expects
            // triangle indices cannot work on a cell's geometry.
            EXPECT_EQ(rMesh.GetNbVertices(), c.m_vuPerCell[i]) << c.m_pWhat;
            EXPECT_EQ(rMesh.GetNbTriangles(), 0u) << c.m_pWhat;
            EXPECT_LE(pGeometry->m_b3Bounds.m_v3Min.m_fX, pGeometry->m_b3Bounds.m_v3Max.m_fX)
                << c.m_pWhat << ": the cell's bounds hold its points";
        }
        oField.Release();
        EXPECT_EQ(oField.GetCellCount(), 0u);
    }
    std::int32_t iX = 0, iZ = 0;
    // Rounding down matters for negative values: -0.5 / 100 belongs to cell -1, while truncation
    // would put it in cell 0 together with 0.5. On Z, 199 / 100 gives 1.
    ASSERT_TRUE(oCFuzzField::CellOf(oCVec3(-0.5f, 0, 199.0f), iX, iZ));
    EXPECT_EQ(iX, -1);
    EXPECT_EQ(iZ, 1);
}

TEST_F(oPlacerTest, FuzzPlacerFeedsTheFieldAndRewritesOnlyChangedValues)
{
    oSVisualEntity e;
    auto* p = e.Add<oCEntityCpntFuzzPlacerSettings>("Grass");
    p->m_bActivatedOnStart = true;
    p->m_fDensity = 1.0f;
    // The area is 150 * 150 / 2 = 11250. The triangle reaches past 100 on both axes, so it touches
    // cells (0,0), (1,0) and (0,1) but not (1,1), where x + z would exceed 150.
    oCGeometry* pSurface = MakeGeometry({Triangle(150.0f, 150.0f, 1.0f)});
    e.m_oWorld.RegisterAll();
    p->m_rPlacementGeometry.HoldResource(pSurface);
    e.m_pEntity = std::make_unique<oCEntity>(&e.m_pGo->GetSettings());
    e.m_pEntity->m_pSceneContext = &e.m_oEntities;
    e.m_pEntity->Spawn(nullptr);
    auto* pPlacer = e.Named<oCEntityCpntFuzzPlacer>("Grass");
    ASSERT_NE(pPlacer, nullptr);
    oCFuzzField& rField = pPlacer->GetField();
    EXPECT_GT(pPlacer->GetRecords().Count(), 1000u);
    EXPECT_GE(rField.GetCellCount(), 2u) << "built at spawn";
    EXPECT_EQ(rField.GetNode()->GetParent(), &e.m_pEntity->GetNode());
    oCGraphic3dObject* pFirstCell = rField.GetCellObject(0);
    EXPECT_FLOAT_EQ(rField.m_pHeightParam->GetValue(), 1.0f);
    // Clearing both flags by hand makes a later write visible: the frame must set the height flag
    // again and leave the width flag alone.
    rField.m_pHeightParam->m_bValueSet = false;
    rField.m_pWidthRatioParam->m_bValueSet = false;
    p->m_fGrassHeight = 2.5f;
    e.Frame(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(rField.m_pHeightParam->GetValue(), 2.5f);
    EXPECT_TRUE(rField.m_pHeightParam->m_bValueSet);
    EXPECT_FALSE(rField.m_pWidthRatioParam->m_bValueSet) << "unchanged values are not written";
    // The same object in the first cell shows that a new grass height changes only a parameter and
    // does not remake the cells.
    EXPECT_EQ(rField.GetCellObject(0), pFirstCell) << "no rebuild";
    e.m_pEntity->Despawn();
    e.m_pEntity.reset();
    p->m_rPlacementGeometry.ReleaseResource();
}

namespace
{

// What a listener does to the object it is told of, or to its node (the
// graph's end, asked after the spawn, is done by the test).
void PlacerActOn(const std::string& a_sWhat, oI3dObject& a_rObject, oSVisualEntity& a_rEntity,
                 oCBasic3dGraphNode*& a_rpRebuiltNode, oCGraphic3dObject*& a_rpAdded,
                 oCGraphic3dObject*& a_rpRebuiltObject)
{
    // The node is read before acting, since some branches destroy the object and it could not be
    // asked afterwards.
    oI3dGraphNode* pNode = a_rObject.GetNode();
    if (a_sWhat == "removes the node from its parent")
        EXPECT_TRUE(pNode->RemoveFromParent()) << a_sWhat;
    else if (a_sWhat == "adds another object to the node")
    {
        // The new object belongs to the node once attached; the caller gets the pointer only to
        // follow it.
        a_rpAdded = new oCGraphic3dObject();
        EXPECT_NE(nullptr, pNode->AttachObject(a_rpAdded)) << a_sWhat;
    }
    else if (a_sWhat == "deletes the object")
        delete &a_rObject;
    else if (a_sWhat == "deletes the node")
        delete pNode;
    else if (a_sWhat == "rebuilds the node in its storage")
    {
        auto* pBasic = static_cast<oCBasic3dGraphNode*>(pNode);
        // Destroying and constructing in place yields a different node at the same address, so a
        // comparison of raw pointers cannot tell that the old one is gone.
        pBasic->~oCBasic3dGraphNode();
        a_rpRebuiltNode = new (pBasic) oCBasic3dGraphNode();
    }
    else if (a_sWhat == "rebuilds the object in its storage")
    {
        // Of its own class, off any node: another object, left to the test.
        if (auto* pInstanced = dynamic_cast<oCGraphicInstance3dObject*>(&a_rObject))
        {
            pInstanced->~oCGraphicInstance3dObject();
            a_rpRebuiltObject = new (pInstanced) oCGraphicInstance3dObject();
        }
        else
        {
            auto* pGraphic = static_cast<oCGraphic3dObject*>(&a_rObject);
            pGraphic->~oCGraphic3dObject();
            a_rpRebuiltObject = new (pGraphic) oCGraphic3dObject();
        }
    }
    else if (a_sWhat == "destroys the graph")
        a_rEntity.EndGraph();
}
} // namespace

// The field's node and cells hang below the entity's node, in a graph whose
// end deletes them and whose listeners may delete them as they enter: the
// field forgets what went (a node rebuilt in the storage of its own is
// another), and its frames, despawn and end neither use nor delete it again.
TEST_F(oPlacerTest, FuzzFieldForgetsWhatTheGraphsEndOrAListenerDeleted)
{
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bNodeStands;
    };
    // The flag tells whether the field must still return its node. Taking the node out of its
    // parent leaves it alive and owned, whereas deleting it, rebuilding it or ending the graph
    // must make GetNode return null.
    const oSCase aCases[] = {
        {"the graph ends after the spawn", false},    {"removes the node from its parent", true},
        {"adds another object to the node", true},    {"deletes the object", true},
        {"rebuilds the object in its storage", true}, {"deletes the node", false},
        {"rebuilds the node in its storage", false},  {"destroys the graph", false},
    };
    for (const oSCase& c : aCases)
    {
        const std::string sWhat = c.m_pWhat;
        oSVisualEntity e;
        auto* p = e.Add<oCEntityCpntFuzzPlacerSettings>("Grass");
        p->m_bActivatedOnStart = true;
        p->m_fDensity = 1.0f;
        oCGeometry* pSurface = MakeGeometry({Triangle(150.0f, 150.0f, 1.0f)});
        e.m_oWorld.RegisterAll();
        p->m_rPlacementGeometry.HoldResource(pSurface);
        oCBasic3dGraphNode* pRebuilt = nullptr;
        oCGraphic3dObject* pAdded = nullptr;
        oCGraphic3dObject* pRebuiltObject = nullptr;
        oSActAtAttach oListener;
        if (sWhat != "the graph ends after the spawn")
            oListener.m_fnAct = [&](oI3dObject& a_rObject)
            { PlacerActOn(sWhat, a_rObject, e, pRebuilt, pAdded, pRebuiltObject); };
        // The listener is added before Spawn because the attach it reacts to happens during the
        // spawn. Its action is empty again once it has run, which the check after the spawn relies
        // on.
        e.m_oGraph.AddListener(&oListener, &oSActAtAttach::Hear);
        e.m_pEntity = std::make_unique<oCEntity>(&e.m_pGo->GetSettings());
        e.m_pEntity->m_pSceneContext = &e.m_oEntities;
        e.m_pEntity->Spawn(nullptr);
        auto* pPlacer = e.Named<oCEntityCpntFuzzPlacer>("Grass");
        ASSERT_NE(pPlacer, nullptr) << sWhat;
        EXPECT_FALSE(oListener.m_fnAct) << sWhat << ": the listener was told";
        oCFuzzField& rField = pPlacer->GetField();
        ASSERT_GE(rField.GetCellCount(), 1u) << sWhat;
        if (sWhat == "the graph ends after the spawn")
        {
            ASSERT_NE(rField.GetNode(), nullptr) << sWhat;
            e.EndGraph();
        }
        EXPECT_EQ(c.m_bNodeStands, rField.GetNode() != nullptr) << sWhat;
        if (pRebuilt)
            EXPECT_NE(static_cast<oI3dGraphNode*>(pRebuilt), rField.GetNode()) << sWhat;
        if (c.m_bNodeStands)
        {
            std::uint32_t uGone = 0;
            // A lost object leaves its cell in the list with a null pointer, so code that walks
            // the cells must check for null. The listener acts once, so at most one cell is
            // affected.
            for (std::uint32_t i = 0; i < rField.GetCellCount(); ++i)
                uGone += rField.GetCellObject(i) == nullptr ? 1u : 0u;
            const bool bOneGone =
                sWhat == "deletes the object" || sWhat == "rebuilds the object in its storage";
            EXPECT_EQ(uGone, bOneGone ? 1u : 0u) << sWhat;
        }
        // The cells made again on what stands, the listener told again (when
        // the node is still in the graph), a frame, then the entity ends.
        oCGraphic3dObject* pAddedFirst = pAdded;
        if (sWhat != "the graph ends after the spawn")
            oListener.m_fnAct = [&](oI3dObject& a_rObject)
            { PlacerActOn(sWhat, a_rObject, e, pRebuilt, pAdded, pRebuiltObject); };
        oCGraphic3dObject* const pRebuiltFirst = pRebuiltObject;
        // This is read before Rebuild, since the listener may detach or delete the node during it.
        // A node already taken out of the graph triggers no notification, so nothing is expected
        // of the listener then.
        const bool bInGraph = rField.GetNode() && rField.GetNode()->GetGraph();
        rField.Rebuild(pPlacer->GetRecords());
        if (bInGraph)
            EXPECT_FALSE(oListener.m_fnAct) << sWhat << ": the listener was told again";
        // When the second round rebuilt another object, the first has no other owner and is freed
        // here; if it did not, the single object is left for the delete at the end.
        if (pRebuiltFirst && pRebuiltObject != pRebuiltFirst)
            delete pRebuiltFirst;
        // The reference is left empty when the second round added nothing, so that one object is
        // not followed twice.
        const oCTGraphNodeRef<oCGraphic3dObject> oAddedFirst(pAddedFirst != pAdded ? pAddedFirst : nullptr);
        e.Frame(1.0f / 30.0f);
        // The reference is taken before the despawn, which may delete the node and the objects on
        // it. Afterwards Get returns the object only if it still exists, so the delete below
        // cannot hit one already gone.
        const oCTGraphNodeRef<oCGraphic3dObject> oAdded(pAdded);
        e.m_pEntity->Despawn();
        e.m_pEntity.reset();
        // A rebuilt node or object is no longer the field's, so the test frees it. For the other
        // cases these pointers are null and delete does nothing.
        delete pRebuilt;
        delete pRebuiltObject;
        // An object another attached goes with the node that holds it.
        if (oCGraphic3dObject* pStanding = oAdded.Get())
            delete pStanding;
        if (oCGraphic3dObject* pStanding = oAddedFirst.Get())
            delete pStanding;
        p->m_rPlacementGeometry.ReleaseResource();
    }
}

// The instanced object hangs on the entity's node: a listener told of its
// attach may delete it, and the graph may end first; the placer forgets
// what went and neither uses nor deletes it again.
TEST_F(oPlacerTest, InstancePlacerForgetsWhatAListenerDeleted)
{
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bObjectStands;
    };
    // The object hangs on the entity's own node, so the cases that delete or rebuild that node are
    // left out. Ending the graph or detaching the node leaves the object standing here, unlike the
    // field's own node.
    const oSCase aCases[] = {
        {"the graph ends after the spawn", true},      {"removes the node from its parent", true},
        {"adds another object to the node", true},     {"deletes the object", false},
        {"rebuilds the object in its storage", false}, {"destroys the graph", true},
    };
    for (const oSCase& c : aCases)
    {
        const std::string sWhat = c.m_pWhat;
        oSVisualEntity e;
        auto* p = e.Add<oCEntityCpntInstancePlacerSettings>("Placer");
        p->m_bActivatedOnStart = true;
        p->m_fDensity = 4.0f;
        p->m_vrPartMaterials.InsertDefault(0, 2);
        oCGeometry* pSurface = MakeGeometry({Triangle(3.0f, 3.0f, 1.0f)});
        oCGeometry* pInstance = MakeGeometry({nullptr, nullptr});
        e.m_oWorld.RegisterAll();
        p->m_rPlacementGeometry.HoldResource(pSurface);
        p->m_rInstanceGeometry.HoldResource(pInstance);
        oCBasic3dGraphNode* pRebuilt = nullptr;
        oCGraphic3dObject* pAdded = nullptr;
        oCGraphic3dObject* pRebuiltObject = nullptr;
        oSActAtAttach oListener;
        if (sWhat != "the graph ends after the spawn")
            oListener.m_fnAct = [&](oI3dObject& a_rObject)
            { PlacerActOn(sWhat, a_rObject, e, pRebuilt, pAdded, pRebuiltObject); };
        e.m_oGraph.AddListener(&oListener, &oSActAtAttach::Hear);
        e.m_pEntity = std::make_unique<oCEntity>(&e.m_pGo->GetSettings());
        e.m_pEntity->m_pSceneContext = &e.m_oEntities;
        e.m_pEntity->Spawn(nullptr);
        auto* pPlacer = e.Named<oCEntityCpntInstancePlacer>("Placer");
        ASSERT_NE(pPlacer, nullptr) << sWhat;
        EXPECT_FALSE(oListener.m_fnAct) << sWhat << ": the listener was told";
        if (sWhat == "the graph ends after the spawn")
        {
            ASSERT_NE(pPlacer->GetInstancedObject(), nullptr) << sWhat;
            e.EndGraph();
        }
        EXPECT_EQ(c.m_bObjectStands, pPlacer->GetInstancedObject() != nullptr) << sWhat;
        // A frame after the change makes the placer update with its object present or gone, so a
        // pointer kept by mistake would be used here and not just at the despawn.
        e.Frame(1.0f / 30.0f);
        const oCTGraphNodeRef<oCGraphic3dObject> oAdded(pAdded);
        e.m_pEntity->Despawn();
        e.m_pEntity.reset();
        delete pRebuiltObject;
        // An object another attached goes with the node that holds it.
        if (oCGraphic3dObject* pStanding = oAdded.Get())
            delete pStanding;
        p->m_rPlacementGeometry.ReleaseResource();
        p->m_rInstanceGeometry.ReleaseResource();
    }
}

TEST(oCEntityCpntFuzzPlacerSettings, StoredFormReadsBackInBothForms)
{
    oCEntityCpntFuzzPlacerSettings oOut;
    oOut.m_fGrassHeight = 2.0f;
    oOut.m_fGrassWidthRatio = 0.3f;
    oOut.m_fGrassHeightNoiseRatio = 0.5f;
    oOut.m_uGrassNbQuad = 3;
    oOut.m_bGrassCameraOriented = true;
    oOut.m_iMaskChannel = 1;
    const std::string sText = oSaveText(&oOut);
    oCEntityCpntFuzzPlacerSettings oText, oBinary;
    ASSERT_TRUE(oLoadTextBothForms(sText, &oText));
    EXPECT_EQ(oSaveText(&oText), sText);
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oOut), &oBinary));
    EXPECT_EQ(oSaveText(&oBinary), sText);
    EXPECT_EQ(oText.m_uGrassNbQuad, 3u);
    EXPECT_TRUE(oText.m_bGrassCameraOriented);
    EXPECT_EQ(oText.m_iMaskChannel, 1);
    // A file cut before its last member fails.
    oSTextMembers oMembers(sText);
    // The version number stays as it was, so the missing member is an error. This differs from the
    // instance settings, where an older version number explains the shorter list.
    oMembers.m_vMembers.pop_back();
    oCEntityCpntFuzzPlacerSettings oCut;
    EXPECT_FALSE(oLoadText(oMembers.Join(), &oCut));
}
