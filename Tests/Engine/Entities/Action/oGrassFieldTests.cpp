// The grass field component on an entity: what it hands its grass field
// each frame, the wind it follows, and its stored forms.

#include "../Perception/oGpnQueryTestKit.h"
#include "oSampleSightTemplates.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Entities/Action/oCEntityCpntGrassField.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oGraphAttachActTestKit.h"
#include "Engine/Terrain/oCWeatherSceneContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <new>
#include <string>
#include <vector>

using namespace oGpnQueryKit;

namespace
{
// A scene with a weather context and one spawned entity carrying grass.
struct oSGrassScene
{
    // Members are destroyed in reverse order, so the weather goes before the scene that refers to
    // it. The destructor therefore has to detach it by hand.
    oSScene m_oScene;
    oCWeatherSceneContext m_oWeather;
    oCEntityCpntGrassFieldSettings* m_pSettings = nullptr;
    oCEntity* m_pEntity = nullptr;

    // The context is added and the settings are filled in before SpawnAll, because the component
    // becomes active with the spawn.
    explicit oSGrassScene(bool a_bFollowWind)
    {
        m_oScene.m_oScene.AddContext(&m_oWeather);
        m_oScene.Template("Lawn");
        m_pSettings = m_oScene.Add<oCEntityCpntGrassFieldSettings>("Lawn", "Grass");
        m_pSettings->m_bActivatedOnStart = true;
        m_pSettings->m_bFollowWind = a_bFollowWind;
        m_pEntity = m_oScene.SpawnAll("Lawn", oCVec3(2.0f, 0.0f, 3.0f));
    }
    // Entities leave first, while the weather is still attached, and the context is removed after
    // them. Otherwise the scene would outlive a context it still points to.
    ~oSGrassScene()
    {
        for (auto& r : m_oScene.m_mEntities)
            r.second->Despawn();
        m_oScene.m_mEntities.clear();
        m_oScene.m_oScene.RemoveContext(&m_oWeather);
    }
    // Looked up anew at each call, so it must not be used once the entity is despawned.
    oCEntityCpntGrassField& Cpnt() { return *m_oScene.Named<oCEntityCpntGrassField>("Lawn", "Grass"); }
    oCGrassField& Field() { return Cpnt().GetGrassField(); }
};
} // namespace

TEST(oCEntityCpntGrassField, EachFrameHandsOnlyChangedValuesAndBuildsThePointsOnce)
{
    oSGrassScene o(false);
    ASSERT_TRUE(o.Cpnt().IsActive());
    // The spawn activates the component but builds no points; that waits for the first frame.
    EXPECT_TRUE(o.Field().ArePointsDirty());
    o.m_oScene.Frame(0.1f);
    // Default rules: 16 attempts over the unit square, every one kept.
    EXPECT_FALSE(o.Field().ArePointsDirty());
    ASSERT_EQ(o.Field().GetPoints().Count(), 16u);
    EXPECT_EQ(o.Field().GetBoxMax().m_fY, 1.0f);
    EXPECT_EQ(o.Field().GetNode()->GetTranslation(), oCVec3(2.0f, 0.0f, 3.0f));
    // Unchanged values are not set again.
    o.Field().ClearChanged();
    o.m_oScene.Frame(0.1f);
    EXPECT_FALSE(o.Field().m_oGrassHeight.m_bChanged);
    EXPECT_FALSE(o.Field().m_oQuads.m_bChanged);
    EXPECT_FALSE(o.Field().m_oWidthRatio.m_bChanged);
    // A new height sets its parameter and the box, not the points; a move
    // takes the node along.
    const oCVec3 v3First = o.Field().GetPoints()[0];
    // The settings are edited while the component runs. The height must come through, but the new
    // seed must not: points are rebuilt when they are dirty, and nothing marked them so. Point 0
    // therefore stays where it was.
    o.m_pSettings->m_fGrassHeight = 2.5f;
    o.m_pSettings->m_oGrass.m_uSeed = 99;
    EXPECT_TRUE(o.m_pEntity->SetPosition(oCVec3(-4.0f, 1.0f, 0.0f)));
    o.m_oScene.Frame(0.1f);
    EXPECT_TRUE(o.Field().m_oGrassHeight.m_bChanged);
    EXPECT_FALSE(o.Field().m_oWidthRatio.m_bChanged);
    EXPECT_EQ(o.Field().GetBoxMax().m_fY, 2.5f);
    EXPECT_EQ(o.Field().GetPoints()[0], v3First);
    EXPECT_EQ(o.Field().GetNode()->GetTranslation(), oCVec3(-4.0f, 1.0f, 0.0f));
    // Deactivated twice and back: one last-update registration.
    o.Cpnt().Deactivate();
    o.Cpnt().Deactivate();
    EXPECT_FALSE(o.Cpnt().IsInPhase(oIEntityCpnt::oEPhase::Last));
    o.Cpnt().Activate();
    EXPECT_TRUE(o.Cpnt().IsInPhase(oIEntityCpnt::oEPhase::Last));
}

