#include "ObjectCineBlocTestScene.h"

#include "Kernel/Time/oSTime.h"
#include "Engine/Cinematics/Blocs/oCAnimatedMeshGoControllerCineBloc.h"
#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oSArchiveManager.h"

#include <functional>
#include <limits>
#include <utility>

using namespace oObjectCineBlocTest;
using oCameraCineBlocTest::ClassEntry;
using oCameraCineBlocTest::Splice;

namespace
{
// A mesh, a start object and controller blocs on the mesh with a clip the
// blocs hold (no file behind it).
struct oSMeshScene : oSObjectScene
{
    oSMeshScene()
    {
        m_pMesh = Object<oCAnimatedMeshGo>("Mesh");
        m_pMesh->SetPosition(oCVec3(1, 0, 0));
        m_pStart = Placed("Start", oCVec3(5, 0, 5), Turn());
        m_pClip = oTCreateSerializable<oCAnimation>();
        m_pClip->m_uLoaded = 1;
        oCAnimationTrack& rTrack = m_pClip->AddTrack(oCString("root"));
        oSBoneTransform oKey;
        rTrack.AddKey(0.0f, oKey);
        oKey.m_v3Translation = oCVec3(0, 0, 2);
        rTrack.AddKey(2.0f, oKey);
        m_pClip->m_fDuration = 2.0f;
    }
    // The clip belongs to no library here: freed by hand once let go.
    ~oSMeshScene()
    {
        for (oICineBloc* pBloc : m_oCinematic.GetBlocs())
            if (auto* pController = dynamic_cast<oCAnimatedMeshGoControllerCineBloc*>(pBloc))
                pController->m_rAnimation.ReleaseResource();
        oDestroySerializable(m_pClip);
    }
    static oCQuaternion Turn()
    {
        oCQuaternion q;
        q.SetFromAngleAxis(1.0f, oCVec3(0.0f, 1.0f, 0.0f));
        return q;
    }
    oCAnimatedMeshGoControllerCineBloc* Controller(const char* a_pszTarget = "scene:Mesh")
    {
        auto* p = Bloc<oCAnimatedMeshGoControllerCineBloc>();
        p->m_pTarget.SetPath(oSStringRef(a_pszTarget));
        p->m_rAnimation.Set(oSStringRef("Anims"), oSStringRef("Cine\\walk.anim"));
        p->m_rAnimation.HoldResource(m_pClip);
        return p;
    }
    oCAnimatedMeshGo* m_pMesh = nullptr;
    oCDynPosRotGo* m_pStart = nullptr;
    oCAnimation* m_pClip = nullptr;
};
} // namespace

TEST(oCAnimatedMeshGoControllerCineBloc, TheLastClaimDrivesTheMeshAndAStopFreesOnlyItsOwn)
{
    oSMeshScene f;
    oCAnimatedMeshGoControllerCineBloc* pFirst = f.Controller();
    oCAnimatedMeshGoControllerCineBloc* pSecond = f.Controller();
    f.m_oCinematic.RegisterAll();
    pFirst->Start(At(0.0f));
    EXPECT_EQ(f.m_pMesh->GetCurrentController(), pFirst);
    EXPECT_EQ(pFirst->GetControlledMesh(), f.m_pMesh);
    pSecond->Start(At(0.0f));
    EXPECT_EQ(f.m_pMesh->GetCurrentController(), pSecond) << "the last claim wins";
    pFirst->Update(At(0.5f)); // plays nothing: not the current controller
    pSecond->Stop(At(1.0f));
    EXPECT_EQ(f.m_pMesh->GetCurrentController(), nullptr) << "the other does not take the mesh back";
    pFirst->Stop(At(1.0f));
    EXPECT_EQ(f.m_pMesh->GetCurrentController(), nullptr);
    EXPECT_EQ(pFirst->GetControlledMesh(), nullptr);
    EXPECT_EQ(pFirst->m_pTarget.GetTarget(), nullptr) << "unlinked at the stop";
    EXPECT_FLOAT_EQ(pFirst->GetAnimationTime(0.5f), 0.5f);
    pFirst->m_fAnimSpeed = 2.0f;
    pFirst->m_fStartTime = 0.25f;
    EXPECT_FLOAT_EQ(pFirst->GetAnimationTime(0.5f), 1.25f);

    // The label: the target's path and the clip's file name.
    oCString sLabel;
    pFirst->AppendLabel(sLabel);
    EXPECT_STREQ(sLabel.GetText(), "scene:Mesh : walk.anim");
}

