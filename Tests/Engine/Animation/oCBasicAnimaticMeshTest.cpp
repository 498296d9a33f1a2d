/*
 * Checks a skinned mesh that plays animation clips, from its creation out of a settings record to
 * its release, and the loading of that record in text and binary form. The fixture builds a
 * skeleton, a geometry and clips in memory, so the tests need no asset files; each mesh is made
 * from the fixture's settings, created, stepped with Update and shown with ApplyPose. Expected
 * positions follow from the arm's shape and the clip's keys. Later tests change listeners, the
 * scene or the graphic object while the mesh is calling out, and check that it drops what has
 * gone. The settings test can also write its byte streams to disk as seeds.
 */
#include "AnimationSeeds.h"
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Animation/oCAlternateAnimatic.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Animation/oCBasicAnimaticMesh.h"
#include "Engine/Animation/oCBasicAnimatedMesh.h"
#include "Engine/Animation/oCExternalAnimaticsGroup.h"
#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Render/Resources/Shaders/oIShaderParam.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Animation/oCAnimDictionnary.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/Scene/oGraphAttachActTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace BasicAnimaticMeshTest
{
// With KORVEL_ANIMATICS_SEEDS set to a folder, the files written here become
// seeds of the animatics load fuzz target (its kind byte, 16 for mesh
// settings, 20 as text; then the file).
void oAnimaticsSeed(const std::string& a_sName, std::uint8_t a_u8Kind, const std::vector<std::uint8_t>& a_rvBytes)
{
    // The variable is the only switch: when it is unset nothing is written, so a normal run leaves
    // no files behind.
    const char* pDir = std::getenv("KORVEL_ANIMATICS_SEEDS");
    if (pDir == nullptr)
        return;
    std::ofstream oFile(std::string(pDir) + "/" + a_sName, std::ios::binary);
    // The kind goes in front as one raw byte, so a record of n bytes makes a file of n + 1. The
    // stream is binary to keep newline bytes in the record from being translated.
    oFile.put(char(a_u8Kind));
    oFile.write(reinterpret_cast<const char*>(a_rvBytes.data()), std::streamsize(a_rvBytes.size()));
}

// A two-bone arm: "shoulder" at (0, 2, 0) turned a quarter about z, "hand"
// one unit along the shoulder's x, so at (0, 3, 0) in model space. The
// shoulder's bind is not the identity: a rest pose built from the model bind
// matrices would apply the shoulder twice and put the hand at (-3, 2, 0).
class oBasicAnimaticMesh : public ::testing::Test
{
protected:
    // Runs before each test, so a test may empty the skeleton or change the settings without
    // touching the next one. The settings end up holding the geometry, which in turn holds the
    // skeleton.
    void SetUp() override
    {
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
        m_pSkeleton = oNewDynamicResource(oCSkeleton::GetLibrary(), 0);
        oCBone& rShoulder = m_pSkeleton->AddBone(oCString("shoulder"));
        oCMatrix4 m4Shoulder;
        // The quaternion is given as x, y, z, w: z = w = sqrt(0.5) is a turn of 90 degrees about
        // z, which sends a local (x, y) to (-y, x). The positions expected by the pose tests rest
        // on this turn.
        m4Shoulder.SetRotationTranslation(oCVec3(0.0f, 2.0f, 0.0f),
                                          oCQuaternion(0.0f, 0.0f, std::sqrt(0.5f), std::sqrt(0.5f)));
        rShoulder.SetLocalMatrix(m4Shoulder);
        oCBone& rHand = m_pSkeleton->AddBone(oCString("hand"));
        rHand.m_iParentIndex = 0;
        oCMatrix4 m4Hand;
        m4Hand.SetTranslation(oCVec3(1.0f, 0.0f, 0.0f));
        rHand.SetLocalMatrix(m4Hand);
        // Runs in index order, so the shoulder (0) has its model matrix before the hand (1), whose
        // parent it is: (1, 0, 0) turned to (0, 1, 0) and moved by (0, 2, 0) gives (0, 3, 0).
        for (std::uint32_t i = 0; i < 2; ++i)
            m_pSkeleton->GetBone(i).ComputeModelFromLocal();
        m_pSkeleton->Rebuild();
        m_pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
        m_pGeometry->m_pSkeleton.Assign(m_pSkeleton.Get());
        // The reference gets a path and, on the next line, the resource built here. Holding it
        // directly means that no arm.geo has to exist on disk.
        m_oSettings.m_rGeometryRef.Set(oSStringRef("Meshes"), oSStringRef("arm.geo"));
        m_oSettings.m_rGeometryRef.HoldResource(m_pGeometry.Get());
    }
    void TearDown() override
    {
        // The holders let go first: settings, then geometry, skeleton and clips. The libraries are
        // released last, once the fixture keeps no reference to a resource that came from them.
        m_oSettings.ReleaseResources();
        m_pGeometry.Release();
        m_pSkeleton.Release();
        for (oCTResourcePtr<oCAnimation>& rpClip : m_vpClips)
            rpClip.Release();
        oReleaseMeshResourceLibraries();
    }
    // A dynamic clip of a_fDuration seconds named a_pName that keeps the
    // shoulder at its bind and moves the hand along the shoulder's y.
    oCAnimation* MakeClip(const char* a_pName, float a_fDuration)
    {
        // Returns a plain pointer that the caller must not release: m_vpClips keeps a reference
        // until TearDown, while the local pointer here ends with the call.
        oCTResourcePtr<oCAnimation> pClip = oNewDynamicResource(oCAnimation::GetLibrary(), 0);
        pClip->m_vTracks.Clear();
        pClip->m_fDuration = a_fDuration;
        pClip->m_sDisplayName = oCString(a_pName);
        oSBoneTransform oShoulder;
        // The shoulder's track repeats its bind values in a single key, so whatever moves in the
        // model pose comes from the hand's track alone.
        oShoulder.m_qRotation = m_pSkeleton->GetBone(0).m_qRotation;
        oShoulder.m_v3Translation = m_pSkeleton->GetBone(0).m_v3Translation;
        pClip->AddTrack(oCString("shoulder")).AddKey(0.0f, oShoulder);
        oCAnimationTrack& rTrack = pClip->AddTrack(oCString("hand"));
        oSBoneTransform oKey;
        oKey.m_v3Translation = oCVec3(1.0f, 0.0f, 0.0f);
        rTrack.AddKey(0.0f, oKey);
        // The hand's local y runs from 0 to 1 over the clip. Through the shoulder's quarter turn
        // that becomes a move along negative x: at time t of duration d the hand is at (-t/d, 3,
        // 0) in model space.
        oKey.m_v3Translation = oCVec3(1.0f, 1.0f, 0.0f);
        rTrack.AddKey(a_fDuration, oKey);
        // The content was filled in by hand, without a load, so the clip is marked as loaded and
        // as not being default content.
        pClip->m_uLoaded = 1;
        pClip->m_bDefaultContent = false;
        m_vpClips.emplace_back();
        m_vpClips.back().Assign(pClip.Get());
        return pClip.Get();
    }
    // Plays a clip on the mesh's clip player at once (or with a fade).
    static void PlayClip(oCBasicAnimaticMesh& a_rMesh, oCAnimation* a_pClip, float a_fBlend, float a_fSpeed = 1.0f)
    {
        // The description takes the address of a clip pointer, not the clip. A static slot keeps
        // that address valid after the function returns. All calls share the slot, so a later call
        // overwrites it; the debug text test plays A, then B, and still expects A as the clip
        // being faded out.
        static oCAnimation* s_pRequested = nullptr;
        s_pRequested = a_pClip;
        oSAnimClipDesc oDesc;
        oDesc.m_bLoop = true;
        oDesc.m_fSpeed = a_fSpeed;
        oDesc.m_ppClip = &s_pRequested;
        EXPECT_TRUE(a_rMesh.GetPlayer().GetBlendNode().Play(a_fBlend, oDesc));
    }
    static oCVec3 Where(const oSAnimModelPose& a_rPose, std::uint32_t a_uBone)
    {
        return a_rPose.m_vBoneMatrices[a_uBone].GetTranslation();
    }
    static void ExpectNear(const oCVec3& a_rA, const oCVec3& a_rB)
    {
        // A tolerance is needed because sqrt(0.5) is rounded, so the turned positions miss whole
        // numbers by a few units in the last place.
        EXPECT_NEAR(a_rA.m_fX, a_rB.m_fX, 1e-5f);
        EXPECT_NEAR(a_rA.m_fY, a_rB.m_fY, 1e-5f);
        EXPECT_NEAR(a_rA.m_fZ, a_rB.m_fZ, 1e-5f);
    }

    oCTResourcePtr<oCSkeleton> m_pSkeleton;
    oCTResourcePtr<oCGeometry> m_pGeometry;
    std::vector<oCTResourcePtr<oCAnimation>> m_vpClips;
    oCBasicAnimaticMeshSettings m_oSettings;
};

// Counts what the debug drawer is asked to write.
class oCLabelRecorder : public oIDebugDrawer
{
public:
    // The drawing calls other than labels are accepted and dropped; a test that uses this recorder
    // learns nothing about lines or spheres.
    void DrawLine(const oCVec3&, const oCVec3&, const oCColor&, float) override {}
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override {}
    void DrawSphere(const oCVec3&, float, const oCColor&) override {}
    void DrawLabel(const char* a_szText, const oCVec3& a_v3Position, float a_fSize, const oCColor& a_cColor) override
    {
        // The text is copied into a std::string, so it can be compared after the caller's buffer
        // is gone. Texts pile up, whereas position, size and colour keep only the last label's
        // values.
        m_vsTexts.emplace_back(a_szText);
        m_v3Position = a_v3Position;
        m_fSize = a_fSize;
        m_cColor = a_cColor;
    }
    std::vector<std::string> m_vsTexts;
    oCVec3 m_v3Position;
    float m_fSize = 0.0f;
    oCColor m_cColor;
};
} // namespace BasicAnimaticMeshTest
using BasicAnimaticMeshTest::oBasicAnimaticMesh;
using BasicAnimaticMeshTest::oCLabelRecorder;
using BasicAnimaticMeshTest::oAnimaticsSeed;

