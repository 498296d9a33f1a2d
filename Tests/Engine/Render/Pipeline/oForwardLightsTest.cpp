/*
 * Checks the path a light takes from the scene to a drawn item. A view layer gathers the graph's
 * lights into a list of four arrays, one per kind, and oAssignForwardLights then picks the ones
 * touching an item's box and writes them to the item and its shader variant key. Fixture tests
 * that need gathered lights go through Gather, while the plain ones fill a list by hand. The
 * render switches are shared by the whole process, so they are restored after the tests that
 * change them. The remaining tests cover the layer's projection, its clears and the list's look-up
 * by light identity.
 */
#include "oCRecordingPassModule.h"

#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oSForwardLight.h"
#include "Engine/Render/Pipeline/oSRenderSwitches.h"
#include "Engine/Render/Resources/Shaders/oSShaderVariantKey.h"
#include "Engine/Scene/oC3dLights.h"
#include "Engine/Scene/oCSceneGraph.h"

#include "Kernel/Time/oSTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
// A scene layer looking down -z from the origin at a 1280 x 720 view, with
// lights added to its graph.
class oCForwardLightTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This is a copy of the process-wide switches, taken before a test can change them;
        // TearDown writes it back so that no change reaches the next test.
        m_oSwitches = oGetRenderSwitches();
        m_oCamera.SetPositionTarget(oCVec3(0, 0, 0), oCVec3(0, 0, -1));
        m_oCamera.SetFar(100.0f);
        m_pLayer = std::make_unique<oCViewRenderLayer>("scene");
        m_pLayer->SetCamera(&m_oCamera);
        m_pLayer->SetSceneGraph(&m_oGraph);
        m_oView.SetSize(1280, 720);
    }
    void TearDown() override
    {
        // The layer was given the plain addresses of m_oCamera and m_oGraph, so it goes while both
        // still exist.
        m_pLayer.reset();
        oGetRenderSwitches() = m_oSwitches;
    }
    template <class TLight>
    TLight* Add(const oCVec3& a_v3Position)
    {
        // The light goes to the graph, and the returned pointer serves to set its fields before
        // the next Gather. The check has to be an EXPECT, because ASSERT returns without a value
        // and does not compile in a function that returns one.
        TLight* pLight = new TLight();
        pLight->SetTranslation(a_v3Position);
        EXPECT_TRUE(m_oGraph.AddNode(pLight));
        return pLight;
    }
    const oSForwardLightList& Gather()
    {
        // The graph runs before the layer prepares, and both happen on each call, so a light added
        // or changed between two calls is seen by the second. The list is handed on by reference,
        // not copied.
        m_oGraph.Run(oSTime());
        m_pLayer->Prepare(m_oPipeline, m_oView);
        return m_pLayer->GetForwardLights();
    }

    // Built without a step list, since most tests look only at the results. It is declared first
    // and so destroyed last, after the layer, view and pipeline.
    oCRecordingPassModule m_oModule{nullptr};
    oSRenderSwitches m_oSwitches;
    oCSceneGraph m_oGraph;
    oCCamera m_oCamera;
    oCRenderPipeline m_oPipeline;
    oCGfxView m_oView;
    std::unique_ptr<oCViewRenderLayer> m_pLayer;
};

// An item with a unit box at the origin and the list's lights assigned.
struct oSLitItem
{
    explicit oSLitItem(const oCVec3& a_v3Centre = oCVec3())
        : m_b3Bounds(a_v3Centre - oCVec3(0.5f, 0.5f, 0.5f), a_v3Centre + oCVec3(0.5f, 0.5f, 0.5f))
    {
        // The item points into this same object, so a copied oSLitItem would still refer to the
        // box of the one it was copied from.
        m_oItem.m_pBounds = &m_b3Bounds;
    }
    // Returns the LightCount field of the variant key, which is not the same as the number of
    // lights on the item: with five touching lights it can be 5 while the item holds 4.
    uint32_t Assign(const oSForwardLightList& a_rList, float a_fSpecular = 0.0f)
    {
        oAssignForwardLights(m_oItem, a_rList, a_fSpecular, m_oKey);
        return m_oKey.Get(oEShaderVariantField::LightCount);
    }
    oCBox3 m_b3Bounds;
    oSDrawItem m_oItem;
    oSShaderVariantKey m_oKey;
};

