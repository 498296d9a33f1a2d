// The cinematic bloc that plays a clip on an entity's animation player:
// its length, its hand-over to the player and the node's time, the node
// never outliving the bloc inside a player, and its stored form.

#include "Engine/Cinematics/Entity/oCEntityPlayAnimCineBloc.h"

#include "Engine/Entities/Visual/oVisualTestEntity.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Kernel/Memory/oMemoryManager.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/Entities/Visual/oCEntityCpntAnimPlayer.h"
#include "Engine/Entities/Visual/oCEntityCpntAnimatic.h"
#include "Engine/Entities/Visual/oCEntityCpntCinematic.h"
#include "Engine/Entities/oIEntityRetriever.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Resources/ResourcesTestHolder.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

using namespace oVisualTest;

namespace
{
// A skinned geometry of two bones held in the library for a test.
struct oSPlayAnimGeometry
{
    oCResourceRef m_oRef;
    oCResourcesTestHolder m_oResources;
    oCTResourcePtr<oIResource> m_pHolder;
    oCGeometry* m_pGeometry = nullptr;

    explicit oSPlayAnimGeometry(const char* a_pPath)
        : m_oRef(oSStringRef("Meshes"), oSStringRef(a_pPath), oCGeometry::GetStaticMetaClass())
    {
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
        m_pHolder = m_oResources.Hold(oCGeometry::GetLibrary(), m_oRef);
        m_pGeometry = static_cast<oCGeometry*>(m_pHolder.Get());
        if (m_pGeometry == nullptr)
            return;
        oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
        m_pGeometry->AddMesh(pMesh.Get());
        oCTResourcePtr<oCSkeleton> pSkeleton = oNewDynamicResource(oCSkeleton::GetLibrary(), 0);
        pSkeleton->AddBone(oCString("root")).m_iParentIndex = -1;
        pSkeleton->AddBone(oCString("hand")).m_iParentIndex = 0;
        pSkeleton->Rebuild();
        m_pGeometry->m_pSkeleton.Assign(pSkeleton.Get());
    }
};

// A clip of that length held in the animation library (the resource
// manager started first).
struct oSPlayAnimClip
{
    oCResourceRef m_oRef;
    oCResourcesTestHolder m_oResources;
    oCTResourcePtr<oIResource> m_pHolder;
    oCAnimation* m_pClip = nullptr;

    oSPlayAnimClip(const char* a_pPath, float a_fDuration)
        : m_oRef(oSStringRef("Anims"), oSStringRef(a_pPath), oCAnimation::GetStaticMetaClass())
    {
        m_pHolder = m_oResources.Hold(oCAnimation::GetLibrary(), m_oRef);
        m_pClip = static_cast<oCAnimation*>(m_pHolder.Get());
        if (m_pClip == nullptr)
            return;
        m_pClip->m_fDuration = a_fDuration;
    }
    void SetOn(oCTResourceRef<oCAnimation>& a_rRef) const { a_rRef.Set(oSStringRef("Anims"), m_oRef.GetPath()); }
};

// An entity whose graphic object is rooted at its player "Player", with an
// animatic "Idle" that names it and a cinematic "Cine" whose timeline holds
// one play-animation bloc of the clip.
struct oSPlayAnimEntity : oSVisualEntity
{
    oCEntityCpntCinematicSettings* m_pCineSettings = nullptr;
    oCEntityPlayAnimCineBloc* m_pBlocSettings = nullptr;