TEST(oCEntityCpntGrassField, WindFollowsTheWeatherOnlyWhenItBlowsAndTheSettingsFollowIt)
{
    struct oSCase
    {
        bool m_bFollow;
        bool m_bEnabled;
        oCVec3 m_v3Direction;
        oCVec3 m_v3Expected;
        float m_fForce;
    };
    // (3, 0, 4) has length 5 and is normalised to (0.6, 0, 0.8). A vector as short as 0.001 is
    // passed on as it is. With the wind off, or with settings that do not follow it, direction,
    // force and frequency are all zero.
    const oSCase aCases[] = {
        {true, true, oCVec3(3.0f, 0.0f, 4.0f), oCVec3(0.6f, 0.0f, 0.8f), 0.5f},
        {true, true, oCVec3(0.001f, 0.0f, 0.0f), oCVec3(0.001f, 0.0f, 0.0f), 0.5f},
        {true, false, oCVec3(3.0f, 0.0f, 4.0f), oCVec3(0.0f, 0.0f, 0.0f), 0.0f},
        {false, true, oCVec3(3.0f, 0.0f, 4.0f), oCVec3(0.0f, 0.0f, 0.0f), 0.0f},
    };
    for (const oSCase& r : aCases)
    {
        // A new scene for each row, so no wind value is left over from the row before.
        oSGrassScene o(r.m_bFollow);
        o.m_oWeather.m_bWindEnabled = r.m_bEnabled;
        o.m_oWeather.m_v3WindDirection = r.m_v3Direction;
        o.m_oWeather.m_fWindForce = 0.5f;
        o.m_oWeather.m_fWindFrequency = 3.1415927f;
        o.m_oScene.Frame(0.1f);
        const oCVec3& v3 = o.Field().m_oWindDirection.m_Value;
        EXPECT_NEAR(v3.m_fX, r.m_v3Expected.m_fX, 1e-6f) << r.m_bFollow << r.m_bEnabled;
        EXPECT_NEAR(v3.m_fZ, r.m_v3Expected.m_fZ, 1e-6f) << r.m_bFollow << r.m_bEnabled;
        EXPECT_EQ(o.Field().m_oWindForce.m_Value, r.m_fForce);
        EXPECT_EQ(o.Field().m_oWindFrequency.m_Value, r.m_fForce > 0.0f ? 3.1415927f : 0.0f);
    }
}

TEST(oCEntityCpntGrassField, ATargetOfHeightZeroGivesTheTopViewAspectOne)
{
    oCCamera oCamera;
    // The target is 0.01 off the vertical, so the view direction is never exactly straight down.
    oCamera.SetPositionTarget(oCVec3(0.0f, 50.0f, 0.0f), oCVec3(0.0f, 0.0f, 0.01f));
    oCCamera oSquare = oCamera;
    oSquare.m_fAspect = 1.0f;
    for (bool bOrthographic : {false, true})
    {
        oCamera.m_bOrthographic = oSquare.m_bOrthographic = bOrthographic;
        // Width over height would divide by zero here, and the resulting infinity or NaN would
        // spread through the matrix.
        const oCMatrix4 m4Flat = oCEntityCpntGrassField::TopViewProjection(oCamera, 640, 0);
        // The reference for aspect one: the camera's own m_fAspect of 1 is expected to win over
        // the 4:3 of the size given.
        const oCMatrix4 m4Square = oCEntityCpntGrassField::TopViewProjection(oSquare, 640, 480);
        for (int i = 0; i < 16; ++i)
        {
            EXPECT_TRUE(std::isfinite(m4Flat.m_afValues[i])) << i;
            EXPECT_FLOAT_EQ(m4Flat.m_afValues[i], m4Square.m_afValues[i]) << i;
        }
        // An aspect of 2 must change the horizontal scale. This shows that the size does count for
        // oCamera, so the match above is not trivial.
        const oCMatrix4 m4Wide = oCEntityCpntGrassField::TopViewProjection(oCamera, 640, 320);
        EXPECT_NE(m4Wide.m_afValues[0], m4Flat.m_afValues[0]);
    }
}