// Sets only what a sphere test needs; the other fields keep the defaults of a record, among them a
// specular intensity of 1.
oSForwardLight oOmniAt(const oCVec3& a_v3Position, float a_fRange)
{
    oSForwardLight oLight;
    oLight.m_uKind = oSForwardLight::KindOmni;
    oLight.m_v3Position = a_v3Position;
    oLight.m_fRange = a_fRange;
    return oLight;
}
} // namespace

// The kinds treat the same setting differently. A foreign layer filter makes an omni light count
// as culled but a directional one vanish uncounted, and pipeline mask 2 does the reverse. The
// lights are therefore added in three groups, and the culled total tells the second from the
// third.
TEST_F(oCForwardLightTest, GatheringKeepsCountsOrSkipsLightsByKindAsTheirTestsSay)
{
    // Kept: one of each kind in view.
    Add<oC3dOmniLight>(oCVec3(0, 0, -10));
    Add<oC3dSpotLight>(oCVec3(0, 0, -10));
    Add<oC3dDirectionalLight>(oCVec3(0, 10, 0));
    Add<oC3dAmbientLight>(oCVec3());
    // Culled (counted): an omni light behind the camera, of another layer,
    // of no range; a directional light of the deferred layer only.
    Add<oC3dOmniLight>(oCVec3(0, 0, 50))->m_fCullFreeDistance = 1.0f;
    Add<oC3dOmniLight>(oCVec3(0, 0, -10))->m_sLayerFilter = oCString("other");
    Add<oC3dOmniLight>(oCVec3(0, 0, -10))->m_fDistMax = 0.0f;
    Add<oC3dDirectionalLight>(oCVec3())->m_uPipelineMask = 2;
    // Skipped (not counted): an omni light of the deferred layer only, a
    // directional light of another layer, an ambient light with mask 2.
    Add<oC3dOmniLight>(oCVec3(0, 0, -10))->m_uPipelineMask = 2;
    Add<oC3dDirectionalLight>(oCVec3())->m_sLayerFilter = oCString("other");
    Add<oC3dAmbientLight>(oCVec3())->m_uPipelineMask = 2;
    // The layer's own name passes the filter.
    Add<oC3dOmniLight>(oCVec3(0, 0, -10))->m_sLayerFilter = oCString("scene");

    const oSForwardLightList& rList = Gather();
    // Of the six omni lights, the first and the one filtered to "scene" remain.
    EXPECT_EQ(rList.m_auCounts[oSForwardLightList::ArrayOmni], 2u);
    EXPECT_EQ(rList.m_auCounts[oSForwardLightList::ArraySpot], 1u);
    EXPECT_EQ(rList.m_auCounts[oSForwardLightList::ArrayDirectional], 1u);
    EXPECT_EQ(rList.m_auCounts[oSForwardLightList::ArrayAmbient], 1u);
    // Three omni lights and the directional light with mask 2 make 4; the three skipped lights
    // would raise it to 7 if they were counted.
    EXPECT_EQ(rList.m_uCulled, 4u);
    // Records carry their light's kind and place.
    EXPECT_EQ(rList.m_aaLights[oSForwardLightList::ArraySpot][0].m_uKind, oSForwardLight::KindSpot);
    EXPECT_EQ(rList.m_aaLights[oSForwardLightList::ArrayDirectional][0].m_uKind, oSForwardLight::KindDirectional);
    EXPECT_EQ(rList.m_aaLights[oSForwardLightList::ArrayAmbient][0].m_uKind, oSForwardLight::KindAmbient);
    // Index 1 is the second omni light kept. Both kept ones stand at the same place, so this
    // checks the position and not the order.
    EXPECT_EQ(rList.m_aaLights[oSForwardLightList::ArrayOmni][1].m_v3Position, oCVec3(0, 0, -10));
}