TEST_F(oBasicAnimaticMesh, ASkinnedMeshShowsTheRestPoseOfTheLocalBinds)
{
    // The mesh gets a pointer to the fixture's settings, which therefore have to outlive it; they
    // do, as a member of the fixture.
    oCBasicAnimaticMesh oMesh(&m_oSettings);
    // Neither a scene nor a level is required: Create must succeed with both null, and the mesh
    // can then be posed on its own.
    ASSERT_TRUE(oMesh.Create(nullptr, nullptr));
    ASSERT_TRUE(oMesh.IsAnimated());
    auto* pObject = dynamic_cast<oCAnimGraphic3dObject*>(oMesh.GetGraphicObject());
    ASSERT_NE(pObject, nullptr);
    // The object hangs on the mesh's own node, and the blend node uses the same skeleton as the
    // object. Were the skeletons different, bone indices in the pose could mean other bones than
    // those drawn.
    EXPECT_EQ(pObject->GetNode(), &oMesh.GetMeshNode());
    EXPECT_EQ(oMesh.GetPlayer().GetBlendNode().GetSkeleton(), pObject->GetSkeleton());
    ASSERT_EQ(oMesh.GetModelPose().m_vBoneMatrices.Count(), 2u);
    ExpectNear(Where(oMesh.GetModelPose(), 0), oCVec3(0.0f, 2.0f, 0.0f));
    ExpectNear(Where(oMesh.GetModelPose(), 1), oCVec3(0.0f, 3.0f, 0.0f));
    ExpectNear(Where(oMesh.GetSecondModelPose(), 1), oCVec3(0.0f, 3.0f, 0.0f));
    // The object reads the pose through a pointer into the mesh instead of keeping a copy, so the
    // mesh has to clear or outlive that link.
    EXPECT_EQ(pObject->m_pAnimSource, &oMesh.GetModelPose());
    EXPECT_FALSE(pObject->IsAnimStepRegistered());
    // Nothing plays: Update leaves the rest pose, ApplyPose shows it.
    oMesh.Update(0.5f);
    oMesh.ApplyPose();
    ExpectNear(Where(oMesh.GetModelPose(), 1), oCVec3(0.0f, 3.0f, 0.0f));
    oCString sText;
    oMesh.BuildDebugText(sText);
    EXPECT_TRUE(sText.IsEmpty());

    // A clip played moves the hand; the second pose follows only when asked.
    PlayClip(oMesh, MakeClip("lift", 1.0f), 0.0f);
    oMesh.Update(0.5f);
    oMesh.ApplyPose();
    // Half a second into a one-second clip the hand's local position is (1, 0.5, 0). Turned by the
    // shoulder it is (-0.5, 1, 0), and with the shoulder's (0, 2, 0) added it is (-0.5, 3, 0).
    ExpectNear(Where(oMesh.GetModelPose(), 1), oCVec3(-0.5f, 3.0f, 0.0f));
    ExpectNear(Where(oMesh.GetSecondModelPose(), 1), oCVec3(0.0f, 3.0f, 0.0f));
    oMesh.m_bSecondPose = true;
    // The clip's time goes on from 0.5 to 0.75, hence x = -0.75 below. The second pose is brought
    // up to date by Update itself, with no ApplyPose in between.
    oMesh.Update(0.25f);
    ExpectNear(Where(oMesh.GetSecondModelPose(), 1), oCVec3(-0.75f, 3.0f, 0.0f));
    // Release drops the graphic object and takes the mesh node off its parent. The mesh itself is
    // still alive and can be queried, which the next two checks do.
    oMesh.Release();
    EXPECT_EQ(oMesh.GetGraphicObject(), nullptr);
    EXPECT_EQ(oMesh.GetMeshNode().GetParent(), nullptr);
}