    oSPlayAnimEntity(const oSPlayAnimGeometry& a_rGeometry, const oSPlayAnimClip& a_rClip)
    {
        auto* pMesh = Add<oCEntityCpnt3dGraphicObjectSettings>("Mesh");
        pMesh->m_rGeometry = a_rGeometry.m_oRef;
        pMesh->m_oAnimNodePicker.m_sSelection = oCHashId(oSStringRef("Player"));
        Add<oCEntityCpntAnimPlayerSettings>("Player");
        auto* pIdle = Add<oCEntityCpntAnimaticSettings>("Idle");
        pIdle->m_oAnimaticPlayer.SetSelectionText(oCString("Player"));
        m_pCineSettings = Add<oCEntityCpntCinematicSettings>("Cine");
        m_pCineSettings->m_oTimeline.SetDuration(2.0f);
        m_pBlocSettings = oTCreateSerializable<oCEntityPlayAnimCineBloc>();
        a_rClip.SetOn(m_pBlocSettings->m_rAnimation);
        m_pBlocSettings->m_fBlendTime = 0.5f;
        m_pCineSettings->m_oTimeline.AddBloc(m_pBlocSettings);
    }
    oCEntityCpntAnimPlayer* Player() const { return Named<oCEntityCpntAnimPlayer>("Player"); }
    oCEntityCpntCinematic* Cine() const { return Named<oCEntityCpntCinematic>("Cine"); }
    oCEntityPlayAnimCineBloc* Bloc() const
    {
        return static_cast<oCEntityPlayAnimCineBloc*>(Cine()->GetTimeline().GetBlocs()[0]);
    }
    void Start()
    {
        Spawn();
        Named<oCEntityCpnt3dGraphicObject>("Mesh")->RequestActivate();
        Named<oIEntityCpnt>("Idle")->RequestActivate();
    }
};

bool BlendHolds(const oCEntityCpntAnimPlayer& a_rPlayer, const oIAnimNode* a_pNode)
{
    for (const oCAnimMultiBlendNode::oSEntry& r : a_rPlayer.GetBlendNode().GetEntries())
        if (r.m_pNode == a_pNode)
            return true;
    return false;
}
} // namespace

TEST(oCEntityPlayAnimCineBloc, ItsLengthFollowsTheClipOverTheRateOrTheLoop)
{
    oSetMainThreadId(oGetCurrentThreadId());
    oSResourceManager::Get().Start();
    // One clip per test: the library's clips of this test root share one
    // entry.
    oSPlayAnimClip oClip("PlayAnimLength.oanim", 1.0f);
    const struct
    {
        bool m_bClip;
        float m_fClipDuration;
        float m_fRate;
        bool m_bLoop;
        float m_fDuration;
    } aCases[] = {
        {true, 1.0f, 1.0f, false, 1.0f},  {true, 1.0f, 0.0f, false, 0.0f},  {true, 1.0f, -2.0f, false, 0.5f},
        {true, 0.05f, 1.0f, false, 0.1f}, {true, -1.0f, 1.0f, false, 0.1f}, {false, 1.0f, 1.0f, false, 0.0f},
        {true, 1.0f, 0.0f, true, 3.0f},   {true, 1.0f, NAN, false, 0.0f},
    };
    for (const auto& c : aCases)
    {
        oClip.m_pClip->m_fDuration = c.m_fClipDuration;
        oCEntityPlayAnimCineBloc oBloc;
        if (c.m_bClip)
            oClip.SetOn(oBloc.m_rAnimation);
        oBloc.m_fRate = c.m_fRate;
        oBloc.m_bLoop = c.m_bLoop;
        oBloc.SetDuration(3.0f);
        EXPECT_EQ(oBloc.HasDuration(), c.m_bLoop);
        // Registration loads the clip; unregistration lets it go.
        oBloc.Register();
        EXPECT_EQ(oBloc.m_rAnimation.GetResource(), c.m_bClip ? oClip.m_pClip : nullptr);
        EXPECT_FLOAT_EQ(oBloc.GetDuration(), c.m_fDuration) << c.m_fClipDuration << " " << c.m_fRate << " " << c.m_bLoop;
        // The timeline's weight ramp: always three points, the last at the
        // length (0 without a clip).
        oCTVector<oCVec2> vCurve;
        vCurve.Add(oCVec2(9.0f, 9.0f));
        oBloc.BuildTimelineCurve(vCurve);
        ASSERT_EQ(vCurve.Count(), 3u);
        EXPECT_EQ(vCurve[0], oCVec2(0.0f, 0.0f));
        EXPECT_EQ(vCurve[1], oCVec2(oBloc.m_fBlendTime, 1.0f));
        EXPECT_FLOAT_EQ(vCurve[2].m_fX, c.m_fDuration);
        oBloc.Unregister();
        EXPECT_EQ(oBloc.m_rAnimation.GetResource(), nullptr);
    }
}

