/*
 * Checks the data records behind trails and particle renderers: the trail point with its twenty
 * floats, the material setters of the billboard and trail settings, and what reflection reports
 * about both. The trail point tests need no engine set-up. The material tests share one static
 * library, so their fixture starts the resource manager before each test and empties the library
 * after it.
 */
#include "Kernel/Threads/oThread.h"
#include "Common/Reflection/oCTMetaAttribute.h"
#include "Common/Reflection/oIMetaProperty.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Vfx/Trails/oC3dTrailParticleRenderer.h"
#include "Engine/Vfx/Particles/oI3dBillboardParticleRenderer.h"
#include "Engine/Vfx/oSTrailPoint.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(TrailPoint, CopiesAllWordsAndGrowsBoundsByOrderedExtents)
{
    oSTrailPoint oPoint;
    // Gives each word a different value, so a copy that skips or swaps words is caught.
    for (uint32_t i = 0; i < 20; ++i)
        oPoint.m_afWords[i] = float(i) * 1.5f - 3.0f;
    oSTrailPoint oCopy = oPoint;
    for (uint32_t i = 0; i < 20; ++i)
        EXPECT_EQ(oCopy.m_afWords[i], oPoint.m_afWords[i]) << i;
    oCTVector<oSTrailPoint> vTrail;
    vTrail.Add(oPoint);
    // The life is word 13, so 13 x 1.5 - 3 = 16.5 must survive being added to a vector.
    EXPECT_EQ(vTrail[0].GetLife(), 13.0f * 1.5f - 3.0f);

    struct oSCase
    {
        oCVec3 m_v3Position;
        oCVec3 m_v3Half;
        oCBox3 m_oStart;
        oCBox3 m_oExpected;
    };
    // Growing takes position plus and minus the half extent on each axis, in order. For x = 1 and
    // half extent -0.5 the ends are 1.5 and 0.5, which are sorted to 0.5 and 1.5. In the last row
    // x stays at -5 on the low side and grows from 0 to 1 on the high side.
    const oSCase aCases[] = {
        // Half extents 0: the box takes in the position only.
        {oCVec3(1, 2, 3), oCVec3(0, 0, 0), oCBox3::Empty(), oCBox3(oCVec3(1, 2, 3), oCVec3(1, 2, 3))},
        {oCVec3(1, 2, 3), oCVec3(0.5f, 1, 2), oCBox3::Empty(), oCBox3(oCVec3(0.5f, 1, 1), oCVec3(1.5f, 3, 5))},
        // Negative half extents still give a valid interval.
        {oCVec3(1, 2, 3), oCVec3(-0.5f, -1, 0), oCBox3::Empty(), oCBox3(oCVec3(0.5f, 1, 3), oCVec3(1.5f, 3, 3))},
        // Bounds already wider are kept.
        {oCVec3(0, 0, 0), oCVec3(1, 1, 1), oCBox3(oCVec3(-5, 0, 0), oCVec3(0, 5, 0)),
         oCBox3(oCVec3(-5, -1, -1), oCVec3(1, 5, 1))},
    };
    for (const oSCase& rCase : aCases)
    {
        oSTrailPoint oTrail;
        oTrail.SetPosition(rCase.m_v3Position);
        oTrail.SetHalfExtents(rCase.m_v3Half);
        // A copy, because GrowBounds changes the box it is given and the case table is const.
        oCBox3 oBounds = rCase.m_oStart;
        oTrail.GrowBounds(oBounds);
        EXPECT_EQ(oBounds.m_v3Min, rCase.m_oExpected.m_v3Min);
        EXPECT_EQ(oBounds.m_v3Max, rCase.m_oExpected.m_v3Max);
    }
}

namespace
{
class ParticleRendererMaterials : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
    }
    // The library outlives each test, so materials left in it would change the next test's counts.
    // The settings in the test body are already destroyed when this runs.
    void TearDown() override { oCMaterial::GetLibrary().ReleaseAll(); }
    static oCTResourceRef<oCMaterial> Ref(const char* a_pPath)
    {
        oCTResourceRef<oCMaterial> rRef;
        // An empty path gets an empty directory as well, so the result is empty in both parts.
        rRef.Set(oSStringRef(*a_pPath ? "Materials" : ""), oSStringRef(a_pPath));
        return rRef;
    }
};
} // namespace