TEST(oCAnimatedMeshGoControllerCineBloc, EmptyAndDefaultArchiveReferencesDoNothing)
{
    oSMeshScene f;
    oCAnimatedMeshGoControllerCineBloc* pEmpty = f.Controller();
    pEmpty->m_rAnimation = oCResourceRef();
    pEmpty->m_pStartTransform.SetPath(oSStringRef("scene:Start"));
    oCAnimatedMeshGoControllerCineBloc* pDefault = f.Controller();
    pDefault->m_rAnimation.Set(oSStringRef(oSArchiveManager::DefaultArchiveName), oSStringRef(">DEFRSC"));
    pDefault->m_pStartTransform.SetPath(oSStringRef("scene:Start"));
    f.m_oCinematic.RegisterAll();
    for (oCAnimatedMeshGoControllerCineBloc* p : {pEmpty, pDefault})
    {
        p->Start(At(0.0f));
        EXPECT_EQ(p->m_pTarget.GetTarget(), nullptr);
        EXPECT_EQ(p->m_pStartTransform.GetTarget(), nullptr);
        EXPECT_EQ(f.m_pMesh->GetCurrentController(), nullptr);
        p->Update(At(0.5f));
        p->Stop(At(1.0f));
        ExpectNear(f.m_pMesh->GetWorldPosition(), oCVec3(1, 0, 0));
    }
}

TEST(oCAnimatedMeshGoControllerCineBloc, TheStartObjectPlacesTheMeshAndTheStopRestoresIt)
{
    oSMeshScene f;
    oCAnimatedMeshGoControllerCineBloc* pBloc = f.Controller();
    pBloc->m_pStartTransform.SetPath(oSStringRef("scene:Start"));
    f.m_oCinematic.RegisterAll();
    struct oSRow
    {
        bool m_bRotation, m_bRestore;
    };
    for (const oSRow& r : {oSRow{false, true}, oSRow{true, true}, oSRow{true, false}})
    {
        f.m_pMesh->SetWorldPosition(oCVec3(1, 0, 0));
        f.m_pMesh->SetWorldRotation(oCQuaternion());
        pBloc->m_bApplyStartRotation = r.m_bRotation;
        pBloc->m_bRestoreTransform = r.m_bRestore;
        pBloc->Start(At(0.0f));
        ExpectNear(f.m_pMesh->GetWorldPosition(), oCVec3(5, 0, 5));
        EXPECT_EQ(f.m_pMesh->GetWorldRotation() == oSMeshScene::Turn(), r.m_bRotation);
        pBloc->Stop(At(1.0f));
        ExpectNear(f.m_pMesh->GetWorldPosition(), r.m_bRestore ? oCVec3(1, 0, 0) : oCVec3(5, 0, 5));
        if (r.m_bRestore)
            EXPECT_EQ(f.m_pMesh->GetWorldRotation(), oCQuaternion());
    }
    // Without a start object nothing is saved or restored.
    pBloc->m_pStartTransform.SetPath(oSStringRef("scene:Nowhere"));
    pBloc->m_bRestoreTransform = true;
    f.m_pMesh->SetWorldPosition(oCVec3(2, 0, 0));
    pBloc->Start(At(0.0f));
    f.m_pMesh->SetWorldPosition(oCVec3(3, 0, 0));
    pBloc->Stop(At(1.0f));
    ExpectNear(f.m_pMesh->GetWorldPosition(), oCVec3(3, 0, 0));
}