TEST(oCEntityPlayAnimCineBloc, ItsLabelNamesTheClipsFile)
{
    oCEntityPlayAnimCineBloc oBloc;
    const auto Label = [&] {
        oCTString<char> s;
        oBloc.AppendLabel(s);
        return std::string(s.GetText());
    };
    EXPECT_EQ(Label(), "Entity play animation");
    oBloc.m_rAnimation.Set(oSStringRef("Anims"), oSStringRef("Hero\\Moves\\Wave.oanim"));
    EXPECT_EQ(Label(), "Entity play animation 'Wave.oanim'");
    oBloc.m_rAnimation.Set(oSStringRef("Anims"), oSStringRef("Bow.oanim"));
    EXPECT_EQ(Label(), "Entity play animation 'Bow.oanim'");
}

TEST(oCEntityPlayAnimCineBloc, ItHandsItsNodeToTheOwningEntitysPlayerAndDrivesItsTime)
{
    oSPlayAnimGeometry oGeometry("Held\\PlayAnim.ogeo");
    oSPlayAnimClip oClip("PlayAnimWave.oanim", 0.5f);
    oSPlayAnimEntity e(oGeometry, oClip);
    e.Start();
    oCEntityCpntAnimPlayer* pPlayer = e.Player();
    ASSERT_NE(pPlayer, nullptr);
    ASSERT_TRUE(pPlayer->IsEnabled());
    oIEntityCpntBlendable* pIdle = e.Named<oCEntityCpntAnimatic>("Idle");
    ASSERT_EQ(pPlayer->GetCurrent(), pIdle);

    // The cinematic's first frame starts the bloc: the player cross-fades
    // from the idle animatic to the bloc's node, bound to the skeleton.
    e.Cine()->RequestActivate();
    e.Frame(0.0f);
    oCEntityPlayAnimCineBloc* pBloc = e.Bloc();
    ASSERT_TRUE(pBloc->IsRunning());
    EXPECT_EQ(pBloc->GetEntity(), e.m_pEntity.get());
    EXPECT_EQ(pBloc->GetAnimPlayer(), pPlayer);
    EXPECT_EQ(pPlayer->GetCurrent(), pBloc);
    EXPECT_FALSE(pIdle->IsEnabled());
    EXPECT_EQ(pBloc->GetNode().GetAnimation(), oClip.m_pClip);
    EXPECT_NE(pBloc->GetNode().GetSkeleton(), nullptr);
    ASSERT_EQ(pPlayer->GetBlendNode().GetEntries().size(), 2u);
    EXPECT_EQ(pPlayer->GetBlendNode().GetEntries().back().m_pNode, pBloc->GetAnimNode());
    // The node follows the bloc's local time (the tree does not move it).
    e.Frame(0.25f);
    EXPECT_FLOAT_EQ(pBloc->GetNode().GetTime(), 0.25f);
    // Past its end (0.5 s): stopped, yet the player keeps the node, held at
    // the clip's end.
    e.Frame(0.5f);
    EXPECT_FALSE(pBloc->IsRunning());
    EXPECT_EQ(pBloc->GetEntity(), nullptr);
    EXPECT_EQ(pPlayer->GetCurrent(), pBloc);
    EXPECT_EQ(pBloc->GetHolder(), pPlayer);
    EXPECT_FLOAT_EQ(pBloc->GetNode().GetTime(), 0.5f);

    // The entity tearing its components down takes the bloc with its
    // cinematic: nothing is left behind.
    e.m_pEntity->Despawn();
    e.m_pEntity.reset();
}