TEST_F(oBasicAnimaticMesh, APlainOrEmptyMeshIgnoresApplyPose)
{
    // A skeleton without bones gives a plain object; no geometry, none.
    for (const bool bEmpty : {false, true})
    {
        SCOPED_TRACE(bEmpty ? "no geometry" : "plain geometry");
        if (bEmpty)
        {
            // Undoes both halves of what SetUp did to the reference, the path and the held
            // resource, so that Create finds no geometry by either way.
            m_oSettings.m_rGeometryRef.Clear();
            m_oSettings.m_rGeometryRef.ReleaseResource();
        }
        else
            m_pSkeleton->ResetContent();
        oCBasicAnimaticMesh oMesh(&m_oSettings);
        // A missing geometry is not a failure: Create returns true in both passes, and callers
        // have to test GetGraphicObject for null rather than rely on the result.
        ASSERT_TRUE(oMesh.Create(nullptr, nullptr));
        EXPECT_FALSE(oMesh.IsAnimated());
        EXPECT_EQ(oMesh.GetGraphicObject() == nullptr, bEmpty);
        EXPECT_EQ(dynamic_cast<oCAnimGraphic3dObject*>(oMesh.GetGraphicObject()), nullptr);
        oMesh.Update(0.5f);
        oMesh.ApplyPose();
        // There are no bones, so the pose stays empty even after Update and ApplyPose; code that
        // indexes the matrices must check the count or IsAnimated first.
        EXPECT_TRUE(oMesh.GetModelPose().m_vBoneMatrices.IsEmpty());
        oMesh.ApplyMaterialOverride();
        oMesh.SetColor(0.5f, 0.5f, 0.5f, 1.0f);
        // Attach reports success even with no scene and, in the second pass, no graphic object,
        // and Detach after it must cope with the same state.
        ASSERT_TRUE(oMesh.Attach());
        oMesh.Detach();
        oMesh.Release();
    }
}

TEST_F(oBasicAnimaticMesh, ScalesAreWrittenAndClamped)
{
    // One row is one mesh: the scale in the settings, the call made after Create (an empty string
    // for none), the value passed to it and the scale expected on all three axes.
    struct oSCase
    {
        float m_fSettings;
        const char* m_pCall;
        float m_fValue;
        float m_fExpected;
    } aCases[] = {
        {1.0f, "", 0.0f, 1.0f},         // the settings' 1 is still written (the node marked)
        {2.5f, "", 0.0f, 2.5f},
        {2.0f, "relative", 0.0f, 0.001f}, // never below 0.001
        {2.0f, "relative", 1.5f, 3.0f},
        {2.0f, "absolute", 0.0f, 0.0f},   // SetScale takes the value as given
    };
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(std::string(c.m_pCall) + " " + std::to_string(c.m_fValue));
        // Set before the mesh is created, since in the rows without a call the expected scale can
        // only come from the settings.
        m_oSettings.m_fUniformScale = c.m_fSettings;
        oCBasicAnimaticMesh oMesh(&m_oSettings);
        ASSERT_TRUE(oMesh.Create(nullptr, nullptr));
        EXPECT_TRUE(oMesh.GetMeshNode().IsDirty());
        EXPECT_EQ(oMesh.GetMeshNode().GetParent(), &oMesh.GetRootNode());
        if (std::string(c.m_pCall) == "relative")
            oMesh.SetRelativeScale(c.m_fValue);
        else if (std::string(c.m_pCall) == "absolute")
            oMesh.SetScale(c.m_fValue);
        // A relative value multiplies the settings' scale: 2.0 * 1.5 = 3.0. The lower limit
        // applies to the product, not the factor: 2.0 * 0 = 0 becomes 0.001, while limiting the
        // factor first would give 0.002. An absolute 0 replaces the scale and has no limit.
        EXPECT_EQ(oMesh.GetScale(), oCVec3(c.m_fExpected, c.m_fExpected, c.m_fExpected));
        oMesh.Release();
    }
}