namespace
{
// Text in the current layout, minor 3. The flags and numbers are chosen to be recognisable after
// loading.
std::string GrassText()
{
    oCEntityCpntGrassFieldSettings o;
    o.m_oGrass.m_fDensity = 4.0f;
    o.m_oGrass.m_eFalloff = oEGrassFieldFalloff::DistanceFromEdge;
    o.m_fGrassHeight = 1.5f;
    o.m_fWidthRatio = 0.2f;
    o.m_fHeightNoiseRatio = 0.3f;
    o.m_bCameraOriented = true;
    o.m_bFollowWind = true;
    o.m_uQuadsPerBlade = 3;
    return oSaveText(&o);
}

// Minor 0 and 2 hold a game-object pointer after the camera flag; minor 0
// has no quads per blade (the last member).
std::string GrassTextAt(std::uint32_t a_uMinor)
{
    std::string s = GrassText();
    if (a_uMinor == 3)
        return s;
    char acVersion[32];
    std::snprintf(acVersion, sizeof(acVersion), "](1.%u)", a_uMinor);
    // The search for the version starts at the class name, so an equal version in an earlier
    // record is left alone. The replaced piece "](1.3)" is 6 characters long.
    const std::size_t uClass = s.find("oCEntityCpntGrassFieldSettings[");
    s.replace(s.find("](1.3)", uClass), 6, acVersion);
    oSTextMembers oMembers(s);
    std::vector<std::string>& rv = oMembers.m_vMembers;
    // Both inserts count from the end, so the two lines land in this order just before the wind
    // flag and the quads per blade.
    rv.insert(rv.end() - 2, "i|(null)=2\n");
    rv.insert(rv.end() - 2, "s|(null)=level:Hill\n");
    // Must follow the inserts: with the last member gone first, end() - 2 would point in front of
    // the camera flag.
    if (a_uMinor == 0)
        rv.pop_back();
    return oMembers.Join();
}
} // namespace

TEST(oCEntityCpntGrassFieldSettings, EveryStoredVersionReadsAndTheGrassRulesRefuseUnknownKinds)
{
    for (std::uint32_t uMinor : {0u, 2u, 3u})
    {
        const std::string s = GrassTextAt(uMinor);
        oCEntityCpntGrassFieldSettings o;
        ASSERT_TRUE(oLoadTextBothForms(s, &o)) << uMinor << "\n" << s;
        EXPECT_EQ(o.m_oGrass.m_fDensity, 4.0f);
        EXPECT_EQ(o.m_oGrass.m_eFalloff, oEGrassFieldFalloff::DistanceFromEdge);
        EXPECT_EQ(o.m_oGrass.m_oFalloffRamp.GetKeyCount(), 2u);
        EXPECT_EQ(o.m_fHeightNoiseRatio, 0.3f);
        EXPECT_TRUE(o.m_bCameraOriented);
        // This flag is stored right behind the old pointer, so it reads correctly only if both
        // parts of the pointer were consumed.
        EXPECT_TRUE(o.m_bFollowWind) << uMinor;
        // Minor 0 stores no such number, so the default of 1 remains.
        EXPECT_EQ(o.m_uQuadsPerBlade, uMinor == 0 ? 1u : 3u) << uMinor;
    }
    // Placement above 1 and falloff above 2 fail; a value in range reads.
    const std::string s = GrassText();
    struct oSCase
    {
        const char* m_pOld;
        const char* m_pNew;
        bool m_bReads;
    };
    // Neighbouring lines are part of the patterns to pin down the member that is changed. If a
    // refusing row's pattern matched nothing, the text would stay valid, load, and fail the
    // expectation.
    for (const oSCase& r : {oSCase{"{\nu|(null)=0\nf|(null)=0\n", "{\nu|(null)=1\nf|(null)=0\n", true},
                            oSCase{"{\nu|(null)=0\nf|(null)=0\n", "{\nu|(null)=2\nf|(null)=0\n", false},
                            oSCase{"u|(null)=2\n}\n", "u|(null)=3\n}\n", false}})
    {
        oCEntityCpntGrassFieldSettings o;
        EXPECT_EQ(oLoadText(oReplaceFirst(s, r.m_pOld, r.m_pNew), &o), r.m_bReads) << r.m_pNew;
    }
}