TEST(oCEntityPlayAnimCineBloc, TheNodeLeavesThePlayerWithTheBlocAndASecondBlocTakesOver)
{
    oSPlayAnimGeometry oGeometry("Held\\PlayAnimTwice.ogeo");
    oSPlayAnimClip oClip("PlayAnimTwice.oanim", 1.0f);
    oSPlayAnimEntity e(oGeometry, oClip);
    e.Start();
    oCEntityCpntAnimPlayer* pPlayer = e.Player();
    oIEntityCpnt* pOwner = e.Named<oIEntityCpnt>("Idle");

    // Two blocs of a cinematic owned by an entity component, one after the
    // other: the first finds the first player, the second the one its
    // picker names, and loops.
    auto* pCine = new oCCinematic;
    pCine->AddOwner(pOwner, pOwner->GetMetaClass());
    pCine->SetDuration(5.0f);
    auto* pFirst = oTCreateSerializable<oCEntityPlayAnimCineBloc>();
    oClip.SetOn(pFirst->m_rAnimation);
    pFirst->m_fBlendTime = 0.0f;
    auto* pSecond = oTCreateSerializable<oCEntityPlayAnimCineBloc>();
    oClip.SetOn(pSecond->m_rAnimation);
    pSecond->m_fStartTime = 1.5f;
    pSecond->m_bLoop = true;
    pSecond->m_fLoopDuration = 2.0f;
    pSecond->m_oCpntPicker.SetSelectionText(oCString("Player"));
    pCine->AddBloc(pFirst);
    pCine->AddBloc(pSecond);
    pCine->RegisterAll();
    pCine->GetPlayer().Play(0.0f, false, true);
    EXPECT_EQ(pPlayer->GetCurrent(), pFirst);
    pCine->GetPlayer().Update(1.25f);
    EXPECT_FALSE(pFirst->IsRunning());
    EXPECT_EQ(pPlayer->GetCurrent(), pFirst);
    // The second cross-fades from the first's frozen node.
    pCine->GetPlayer().Update(0.5f);
    EXPECT_EQ(pPlayer->GetCurrent(), pSecond);
    EXPECT_TRUE(BlendHolds(*pPlayer, pFirst->GetAnimNode()));
    EXPECT_TRUE(BlendHolds(*pPlayer, pSecond->GetAnimNode()));
    EXPECT_FLOAT_EQ(pSecond->GetLocalTime(), 0.25f);
    // A looping clip wraps: 1.25 s into the bloc is 0.25 s of the clip.
    pCine->GetPlayer().Update(1.0f);
    EXPECT_FLOAT_EQ(pSecond->GetLocalTime(), 1.25f);
    EXPECT_FLOAT_EQ(pSecond->GetNode().GetTime(), 0.25f);
    pCine->GetPlayer().Pause();
    pCine->GetPlayer().Update(0.5f);
    EXPECT_FLOAT_EQ(pSecond->GetLocalTime(), 1.25f) << "held without a scene: no time to add";

    // Unregistering takes both nodes out of the player; destroying the
    // cinematic with its blocs leaves the player nothing of them.
    EXPECT_TRUE(pCine->GetPlayer().Reset());
    pCine->UnregisterAll();
    EXPECT_EQ(pPlayer->GetCurrent(), nullptr);
    EXPECT_FALSE(BlendHolds(*pPlayer, pFirst->GetAnimNode()));
    EXPECT_FALSE(BlendHolds(*pPlayer, pSecond->GetAnimNode()));
    pCine->RegisterAll();
    pCine->GetPlayer().Play(0.0f, false, true);
    ASSERT_EQ(pPlayer->GetCurrent(), pFirst);
    delete pCine;
    EXPECT_EQ(pPlayer->GetCurrent(), nullptr);
    EXPECT_TRUE(pPlayer->GetBlendNode().GetEntries().empty());

    // The player's entity going first: the bloc, still running, forgets
    // the player as the entity tears down, and its own end touches nothing
    // of it (ASan sees any use of the freed player).
    auto* pOther = new oCCinematic;
    pOther->AddOwner(pOwner, pOwner->GetMetaClass());
    auto* pLast = oTCreateSerializable<oCEntityPlayAnimCineBloc>();
    oClip.SetOn(pLast->m_rAnimation);
    pOther->AddBloc(pLast);
    pOther->RegisterAll();
    pOther->GetPlayer().Play(0.0f, false, true);
    ASSERT_EQ(pPlayer->GetCurrent(), pLast);
    e.m_pEntity->Despawn();
    e.m_pEntity.reset();
    EXPECT_EQ(pLast->GetEntity(), nullptr);
    EXPECT_EQ(pLast->GetHolder(), nullptr);
    EXPECT_TRUE(pOther->GetPlayer().Reset());
    pOther->UnregisterAll();
    delete pOther;
}