TEST_F(oBasicAnimaticMesh, OverridesCarryTheMaterialsAndTheTint)
{
    oCTResourcePtr<oCMaterial> pFirst = oNewDynamicResource(oCMaterial::GetLibrary(), 0);
    oCTResourcePtr<oCMaterial> pSecond = oNewDynamicResource(oCMaterial::GetLibrary(), 0);
    m_oSettings.m_rFirstMaterialRef.Set(oSStringRef("Materials"), oSStringRef("first.omat"));
    m_oSettings.m_rFirstMaterialRef.HoldResource(pFirst.Get());
    // The settings carry over from one pass to the next: the first pass has only the first
    // material, and the second adds another beside it.
    for (const bool bSecond : {false, true})
    {
        SCOPED_TRACE(bSecond ? "two materials" : "one material");
        if (bSecond)
        {
            m_oSettings.m_rSecondMaterialRef.Set(oSStringRef("Materials"), oSStringRef("second.omat"));
            m_oSettings.m_rSecondMaterialRef.HoldResource(pSecond.Get());
        }
        oCBasicAnimaticMesh oMesh(&m_oSettings);
        ASSERT_TRUE(oMesh.Create(nullptr, nullptr));
        oCGraphic3dObject* pObject = oMesh.GetGraphicObject();
        ASSERT_NE(pObject, nullptr);
        EXPECT_EQ(oMesh.GetFirstOverride().GetMaterial(), pFirst.Get());
        // Every slot of the object's main table points to the same override, which belongs to the
        // mesh. The object stores bare pointers to it, so the mesh must not go away while the
        // object is still drawn.
        for (oCMaterialOverride* p : pObject->m_oOverrides.m_apOverrides)
            ASSERT_EQ(p, &oMesh.GetFirstOverride());
        if (bSecond)
        {
            EXPECT_EQ(oMesh.GetSecondOverride().GetMaterial(), pSecond.Get());
            // The second material does not share the main table; it fills one extra table of its
            // own, in which every slot again points to a single override.
            ASSERT_EQ(pObject->m_vExtraOverrides.Count(), 1u);
            for (oCMaterialOverride* p : pObject->m_vExtraOverrides[0].m_apOverrides)
                ASSERT_EQ(p, &oMesh.GetSecondOverride());
        }
        else
        {
            EXPECT_EQ(oMesh.GetSecondOverride().GetMaterial(), nullptr);
            EXPECT_TRUE(pObject->m_vExtraOverrides.IsEmpty()) << "no second table without a second material";
        }
        // The tint: white, in the first override's pixel parameters.
        oCVec4ShaderParam* pColor = oMesh.GetColorParam();
        ASSERT_NE(pColor, nullptr);
        // The parameter returned by the mesh is the very one registered in the override, so
        // SetColor changes what the override holds without another lookup or a new registration.
        EXPECT_EQ(oMesh.GetFirstOverride().m_oPxParams.FindParam(oCHashId("u_color")), pColor);
        EXPECT_EQ(pColor->GetValue(), oCVec4(1.0f, 1.0f, 1.0f, 1.0f));
        oMesh.SetColor(0.25f, 0.5f, 0.75f, 1.0f);
        EXPECT_EQ(pColor->GetValue(), oCVec4(0.25f, 0.5f, 0.75f, 1.0f));
        // ApplyMaterialOverride puts back the first entry only.
        pObject->m_oOverrides.m_apOverrides[0] = nullptr;
        // Two slots are emptied so that the call below can be seen to restore slot 0 and leave
        // slot 1 alone. With only slot 0 emptied, a full refill would pass unnoticed.
        pObject->m_oOverrides.m_apOverrides[1] = nullptr;
        oMesh.ApplyMaterialOverride();
        EXPECT_EQ(pObject->m_oOverrides.m_apOverrides[0], &oMesh.GetFirstOverride());
        EXPECT_EQ(pObject->m_oOverrides.m_apOverrides[1], nullptr);
        oMesh.Release();
        // After Release the parameter is gone from both sides, the mesh's pointer and the
        // override's list, so neither keeps a way to reach the other's old value.
        EXPECT_EQ(oMesh.GetColorParam(), nullptr);
        EXPECT_EQ(oMesh.GetFirstOverride().m_oPxParams.FindParam(oCHashId("u_color")), nullptr);
        oMesh.SetColor(1.0f, 0.0f, 0.0f, 1.0f); // nothing outside Create/Release
    }
    // The settings let go of the two materials before the local pointers do. TearDown calls
    // ReleaseResources a second time, so the call has to be repeatable.
    m_oSettings.ReleaseResources();
    pFirst.Release();
    pSecond.Release();
}