// With falloff off, each attempt becomes a point, so the count shows the number of attempts
// directly. The default 16 per unit square over 10 x 10 gives 1600.
TEST(oCGrassField, FalloffThinsThePointsAndHugeOrNegativeCountsAreBounded)
{
    oCGrassFieldSettings oRules;
    oRules.m_v2AreaMax = oCVec2(10.0f, 10.0f);
    oCGrassField oField;
    oField.RebuildPoints(oRules);
    EXPECT_EQ(oField.GetPoints().Count(), 1600u);
    oRules.m_eFalloff = oEGrassFieldFalloff::DistanceFromCenter;
    oField.RebuildPoints(oRules);
    const std::uint32_t uThinned = oField.GetPoints().Count();
    // Thinning depends on the seed, so wide bounds are used instead of an exact count.
    EXPECT_GT(uThinned, 200u);
    EXPECT_LT(uThinned, 1200u);
    // The same seed gives the same points.
    const oCVec3 v3First = oField.GetPoints()[0];
    oField.RebuildPoints(oRules);
    EXPECT_EQ(oField.GetPoints()[0], v3First);
    for (float fDensity : {-16.0f, std::nanf(""), 1e30f})
    {
        // Falloff is switched off again, since thinning would hide whether the limit is reached
        // exactly.
        oRules.m_eFalloff = oEGrassFieldFalloff::None;
        oRules.m_fDensity = fDensity;
        oField.RebuildPoints(oRules);
        EXPECT_LE(oField.GetPoints().Count(), oCGrassField::MaxAttempts) << fDensity;
        // The comparison is false for NaN as well as for -16, so both expect no points, while 1e30
        // expects exactly the limit.
        EXPECT_EQ(oField.GetPoints().Count(), fDensity > 0.0f ? oCGrassField::MaxAttempts : 0u) << fDensity;
    }
}

TEST(oCEntityCpntGrassField, TheSampleGrassReadsBackAndThinsTowardsItsEdge)
{
    oCEntitySettings oOut;
    oSampleBuildGrassTemplate(oOut);
    const std::string sText = oSaveText(&oOut);
    oSScene oScene;
    oCTemplateGo& rGo = oScene.Template("Grass");
    ASSERT_TRUE(oLoadTextBothForms(sText, &rGo.GetSettings())) << sText;
    // The loaded settings must know the template object they now belong to before anything is
    // spawned from it.
    rGo.GetSettings().SetOwner(&rGo);
    oScene.SpawnAll("Grass", oCVec3(0.0f, 2.0f, 0.0f));
    oScene.Frame(0.1f);
    oCGrassField& rField = oScene.Named<oCEntityCpntGrassField>("Grass", "Grass")->GetGrassField();
    // 288 attempts over the 6 x 6 square, fewer kept.
    EXPECT_GT(rField.GetPoints().Count(), 50u);
    EXPECT_LT(rField.GetPoints().Count(), 288u);
    // The box is relative to the node: its top stays at the blade height 0.6, while the entity's
    // height of 2 is found in the node's translation.
    EXPECT_EQ(rField.GetBoxMax().m_fY, 0.6f);
    EXPECT_EQ(rField.GetNode()->GetTranslation().m_fY, 2.0f);
}