// Names one entity, whatever the scene holds. Made on the aligned heap, as
// the selector that takes it frees it (New).
class oCFixedEntityRetriever : public oIEntityRetriever
{
public:
    explicit oCFixedEntityRetriever(oCEntity* a_pEntity) : m_pEntity(a_pEntity) {}
    static oCFixedEntityRetriever* New(oCEntity* a_pEntity)
    {
        void* pBlock = oAlignedMalloc(sizeof(oCFixedEntityRetriever), alignof(oCFixedEntityRetriever));
        return new (pBlock) oCFixedEntityRetriever(a_pEntity);
    }
    oCEntity* Retrieve() const override { return m_pEntity; }
    bool Refresh() override { return false; }
    oCEntity* m_pEntity;
};

// The entity a bloc runs on, or the one whose player holds its node, may
// go without a teardown: deleted while it still waits for its template
// (despawned first or not), or deleted running without a despawn. The bloc
// forgets it, and its stop, unregistering and destruction touch nothing of
// it (ASan sees any use of the freed entity or player).
TEST(oCEntityPlayAnimCineBloc, AnEntityThatGoesWithoutATeardownIsForgotten)
{
    enum class oEGo
    {
        DespawnedWhileWaiting,
        DeletedWhileWaiting,
        HolderDeletedRunning,
    };
    const struct
    {
        const char* m_pName;
        oEGo m_eGo;
    } aCases[] = {
        {"despawned and deleted while waiting for its template", oEGo::DespawnedWhileWaiting},
        {"deleted while waiting for its template", oEGo::DeletedWhileWaiting},
        {"the holder's entity deleted running, without a despawn", oEGo::HolderDeletedRunning},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        oSPlayAnimGeometry oGeometry("Held\\PlayAnimGone.ogeo");
        oSPlayAnimClip oClip("PlayAnimGone.oanim", 1.0f);
        oSPlayAnimEntity e(oGeometry, oClip);
        oSPlayAnimEntity oTarget(oGeometry, oClip);
        oCTestCpntSettings* pLate = oSWorld::AddCpnt(e.m_oWorld.Add("Waiting"), "late");
        pLate->m_bResolved = false;
        e.Start();
        oTarget.Start();
        oIEntityCpnt* pOwner = e.Named<oIEntityCpnt>("Idle");

        std::unique_ptr<oCEntity> pGone;
        if (c.m_eGo == oEGo::HolderDeletedRunning)
            pGone = std::move(oTarget.m_pEntity);
        else
        {
            pGone = std::make_unique<oCEntity>(&e.m_oWorld.Settings("Waiting"));
            pGone->m_pSceneContext = &e.m_oEntities;
            pGone->Spawn(nullptr);
            ASSERT_TRUE(pGone->GetCpnts().IsEmpty()) << "still waiting for its template";
        }

        auto* pCine = new oCCinematic;
        pCine->AddOwner(pOwner, pOwner->GetMetaClass());
        pCine->SetDuration(5.0f);
        auto* pBloc = oTCreateSerializable<oCEntityPlayAnimCineBloc>();
        oClip.SetOn(pBloc->m_rAnimation);
        pBloc->m_oSelector.m_bUseOwnerEntity = false;
        pBloc->m_oSelector.SetRetriever(oCFixedEntityRetriever::New(pGone.get()));
        pCine->AddBloc(pBloc);
        pCine->RegisterAll();
        pCine->GetPlayer().Play(0.0f, false, true);
        ASSERT_TRUE(pBloc->IsRunning());
        ASSERT_EQ(pBloc->GetEntity(), pGone.get());
        if (c.m_eGo == oEGo::HolderDeletedRunning)
            ASSERT_NE(pBloc->GetHolder(), nullptr);
        else
            ASSERT_EQ(pBloc->GetAnimPlayer(), nullptr) << "no player before the template";

        if (c.m_eGo == oEGo::DespawnedWhileWaiting)
            pGone->Despawn();
        pGone.reset();
        EXPECT_EQ(pBloc->GetEntity(), nullptr);
        EXPECT_EQ(pBloc->GetAnimPlayer(), nullptr);
        EXPECT_EQ(pBloc->GetHolder(), nullptr);
        pCine->GetPlayer().Update(0.5f);
        EXPECT_TRUE(pCine->GetPlayer().Reset());
        EXPECT_FALSE(pBloc->IsRunning());
        // Started again with nothing to find, then gone with its cinematic.
        static_cast<oCFixedEntityRetriever*>(pBloc->m_oSelector.GetRetriever())->m_pEntity = nullptr;
        pCine->GetPlayer().Play(0.0f, false, true);
        EXPECT_EQ(pBloc->GetEntity(), nullptr);
        pCine->UnregisterAll();
        delete pCine;
    }
}

