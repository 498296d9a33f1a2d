// The play-event, stop-event and sound blocs on the audio layer: which
// holder plays, where, restarts and stops, the stop-event bloc's walk of the
// related timelines (handlers that change them meanwhile), the labels and
// the stored forms of every version and old class name.

#include "../../Audio/oFModEventTestTree.h"
#include "ObjectCineBlocTestScene.h"

#include "Engine/Cinematics/Blocs/oSoundCineBlocs.h"

#include <functional>
#include <memory>
#include <string>

namespace oSoundCineBlocsTest
{
using oCameraCineBlocTest::At;
using oCameraCineBlocTest::ClassEntry;
using oCameraCineBlocTest::Splice;

oEAudioPlaybackState State(const oSFModEventInstance& a_rHolder)
{
    oEAudioPlaybackState e = oEAudioPlaybackState::Stopped;
    if (a_rHolder.m_pInstance)
        a_rHolder.m_pInstance->GetPlaybackState(&e);
    return e;
}

oCVec3 Position(const oSFModEventInstance& a_rHolder)
{
    oSAudio3dAttributes o;
    if (a_rHolder.m_pInstance)
        a_rHolder.m_pInstance->Get3dAttributes(&o);
    return oCVec3(o.m_vPosition.x, o.m_vPosition.y, o.m_vPosition.z);
}

int32_t Instances(const oCPlayFModEventCineBloc& a_rBloc)
{
    int32_t i = -1;
    if (a_rBloc.m_oEvent.GetDescription())
        a_rBloc.m_oEvent.GetDescription()->GetInstanceCount(&i);
    return i;
}

// The main test bank mounted, and a scene with a level whose objects the
// blocs find.
struct oSSoundScene
{
    explicit oSSoundScene(const char* a_pszName, bool a_bLoop = true) : m_oTree(a_pszName)
    {
        oEventTestWriteMain(m_oTree, a_bLoop);
    }

    // A play-event bloc of the bank's event (0: none) in the cinematic.
    oCPlayFModEventCineBloc* Play(uint32_t a_uEvent, const char* a_pszIdentifier = "", oCCinematic* a_pCinematic = nullptr)
    {
        auto* p = oTCreateSerializable<oCPlayFModEventCineBloc>();
        if (a_uEvent != 0)
        {
            p->m_oEvent.SetProject(oEventTestMainRef());
            p->m_oEvent.SetId(oTestEventId(a_uEvent));
        }
        p->m_sInstanceIdentifier = a_pszIdentifier;
        (a_pCinematic ? *a_pCinematic : m_oObjects.m_oCinematic).AddBloc(p);
        return p;
    }
    oCStopFModEventCineBloc* StopBloc(const char* a_pszIdentifier, bool a_bForce, oCCinematic* a_pCinematic = nullptr)
    {
        auto* p = oTCreateSerializable<oCStopFModEventCineBloc>();
        p->m_sInstanceIdentifier = a_pszIdentifier;
        p->m_bForceStop = a_bForce;
        (a_pCinematic ? *a_pCinematic : m_oObjects.m_oCinematic).AddBloc(p);
        return p;
    }
    oCCinematic& Cinematic() { return m_oObjects.m_oCinematic; }