TEST_F(oCForwardLightTest, TheLightListHoldsAtMost128OfAKindAndFreezingKeepsIt)
{
    // One light more than an array holds, all in view, so that only the capacity can turn the last
    // one away.
    for (int i = 0; i < 129; ++i)
        Add<oC3dOmniLight>(oCVec3(0, 0, -10));
    const oSForwardLightList& rList = Gather();
    EXPECT_EQ(rList.m_auCounts[oSForwardLightList::ArrayOmni], 128u);
    EXPECT_EQ(rList.m_uCulled, 0u) << "the 129th is counted nowhere";
    oSForwardLightList oCopy;
    oCopy.CopyFrom(rList);
    // A full array answers with nullptr and leaves its count alone, so a caller has to check the
    // pointer before writing through it. The copy being full as well shows that CopyFrom took the
    // counts over.
    EXPECT_EQ(oCopy.Add(oSForwardLightList::ArrayOmni, oSForwardLight()), nullptr);
    EXPECT_EQ(oCopy.m_auCounts[oSForwardLightList::ArrayOmni], 128u);
    // Frozen: a light added later is not gathered.
    m_pLayer->m_bFreezeLights = true;
    Add<oC3dSpotLight>(oCVec3(0, 0, -10));
    // Gather still runs the graph and prepares the layer here, but the list stays as it was: no
    // spot light, and the 128 omni lights kept rather than emptied.
    EXPECT_EQ(Gather().m_auCounts[oSForwardLightList::ArraySpot], 0u);
    EXPECT_EQ(Gather().m_auCounts[oSForwardLightList::ArrayOmni], 128u);
    m_pLayer->m_bFreezeLights = false;
    // The spot light stayed in the graph while the list was frozen, so it turns up now without
    // being added again.
    EXPECT_EQ(Gather().m_auCounts[oSForwardLightList::ArraySpot], 1u);
}

TEST_F(oCForwardLightTest, RecordsAreFilledFromTheirLight)
{
    oC3dSpotLight* pSpot = Add<oC3dSpotLight>(oCVec3(1, 2, -3));
    pSpot->m_cColor = oCColor(0.5f, 0.25f, 1.0f, 1.0f);
    pSpot->m_fDiffuseIntensity = 2.0f;
    pSpot->m_fAmbientIntensity = 0.5f;
    // Despite its name this field matters for a spot light: it becomes the record's inner range,
    // checked as 3 below.
    pSpot->m_fUnused = 3.0f;
    pSpot->m_fRange = 12.0f;
    pSpot->m_uShadowMode = 1;
    pSpot->m_uShadowDepthSetting = 7;
    // Has to be set before Gather, which resolves the setting of 7 above. A fresh record holds
    // depth mode 0, so a default of 1 shows that the value was really taken from the switch.
    oGetRenderSwitches().m_uDefaultShadowDepthMode = 1;
    oC3dOmniLight* pOmni = Add<oC3dOmniLight>(oCVec3(0, 0, -5));
    // An omni light fills the same two record fields from its distances. 1.5 and 9 differ from the
    // record defaults of 4 and 6, so an unfilled field would show.
    pOmni->m_fDistMin = 1.5f;
    pOmni->m_fDistMax = 9.0f;
    const oSForwardLightList& rList = Gather();
    const oSForwardLight& rSpot = rList.m_aaLights[oSForwardLightList::ArraySpot][0];
    EXPECT_EQ(rSpot.m_uKind, oSForwardLight::KindSpotShadowMode1);
    EXPECT_EQ(rSpot.m_v3Position, oCVec3(1, 2, -3));
    EXPECT_FLOAT_EQ(rSpot.m_fIntensityA, 2.0f);
    EXPECT_FLOAT_EQ(rSpot.m_fIntensityB, 0.5f);
    EXPECT_FLOAT_EQ(rSpot.m_fInnerRange, 3.0f);
    EXPECT_FLOAT_EQ(rSpot.m_fRange, 12.0f);
    EXPECT_EQ(rSpot.m_uShadowDepthMode, 1u) << "a setting other than 0 or 1 takes the default";
    EXPECT_EQ(rSpot.m_uLightId, oLightIdentity(*pSpot));
    const oSForwardLight& rOmni = rList.m_aaLights[oSForwardLightList::ArrayOmni][0];
    EXPECT_FLOAT_EQ(rOmni.m_fInnerRange, 1.5f);
    EXPECT_FLOAT_EQ(rOmni.m_fRange, 9.0f);
}