TEST(oCEntityPlayAnimCineBloc, AHeldCinematicMovesALoopingClipByTheScenesFrame)
{
    oSetMainThreadId(oGetCurrentThreadId());
    oSResourceManager::Get().Start();
    oSPlayAnimClip oClip("PlayAnimHeld.oanim", 1.0f);
    oCGameScene oScene;
    oCCinematic oCine;
    oCine.GetContext().m_pScene = &oScene;
    for (const bool bLoop : {true, false})
    {
        auto* pBloc = oTCreateSerializable<oCEntityPlayAnimCineBloc>();
        oClip.SetOn(pBloc->m_rAnimation);
        pBloc->m_bLoop = bLoop;
        oCine.AddBloc(pBloc);
    }
    oCine.RegisterAll();
    oCine.GetPlayer().Play(0.0f, false, true);
    oCine.GetPlayer().Update(0.5f);
    oCine.GetPlayer().Pause();
    oScene.Update(oSTime{0.25f, 0.25f});
    ASSERT_FLOAT_EQ(oScene.GetGameTime().m_fDelta, 0.25f);
    oCine.GetPlayer().Update(0.5f);
    for (oICineBloc* p : oCine.GetBlocs())
    {
        auto* pBloc = static_cast<oCEntityPlayAnimCineBloc*>(p);
        // Looping: on by the scene's frame; not looping: still.
        EXPECT_FLOAT_EQ(pBloc->GetLocalTime(), pBloc->m_bLoop ? 0.75f : 0.5f);
    }
    EXPECT_TRUE(oCine.GetPlayer().Reset());
    oCine.UnregisterAll();
}

