/*
 * Checks a component that ties a geometry to an animatics player: saving and loading it,
 * registering and updating it, and reading a sample written to disk. Two fixtures put a three-bone
 * geometry and a one-second clip into the resource libraries under fixed paths, so that the
 * component finds them by reference as it would find loaded ones. Control then runs from
 * registration, which resolves the references and activates the player, through a played group and
 * an update that fills the component's model pose, to unregistration, which lets go of it all. The
 * sample test instead loads a file from a temporary folder and compares it with a table.
 */
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Animation/oCAlternateAnimatic.h"
#include "Engine/Animation/oCAnimaticGeometryGoCpt.h"
#include "Engine/Animation/oCAnimaticsGroup.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Resources/ResourcesTestHolder.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Cinematics/oCallCineBlocs.h"
#include "oSampleAnimatics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace AnimaticGeometryTest
{
// A skinned geometry of three bones ("root", "hand", "tip") held in the
// library under a path of its own for the life of a test.
struct oSSkinnedGeometry
{
    // The order of the members matters: the reference is built first because the constructor body
    // uses it, and on destruction the pointer is released before the holder it came from.
    oCResourceRef m_oRef;
    oCResourcesTestHolder m_oResources;
    oCTResourcePtr<oIResource> m_pHolder;
    oCGeometry* m_pGeometry = nullptr;

    explicit oSSkinnedGeometry(const char* a_pPath)
        : m_oRef(oSStringRef("Meshes"), oSStringRef(a_pPath), oCGeometry::GetStaticMetaClass())
    {
        // The main thread is named before the resource manager starts, and both come before the
        // first resource is held.
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
        m_pHolder = m_oResources.Hold(oCGeometry::GetLibrary(), m_oRef);
        m_pGeometry = static_cast<oCGeometry*>(m_pHolder.Get());
        // A constructor can't use the fatal test assertions, which return from the function they
        // stand in. It leaves the pointer null instead, and the test checks it before going on.
        if (m_pGeometry == nullptr)
            return;
        oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
        m_pGeometry->AddMesh(pMesh.Get());
        oCTResourcePtr<oCSkeleton> pSkeleton = oNewDynamicResource(oCSkeleton::GetLibrary(), 0);
        // The parents come out as -1, 0 and 1, which makes a chain from "root" through "hand" to
        // "tip".
        for (std::uint32_t i = 0; i < 3; ++i)
            pSkeleton->AddBone(oCString(i == 0 ? "root" : i == 1 ? "hand" : "tip")).m_iParentIndex = std::int32_t(i) - 1;
        pSkeleton->Rebuild();
        // Assigned last, once the skeleton has its bones and has been rebuilt.
        m_pGeometry->m_pSkeleton.Assign(pSkeleton.Get());
    }
};

// A clip held in the animation library: "hand" moves from x 0 to x 1 over
// one second.
struct oSHeldClip
{
    oCResourceRef m_oRef;
    oCResourcesTestHolder m_oResources;
    oCTResourcePtr<oIResource> m_pHolder;
    oCAnimation* m_pClip = nullptr;

    // Doesn't start the resource manager itself, so an oSSkinnedGeometry has to be constructed
    // before it, as the test below does.
    explicit oSHeldClip(const char* a_pPath)
        : m_oRef(oSStringRef("Anims"), oSStringRef(a_pPath), oCAnimation::GetStaticMetaClass())
    {
        m_pHolder = m_oResources.Hold(oCAnimation::GetLibrary(), m_oRef);
        m_pClip = static_cast<oCAnimation*>(m_pHolder.Get());
        if (m_pClip == nullptr)
            return;
        m_pClip->m_fDuration = 1.0f;
        // Clears the tracks first, so that the clip holds "hand" alone. "root" and "tip" have no
        // track and add no movement of their own.
        m_pClip->m_vTracks.Clear();
        oCAnimationTrack& rTrack = m_pClip->AddTrack(oCString("hand"));
        oSBoneTransform oStart, oEnd;
        oEnd.m_v3Translation = oCVec3(1.0f, 0.0f, 0.0f);
        rTrack.AddKey(0.0f, oStart);
        rTrack.AddKey(1.0f, oEnd);
    }
};

TEST(oCAnimaticGeometryGoCpt, StoresThePlayersSetAfterTheGeometryAndReadsTheFormerName)
{
    oCAnimaticGeometryGoCpt oSaved;
    oSaved.m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("arm.ogeo"));
    // The appended group already comes with one alternate, which is why entry 0 can be used below
    // without adding any.
    oCAnimaticsGroup* pGroup = oSaved.m_oPlayer.GetSet().AppendGroup();
    pGroup->m_sName.AssignCStr("Wave");
    pGroup->m_vpAlternates[0]->m_rAnimation.Set(oSStringRef("Anims"), oSStringRef("wave.oanim"));
    oCString sText;
    ASSERT_TRUE(SaveToText(&oSaved, sText));
    std::string s = sText.GetText();
    // Seeds of the animatics load fuzz target (kind 8, 12 for text).
    if (const char* pDir = std::getenv("KORVEL_ANIMATICS_SEEDS"))
    {
        // Runs only when the environment variable names a folder; an ordinary run writes no files.
        oCTVector<std::uint8_t> vBytes;
        ASSERT_TRUE(SaveToBinaryBuffer(&oSaved, vBytes));
        std::ofstream oBinary(std::string(pDir) + "/component-binary", std::ios::binary);
        // The first byte tells the kind of the seed and the saved data follows directly. Both
        // files are opened in binary mode so that no line ending is changed on the way out.
        oBinary.put(char(8));
        oBinary.write(reinterpret_cast<const char*>(vBytes.Data()), std::streamsize(vBytes.Count()));
        std::ofstream oText(std::string(pDir) + "/component-text", std::ios::binary);
        oText.put(char(12));
        oText << s;
    }
    // The first pass reads the text as it was saved, the second reads the same text under the
    // former class name. Both must give the same component.
    for (const bool bFormer : {false, true})
    {
        std::string sRead = s;
        if (bFormer)
        {
            const std::size_t u = sRead.find("oCAnimaticGeometryGoCpt[");
            ASSERT_NE(u, std::string::npos);
            // 24 is the length of the searched text with its bracket. The bracket ties the match
            // to the place where the class opens its block, and it is put back by the replacement.
            sRead.replace(u, 24, "oCGoCptGeometryAnm[");
        }
        oCAnimaticGeometryGoCpt oRead;
        ASSERT_TRUE(LoadFromText(oCString(sRead.c_str()), &oRead)) << sRead;
        EXPECT_STREQ(oRead.m_rGeometry.GetPath().GetText(), "arm.ogeo");
        // Stops the test on a wrong count, because the lines below index the first group without
        // asking.
        ASSERT_EQ(oRead.m_oPlayer.GetSet().m_vpInternalGroups.Count(), 1u) << bFormer;
        const oCAnimaticsGroup& rGroup = *oRead.m_oPlayer.GetSet().m_vpInternalGroups[0];
        EXPECT_STREQ(rGroup.m_sName.GetText(), "Wave");
        EXPECT_STREQ(rGroup.m_vpAlternates[0]->m_rAnimation.GetPath().GetText(), "wave.oanim");
    }
}