TEST(oForwardLightAssignment, ItemsGetTheTouchingLightsUpToFour)
{
    // A plain TEST has no fixture to restore the switches, so a copy is kept here.
    const oSRenderSwitches oSaved = oGetRenderSwitches();
    struct oSCase
    {
        const char* m_pWhat;
        std::vector<oSForwardLight> m_vOmni;
        uint32_t m_uCulled;
        bool m_bLightsOff;
        bool m_bEndAtFifth;
        // The value expected in the key: 0 to 4 is a number of lights, 5 means a fifth touching
        // light ended the search, 6 that the list was empty with nothing culled, and 7 that lights
        // are switched off.
        uint32_t m_uExpectedCount;
        uint32_t m_uExpectedAssigned;
    };
    // The item's box reaches up to y = 0.5. This light at y = 2 is 1.5 away and touches with its
    // range of 2; the one at y = 10 is 9.5 away and does not.
    const oSForwardLight oNear = oOmniAt(oCVec3(0, 2, 0), 2.0f);
    const oSForwardLight oFar = oOmniAt(oCVec3(0, 10, 0), 2.0f);
    const oSCase aCases[] = {
        {"an empty list", {}, 0, false, true, 6, 0},
        {"lights culled, none left", {}, 2, false, true, 0, 0},
        {"a light out of range", {oFar}, 0, false, true, 0, 0},
        {"two lights touching", {oNear, oFar, oNear}, 0, false, true, 2, 2},
        {"lights switched off", {oNear}, 0, true, true, 7, 0},
        {"a fifth light ends it", {oNear, oNear, oNear, oNear, oNear}, 0, false, true, 5, 4},
        {"a fifth light skipped", {oNear, oNear, oNear, oNear, oNear, oFar}, 0, false, false, 4, 4},
    };
    for (const oSCase& c : aCases)
    {
        oGetRenderSwitches().m_bLightsOff = c.m_bLightsOff;
        oGetRenderSwitches().m_bEndAtFifthLight = c.m_bEndAtFifth;
        // A new list for each case keeps counts from carrying over. It lives on the heap because
        // it holds 4 x 128 records.
        auto pList = std::make_unique<oSForwardLightList>();
        for (const oSForwardLight& rLight : c.m_vOmni)
            pList->Add(oSForwardLightList::ArrayOmni, rLight);
        // Set by hand, as nothing is gathered here. It separates the first two cases: an empty
        // list gives 6 with no light culled, but 0 when two were.
        pList->m_uCulled = c.m_uCulled;
        oSLitItem oItem;
        EXPECT_EQ(oItem.Assign(*pList), c.m_uExpectedCount) << c.m_pWhat;
        // For 6 and 7 the item's own count is not compared, so the last column has no effect in
        // those cases.
        if (c.m_uExpectedCount <= 5)
            EXPECT_EQ(oItem.m_oItem.GetLightCount(), c.m_uExpectedAssigned) << c.m_pWhat;
    }
    // The loop uses EXPECT and not ASSERT, so a failed case still gets here; an early return would
    // leave the changed switches to later tests.
    oGetRenderSwitches() = oSaved;
}

TEST(oForwardLightAssignment, SlotsTakeKindsSpecularsAndShadowsInListOrder)
{
    auto pList = std::make_unique<oSForwardLightList>();
    pList->Add(oSForwardLightList::ArrayOmni, oOmniAt(oCVec3(1, 0, 0), 5.0f));
    pList->Add(oSForwardLightList::ArrayOmni, oOmniAt(oCVec3(-1, 0, 0), 5.0f));
    oSForwardLight oAmbient;
    oAmbient.m_uKind = oSForwardLight::KindAmbient;
    oAmbient.m_fSpecularIntensity = 0.0f;
    pList->Add(oSForwardLightList::ArrayAmbient, oAmbient);
    oSLitItem oItem;
    oItem.m_oItem.m_uLightState = kuLightStateShadows;
    // The flag is set on the record inside the list, as the item will refer to that one. Only the
    // second omni light gets it, so Shadow1 must be 1 while Shadow0 stays 0.
    pList->m_aaLights[0][1].m_bHasShadowMap = true;
    // The specular argument of 1 is needed for the specular checks below. The omni lights pass
    // with their default intensity of 1, while the ambient light was given 0.
    EXPECT_EQ(oItem.Assign(*pList, 1.0f), 3u);
    using F = oEShaderVariantField;
    EXPECT_EQ(oItem.m_oKey.Get(F::LightType0), 0u);
    EXPECT_EQ(oItem.m_oKey.Get(F::LightType1), 0u);
    // The ambient light comes last because the omni array is walked before the ambient one; its
    // type in the key is 6, against 0 for an omni light.
    EXPECT_EQ(oItem.m_oKey.Get(F::LightType2), 6u);
    EXPECT_EQ(oItem.m_oKey.Get(F::Specular0), 1u);
    EXPECT_EQ(oItem.m_oKey.Get(F::Specular2), 0u) << "no specular intensity";
    EXPECT_EQ(oItem.m_oKey.Get(F::Shadow0), 0u);
    EXPECT_EQ(oItem.m_oKey.Get(F::Shadow1), 1u);
    // The item holds pointers into the list, not copies, so the list has to outlive the item and
    // keep its records in place while the item is used.
    EXPECT_EQ(oItem.m_oItem.m_apLights[2], &pList->m_aaLights[oSForwardLightList::ArrayAmbient][0]);
    // One word packs the light count together with flag bits, so the count has to be masked out
    // before it is compared.
    const uint32_t uState = oItem.m_oItem.m_uLightState;
    EXPECT_EQ(uState & kuLightStateCountMask, 3u);
    EXPECT_NE(uState & kuLightStateShadows, 0u);
    EXPECT_NE(uState & kuLightStateSpecular, 0u);
    EXPECT_EQ(uState & kuLightStateDirected, 0u) << "no spot or directional light";
}