TEST(oCEntityPlayAnimCineBloc, EveryStoredVersionReadsInBothForms)
{
    oCEntityPlayAnimCineBloc oSaved;
    oSaved.m_fStartTime = 0.5f;
    oSaved.m_sBlocName = "WAVE";
    oSaved.m_oSelector.m_bUseOwnerEntity = false;
    oSaved.m_oCpntPicker.SetSelectionText(oCString("Player"));
    oSaved.m_oCpntName = oCHashId(oSStringRef("Body"));
    oSaved.m_rAnimation.Set(oSStringRef("Anims"), oSStringRef("Wave.oanim"));
    oSaved.m_fRate = 2.0f;
    oSaved.m_eRootMotion = oSRootMotion::TranslationXZRotationY;
    oSaved.m_fBlendTime = 0.25f;
    oSaved.m_bLoop = true;
    oSaved.m_fLoopDuration = 4.0f;
    const std::string sText = oSaveText(&oSaved);
    const std::string sHead = "oCEntityPlayAnimCineBloc[" + std::to_string(oCEntityPlayAnimCineBloc::ClassId) + "](1.2)";
    ASSERT_NE(sText.find(sHead), std::string::npos) << sText;
    // The blend time, then the loop flag and its duration close the object.
    const std::string sTail = "f|(null)=0.25\nb|(null)=1\nf|(null)=4\n}\n";
    ASSERT_NE(sText.rfind(sTail), std::string::npos) << sText;
    const std::string sBody = sText.substr(0, sText.rfind(sTail));
    const auto WithVersion = [&](std::uint32_t a_uVersion, const std::string& a_sTail) {
        return oReplaceFirst(sBody, sHead, oReplaceFirst(sHead, "(1.2)", "(1." + std::to_string(a_uVersion) + ")")) +
               a_sTail;
    };
    const struct
    {
        std::uint32_t m_uVersion;
        std::string m_sTail;
        bool m_bLoop;
        float m_fLoopDuration;
    } aVersions[] = {
        {2, sTail, true, 4.0f},
        {1, "f|(null)=0.25\nf|(null)=9\nb|(null)=1\nf|(null)=4\n}\n", true, 4.0f},
        {0, "f|(null)=0.25\nf|(null)=9\nf|(null)=8\n}\n", false, 1.0f},
    };
    for (const auto& v : aVersions)
    {
        const std::string sOld = WithVersion(v.m_uVersion, v.m_sTail);
        oCEntityPlayAnimCineBloc oIn;
        ASSERT_TRUE(oLoadTextBothForms(sOld, &oIn)) << v.m_uVersion << "\n" << sOld;
        EXPECT_EQ(oIn.m_fStartTime, 0.5f);
        EXPECT_FALSE(oIn.m_oSelector.m_bUseOwnerEntity);
        EXPECT_EQ(oIn.m_oCpntPicker.GetEffectiveName(), oCHashId(oSStringRef("Player")));
        EXPECT_EQ(oIn.m_oCpntName, oCHashId(oSStringRef("Body")));
        EXPECT_STREQ(oIn.m_rAnimation.GetPath().GetText(), "Wave.oanim");
        EXPECT_EQ(oIn.m_fRate, 2.0f);
        EXPECT_EQ(oIn.m_eRootMotion, oSRootMotion::TranslationXZRotationY);
        EXPECT_EQ(oIn.m_fBlendTime, 0.25f);
        EXPECT_EQ(oIn.m_bLoop, v.m_bLoop) << v.m_uVersion;
        EXPECT_EQ(oIn.m_fLoopDuration, v.m_fLoopDuration) << v.m_uVersion;
        // Seeds of the object-file fuzzer when asked: its header (the form,
        // the record class 9 in byte 1, a viewer), then the file.
        if (const char* pDir = std::getenv("KORVEL_WRITE_PLAY_ANIM_SEEDS"))
            for (const bool bBinary : {false, true})
            {
                std::string sSeed(13, '\0');
                sSeed[0] = char(8 | (bBinary ? 1 : 0));
                sSeed[1] = char(9);
                if (bBinary)
                {
                    const std::vector<std::uint8_t> vBinary = oTextAsBinary(sOld, &oIn);
                    sSeed.append(reinterpret_cast<const char*>(vBinary.data()), vBinary.size());
                }
                else
                    sSeed += sOld;
                std::ofstream(std::string(pDir) + "/play-anim-" + (bBinary ? "binary-" : "text-") +
                                  std::to_string(v.m_uVersion),
                              std::ios::binary)
                    << sSeed;
            }
    }
    // A root-motion mode past the last fails the whole bloc; so does a
    // file that ends early.
    oCEntityPlayAnimCineBloc oBad;
    const std::string sMode = "i|(null)=1\nf|(null)=0.25\n";
    ASSERT_NE(sText.find(sMode), std::string::npos) << sText;
    EXPECT_FALSE(oLoadText(oReplaceFirst(sText, sMode, "i|(null)=3\nf|(null)=0.25\n"), &oBad));
    EXPECT_FALSE(oLoadText(sBody + "}\n", &oBad));
}