// A listener of the scene's graph told of the grass object as the spawn
// hangs the field's node in the graph acts on that node, its object or the
// graph: the field forgets what went (also a node built in a deleted one's
// storage), and neither a frame nor the despawn uses or deletes it again, nor
// leaves behind what still stands.
TEST(oCGrassField, WhatAListenerDeletesAsTheNodeEntersTheGraphIsForgotten)
{
    // The two flags tell whether the field should still hold its node and its object after the
    // listener has acted.
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bNodeStands;
        bool m_bObjectStands;
    };
    const oSCase aCases[] = {
        {"takes the node out of the tree", true, true},
        {"adds a node under it", true, true},
        {"deletes the object", true, false},
        {"deletes the node", false, false},
        {"rebuilds the node in its storage", false, false},
        {"destroys the graph", false, false},
    };
    for (const oSCase& rCase : aCases)
    {
        const std::string sWhat = rCase.m_pWhat;
        // On the heap because one row deletes it from inside the listener, in the middle of the
        // spawn.
        auto* pGraph = new oCSceneGraph();
        oCBasic3dGraphNode* pRebuilt = nullptr;
        oSActAtAttach oListener;
        oListener.m_fnAct = [&](oI3dObject& a_rObject)
        {
            // Fetched first, since the object it comes from may be deleted a few lines on.
            auto* pNode = static_cast<oCBasic3dGraphNode*>(a_rObject.GetNode());
            if (sWhat == "takes the node out of the tree")
                EXPECT_TRUE(pNode->RemoveFromParent());
            else if (sWhat == "adds a node under it")
                EXPECT_TRUE(pNode->AddChild(new oCBasic3dGraphNode()));
            else if (sWhat == "deletes the object")
                delete &a_rObject;
            else if (sWhat == "deletes the node")
                delete pNode;
            else if (sWhat == "rebuilds the node in its storage")
                pRebuilt = oRebuildNodeInItsStorage(pNode);
            else
                oDeleteGraphWith(pGraph, pNode);
        };
        // Must be registered before the spawn, which is the moment the node enters the graph.
        pGraph->AddListener(&oListener, &oSActAtAttach::Hear);
        {
            // The inner block ends the scene, and with it the entity, before the graph is examined
            // and deleted.
            oSScene oScene;
            oScene.m_oEntities.SetRootNode(&pGraph->GetRoot());
            oScene.Template("Lawn");
            oScene.Add<oCEntityCpntGrassFieldSettings>("Lawn", "Grass")->m_bActivatedOnStart = true;
            oScene.SpawnAll("Lawn", oCVec3(2.0f, 0.0f, 3.0f));
            // The listener has destroyed the graph, so its root must not be used by the frame or
            // the teardown that follow.
            if (!pGraph)
                oScene.m_oEntities.SetRootNode(nullptr);
            // The action is empty once it has run, so this proves that the listener was really
            // told of the object.
            EXPECT_FALSE(oListener.m_fnAct) << sWhat;
            oCGrassField& rField = oScene.Named<oCEntityCpntGrassField>("Lawn", "Grass")->GetGrassField();
            EXPECT_EQ(rField.GetNode() != nullptr, rCase.m_bNodeStands) << sWhat;
            EXPECT_EQ(rField.GetObject() != nullptr, rCase.m_bObjectStands) << sWhat;
            // The rebuilt node has the address of the deleted one. A field that still held the old
            // pointer would seem to have a valid node, although this one is not its own.
            if (pRebuilt)
                EXPECT_NE(rField.GetNode(), pRebuilt) << sWhat;
            // Runs the component once more with whatever is left, so a forgotten pointer that is
            // still used would show up here.
            oScene.Frame(0.1f);
        }
        // The scene is gone by now, so a child still under the root would be something the field
        // had left behind.
        if (pGraph)
            EXPECT_TRUE(pGraph->GetRoot().GetChildren().IsEmpty()) << sWhat;
        // The field does not own the rebuilt node, so the test deletes it. In the other rows the
        // pointer is null and the delete does nothing.
        delete pRebuilt;
        delete pGraph;
    }
}