TEST(oForwardLightAssignment, SpotsReachByTheSphereAroundTheirConeAndBoundedSunsByTheirBox)
{
    oSForwardLight oSpot;
    oSpot.m_uKind = oSForwardLight::KindSpot;
    oSpot.m_v3Position = oCVec3(0, 10, 0);
    oSpot.m_v3Direction = oCVec3(0, -1, 0);
    oSpot.m_fRange = 8.0f;
    oSpot.m_fConeAngle = 0.5f;
    // Radius of the sphere through the cone's apex and the rim of its base, for a range of 8 along
    // the axis and a half angle of 0.5 radians: 8 / (2 x 0.770) is about 5.194.
    const float fLength = 8.0f / (2.0f * std::cos(0.5f) * std::cos(0.5f));
    // The sphere is centred fLength below the apex with radius fLength.
    EXPECT_TRUE(oSpot.Touches(oCBox3(oCVec3(-0.1f, 10.0f - 2.0f * fLength + 0.05f, -0.1f), oCVec3(0.1f, 9.0f, 0.1f))));
    // The sphere's lowest point is 10 - 2 x 5.194, about -0.388. This box ends 0.05 below that, at
    // about -0.438, so it is just missed.
    EXPECT_FALSE(oSpot.Touches(oCBox3(oCVec3(-0.1f, -5.0f, -0.1f), oCVec3(0.1f, 10.0f - 2.0f * fLength - 0.05f, 0.1f))));
    oSForwardLight oSun;
    oSun.m_uKind = oSForwardLight::KindDirectional;
    // Without bounds a directional light has no place or range to test, so even a box 100 units
    // away is touched.
    EXPECT_TRUE(oSun.Touches(oCBox3(oCVec3(100, 100, 100), oCVec3(101, 101, 101))));
    oSun.m_bBounded = true;
    oSun.m_b3Box = oCBox3(oCVec3(0, 0, 0), oCVec3(10, 10, 10));
    EXPECT_TRUE(oSun.Touches(oCBox3(oCVec3(9, 9, 9), oCVec3(11, 11, 11))));
    // The boxes overlap in y and z, but in x the light's box ends at 10 and this one starts at 11;
    // a gap on one axis is enough.
    EXPECT_FALSE(oSun.Touches(oCBox3(oCVec3(11, 0, 0), oCVec3(12, 1, 1))));
    // The omni sphere reaches a box by its nearest point.
    EXPECT_TRUE(oOmniAt(oCVec3(2, 2, 0), 1.5f).Touches(oCBox3(oCVec3(0, 0, -1), oCVec3(1, 1, 1))));
    // The box point nearest to (2, 2, 0) is (1, 1, 0), at a distance of about 1.414. A range of
    // 1.5 reaches it and 1.4 does not.
    EXPECT_FALSE(oOmniAt(oCVec3(2, 2, 0), 1.4f).Touches(oCBox3(oCVec3(0, 0, -1), oCVec3(1, 1, 1))));
}