// A controller that changes mesh, is unregistered or goes gives its claim
// back: the mesh never names a bloc that stopped driving it.
TEST(oCAnimatedMeshGoControllerCineBloc, ANewTargetUnregisteringAndDestroyingReleaseTheClaim)
{
    oSMeshScene f;
    oCAnimatedMeshGoControllerCineBloc* pBloc = f.Controller("scene:Mesh");
    f.m_oCinematic.RegisterAll();
    pBloc->Start(At(0.0f));
    ASSERT_EQ(f.m_pMesh->GetCurrentController(), pBloc);
    // The path now names another mesh: the post-registration pass swaps it.
    auto* pOther = f.Object<oCAnimatedMeshGo>("Other");
    pBloc->m_pTarget.SetPath(oSStringRef("scene:Other"));
    pBloc->OnPostGameRegister();
    EXPECT_EQ(pOther->GetCurrentController(), pBloc);
    EXPECT_EQ(f.m_pMesh->GetCurrentController(), nullptr) << "the old mesh is released";

    f.m_oCinematic.UnregisterAll();
    EXPECT_EQ(pOther->GetCurrentController(), nullptr);

    // A bloc that goes while it holds the claim.
    f.m_oCinematic.RegisterAll();
    pBloc->Start(At(0.0f));
    ASSERT_EQ(pOther->GetCurrentController(), pBloc);
    ASSERT_TRUE(f.m_oCinematic.RemoveBloc(pBloc));
    oDestroySerializable(pBloc);
    EXPECT_EQ(pOther->GetCurrentController(), nullptr);

    // A mesh that goes while claimed is not touched afterwards.
    oCAnimatedMeshGoControllerCineBloc* pLate = f.Controller("scene:Other");
    f.m_oCinematic.RegisterAll();
    pLate->Start(At(0.0f));
    ASSERT_EQ(pOther->GetCurrentController(), pLate);
    f.Destroy(pOther);
    EXPECT_EQ(pLate->GetControlledMesh(), nullptr);
    pLate->Update(At(0.5f));
    pLate->Stop(At(1.0f));
}

// A listener of the mesh's placement at the start may take the bloc out of
// its cinematic, destroy it, build another bloc in its storage or add a
// bloc: a bloc that left or went stops there (it claims nothing and is not
// read again); one added does not stop the start.
TEST(oCAnimatedMeshGoControllerCineBloc, AStartListenerThatEndsTheBlocStopsTheStart)
{
    enum class oEDo
    {
        Nothing,
        TakeOut,
        RemoveAndDestroy,
        RebuildInPlace,
        AddOne,
    };
    struct oSRow
    {
        oEDo m_eDo;
        std::uint32_t m_uAt; // the notice the listener acts on
        bool m_bClaims;
    };
    struct oSHook
    {
        std::function<void()> m_fnAct;
        std::uint32_t m_uAt = 0;
        static void Changed(void* a_p, std::uint32_t a_uFlags)
        {
            auto* pHook = static_cast<oSHook*>(a_p);
            if (a_uFlags == pHook->m_uAt && pHook->m_fnAct)
                std::exchange(pHook->m_fnAct, nullptr)();
        }
    };
    const std::uint32_t uPos = oCGameObject::PositionChanged, uRot = oCGameObject::RotationChanged;
    for (const oSRow& r : {oSRow{oEDo::Nothing, uPos, true}, oSRow{oEDo::TakeOut, uPos, false},
                           oSRow{oEDo::TakeOut, uRot, false}, oSRow{oEDo::RemoveAndDestroy, uPos, false},
                           oSRow{oEDo::RemoveAndDestroy, uRot, false}, oSRow{oEDo::RebuildInPlace, uPos, false},
                           oSRow{oEDo::AddOne, uPos, true}})
    {
        SCOPED_TRACE(testing::Message() << int(r.m_eDo) << " at " << r.m_uAt);
        oSMeshScene f;
        oCAnimatedMeshGoControllerCineBloc* pBloc = f.Controller();
        pBloc->m_pStartTransform.SetPath(oSStringRef("scene:Start"));
        pBloc->m_bApplyStartRotation = true;
        f.m_oCinematic.RegisterAll();
        oSHook oHook;
        oHook.m_uAt = r.m_uAt;
        const oSGoTransformListener oListener{&oHook, &oSHook::Changed};
        f.m_pMesh->SetTransformListener(oListener, oListener, true);
        oCAnimatedMeshGoControllerCineBloc* pTaken = nullptr;
        oCAnimatedMeshGoControllerCineBloc* pAdded = nullptr;
        switch (r.m_eDo)
        {
        case oEDo::Nothing:
            break;
        case oEDo::TakeOut:
            oHook.m_fnAct = [&] {
                ASSERT_TRUE(f.m_oCinematic.TakeBloc(pBloc));
                pTaken = pBloc;
            };
            break;
        case oEDo::RemoveAndDestroy:
            oHook.m_fnAct = [&] {
                pBloc->m_rAnimation.ReleaseResource();
                ASSERT_TRUE(f.m_oCinematic.RemoveBloc(pBloc));
                oDestroySerializable(pBloc);
            };
            break;
        case oEDo::RebuildInPlace:
            oHook.m_fnAct = [&] {
                pBloc->m_rAnimation.ReleaseResource();
                ASSERT_TRUE(f.m_oCinematic.RemoveBloc(pBloc));
                pBloc->~oCAnimatedMeshGoControllerCineBloc();
                pAdded = ::new (static_cast<void*>(pBloc)) oCAnimatedMeshGoControllerCineBloc;
                f.m_oCinematic.AddBloc(pAdded);
            };
            break;
        case oEDo::AddOne:
            oHook.m_fnAct = [&] { pAdded = f.Controller(); };
            break;
        }
        pBloc->Start(At(0.0f));
        EXPECT_EQ(oHook.m_fnAct, nullptr) << "the listener acted";
        EXPECT_EQ(f.m_pMesh->GetCurrentController(), r.m_bClaims ? pBloc : nullptr);
        if (pAdded != nullptr)
            EXPECT_EQ(pAdded->GetControlledMesh(), nullptr) << "an added bloc waits for its own start";
        f.m_pMesh->SetTransformListener(oListener, oListener, false);
        if (pTaken != nullptr)
        {
            pTaken->Stop(At(0.0f));
            pTaken->Unregister();
            pTaken->m_rAnimation.ReleaseResource();
            oDestroySerializable(pTaken);
        }
    }
}