TEST_F(oBasicAnimaticMesh, DebugTextShowsTheClipsAndTheFade)
{
    oCAnimation* pA = MakeClip("A", 2.0f);
    oCAnimation* pB = MakeClip("B", 1.0f);
    oCBasicAnimaticMesh oMesh(&m_oSettings);
    ASSERT_TRUE(oMesh.Create(nullptr, nullptr));
    oCLabelRecorder oDrawer;
    // Drawing without a current clip asks for no label at all, rather than for an empty one.
    oMesh.DrawDebugText(oDrawer);
    EXPECT_TRUE(oDrawer.m_vsTexts.empty()) << "nothing without a current clip";

    PlayClip(oMesh, pA, 0.0f);
    oMesh.Update(0.5f);
    // B starts while A is current, with a fade of 0.4 s and at double speed. During the fade both
    // clips advance, each at its own speed.
    PlayClip(oMesh, pB, 0.4f, 2.0f);
    oMesh.Update(0.1f);
    oCString sText;
    oMesh.BuildDebugText(sText);
    // Outgoing clip, fade, incoming clip, each as time/length. A: 0.5 + 0.1 = 0.60 of 2.00. Fade:
    // 0.10 of 0.40. B: 0.1 * 2 = 0.20 of 1.00, with its speed in brackets because it is not 1.
    EXPECT_STREQ(sText.GetText(), "A : 0.60/2.00 > 0.10/0.40 > B(x2.00) : 0.20/1.00");
    oMesh.GetRootNode().SetTranslation(oCVec3(1.0f, 2.0f, 3.0f));
    // The label is placed at the root's world position, so the world transform has to be brought
    // up to date after the translation is set; otherwise the drawer could be given the old place.
    oMesh.GetRootNode().UpdateWorldTransform();
    oMesh.DrawDebugText(oDrawer);
    ASSERT_EQ(oDrawer.m_vsTexts.size(), 1u);
    EXPECT_EQ(oDrawer.m_vsTexts[0], sText.GetText());
    EXPECT_EQ(oDrawer.m_v3Position, oCVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(oDrawer.m_fSize, 0.2f);
    EXPECT_EQ(oDrawer.m_cColor, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    // After the fade, B alone at its speed; at speed 1 no speed is written.
    oMesh.Update(0.5f);
    oMesh.BuildDebugText(sText);
    // The fade has run 0.6 s, past its 0.4, so A is gone. B advanced by 0.5 * 2 = 1.0 from 0.20 to
    // 1.20 and, as it loops over 1.00, stands at 0.20 again.
    EXPECT_STREQ(sText.GetText(), "B(x2.00) : 0.20/1.00");
    oMesh.SetAnimSpeed(1.0f);
    oMesh.BuildDebugText(sText);
    EXPECT_STREQ(sText.GetText(), "B : 0.20/1.00");
    // A fade from the frozen pose starts with "Blended Pose".
    {
        // As in PlayClip, the description holds the address of this pointer, so it is static and
        // outlives the block.
        static oCAnimation* s_pRequested = nullptr;
        s_pRequested = pA;
        oSAnimClipDesc oDesc;
        oDesc.m_ppClip = &s_pRequested;
        EXPECT_TRUE(oMesh.GetPlayer().GetBlendNode().PlayFromFrozenPose(0.5f, oDesc));
    }
    oMesh.BuildDebugText(sText);
    // Only the start of the text is compared: rfind with position 0 matches nowhere but at the
    // beginning. What follows the name, A's time and length, is left open.
    EXPECT_EQ(std::string(sText.GetText()).rfind("Blended Pose > 0.00/0.50 > A : ", 0), 0u) << sText.GetText();
    oMesh.Release();
}

TEST_F(oBasicAnimaticMesh, CreateGivesTheSetItsContextAndReleaseTakesItBack)
{
    oCGameScene oScene;
    // No level stands at this address. The test only compares the pointer, so Create must pass it
    // on without reading through it.
    auto* pLevel = reinterpret_cast<oCGameLevel*>(std::uintptr_t(0x2000));
    oCBasicAnimaticMesh oMesh(&m_oSettings);
    // The group is appended and the player activated before Create, so the context has to reach
    // alternates that are already there. An appended group comes with a first alternate, which is
    // read below without having been added.
    oCAnimaticsGroup* pGroup = oMesh.GetPlayer().GetSet().AppendGroup();
    oMesh.GetPlayer().Activate();
    ASSERT_TRUE(oMesh.Create(&oScene, pLevel));
    EXPECT_EQ(oMesh.GetOwnerScene(), &oScene);
    // Kept as a reference and read again after Release: the context is cleared in place, and the
    // group with its alternate stays in the set.
    const oCCinematic& rCinematic = pGroup->m_vpAlternates[0]->m_oCinematic;
    EXPECT_EQ(rCinematic.GetContext().m_pScene, &oScene);
    EXPECT_EQ(rCinematic.GetContext().m_pLevel, pLevel);
    EXPECT_TRUE(oMesh.GetPlayer().GetSet().m_oNamedEventCallback.IsSet());
    // Create only records the scene; it is Attach that puts the root node under the scene graph's
    // root.
    ASSERT_TRUE(oMesh.Attach());
    EXPECT_EQ(oMesh.GetRootNode().GetParent(), &oScene.GetSceneGraph().GetRoot());
    oMesh.SetEnabled(false);
    EXPECT_FALSE(oMesh.IsEnabled());
    oMesh.SetEnabled(true);
    EXPECT_TRUE(oMesh.IsEnabled());
    oMesh.Release();
    EXPECT_EQ(oMesh.GetOwnerScene(), nullptr);
    EXPECT_EQ(rCinematic.GetContext().m_pScene, nullptr);
    EXPECT_FALSE(oMesh.GetPlayer().GetSet().m_oNamedEventCallback.IsSet());
    EXPECT_EQ(oMesh.GetRootNode().GetParent(), &oScene.GetSceneGraph().GetRoot()) << "Release leaves Attach's work";
    // Detach works after Release too, although the mesh no longer names an owner scene. It must
    // run here, before the scene's own end, to take the root out of the graph.
    oMesh.Detach();
    EXPECT_EQ(oMesh.GetRootNode().GetParent(), nullptr);
    oMesh.GetPlayer().Deactivate();
}

namespace BasicAnimaticMeshTest
{
// A listener that, when called, does what its test asks to the mesh.
struct oSListener
{
    // Points to the owning pointer rather than to the mesh, so that a listener can destroy the
    // mesh by resetting it.
    std::unique_ptr<oCBasicAnimaticMesh>* m_ppMesh = nullptr;
    std::vector<std::string>* m_pvsCalls = nullptr;
    std::string m_sName;
    oSListener* m_pRemove = nullptr;
    oSListener* m_pAdd = nullptr;
    bool m_bDestroy = false;

    // The callback form carries untyped pointers: the first is the listener given at subscription,
    // the second the event. Removing a listener needs the same pair of object and function as
    // adding it.
    static intptr_t Called(void* a_pObject, void* a_pEvent)
    {
        oSListener& r = *static_cast<oSListener*>(a_pObject);
        // Logged before anything is changed, so a listener that removes itself or destroys the
        // mesh still appears in the list.
        r.m_pvsCalls->push_back(r.m_sName + ":" + static_cast<oCGameNamedEvent*>(a_pEvent)->GetName().GetText());
        // This reference is dead once the mesh is reset, which is why the destruction comes last
        // in the function. The listener itself belongs to the test, so r remains valid.
        oCBasicAnimaticMesh& rMesh = **r.m_ppMesh;
        if (r.m_pRemove)
            oUnsubscribeCallback(rMesh.m_oNamedEventListeners, r.m_pRemove, &Called);
        if (r.m_pAdd)
            oSubscribeCallback(rMesh.m_oNamedEventListeners, r.m_pAdd, &Called);
        if (r.m_bDestroy)
            r.m_ppMesh->reset();
        return 0;
    }
};
} // namespace BasicAnimaticMeshTest

TEST_F(oBasicAnimaticMesh, NamedEventsReachEveryListenerWhileListenersChange)
{
    using BasicAnimaticMeshTest::oSListener;
    // CreateMesh returns a plain pointer that the caller owns; the unique_ptr takes it over and
    // lets listeners reset it.
    std::unique_ptr<oCBasicAnimaticMesh> pMesh(m_oSettings.CreateMesh());
    ASSERT_TRUE(pMesh->Create(nullptr, nullptr));
    std::vector<std::string> vsCalls;
    oSListener a, b, c, d;
    for (oSListener* p : {&a, &b, &c, &d})
    {
        p->m_ppMesh = &pMesh;
        p->m_pvsCalls = &vsCalls;
    }
    a.m_sName = "a";
    b.m_sName = "b";
    c.m_sName = "c";
    d.m_sName = "d";
    // a removes itself and adds d (called in the same pass, after the
    // others, as every callback vector calls what is appended); b removes c.
    a.m_pRemove = &a;
    a.m_pAdd = &d;
    b.m_pRemove = &c;
    for (oSListener* p : {&a, &b, &c})
        oSubscribeCallback(pMesh->m_oNamedEventListeners, p, &oSListener::Called);
    // The set's own callback leads to the listeners.
    pMesh->GetPlayer().GetSet().ReceiveNamedEvent(oCGameNamedEvent(oCString("hit")));
    // a removing itself must not make the pass skip b, which moves into its place. c was
    // subscribed when the pass began but is removed by b before its turn, so it is not called.
    EXPECT_EQ(vsCalls, (std::vector<std::string>{"a:hit", "b:hit", "d:hit"}));
    vsCalls.clear();
    // d destroys the mesh: the pass ends there.
    d.m_bDestroy = true;
    // After the first pass b and d remain, so c is now last. It follows the listener that destroys
    // the mesh and would show up in the log if the pass went on.
    oSubscribeCallback(pMesh->m_oNamedEventListeners, &c, &oSListener::Called);
    b.m_pRemove = nullptr;
    // The mesh is destroyed inside its own method. After the callback returns, the method may not
    // touch a member, including the listener vector, without first knowing that the mesh still
    // exists.
    pMesh->ForwardNamedEvent(oCGameNamedEvent(oCString("step")));
    EXPECT_EQ(vsCalls, (std::vector<std::string>{"b:step", "d:step"}));
    EXPECT_EQ(pMesh, nullptr);
}

TEST_F(oBasicAnimaticMesh, ExternalGroupsPlayAndTellTheirEnd)
{
    oCAnimation* pClip = MakeClip("wave", 1.0f);
    oCBasicAnimaticMesh oMesh(&m_oSettings);
    ASSERT_TRUE(oMesh.Create(nullptr, nullptr));
    oCExternalAnimaticsGroup oEmpty, oWave, oOther;
    // Unlike a group appended to the set, an external group starts with no alternate; oEmpty is
    // left that way to test playing it.
    ASSERT_EQ(oEmpty.GetAlternateCount(), 0u);
    EXPECT_NE(oWave.AddAlternate(), nullptr);
    oWave.m_fBlendInDuration = 0.25f;
    EXPECT_NE(oOther.AddAlternate(), nullptr);
    // The mesh is given the address of a group that the test owns. External groups get negative
    // numbers going down from -2, in the order they are added.
    const std::int32_t iEmpty = oMesh.AddExternalGroup(&oEmpty);
    const std::int32_t iWave = oMesh.AddExternalGroup(&oWave);
    oMesh.AddExternalGroup(&oOther);
    EXPECT_EQ(iEmpty, -2);
    EXPECT_EQ(iWave, -3);
    // Nothing is current: duration and time 0.
    EXPECT_TRUE(oMesh.WillAnimaticReachEnd(0.0f));
    EXPECT_FALSE(oMesh.IsPlayingGroup(&oWave));
    EXPECT_FALSE(oMesh.WillGroupReachEnd(&oWave, 5.0f));

    // A group without alternates gives null and leaves the mesh without a current group, so a
    // caller has to check the result before using it.
    EXPECT_EQ(oMesh.PlayExternalGroup(&oEmpty, oSAnimaticPlayParams()), nullptr);
    EXPECT_EQ(oMesh.GetCurrentGroup(), nullptr);
    oCAlternateAnimatic* pWave = oWave.m_vpAlternates[0];
    pWave->m_rAnimation.Set(oSStringRef("Anims"), oSStringRef("wave.oanim"));
    pWave->m_rAnimation.UpdateEmpty();
    // The clip is handed over directly, as with the geometry in SetUp, so the path set above is
    // never needed for a load.
    pWave->m_rAnimation.HoldResource(pClip);
    // From a clip already shown, the group fades in over its blend-in.
    PlayClip(oMesh, MakeClip("before", 1.0f), 0.0f);
    oMesh.Update(0.1f);
    EXPECT_EQ(oMesh.PlayExternalGroup(&oWave, oSAnimaticPlayParams()), pWave);
    EXPECT_EQ(oMesh.GetCurrentGroup(), &oWave);
    // The fade length comes from the group, as the play parameters are left at their defaults. A
    // clip has to be showing already, or there would be nothing to fade from.
    EXPECT_EQ(oMesh.GetPlayer().GetBlendNode().GetBlendDuration(), 0.25f) << "the group's blend-in";
    EXPECT_TRUE(oMesh.IsPlayingGroup(&oWave));
    EXPECT_FALSE(oMesh.IsPlayingGroup(&oOther));
    oMesh.Update(0.5f);
    // At 0.5 of 1 s: the end within 0.5 s, whatever the speed.
    oMesh.SetAnimSpeed(4.0f);
    const struct
    {
        float m_fStep;
        bool m_bEnd;
    } aCases[] = {{0.25f, false}, {0.5f, true}, {0.75f, true}};
    for (const auto& c : aCases)
    {
        // The limit is inclusive: 0.5 + 0.5 = 1.0 counts as reaching the end of the one-second
        // clip.
        EXPECT_EQ(oMesh.WillAnimaticReachEnd(c.m_fStep), c.m_bEnd) << c.m_fStep;
        EXPECT_EQ(oMesh.WillGroupReachEnd(&oWave, c.m_fStep), c.m_bEnd) << c.m_fStep;
        EXPECT_FALSE(oMesh.WillGroupReachEnd(&oOther, c.m_fStep));
    }
    // Reversed, the time runs from the clip's end: 1 - 0.5.
    pWave->m_bRevertAnimation = true;
    EXPECT_TRUE(oMesh.WillAnimaticReachEnd(0.5f));
    EXPECT_FALSE(oMesh.WillAnimaticReachEnd(0.25f));
    // Removing the group that is playing also clears the current group, so the mesh keeps no
    // pointer to a group its owner may now destroy.
    oMesh.RemoveExternalGroup(&oWave);
    EXPECT_EQ(oMesh.GetCurrentGroup(), nullptr);
    oMesh.Release();
}

TEST_F(oBasicAnimaticMesh, SettingsReadEveryStoredVersion)
{
    oCBasicAnimaticMeshSettings oSource;
    oSource.m_rGeometryRef.Set(oSStringRef("Meshes"), oSStringRef("Samples\\arm.ogeo"));
    oSource.m_rFirstMaterialRef.Set(oSStringRef("Materials"), oSStringRef("first.omat"));
    oSource.m_rSecondMaterialRef.Set(oSStringRef("Materials"), oSStringRef("second.omat"));
    oSource.m_fUniformScale = 0.5f;
    oSource.m_bFlag = true;
    // This save is both the input of the binary read and the pattern from which the older layouts
    // are cut further down.
    const std::vector<std::uint8_t> vCurrent = oSaveBinary(&oSource);
    oCString sText;
    ASSERT_TRUE(SaveToText(&oSource, sText));
    oAnimaticsSeed("animatic-mesh-settings-text", 20,
                   std::vector<std::uint8_t>(sText.GetText(), sText.GetText() + sText.Length()));
    for (const bool bBinary : {false, true})
    {
        SCOPED_TRACE(bBinary ? "binary" : "text");
        oCBasicAnimaticMeshSettings oRead;
        if (bBinary)
            ASSERT_TRUE(oLoadBinary(vCurrent, &oRead));
        else
            ASSERT_TRUE(LoadFromText(sText, &oRead)) << sText.GetText();
        // References are compared by path only; no resource with these names is loaded or needed.
        // The backslash in the path has to survive both the text and the binary form.
        EXPECT_EQ(oRead.m_rGeometryRef.GetPath(), oSStringRef("Samples\\arm.ogeo"));
        EXPECT_EQ(oRead.m_rFirstMaterialRef.GetPath(), oSStringRef("first.omat"));
        EXPECT_EQ(oRead.m_rSecondMaterialRef.GetPath(), oSStringRef("second.omat"));
        EXPECT_EQ(oRead.m_fUniformScale, 0.5f);
        EXPECT_TRUE(oRead.m_bFlag);
    }
    // The copy is checked on the fields most easily forgotten when one is added: the second
    // material, the scale and the flag.
    oCBasicAnimaticMeshSettings oCopy(oSource);
    EXPECT_EQ(oCopy.m_rSecondMaterialRef.GetPath(), oSStringRef("second.omat"));
    EXPECT_EQ(oCopy.m_fUniformScale, 0.5f);
    EXPECT_TRUE(oCopy.m_bFlag);


    // Older layouts. 1.0 is the layout of the basic animated mesh settings
    // (geometry, material, dictionary, scale): its save under this class's
    // name at 1.0. 1.1 and 1.2 are the current record spelled out without the
    // fields they lack.
    oCBasicAnimatedMeshSettings oFormer;
    oFormer.m_rGeometryRef.Set(oSStringRef("Meshes"), oSStringRef("Samples\\arm.ogeo"));
    oFormer.m_rMaterialRef.Set(oSStringRef("Materials"), oSStringRef("first.omat"));
    // The dictionary gets a name so that it is not empty in the file. The reader has to step over
    // it correctly, or the scale stored behind it would be read from the wrong place.
    oFormer.AddAnimationName(oCString("Wave"));
    oFormer.m_fUniformScale = 0.5f;
    std::vector<std::uint8_t> v10 = oSaveBinary(&oFormer);
    {
        oCBinaryFileBuilder oOld, oNew;
        oOld.String("oCBasicAnimatedMeshSettings").Word(oCBasicAnimatedMeshSettings::ClassId).Word(1).Word(0);
        oNew.String("oCBasicAnimaticMeshSettings").Word(oCBasicAnimaticMeshSettings::ClassId).Word(1).Word(0);
        // The header to replace is found by its whole content: class name, class id and the two
        // version words 1 and 0.
        const auto it = std::search(v10.begin(), v10.end(), oOld.Bytes().begin(), oOld.Bytes().end());
        ASSERT_NE(it, v10.end());
        // Overwriting in place works because both class names have 27 characters, so the new
        // header is as long as the old one. With a different length the copy would damage the
        // bytes behind it or leave some of the old header.
        std::copy(oNew.Bytes().begin(), oNew.Bytes().end(), it);
    }
    // The current file up to its record's first field, at another version.
    const auto Head = [&](std::uint32_t a_uMinor) {
        oCBinaryFileBuilder oEntry, oGeometry;
        oEntry.String("oCBasicAnimaticMeshSettings").Word(oCBasicAnimaticMeshSettings::ClassId).Word(1).Word(3);
        oGeometry.String("Meshes");
        std::vector<std::uint8_t> v = vCurrent;
        const auto itEntry = std::search(v.begin(), v.end(), oEntry.Bytes().begin(), oEntry.Bytes().end());
        // EXPECT rather than ASSERT, because the lambda returns a value and a failing ASSERT can
        // only leave a function that returns void.
        EXPECT_NE(itEntry, v.end());
        // The minor version is the last word of the entry, so it lies 4 bytes before the entry's
        // end. Only those 4 bytes change; name, id and major version stay.
        std::memcpy(&*(itEntry + std::ptrdiff_t(oEntry.Bytes().size() - 4)), &a_uMinor, 4);
        const auto itField = std::search(v.begin(), v.end(), oGeometry.Bytes().begin(), oGeometry.Bytes().end());
        EXPECT_NE(itField, v.end());
        // Everything from the geometry's library name onwards is cut off, which leaves the file
        // header ready for a record written by Fields.
        v.erase(itField, v.end());
        return v;
    };
    const auto Fields = [](bool a_bSecond, bool a_bFlag) {
        oCBinaryFileBuilder b;
        // The order is that of the stored record: geometry, first material, second material if
        // there is one, scale, then the flag if there is one. A field missing in an older version
        // leaves no gap; the next one moves up.
        b.String("Meshes").String("Samples\\arm.ogeo").String("Materials").String("first.omat");
        if (a_bSecond)
            b.String("Materials").String("second.omat");
        b.Float(0.5f);
        if (a_bFlag)
            b.Byte(1);
        return b.End();
    };
    // Says which fields each minor version stores. Versions 0 and 1 carry the same values here but
    // come from different bytes: 0 from the former class's save with its dictionary, 1 from the
    // spelled-out record.
    const struct
    {
        std::uint32_t m_uMinor;
        bool m_bSecond;
        bool m_bFlag;
    } aCases[] = {{0, false, false}, {1, false, false}, {2, true, false}, {3, true, true}};
    for (const auto& c : aCases)
    {
        SCOPED_TRACE("1." + std::to_string(c.m_uMinor));
        std::vector<std::uint8_t> v = v10;
        if (c.m_uMinor > 0)
        {
            v = Head(c.m_uMinor);
            const oCBinaryFileBuilder b = Fields(c.m_bSecond, c.m_bFlag);
            v.insert(v.end(), b.Bytes().begin(), b.Bytes().end());
        }
        if (c.m_uMinor == 3)
            EXPECT_EQ(v, vCurrent) << "the spelled-out record is the saver's";
        oAnimaticsSeed("animatic-mesh-settings-1." + std::to_string(c.m_uMinor) + "-binary", 16, v);
        oCBasicAnimaticMeshSettings oRead;
        ASSERT_TRUE(oLoadBinary(v, &oRead));
        EXPECT_EQ(oRead.m_rGeometryRef.GetPath(), oSStringRef("Samples\\arm.ogeo"));
        EXPECT_EQ(oRead.m_rFirstMaterialRef.GetPath(), oSStringRef("first.omat"));
        // A field that the version lacks must come out at its default, an empty reference or a
        // false flag, and not as bytes borrowed from the next field.
        EXPECT_EQ(oRead.m_rSecondMaterialRef.IsEmpty(), !c.m_bSecond);
        EXPECT_EQ(oRead.m_fUniformScale, 0.5f);
        EXPECT_EQ(oRead.m_bFlag, c.m_bFlag);
        // A file cut before its scale fails.
        std::vector<std::uint8_t> vCut = v;
        // Takes off the 4-byte end mark, the flag byte if stored, and the 4 bytes of the scale: 9
        // bytes for 1.3 and 8 for the others. What is left ends just before the scale.
        vCut.resize(vCut.size() - 4 - (c.m_bFlag ? 1 : 0) - 4);
        oCBasicAnimaticMeshSettings oCut;
        EXPECT_FALSE(oLoadBinary(vCut, &oCut));
    }
}

// The mesh's object enters the scene's graph with its member nodes, and the
// graph's listeners may delete it then: the mesh forgets it, and what follows
// (posed, overridden, released twice, destroyed) neither uses nor deletes
// again what went.
TEST_F(oBasicAnimaticMesh, WhatAGraphListenerDeletedIsForgotten)
{
    struct oSCase
    {
        const char* m_pWhat;
        // Tells whether the mesh should still have its graphic object after the attach. It is
        // false for the two cases in which the listener ends the object's life.
        bool m_bObjectStands;
    };
    const oSCase aCases[] = {
        {"removes the root from its parent", true},
        {"adds another object to the mesh node", true},
        {"deletes the object", false},
        {"rebuilds the object in its storage", false},
        {"destroys the scene", true},
        {"the scene ends after the attach", true},
    };
    for (const oSCase& c : aCases)
    {
        const std::string sWhat = c.m_pWhat;
        // The scene is held by a plain pointer because some cases delete it early; they set it to
        // null, so the checks and the delete at the end skip it or do nothing.
        auto* pScene = new oCGameScene();
        oCGraphic3dObject* pAdded = nullptr;
        oCAnimGraphic3dObject* pRebuilt = nullptr;
        oSActAtAttach oListener;
        if (sWhat != "the scene ends after the attach")
            oListener.m_fnAct = [&](oI3dObject& a_rObject)
            {
                // The object's node is the mesh node and its parent the mesh's root, so the first
                // case below takes the whole mesh out of the graph while it is being attached.
                oI3dGraphNode* pNode = a_rObject.GetNode();
                if (sWhat == "removes the root from its parent")
                    EXPECT_TRUE(pNode->GetParent()->RemoveFromParent());
                else if (sWhat == "adds another object to the mesh node")
                {
                    pAdded = new oCGraphic3dObject();
                    EXPECT_NE(nullptr, pNode->AttachObject(pAdded));
                }
                else if (sWhat == "deletes the object")
                    delete &a_rObject;
                else if (sWhat == "rebuilds the object in its storage")
                {
                    auto* pAnimated = dynamic_cast<oCAnimGraphic3dObject*>(&a_rObject);
                    ASSERT_NE(nullptr, pAnimated);
                    pAnimated->~oCAnimGraphic3dObject();
                    // The new object has the same address as the old one, so the mesh cannot tell
                    // them apart by comparing pointers. It has to learn of the old one's end, or
                    // it would use and delete an object that the test owns.
                    pRebuilt = new (pAnimated) oCAnimGraphic3dObject();
                }
                else if (sWhat == "destroys the scene")
                {
                    delete pScene;
                    pScene = nullptr;
                }
            };
        pScene->GetSceneGraph().AddListener(&oListener, &oSActAtAttach::Hear);
        {
            oCBasicAnimaticMesh oMesh(&m_oSettings);
            ASSERT_TRUE(oMesh.Create(pScene, nullptr)) << sWhat;
            ASSERT_TRUE(oMesh.IsAnimated()) << sWhat;
            (void)oMesh.Attach();
            // An empty function after the attach shows that the listener was called and used up
            // its action. The last case sets no action, so there the check holds without saying
            // anything.
            EXPECT_FALSE(oListener.m_fnAct) << sWhat << ": the listener was told";
            if (sWhat == "the scene ends after the attach")
            {
                delete pScene;
                pScene = nullptr;
            }
            EXPECT_EQ(c.m_bObjectStands, oMesh.GetGraphicObject() != nullptr) << sWhat;
            if (pRebuilt)
                EXPECT_NE(pRebuilt, oMesh.GetGraphicObject()) << sWhat;
            // The calls repeat the usual frame and shutdown with the object, the scene or the
            // parent link possibly gone. None of them may reach what was deleted, and the second
            // Release has to find nothing left to do.
            oMesh.Update(0.5f);
            oMesh.ApplyPose();
            oMesh.ApplyMaterialOverride();
            oMesh.SetColor(0.5f, 0.5f, 0.5f, 1.0f);
            oMesh.Detach();
            oMesh.Release();
            EXPECT_EQ(nullptr, oMesh.GetGraphicObject()) << sWhat;
            oMesh.Release();
            // The added object belongs to the test. Release must have left it on the mesh node,
            // and it is detached while that node still exists, before the mesh's scope closes.
            if (pAdded)
                EXPECT_TRUE(oMesh.GetMeshNode().DetachObject(pAdded)) << sWhat;
        }
        // Whatever the listener did, a scene that is still there must have no node of the mesh
        // left under its root.
        if (pScene)
            EXPECT_EQ(0u, pScene->GetSceneGraph().GetRoot().GetChildren().GetCount()) << sWhat;
        // Runs after the mesh is gone, so a mesh that had wrongly deleted one of these objects
        // would cause a double delete here. In the cases that did not use a pointer it is null,
        // and delete does nothing.
        delete pAdded;
        delete pRebuilt;
        delete pScene;
    }
}