TEST_F(oCForwardLightTest, TheViewLayerBuildsItsProjectionAndContextFromTheCamera)
{
    // An aspect of 0 makes the layer take the ratio from the view, here 1280 / 720 or about 1.778.
    m_oCamera.m_fAspect = 0.0f;
    Gather();
    oCMatrix4 m4Expected;
    // The camera keeps its field of view in degrees, while SetPerspective is given radians.
    m4Expected.SetPerspective(m_oCamera.m_fFieldOfView * 3.14159265f / 180.0f, 1280.0f / 720.0f, m_oCamera.m_fNear,
                              m_oCamera.m_fFar);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m_pLayer->m_m4Projection[i], m4Expected[i], 1e-4f) << i;
    const oSRenderViewContext& rContext = m_pLayer->GetViewContext();
    EXPECT_EQ(rContext.m_iWidth, 1280);
    EXPECT_TRUE(rContext.m_bLightsEnabled);
    // The frustum keeps a point in front and drops one behind the eye.
    EXPECT_FALSE(rContext.m_oFrustum.IsPointOutside(oCVec3(0, 0, -10)));
    EXPECT_TRUE(rContext.m_oFrustum.IsPointOutside(oCVec3(0, 0, 10)));
    EXPECT_NEAR(rContext.GetCameraPosition().m_fZ, 0.0f, 1e-5f);
}

TEST_F(oCForwardLightTest, WithoutACameraADisabledLayerClearsToBlackAndAnEnabledOneDrawsNothing)
{
    std::vector<std::string> vSteps;
    // The fixture's module records no steps, so this test makes one that does. The vector is
    // declared before it and outlives it.
    oCRecordingPassModule oModule(&vSteps);
    m_pLayer->SetCamera(nullptr);
    m_pLayer->Render(m_oPipeline, m_oView);
    EXPECT_TRUE(vSteps.empty());
    m_pLayer->m_bEnabled = false;
    m_pLayer->Render(m_oPipeline, m_oView);
    EXPECT_EQ(vSteps, (std::vector<std::string>{"clear 0 0 0 colour depth"}));
    // With a camera the layer clears to the camera's colour.
    vSteps.clear();
    // The layer has to be enabled again, or it would not draw with the camera.
    m_pLayer->m_bEnabled = true;
    m_pLayer->SetCamera(&m_oCamera);
    // The clear colour comes from this array, and its 0 to 1 range is recorded as 0 to 255, so 1
    // in the first entry gives "255 0 0".
    m_oCamera.m_afCapture[0] = 1.0f;
    m_pLayer->Render(m_oPipeline, m_oView);
    // An ASSERT, because the next line reads the first step. Only that step is compared; whatever
    // is drawn after the clear does not matter here.
    ASSERT_FALSE(vSteps.empty());
    EXPECT_EQ(vSteps[0], "clear 255 0 0 colour depth");
}

namespace
{
// A light's identity without a light: the records only compare it.
oSForwardLight LightWithId(std::uintptr_t a_uId)
{
    oSForwardLight oLight;
    oLight.m_uLightId = a_uId;
    return oLight;
}
} // namespace