// A listener of the mesh's restored placement at the stop may take the bloc
// out of its cinematic (the stop goes on: the placement is put back and the
// bloc lets its objects go) or destroy it (nothing of it is touched again).
TEST(oCAnimatedMeshGoControllerCineBloc, AStopListenerThatDestroysTheBlocEndsTheStop)
{
    struct oSRow
    {
        bool m_bDestroy;
        std::uint32_t m_uAt;
    };
    struct oSHook
    {
        std::function<void()> m_fnAct;
        std::uint32_t m_uAt = 0;
        static void Changed(void* a_p, std::uint32_t a_uFlags)
        {
            auto* pHook = static_cast<oSHook*>(a_p);
            if (a_uFlags == pHook->m_uAt && pHook->m_fnAct)
                std::exchange(pHook->m_fnAct, nullptr)();
        }
    };
    const std::uint32_t uPos = oCGameObject::PositionChanged, uRot = oCGameObject::RotationChanged;
    for (const oSRow& r : {oSRow{false, uPos}, oSRow{false, uRot}, oSRow{true, uPos}, oSRow{true, uRot}})
    {
        SCOPED_TRACE(testing::Message() << "destroy " << r.m_bDestroy << " at " << r.m_uAt);
        oSMeshScene f;
        oCAnimatedMeshGoControllerCineBloc* pBloc = f.Controller();
        pBloc->m_pStartTransform.SetPath(oSStringRef("scene:Start"));
        f.m_oCinematic.RegisterAll();
        pBloc->Start(At(0.0f));
        ASSERT_EQ(f.m_pMesh->GetCurrentController(), pBloc);
        oSHook oHook;
        oHook.m_uAt = r.m_uAt;
        const oSGoTransformListener oListener{&oHook, &oSHook::Changed};
        f.m_pMesh->SetTransformListener(oListener, oListener, true);
        if (r.m_bDestroy)
            oHook.m_fnAct = [&] {
                pBloc->m_rAnimation.ReleaseResource();
                ASSERT_TRUE(f.m_oCinematic.RemoveBloc(pBloc));
                oDestroySerializable(pBloc);
            };
        else
            oHook.m_fnAct = [&] { ASSERT_TRUE(f.m_oCinematic.TakeBloc(pBloc)); };
        pBloc->Stop(At(1.0f));
        EXPECT_EQ(oHook.m_fnAct, nullptr) << "the listener acted";
        EXPECT_EQ(f.m_pMesh->GetCurrentController(), nullptr);
        ExpectNear(f.m_pMesh->GetWorldPosition(), oCVec3(1, 0, 0));
        f.m_pMesh->SetTransformListener(oListener, oListener, false);
        if (!r.m_bDestroy)
        {
            EXPECT_EQ(f.m_pMesh->GetWorldRotation(), oCQuaternion()) << "the stop went on";
            EXPECT_FALSE(pBloc->m_bRunning);
            EXPECT_EQ(pBloc->m_pTarget.GetTarget(), nullptr);
            pBloc->Unregister();
            pBloc->m_rAnimation.ReleaseResource();
            oDestroySerializable(pBloc);
        }
    }
}