TEST(oCAnimaticGeometryGoCpt, RegistrationActivatesThePlayerAndTheUpdatePosesTheObject)
{
    oSSkinnedGeometry oGeometry("Held\\AnimaticArm.ogeo");
    oSHeldClip oClip("Held\\AnimaticWave.oanim");
    ASSERT_NE(oGeometry.m_pGeometry, nullptr);
    ASSERT_NE(oClip.m_pClip, nullptr);
    oCAnimaticGeometryGoCpt oComponent;
    // The component is given the same folder and path under which the fixture holds the geometry,
    // and so resolves to that object. The clip is referred to in the same way below.
    oComponent.m_rGeometry.Set(oSStringRef("Meshes"), oGeometry.m_oRef.GetPath());
    oCAnimaticsGroup* pGroup = oComponent.m_oPlayer.GetSet().AppendGroup();
    oCAlternateAnimatic* pWave = pGroup->m_vpAlternates[0];
    pWave->m_rAnimation.Set(oSStringRef("Anims"), oClip.m_oRef.GetPath());
    oComponent.GameRegister();
    EXPECT_TRUE(oComponent.m_bAnimated);
    EXPECT_TRUE(oComponent.m_oPlayer.GetSet().IsActive());
    // The very same object, not an equal one: the clip came from the library where the fixture
    // holds it.
    EXPECT_EQ(pWave->GetClip(), oClip.m_pClip);
    EXPECT_TRUE(pWave->IsCinematicActive());
    auto* pObject = dynamic_cast<oCAnimGraphic3dObject*>(oComponent.GetGraphicObject());
    ASSERT_NE(pObject, nullptr);
    // The player's node and the drawn object share one skeleton, so the indices of the computed
    // matrices fit the object's bones.
    EXPECT_EQ(oComponent.m_oPlayer.GetBlendNode().GetSkeleton(), pObject->GetSkeleton());
    // No scene: started, it joins no step.
    oComponent.GameStart();
    EXPECT_FALSE(oComponent.IsInUpdateStep());
    oComponent.m_oPlayer.PlayGroup(0, oSAnimaticPlayParams(), 0.0f);
    // Called by hand, because the component has joined no update step that would call it.
    oComponent._GameUpdate(oSTime{0.5f, 0.5f});
    // The object reads the component's own model pose by address and not a copy, so an update
    // shows on the object without being handed over.
    EXPECT_EQ(pObject->m_pAnimSource, &oComponent.m_oModelPose);
    ASSERT_EQ(oComponent.m_oModelPose.m_vBoneMatrices.Count(), 3u);
    // "hand" is bone 1 and moves one unit in a second, so after half a second it stands at 0.5.
    // Its parent has no track and adds nothing.
    EXPECT_NEAR(oComponent.m_oModelPose.m_vBoneMatrices[1].GetTranslation().m_fX, 0.5f, 1e-5f);
    oComponent.GameStop();
    oComponent.GameUnregister();
    EXPECT_FALSE(oComponent.m_oPlayer.GetSet().IsActive());
    // Unregistering undoes what registering set up: the set is inactive, the alternate has dropped
    // its clip and the graphic object is gone. The alternate itself still belongs to the group, so
    // its pointer can be read here.
    EXPECT_EQ(pWave->GetClip(), nullptr);
    EXPECT_EQ(oComponent.GetGraphicObject(), nullptr);
}
} // namespace AnimaticGeometryTest