// Fresh lists (a view's, and the program's own) hold 4 x 128 records in
// their default state and no count.
TEST(oSForwardLightList, FreshListsHoldDefaultRecordsAndFindNothing)
{
    auto pList = std::make_unique<oSForwardLightList>();
    // The program's list is one object shared by the process, so this check holds only while no
    // earlier test in the same run has put lights into it.
    for (oSForwardLightList* pEach : {pList.get(), &oGetProgramForwardLights()})
    {
        const oSForwardLightList& rList = *pEach;
        for (std::uint32_t a = 0; a < oSForwardLightList::ArrayCount; ++a)
        {
            EXPECT_EQ(rList.m_auCounts[a], 0u);
            for (std::uint32_t i = 0; i < oSForwardLightList::kuCapacity; ++i)
            {
                const oSForwardLight& rRecord = rList.m_aaLights[a][i];
                // ASSERT stops at the first wrong record, where EXPECT could report a failure for
                // each of the 512 records in a list.
                ASSERT_EQ(rRecord.m_uKind, 0u) << a << " " << i;
                ASSERT_EQ(rRecord.m_cColor, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
                ASSERT_EQ(rRecord.m_fIntensityA, 0.0f);
                ASSERT_EQ(rRecord.m_fIntensityB, 0.0f);
                ASSERT_EQ(rRecord.m_fSpecularPower, 1.0f);
                ASSERT_EQ(rRecord.m_fSpecularIntensity, 1.0f);
                ASSERT_FALSE(rRecord.m_bHasShadowMap);
                ASSERT_EQ(rRecord.m_pShadowData, nullptr);
                ASSERT_EQ(rRecord.m_uShadowFilter, 0u);
                ASSERT_EQ(rRecord.m_fShadowBias, 1e-5f);
                ASSERT_EQ(rRecord.m_uShadowDepthMode, 0u);
                ASSERT_EQ(rRecord.m_fInnerRange, 4.0f);
                ASSERT_EQ(rRecord.m_fRange, 6.0f);
                ASSERT_FALSE(rRecord.m_bConeOverride);
                ASSERT_FALSE(rRecord.m_bBounded);
                // Unused records have identity 0, so the look-up of 0 below would match the first
                // one if it did not stop at the count.
                ASSERT_EQ(rRecord.m_uLightId, 0u);
            }
        }
        EXPECT_EQ(rList.m_uCulled, 0u);
        EXPECT_FALSE(rList.m_bCopy);
        // Whatever is asked, the null light too: no count, no record.
        for (std::uintptr_t uId : {std::uintptr_t(0), std::uintptr_t(0x1000), ~std::uintptr_t(0)})
            EXPECT_EQ(rList.FindSpotLight(uId), nullptr) << uId;
    }
    EXPECT_EQ(&oGetProgramForwardLights(), &oGetProgramForwardLights());
}

// The spot look-up: array 1 within its count, first match; lights of the
// other arrays, stale records past the count and the null light outside
// the count are not found.
TEST(oSForwardLightList, FindSpotLightSearchesTheSpotArrayWithinItsCount)
{
    auto pList = std::make_unique<oSForwardLightList>();
    oSForwardLightList& rList = *pList;
    rList.Add(oSForwardLightList::ArrayOmni, LightWithId(10));
    rList.Add(oSForwardLightList::ArrayDirectional, LightWithId(20));
    rList.Add(oSForwardLightList::ArrayAmbient, LightWithId(30));
    const oSForwardLight* pFirst = rList.Add(oSForwardLightList::ArraySpot, LightWithId(40));
    rList.Add(oSForwardLightList::ArraySpot, LightWithId(40));
    rList.Add(oSForwardLightList::ArraySpot, LightWithId(50));
    // Goes into slot 3, after 40, 40 and 50, and the next one into slot 4. A count of 5 covers
    // both, 4 leaves out the last, and 3 leaves out both.
    const oSForwardLight* pStale = rList.Add(oSForwardLightList::ArraySpot, LightWithId(60));
    const oSForwardLight* pUnset = rList.Add(oSForwardLightList::ArraySpot, LightWithId(0));
    // A nullptr from Add would turn a case that expects a find into one that expects none, so the
    // pointers are checked before the table uses them.
    ASSERT_TRUE(pFirst != nullptr && pStale != nullptr && pUnset != nullptr);
    struct oSCase
    {
        const char* m_pName;
        std::uint32_t m_uSpotCount;
        std::uintptr_t m_uId;
        const oSForwardLight* m_pFound;
    };
    const oSCase aCases[] = {
        {"stored twice: the first", 5, 40, pFirst},
        {"the third", 5, 50, &rList.m_aaLights[oSForwardLightList::ArraySpot][2]},
        {"an omni light", 5, 10, nullptr},
        {"a directional light", 5, 20, nullptr},
        {"an ambient light", 5, 30, nullptr},
        {"within the count", 5, 60, pStale},
        {"the null light within the count", 5, 0, pUnset},
        {"stale, past the count", 3, 60, nullptr},
        {"the null light past the count", 4, 0, nullptr},
        {"no count", 0, 40, nullptr},
        {"a count past the capacity reads no further", 1000, 0, pUnset},
    };
    for (const oSCase& rCase : aCases)
    {
        // Only the count changes between cases. The records stay in their slots, which is how a
        // lowered count leaves a stale one behind.
        rList.m_auCounts[oSForwardLightList::ArraySpot] = rCase.m_uSpotCount;
        EXPECT_EQ(rList.FindSpotLight(rCase.m_uId), rCase.m_pFound) << rCase.m_pName;
    }
    // The last case left 1000 here, so the count goes back to the five records that were added.
    rList.m_auCounts[oSForwardLightList::ArraySpot] = 5;
    EXPECT_EQ(rList.Find(oSForwardLightList::ArrayDirectional, 20),
              &rList.m_aaLights[oSForwardLightList::ArrayDirectional][0]);
    // ArrayCount is one past the last array; the answer is nullptr and not a read beyond the
    // arrays.
    EXPECT_EQ(rList.Find(oSForwardLightList::ArrayCount, 0), nullptr);
}