namespace
{
// The mesh shows a one-bone animated object whose bone the clip's "root"
// track moves from (0, 0, 0) to (0, 0, 2) over two seconds.
struct oSPosedMeshScene : oSMeshScene
{
    oSPosedMeshScene()
    {
        oSResourceManager::Get().Start();
        m_pSkeleton = oNewDynamicResource(oCSkeleton::GetLibrary(), 0);
        m_pSkeleton->AddBone(oCString("root"));
        m_pSkeleton->Rebuild();
        m_pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
        m_pGeometry->m_pSkeleton.Assign(m_pSkeleton.Get());
        m_oObject.SetGeometry(m_pGeometry.Get());
        m_pMesh->GetGeometry().m_pObject = &m_oObject;
    }
    ~oSPosedMeshScene()
    {
        m_pMesh->GetGeometry().m_pObject = nullptr;
        m_oObject.ClearGeometry();
        m_pGeometry.Release();
        m_pSkeleton.Release();
        oReleaseMeshResourceLibraries();
    }
    // The bone's height after the object's next animation step: a frame
    // passes, but a clip held by the bloc plays at speed 0 and stays on the
    // time the last update asked for.
    float BoneZ()
    {
        oSTime oFrame;
        oFrame.m_fDelta = 0.25f;
        m_oObject._UpdateInternalAnimTree(oFrame);
        return m_oObject.m_oModelPose.m_vBoneMatrices[0].GetTranslation().m_fZ;
    }
    oCTResourcePtr<oCSkeleton> m_pSkeleton;
    oCTResourcePtr<oCGeometry> m_pGeometry;
    oCAnimGraphic3dObject m_oObject;
};
} // namespace

// Each update holds the pose at speed times the local time plus the start
// time, backwards as well as forwards, wrapped when looping and held at the
// end when not; a bloc that lost its claim leaves the pose alone.
TEST(oCAnimatedMeshGoControllerCineBloc, TheMeshPoseFollowsTheBlocTime)
{
    oSPosedMeshScene f;
    oCAnimatedMeshGoControllerCineBloc* pBloc = f.Controller();
    pBloc->m_fStartTime = 0.5f;
    f.m_oCinematic.RegisterAll();
    pBloc->Start(At(0.0f));
    pBloc->m_rAnimation.HoldResource(f.m_pClip); // resolving found no file behind the reference
    struct oSRow
    {
        float m_fSpeed;
        bool m_bLoop;
        float m_fLocalTime;
        float m_fZ;
    };
    const oSRow aRows[] = {
        {1.0f, true, 1.0f, 1.5f},   // 1.5 s into the clip
        {1.0f, true, 0.25f, 0.75f}, // back to 0.75 s: the time is set, not advanced
        {0.5f, true, 2.0f, 1.5f},   // half speed
        {1.0f, true, 2.5f, 1.0f},   // 3 s wraps to 1 s
        {1.0f, false, 2.5f, 2.0f},  // without looping the clip ends on its last key
    };
    for (const oSRow& r : aRows)
    {
        pBloc->m_fAnimSpeed = r.m_fSpeed;
        pBloc->m_bLoop = r.m_bLoop;
        pBloc->Update(At(r.m_fLocalTime));
        EXPECT_NEAR(f.BoneZ(), r.m_fZ, 1e-4f) << r.m_fSpeed << " " << r.m_bLoop << " " << r.m_fLocalTime;
    }
    pBloc->m_fAnimSpeed = 1.0f;
    pBloc->m_bLoop = true;
    pBloc->Update(At(0.5f));
    ASSERT_NEAR(f.BoneZ(), 1.0f, 1e-4f);

    // Another bloc claims the mesh: the first one's updates no longer pose it.
    oCAnimatedMeshGoControllerCineBloc* pLater = f.Controller();
    pLater->Register();
    pLater->Start(At(0.0f));
    pLater->m_rAnimation.HoldResource(f.m_pClip);
    pLater->Update(At(0.25f));
    EXPECT_NEAR(f.BoneZ(), 0.25f, 1e-4f);
    pBloc->Update(At(1.5f));
    EXPECT_NEAR(f.BoneZ(), 0.25f, 1e-4f) << "the bloc that lost the claim plays nothing";
    pLater->Stop(At(1.0f));
    pBloc->Stop(At(1.0f));
}