// Both setters look the material up at once, so the resource can be read straight after the call,
// and two settings naming the same path share one object.
TEST_F(ParticleRendererMaterials, SettersResolveThroughTheLibraryUnlessEmpty)
{
    oI3dBillboardParticleRendererSettings oBillboard;
    oC3dTrailParticleRendererSettings oTrail;
    // A reference of another resource type becomes a material reference.
    oCResourceRef oAny(oSStringRef("Materials"), oSStringRef("Smoke.mat.ot"), nullptr);
    oBillboard.Ui_SetMaterialRef(oAny);
    oTrail.Ui_SetMaterial(Ref("Smoke.mat.ot"));
    ASSERT_NE(oBillboard.Ui_GetMaterialRef().GetResource(), nullptr);
    EXPECT_EQ(oBillboard.Ui_GetMaterialRef().GetMetaClass(), oCMaterial::GetStaticMetaClass());
    EXPECT_EQ(oBillboard.Ui_GetMaterialRef().GetResource(), oTrail.Ui_GetMaterial().GetResource())
        << "one material for one path";
    oCMaterial* pSmoke = oTrail.Ui_GetMaterial().GetResource();
    // One count for each of the two settings; the library's own listing adds none.
    EXPECT_EQ(pSmoke->GetRefCount(), 2);

    // An empty reference releases the material and asks no library.
    const uint32_t uListed = oCMaterial::GetLibrary().GetLoaded().m_uCount;
    oBillboard.Ui_SetMaterialRef(oCResourceRef());
    EXPECT_EQ(oBillboard.Ui_GetMaterialRef().GetResource(), nullptr);
    EXPECT_TRUE(oBillboard.Ui_GetMaterialRef().IsEmpty());
    EXPECT_EQ(pSmoke->GetRefCount(), 1);
    oTrail.Ui_SetMaterial(Ref(""));
    EXPECT_EQ(oTrail.Ui_GetMaterial().GetResource(), nullptr);
    EXPECT_EQ(oCMaterial::GetLibrary().GetLoaded().m_uCount, uListed);
}

TEST(ParticleRendererSettings, ReflectLabelsAccessorsAndMembers)
{
    oIMetaClass* pBillboard = oI3dBillboardParticleRendererSettings::GetStaticMetaClass();
    EXPECT_STREQ(pBillboard->GetLabelText(), "Billboard");
    // Stops the test before index 0 is read from an empty list.
    ASSERT_GE(pBillboard->GetProperties().Count(), 1u);
    // A property made from accessors is named by its getter and setter joined with a slash, so
    // renaming either method changes the reflected name.
    EXPECT_STREQ(pBillboard->GetProperties()[0]->GetName().GetText(), "Ui_GetMaterialRef/Ui_SetMaterialRef");
    EXPECT_STREQ(pBillboard->GetProperties()[0]->GetLabelText(), "Material");
    EXPECT_EQ(pBillboard->GetId(), 79647733u);
    oIMetaClass* pTrail = oC3dTrailParticleRendererSettings::GetStaticMetaClass();
    EXPECT_EQ(pTrail->GetId(), 133007409u);
    EXPECT_STREQ(pTrail->GetLabelText(), "Trail Fx");
    ASSERT_GE(pTrail->GetProperties().Count(), 1u);
    EXPECT_STREQ(pTrail->GetProperties()[0]->GetName().GetText(), "Ui_GetMaterial/Ui_SetMaterial");
    // The count is exact: the four plain members are attributes, while the material is reached
    // through the accessor property above. The order counts too, with the front second.
    ASSERT_EQ(pTrail->GetAttributes().Count(), 4u);
    EXPECT_STREQ(pTrail->GetAttributes()[1]->GetName().GetText(), "m_v3TrailFront");
}