    oSFModEventTestTree m_oTree;
    oObjectCineBlocTest::oSObjectScene m_oObjects;
};

// Each start plays the event in its holder: 2D, or 3D at the resolved
// object, else at the cinematic's placement; a bloc without an event plays
// nothing. "Update 3D" makes the 3D instance follow the object.
TEST(oCPlayFModEventCineBloc, PlaysIn2dOr3dAtThePlayPosition)
{
    struct oSRow
    {
        const char* m_pszWhat;
        uint32_t m_uEvent;
        bool m_b3d;
        const char* m_pszPath;
        bool m_bUpdate;
        bool m_bPlays;
        oCVec3 m_v3At;       // the 3D position after the start
        oCVec3 m_v3AfterMove; // after the speaker moved and an update
    };
    const oCVec3 v3Placement(1.0f, 2.0f, 3.0f), v3Speaker(-4.0f, 0.0f, 5.0f), v3Moved(7.0f, 0.0f, 0.0f);
    const oSRow aRows[] = {
        {"2D", 1, false, "", false, true, oCVec3(), oCVec3()},
        {"3D at the placement", 2, true, "", true, true, v3Placement, v3Placement},
        {"3D, a scope without a name", 2, true, "scene:", false, true, v3Placement, v3Placement},
        {"3D at the speaker", 2, true, "scene:Speaker", false, true, v3Speaker, v3Speaker},
        {"3D at the speaker, followed", 2, true, "scene:Speaker", true, true, v3Speaker, v3Moved},
        {"3D at a missing object", 2, true, "scene:Nobody", true, true, v3Placement, v3Placement},
        {"no event", 0, false, "", false, false, oCVec3(), oCVec3()},
        {"an event the bank lacks", 99, true, "", false, false, oCVec3(), oCVec3()},
    };
    for (const oSRow& r : aRows)
    {
        oSSoundScene o("play-position");
        oCDynPosRotGo* pSpeaker = o.m_oObjects.Placed("Speaker", v3Speaker);
        o.Cinematic().GetContext().m_m4Placement.SetTranslationPart(v3Placement);
        auto* pBloc = o.Play(r.m_uEvent);
        pBloc->m_b3d = r.m_b3d;
        pBloc->m_bUpdate3d = r.m_bUpdate;
        pBloc->m_pPlayPosition.SetPath(oSStringRef(r.m_pszPath));
        o.Cinematic().RegisterAll();
        o.Cinematic().PostGameRegisterAll();
        pBloc->Start(At(0.0f));
        EXPECT_TRUE(pBloc->IsRunning()) << r.m_pszWhat;
        oSFModEventInstance& rPlaying = r.m_b3d ? pBloc->Get3dHolder() : pBloc->Get2dHolder();
        oSFModEventInstance& rIdle = r.m_b3d ? pBloc->Get2dHolder() : pBloc->Get3dHolder();
        EXPECT_EQ(rIdle.m_pInstance, nullptr) << r.m_pszWhat;
        if (!r.m_bPlays)
        {
            EXPECT_EQ(rPlaying.m_pInstance, nullptr) << r.m_pszWhat;
            continue;
        }
        ASSERT_NE(rPlaying.m_pInstance, nullptr) << r.m_pszWhat;
        o.m_oTree.Run(1);
        EXPECT_EQ(State(rPlaying), oEAudioPlaybackState::Playing) << r.m_pszWhat;
        if (!r.m_b3d)
            continue;
        oObjectCineBlocTest::ExpectNear(Position(rPlaying), r.m_v3At);
        pSpeaker->SetPosition(v3Moved);
        pBloc->Update(At(0.5f, 0.5f));
        oObjectCineBlocTest::ExpectNear(Position(rPlaying), r.m_v3AfterMove);
    }
}

// A restart (the cinematic looped) replaces the instance: the previous one
// stops at once, so one instance plays. Without "stop on bloc exit" the
// stop leaves it playing; with it, it fades out. Unregistration stops and
// releases it and unloads the event.
TEST(oCPlayFModEventCineBloc, RestartsReplaceAndStopsFadeOutWhenAsked)
{
    for (bool bStopOnExit : {false, true})
    {
        oSSoundScene o("play-restart");
        auto* pBloc = o.Play(1);
        pBloc->m_bStopOnBlocExit = bStopOnExit;
        o.Cinematic().RegisterAll();
        pBloc->Start(At(0.0f));
        o.m_oTree.Run(1);
        pBloc->Stop(At(2.0f));
        pBloc->Start(At(0.0f));
        o.m_oTree.Run(1);
        EXPECT_EQ(Instances(*pBloc), 1) << bStopOnExit;
        EXPECT_EQ(State(pBloc->Get2dHolder()), oEAudioPlaybackState::Playing);
        pBloc->Stop(At(2.0f));
        EXPECT_FALSE(pBloc->IsRunning());
        if (bStopOnExit)
        {
            // Fading out, still held until the layer reports it stopped.
            EXPECT_EQ(State(pBloc->Get2dHolder()), oEAudioPlaybackState::Stopping);
            o.m_oTree.Run(20);
            EXPECT_EQ(pBloc->Get2dHolder().m_pInstance, nullptr);
            EXPECT_EQ(oFModTestPeak(o.m_oTree.Run(1)), 0.0f);
        }
        else
        {
            EXPECT_EQ(State(pBloc->Get2dHolder()), oEAudioPlaybackState::Playing);
            EXPECT_GT(oFModTestPeak(o.m_oTree.Run(1)), 0.1f);
        }
        o.Cinematic().UnregisterAll();
        EXPECT_EQ(pBloc->Get2dHolder().m_pInstance, nullptr);
        EXPECT_FALSE(pBloc->m_oEvent.IsLoaded());
        o.m_oTree.Run(1);
        EXPECT_EQ(oFModTestPeak(o.m_oTree.Run(1)), 0.0f);
    }
}

// The stop-event bloc stops the play-event blocs whose identifier equals
// its own (an empty one matches empty ones): forced, at once and released;
// else with fade-out, still held.
TEST(oCStopFModEventCineBloc, StopsTheBlocsOfItsIdentifierForcedOrFaded)
{
    struct oSRow
    {
        const char* m_pszPlay;
        const char* m_pszStop;
        bool m_bForce;
        bool m_bStopped;
    };
    const oSRow aRows[] = {
        {"A", "A", true, true},  {"A", "A", false, true}, {"A", "B", true, false}, {"", "", true, true},
        {"", "A", true, false},  {"A", "", false, false}, {"A", "a", true, false}, {"AB", "A", true, false},
    };
    for (const oSRow& r : aRows)
    {
        const std::string sWhat = std::string("'") + r.m_pszPlay + "' by '" + r.m_pszStop + "'";
        oSSoundScene o("stop-identifiers");
        auto* pPlay = o.Play(1, r.m_pszPlay);
        pPlay->m_bStopOnBlocExit = true;
        auto* pStop = o.StopBloc(r.m_pszStop, r.m_bForce);
        o.Cinematic().RegisterAll();
        pPlay->Start(At(0.0f));
        o.m_oTree.Run(1);
        pStop->Start(At(0.0f));
        EXPECT_EQ(pStop->GetDuration(), 1.0f);
        if (!r.m_bStopped)
        {
            EXPECT_EQ(State(pPlay->Get2dHolder()), oEAudioPlaybackState::Playing) << sWhat;
            continue;
        }
        if (r.m_bForce)
        {
            // Released: the play bloc's own stop has nothing to fade.
            EXPECT_EQ(pPlay->Get2dHolder().m_pInstance, nullptr) << sWhat;
            pPlay->Stop(At(1.0f));
            EXPECT_EQ(pPlay->Get2dHolder().m_pInstance, nullptr) << sWhat;
            EXPECT_EQ(oFModTestPeak(o.m_oTree.Run(2)), 0.0f) << sWhat;
        }
        else
            EXPECT_EQ(State(pPlay->Get2dHolder()), oEAudioPlaybackState::Stopping) << sWhat;
    }
}

// With siblings (the animatics set's timelines) the bloc walks them in
// order, its own cinematic only when listed; without any, its own one.
TEST(oCStopFModEventCineBloc, WalksTheSiblingsElseItsOwnCinematic)
{
    oSSoundScene o("stop-siblings");
    oCCinematic oOther;
    auto* pHere = o.Play(1, "Tag");
    auto* pThere = o.Play(1, "Tag", &oOther);
    auto* pStop = o.StopBloc("Tag", true);
    o.Cinematic().RegisterAll();
    oOther.RegisterAll();
    const auto StartBoth = [&] {
        pHere->Start(At(0.0f));
        pThere->Start(At(0.0f));
        ASSERT_NE(pHere->Get2dHolder().m_pInstance, nullptr);
        ASSERT_NE(pThere->Get2dHolder().m_pInstance, nullptr);
    };
    StartBoth();
    pStop->Start(At(0.0f));
    EXPECT_EQ(pHere->Get2dHolder().m_pInstance, nullptr);
    EXPECT_NE(pThere->Get2dHolder().m_pInstance, nullptr);

    StartBoth();
    o.Cinematic().GetContext().m_vpSiblings.Add(&oOther);
    pStop->Start(At(0.0f));
    EXPECT_NE(pHere->Get2dHolder().m_pInstance, nullptr) << "not listed";
    EXPECT_EQ(pThere->Get2dHolder().m_pInstance, nullptr);

    StartBoth();
    o.Cinematic().GetContext().m_vpSiblings.Add(&o.Cinematic());
    pStop->Start(At(0.0f));
    EXPECT_EQ(pHere->Get2dHolder().m_pInstance, nullptr);
    EXPECT_EQ(pThere->Get2dHolder().m_pInstance, nullptr);
    oOther.UnregisterAll();
}

// Releasing an instance tells the holder's delegate, which may remove a
// bloc of the next timeline, add one, and destroy the stop bloc's own
// cinematic with the stop bloc: the walk passes over what went and ends.
TEST(oCStopFModEventCineBloc, HandlersMayRemoveAddAndDestroyDuringTheWalk)
{
    oSSoundScene o("stop-handlers");
    auto pFirst = std::make_unique<oCCinematic>();
    oCCinematic oSecond, oThird;
    auto* pA = o.Play(1, "Tag", pFirst.get());
    auto* pStop = o.StopBloc("Tag", true, pFirst.get());
    auto* pB = o.Play(1, "Tag", &oSecond);
    auto* pC = o.Play(1, "Tag", &oSecond);
    auto* pD = o.Play(1, "Tag", &oThird);
    for (oCCinematic* p : {pFirst.get(), &oSecond, &oThird})
    {
        p->RegisterAll();
        for (oCCinematic* pSibling : {pFirst.get(), &oSecond, &oThird})
            p->GetContext().m_vpSiblings.Add(pSibling);
    }
    for (oCPlayFModEventCineBloc* p : {pA, pB, pC, pD})
        p->Start(At(0.0f));

    // pB's release, inside the walk of the second timeline: pC (after it
    // there) leaves it and a new bloc joins it.
    struct oSHandler
    {
        std::function<void()> m_fn;
        static void Call(void* a_pObject, oSFModEventInstance*, int32_t) { static_cast<oSHandler*>(a_pObject)->m_fn(); }
    };
    oCPlayFModEventCineBloc* pAdded = nullptr;
    oSHandler oOnB{[&] {
        // Taken out as callers do it, still registered and playing.
        ASSERT_TRUE(oSecond.TakeBloc(pC));
        pAdded = o.Play(1, "Tag", &oSecond);
        pAdded->Start(At(0.0f));
    }};
    pB->Get2dHolder().m_oCompletion = {&oOnB, &oSHandler::Call};
    pStop->Start(At(0.0f));
    EXPECT_EQ(pA->Get2dHolder().m_pInstance, nullptr);
    EXPECT_EQ(pB->Get2dHolder().m_pInstance, nullptr);
    EXPECT_NE(pC->Get2dHolder().m_pInstance, nullptr) << "taken out before it was reached";
    EXPECT_NE(pAdded->Get2dHolder().m_pInstance, nullptr) << "added during the walk";
    EXPECT_EQ(pD->Get2dHolder().m_pInstance, nullptr);

    // pB's release destroys the first timeline, the stop bloc with it: the
    // walk ends there, the third timeline keeps playing.
    for (oCPlayFModEventCineBloc* p : {pA, pB, pD})
        p->Start(At(0.0f));
    oSHandler oOnDestroy{[&] { pFirst.reset(); }};
    pB->Get2dHolder().m_oCompletion = {&oOnDestroy, &oSHandler::Call};
    // The stop bloc's own timeline is no sibling now: the second is walked
    // first.
    pFirst->GetContext().m_vpSiblings.Clear();
    pFirst->GetContext().m_vpSiblings.Add(&oSecond);
    pFirst->GetContext().m_vpSiblings.Add(&oThird);
    pStop->Start(At(0.0f));
    EXPECT_EQ(pFirst, nullptr);
    EXPECT_EQ(pB->Get2dHolder().m_pInstance, nullptr);
    EXPECT_NE(pD->Get2dHolder().m_pInstance, nullptr);

    // A play bloc holding a 3D and a 2D instance whose first release
    // destroys it (with its timeline): the second holder is not touched.
    auto pFourth = std::make_unique<oCCinematic>();
    auto* pE = o.Play(1, "Tag", pFourth.get());
    pFourth->RegisterAll();
    pE->m_b3d = true;
    pE->Start(At(0.0f));
    pE->m_b3d = false;
    pE->Start(At(0.0f));
    ASSERT_NE(pE->Get3dHolder().m_pInstance, nullptr);
    ASSERT_NE(pE->Get2dHolder().m_pInstance, nullptr);
    oSHandler oOnE{[&] { pFourth.reset(); }};
    pE->Get3dHolder().m_oCompletion = {&oOnE, &oSHandler::Call};
    auto* pStopFourth = o.StopBloc("Tag", true, &oThird);
    oThird.GetContext().m_vpSiblings.Clear();
    oThird.GetContext().m_vpSiblings.Add(pFourth.get());
    pStopFourth->Start(At(0.0f));
    EXPECT_EQ(pFourth, nullptr);
    EXPECT_NE(pD->Get2dHolder().m_pInstance, nullptr) << "only the fourth timeline was walked";

    for (oCCinematic* p : {&oSecond, &oThird})
        p->GetContext().m_vpSiblings.Clear();
    oSecond.UnregisterAll();
    oThird.UnregisterAll();
    pC->Unregister();
    oDestroySerializable(pC);
}

TEST(oCPlayFModEventCineBloc, LabelsNameTheEventAndWhereItPlays)
{
    oSSoundScene o("play-labels", false);
    o.m_oObjects.Placed("Speaker", oCVec3());
    struct oSRow
    {
        bool m_b3d;
        const char* m_pszPath;
        const char* m_pszLabel;
    };
    const oSRow aRows[] = {
        {false, "scene:Speaker", "ui/beep (2D)"},
        {true, "", "ui/beep (3D at 'context position')"},
        {true, "scene:", "ui/beep (3D at 'context position')"},
        {true, "scene:Speaker", "ui/beep (3D at Speaker)"},
        {true, "scene:Nobody", "ui/beep (3D at ?)"},
    };
    for (const oSRow& r : aRows)
    {
        auto* pBloc = o.Play(1);
        pBloc->m_b3d = r.m_b3d;
        pBloc->m_pPlayPosition.SetPath(oSStringRef(r.m_pszPath));
        pBloc->Register();
        pBloc->OnPostGameRegister();
        oCString sLabel;
        pBloc->AppendLabel(sLabel);
        EXPECT_STREQ(sLabel.GetText(), r.m_pszLabel);
        // The event's one-second tone.
        EXPECT_FLOAT_EQ(pBloc->GetInformativeDuration(), 1.0f);
        pBloc->Unregister();
    }
}

// Every stored version of the play-event bloc, and the old class names of
// both event blocs.
TEST(oCPlayFModEventCineBloc, StoredFormsOfEveryVersionAndOldNames)
{
    oCPlayFModEventCineBloc oSaved;
    oSaved.m_fDuration = 3.5f;
    oSaved.m_sInstanceIdentifier = "Tag";
    oSaved.m_pPlayPosition.SetPath(oSStringRef("scene:Speaker"));
    oSaved.m_b3d = oSaved.m_bStopOnBlocExit = oSaved.m_bUpdate3d = true;
    oSaved.m_oEvent.SetId(oTestEventId(2));
    oSaved.m_oEvent.m_fVolume = 0.5f;
    const std::vector<uint8_t> vSaved = oSaveBinary(&oSaved);
    {
        oCPlayFModEventCineBloc oBack;
        ASSERT_TRUE(oLoadBinary(vSaved, &oBack));
        EXPECT_EQ(oSaveBinary(&oBack), vSaved);
        oCPlayFModEventCineBloc oText;
        ASSERT_TRUE(oLoadText(oSaveText(&oSaved), &oText));
        EXPECT_EQ(oSaveBinary(&oText), vSaved);
    }
    oCBinaryFileBuilder oTail;
    oTail.String("Tag").Word(2).String("scene:Speaker").Byte(1).Byte(1).Byte(1).End();
    struct oSRow
    {
        uint32_t m_uMinor;
        const char* m_pszIdentifier;
        const char* m_pszPath;
        bool m_b3d, m_bStop, m_bUpdate;
    };
    const oSRow aRows[] = {
        {0, "", "", false, false, false},       {1, "Tag", "", false, false, false},
        {2, "Tag", "scene:Speaker", false, false, false}, {3, "Tag", "scene:Speaker", true, false, false},
        {4, "Tag", "scene:Speaker", true, true, false},   {5, "Tag", "scene:Speaker", true, true, true},
    };
    for (const oSRow& r : aRows)
    {
        oCBinaryFileBuilder oOld;
        if (r.m_uMinor >= 1)
            oOld.String("Tag");
        if (r.m_uMinor >= 2)
            oOld.Word(2).String("scene:Speaker");
        for (uint32_t u = 3; u <= r.m_uMinor; ++u)
            oOld.Byte(1);
        oOld.End();
        for (const char* pszName : {"oCPlayFModEventCineBloc", "oCCineBlocFModEvent"})
        {
            std::vector<uint8_t> v = vSaved;
            Splice(v, ClassEntry("oCPlayFModEventCineBloc", oCPlayFModEventCineBloc::ClassId, 5),
                   ClassEntry(pszName, oCPlayFModEventCineBloc::ClassId, r.m_uMinor));
            Splice(v, oTail, oOld);
            oCPlayFModEventCineBloc oRead;
            ASSERT_TRUE(oLoadBinary(v, &oRead)) << pszName << " " << r.m_uMinor;
            EXPECT_EQ(oRead.m_fDuration, 3.5f);
            EXPECT_EQ(oRead.m_oEvent.m_fVolume, 0.5f);
            EXPECT_TRUE(oRead.m_oEvent.GetId() == oTestEventId(2));
            EXPECT_STREQ(oRead.m_sInstanceIdentifier.GetText(), r.m_pszIdentifier) << r.m_uMinor;
            EXPECT_STREQ(oRead.m_pPlayPosition.GetPath().GetText(), r.m_pszPath) << r.m_uMinor;
            EXPECT_EQ(oRead.m_b3d, r.m_b3d) << r.m_uMinor;
            EXPECT_EQ(oRead.m_bStopOnBlocExit, r.m_bStop) << r.m_uMinor;
            EXPECT_EQ(oRead.m_bUpdate3d, r.m_bUpdate) << r.m_uMinor;
        }
        // Cut inside a field the version holds: refused.
        if (r.m_uMinor >= 1)
        {
            std::vector<uint8_t> v = vSaved;
            Splice(v, ClassEntry("oCPlayFModEventCineBloc", oCPlayFModEventCineBloc::ClassId, 5),
                   ClassEntry("oCPlayFModEventCineBloc", oCPlayFModEventCineBloc::ClassId, r.m_uMinor));
            oCBinaryFileBuilder oShort;
            oShort.End();
            Splice(v, oTail, oShort);
            oCPlayFModEventCineBloc oRead;
            EXPECT_FALSE(oLoadBinary(v, &oRead)) << r.m_uMinor;
        }
    }

    oCStopFModEventCineBloc oStop;
    oStop.m_sInstanceIdentifier = "Tag";
    oStop.m_bForceStop = true;
    const std::vector<uint8_t> vStop = oSaveBinary(&oStop);
    for (const char* pszName : {"oCStopFModEventCineBloc", "oCCineBlocStopFModEvent"})
    {
        std::vector<uint8_t> v = vStop;
        Splice(v, ClassEntry("oCStopFModEventCineBloc", oCStopFModEventCineBloc::ClassId, 0),
               ClassEntry(pszName, oCStopFModEventCineBloc::ClassId, 0));
        oCStopFModEventCineBloc oRead;
        ASSERT_TRUE(oLoadBinary(v, &oRead)) << pszName;
        EXPECT_STREQ(oRead.m_sInstanceIdentifier.GetText(), "Tag");
        EXPECT_TRUE(oRead.m_bForceStop);
    }
}

// The sound bloc plays its description at the scene's time and ends it at
// its stop, the throttle cleared for the next start; without a scene
// nothing plays. Version 1 files hold the sound as a bare reference.
TEST(oCCineBlocSound, PlaysItsDescriptionWhileRunningAndReadsTheOldReference)
{
    oSSoundScene o("sound-bloc");
    o.m_oTree.WriteTone("Audio/tone.wav", 1000.0f, 2.0f);
    auto* pBloc = oTCreateSerializable<oCCineBlocSound>();
    pBloc->m_oDesc.m_rSound.Set(oSStringRef("Audio"), oSStringRef("tone.wav"));
    pBloc->m_oDesc.m_b2d = true;
    pBloc->m_oDesc.m_fVolume = 1.0f;
    pBloc->m_oDesc.m_fGaspDuration = 10.0f;
    o.Cinematic().AddBloc(pBloc);
    o.Cinematic().RegisterAll();
    ASSERT_NE(pBloc->m_oDesc.GetSound(), nullptr);
    for (int iPass = 0; iPass < 2; ++iPass)
    {
        pBloc->Start(At(0.0f));
        EXPECT_TRUE(pBloc->Get2dInstance().m_bPlaying) << iPass;
        EXPECT_GT(oFModTestPeak(o.m_oTree.Run(2)), 0.4f) << iPass;
        pBloc->Stop(At(5.0f));
        EXPECT_EQ(pBloc->m_oDesc.m_fLastStartTime, 0.0f);
        o.m_oTree.Run(1);
        EXPECT_EQ(oFModTestPeak(o.m_oTree.Run(1)), 0.0f) << iPass;
    }
    o.Cinematic().GetContext().m_pScene = nullptr;
    pBloc->Start(At(0.0f));
    EXPECT_TRUE(pBloc->IsRunning());
    EXPECT_FALSE(pBloc->Get2dInstance().m_bPlaying);
    pBloc->Stop(At(5.0f));
    o.Cinematic().GetContext().m_pScene = &o.m_oObjects.m_oScene;

    oCCineBlocSound oSaved;
    oSaved.m_fDuration = 2.5f;
    oSaved.m_oDesc.m_rSound.Set(oSStringRef("Audio"), oSStringRef("tone.wav"));
    oSaved.m_oDesc.m_fVolume = 0.9f;
    const std::vector<uint8_t> vSaved = oSaveBinary(&oSaved);
    {
        oCCineBlocSound oBack;
        ASSERT_TRUE(oLoadBinary(vSaved, &oBack));
        EXPECT_EQ(oSaveBinary(&oBack), vSaved);
    }
    for (uint32_t uMinor : {0u, 1u, 2u})
    {
        // Versions 1.0 and 1.1: a bare reference before the duration and no
        // description after it (the description's settings stay default).
        std::vector<uint8_t> v = vSaved;
        Splice(v, ClassEntry("oCCineBlocSound", oCCineBlocSound::ClassId, 2),
               ClassEntry("oCCineBlocSound", oCCineBlocSound::ClassId, uMinor));
        oCBinaryFileBuilder oDuration, oEnd, oOld;
        oDuration.Float(2.5f);
        oEnd.End();
        const auto itFrom = std::search(v.begin(), v.end(), oDuration.Bytes().begin(), oDuration.Bytes().end());
        const auto itEnd = std::find_end(v.begin(), v.end(), oEnd.Bytes().begin(), oEnd.Bytes().end());
        ASSERT_TRUE(itFrom != v.end() && itEnd != v.end() && itFrom < itEnd);
        const std::ptrdiff_t iFrom = itFrom - v.begin();
        v.erase(itFrom, itEnd);
        oOld.String("Audio").String("old.wav").Float(2.5f);
        if (uMinor == 2)
            oOld = oDuration; // the description missing: refused
        v.insert(v.begin() + iFrom, oOld.Bytes().begin(), oOld.Bytes().end());
        oCCineBlocSound oRead;
        if (uMinor == 2)
        {
            EXPECT_FALSE(oLoadBinary(v, &oRead));
            continue;
        }
        ASSERT_TRUE(oLoadBinary(v, &oRead)) << uMinor;
        EXPECT_EQ(oRead.m_fDuration, 2.5f);
        EXPECT_STREQ(oRead.m_oDesc.m_rSound.GetCategory().GetText(), "Audio");
        EXPECT_STREQ(oRead.m_oDesc.m_rSound.GetPath().GetText(), "old.wav");
        EXPECT_FALSE(oRead.m_oDesc.m_rSound.IsEmpty());
        EXPECT_EQ(oRead.m_oDesc.m_fVolume, 0.5f) << "the default";
    }
}
} // namespace oSoundCineBlocsTest