TEST(oCAnimatedMeshGoControllerCineBloc, TheGizmoPathIsBoundedForAnySpeedAndStartTime)
{
    oSMeshScene f;
    oCAnimatedMeshGoControllerCineBloc* pBloc = f.Controller();
    f.m_oCinematic.RegisterAll();
    pBloc->m_rAnimation.HoldResource(f.m_pClip); // no file behind the reference
    struct oSRow
    {
        float m_fSpeed, m_fStart, m_fDuration;
        std::uint32_t m_uMin, m_uMax;
    };
    const oSRow aRows[] = {
        {1.0f, 0.0f, 2.0f, 2, 14},                          // 14 samples, repeats dropped
        {1.0f, 5.0f, 2.0f, 0, 0},                           // nothing to draw: range below 0
        {-1.0f, -5.0f, 2.0f, 1, 10},                        // a negative count is no count
        {1e-30f, -1.0f, 1e6f, 1, oCAnimatedMeshGoControllerCineBloc::MaxGizmoPoints}, // a huge count
        {1.0f, 0.0f, std::numeric_limits<float>::infinity(), 0, 0},
    };
    for (const oSRow& r : aRows)
    {
        pBloc->m_fAnimSpeed = r.m_fSpeed;
        pBloc->m_fStartTime = r.m_fStart;
        pBloc->m_fDuration = r.m_fDuration;
        oCTVector<oCVec3> vPoints;
        pBloc->BuildGizmoPath(*f.m_pMesh, vPoints);
        EXPECT_GE(vPoints.Count(), r.m_uMin) << r.m_fSpeed << " " << r.m_fStart;
        EXPECT_LE(vPoints.Count(), r.m_uMax) << r.m_fSpeed << " " << r.m_fStart;
    }
    pBloc->m_fAnimSpeed = 1.0f;
    pBloc->m_fStartTime = 0.0f;
    pBloc->m_fDuration = 2.0f;
    oCTVector<oCVec3> vPoints;
    pBloc->BuildGizmoPath(*f.m_pMesh, vPoints);
    ASSERT_FALSE(vPoints.IsEmpty());
    ExpectNear(vPoints[0], oCVec3(1, 0, 0)); // placed at the mesh
}

TEST(oCAnimatedMeshGoControllerCineBloc, OldVersionsLoadWithTheirDefaults)
{
    oCAnimatedMeshGoControllerCineBloc oSaved;
    oSaved.m_fDuration = 3.0f;
    oSaved.m_fAnimSpeed = 2.0f;
    oSaved.m_bLoop = false;
    oSaved.m_fStartTime = 0.5f;
    oSaved.m_pStartTransform.SetPath(oSStringRef("scene:Start"));
    oSaved.m_bApplyStartRotation = true;
    oSaved.m_bRestoreTransform = false;
    const std::vector<uint8_t> vSaved = oSaveBinary(&oSaved);
    {
        oCAnimatedMeshGoControllerCineBloc oBack;
        ASSERT_TRUE(oLoadBinary(vSaved, &oBack));
        EXPECT_EQ(oBack.m_fStartTime, 0.5f);
        EXPECT_TRUE(oBack.m_bApplyStartRotation);
        EXPECT_FALSE(oBack.m_bRestoreTransform);
        EXPECT_STREQ(oBack.m_pStartTransform.GetPath().GetText(), "scene:Start");
        EXPECT_EQ(oSaveBinary(&oBack), vSaved);
    }
    // Version 0: speed and loop, nothing after.
    std::vector<uint8_t> v0 = vSaved;
    Splice(v0, ClassEntry("oCAnimatedMeshGoControllerCineBloc", oCAnimatedMeshGoControllerCineBloc::ClassId, 4),
           ClassEntry("oCAnimatedMeshGoControllerCineBloc", oCAnimatedMeshGoControllerCineBloc::ClassId, 0));
    oCBinaryFileBuilder oLoop;
    oLoop.Float(2.0f).Byte(0);
    oCameraCineBlocTest::CutToObjectEnd(v0, oLoop);
    oCAnimatedMeshGoControllerCineBloc oOld;
    oOld.m_bRestoreTransform = false;
    oOld.m_fStartTime = 9.0f;
    ASSERT_TRUE(oLoadBinary(v0, &oOld));
    EXPECT_EQ(oOld.m_fAnimSpeed, 2.0f);
    EXPECT_FALSE(oOld.m_bLoop);
    EXPECT_EQ(oOld.m_fStartTime, 0.0f);
    EXPECT_FALSE(oOld.m_bApplyStartRotation);
    EXPECT_TRUE(oOld.m_bRestoreTransform);
    EXPECT_TRUE(oOld.m_pStartTransform.GetPath().IsEmpty() || oOld.m_pStartTransform.IsEmpty());
}