namespace AnimaticGeometryTest
{
TEST(oCAnimaticGeometryGoCpt, TheSampleComponentHoldsTwoWeightedGroupsOverTheWave)
{
    // A writable array and not a pointer to a literal, because mkdtemp replaces the six X in place
    // with the name it chose.
    char acFolder[] = "/tmp/korvel-animatics-XXXXXX";
    ASSERT_NE(mkdtemp(acFolder), nullptr);
    const std::string sRoot = std::string(acFolder) + "/";
    ASSERT_TRUE(oSampleWriteArmAnimatics(sRoot));
    oCAnimaticGeometryGoCpt oRead;
    ASSERT_TRUE(LoadObjectFile(&oRead, oCString(oSStringRef(sRoot + "Meshes\\Samples\\ArmAnimatics.ot")), false));
    // The folder can go as soon as the file is loaded, since the checks below read only the
    // component in memory.
    std::filesystem::remove_all(acFolder);
    EXPECT_STREQ(oRead.m_rGeometry.GetPath().GetText(), "Samples\\arm.ogeo");
    const oCAnimaticsSet& rSet = oRead.m_oPlayer.GetSet();
    ASSERT_EQ(rSet.m_vpInternalGroups.Count(), 2u);
    // The expected contents, one row per group and one array entry per alternate. The weights are
    // relative and need not add up to 1: 3 and 1 in the first group, 1 and 2 in the second.
    const struct
    {
        const char* m_pName;
        float m_fBlendIn;
        float m_afSpeeds[2];
        bool m_abReversed[2];
        float m_afWeights[2];
    } aGroups[] = {{"Wave", 0.2f, {1.0f, 0.5f}, {false, false}, {3.0f, 1.0f}},
                   {"WaveBack", 0.3f, {1.0f, 2.0f}, {true, false}, {1.0f, 2.0f}}};
    for (std::uint32_t g = 0; g < 2; ++g)
    {
        const oCAnimaticsGroup& rGroup = *rSet.m_vpInternalGroups[g];
        EXPECT_STREQ(rGroup.m_sName.GetText(), aGroups[g].m_pName);
        // Compared exactly here and below: the numbers must come back from the file as the same
        // floats, with nothing lost in writing and reading.
        EXPECT_EQ(rGroup.m_fBlendInDuration, aGroups[g].m_fBlendIn);
        ASSERT_EQ(rGroup.GetAlternateCount(), 2u);
        for (std::uint32_t a = 0; a < 2; ++a)
        {
            const oCAlternateAnimatic& rAlternate = *rGroup.m_vpAlternates[a];
            EXPECT_STREQ(rAlternate.m_rAnimation.GetPath().GetText(), "Samples\\wave.oanim");
            EXPECT_EQ(rAlternate.m_fPlaySpeed, aGroups[g].m_afSpeeds[a]) << g << a;
            EXPECT_EQ(rAlternate.m_bRevertAnimation, aGroups[g].m_abReversed[a]) << g << a;
            // The weights in use must equal the default ones after loading, so a freshly read
            // group starts from its defaults.
            EXPECT_EQ(rGroup.m_vfDefaultProbabilities[a], aGroups[g].m_afWeights[a]) << g << a;
            EXPECT_EQ(rGroup.m_vfProbabilities[a], aGroups[g].m_afWeights[a]) << g << a;
        }
    }
    // The full-speed wave sends "WaveTop" to the placed arm half-way.
    const oCCinematic& rTimeline = rSet.m_vpInternalGroups[0]->m_vpAlternates[0]->m_oCinematic;
    ASSERT_EQ(rTimeline.GetBlocs().Count(), 1u);
    // The cast gives null for any other kind of bloc, so the check after it also settles the type.
    const auto* pTop = dynamic_cast<const oCGoNamedEventCineBloc*>(rTimeline.GetBlocs()[0]);
    ASSERT_NE(pTop, nullptr);
    EXPECT_EQ(pTop->m_fStartTime, 0.5f);
    EXPECT_STREQ(pTop->m_pTarget.GetPath().GetText(), "level:WaveMesh");
    EXPECT_STREQ(pTop->m_sEventName.GetText(), "WaveTop");
    // Goes over all four alternates and leaves out the one examined above by its address. The
    // other three must have empty timelines, so the event is sent by the full-speed wave alone.
    for (std::uint32_t g = 0; g < 2; ++g)
        for (const oCAlternateAnimatic* p : rSet.m_vpInternalGroups[g]->m_vpAlternates)
            if (p != rSet.m_vpInternalGroups[0]->m_vpAlternates[0])
                EXPECT_EQ(p->m_oCinematic.GetBlocs().Count(), 0u);
}
} // namespace AnimaticGeometryTest
