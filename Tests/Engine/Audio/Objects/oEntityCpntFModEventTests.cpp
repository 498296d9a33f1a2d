/*
 * Plays sounds through an entity's sound component and checks the voices by their pool count,
 * their reported position and the peaks of the mixed output. Four of the tests build
 * oSEntitySoundTree, which writes a bank, loads the settings' event through SetOwner, makes the
 * component from the settings and resolves it against an entity. Activate then takes a voice from
 * a pool of the event's project; the scene context's last scheduler makes the voice follow the
 * entity, while Run advances the audio side. The two advance separately, so a test has to drive
 * the one whose effect it checks. The other tests cover the parameter bindings, the stored text
 * with its older minors, and how settings meet their template and their bank.
 */
#include "../oFModEventTestTree.h"

#include "Engine/Audio/Objects/oCEntityCpntFModEvent.h"
#include "Engine/Audio/oCFModEventProject.h"
#include "Engine/Entities/oCEntitySettings.h"

#include "Engine/Entities/oLocatorStoredForm.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Asks the audio instance itself, not the holder or the component, so a check sees what really
// arrived at the audio layer. The holder must have an instance, as the pointer is followed
// unchecked; the velocity is written only when the caller passes a place for it.
oCVec3 oEntitySoundPosition(const oSFModEventInstance* a_pHolder, oCVec3* a_pVelocity = nullptr)
{
    oSAudio3dAttributes o;
    a_pHolder->m_pInstance->Get3dAttributes(&o);
    if (a_pVelocity)
        *a_pVelocity = oCVec3(o.m_vVelocity.x, o.m_vVelocity.y, o.m_vVelocity.z);
    return oCVec3(o.m_vPosition.x, o.m_vPosition.y, o.m_vPosition.z);
}

bool oEntitySoundPaused(const oSFModEventInstance* a_pHolder)
{
    // Starts false, so a query that writes nothing reads as "not paused".
    bool b = false;
    a_pHolder->m_pInstance->GetPaused(&b);
    return b;
}

// The main test bank (its tones one second long unless looping), the
// listener at the origin facing -Z, an entity at (-2, 0, 0) in a scene
// context, and the settings of a component on the 3D hum, owned by the
// entity; the component is made and its links resolved.
struct oSEntitySoundTree
{
    // The declaration order matters: members are destroyed in reverse, so the audio tree outlives
    // the entity, the settings and the component that use it.
    oSFModEventTestTree m_oTree;
    oCEntitySceneContext m_oContext;
    oCEntity m_oEntity;
    oCEntityCpntFModEventSettings m_oSettings;
    std::unique_ptr<oCEntityCpntFModEvent> m_pCpnt;

    oSEntitySoundTree(const char* a_pName, bool a_bOneShot, bool a_bRestart, bool a_bLoop = true) : m_oTree(a_pName)
    {
        // With a_bLoop false the tone ends after its second, which the restart cases wait for; a
        // looping tone stays until something stops it.
        oEventTestWriteMain(m_oTree, a_bLoop);
        m_oTree.m_pModule->SetListener(oCVec3(), oCVec3(0.0f, 0.0f, -1.0f), oCVec3(0.0f, 1.0f, 0.0f), oCVec3());
        // With the listener facing -Z and +Y up, +X is to its right, so x = -2 is heard in channel
        // 0 and x = 2 in channel 1.
        EXPECT_TRUE(m_oEntity.SetPosition(oCVec3(-2.0f, 0.0f, 0.0f)));
        m_oEntity.m_pSceneContext = &m_oContext;
        m_oSettings.m_oEvent.SetProject(oEventTestMainRef());
        m_oSettings.m_oEvent.SetId(oTestEventId(2));
        m_oSettings.m_bAutoDeactivate = a_bOneShot;
        m_oSettings.m_bRestartWhenFinished = a_bRestart;
        m_oSettings.m_bPauseWithScene = true;
        // Taking an owner loads the event from the project and identifier set above, so it comes
        // after them and before the component is made.
        m_oSettings.SetOwner(nullptr);
        m_pCpnt.reset(static_cast<oCEntityCpntFModEvent*>(m_oSettings.CreateCpnt()));
        m_pCpnt->ResolveLinks(&m_oEntity);
    }
    ~oSEntitySoundTree()
    {
        // The component goes while the settings it was made from still have their owner. When a
        // test has already destroyed it, resetting the empty pointer does nothing.
        m_pCpnt.reset();
        m_oSettings.ClearOwner(nullptr);
    }
    uint32_t PoolB() const
    {
        // Counts the nodes taken from the project's pool 1, tracked by the component or not, so it
        // also sees voices the component has let go. Settings without a project count as 0.
        oCFModEventProject* p = m_oSettings.m_oEvent.GetProject();
        return p ? p->GetPool(1).m_lNodes.GetCount() : 0u;
    }
};
} // namespace

TEST(EntityCpntFModEvent, FollowsItsLocatorWithTheEntitysVelocityAndPickedValues)
{
    oSEntitySoundTree oTree("entity-sound-follow", false, false);
    // The constructor has already resolved the links once, so they are resolved again after the
    // locator changes. The entity's (-2, 0, 0) plus this local (0, 1, 0) gives the (-2, 1, 0)
    // expected of the voice.
    oTree.m_oSettings.m_oLocator.m_oLocalTransform.AddPosition(0.0f, 1.0f, 0.0f);
    oTree.m_oEntity.m_v3Velocity = oCVec3(0.0f, 0.0f, 3.0f);
    oTree.m_pCpnt->ResolveLinks(&oTree.m_oEntity);
    oCEntityCpntFModEvent& rCpnt = *oTree.m_pCpnt;
    // The picked volume, as its output would send it.
    EXPECT_FLOAT_EQ(rCpnt.GetVolumeListener().GetFloat(), 1.0f);
    oCEntityCpntValueListener::OnValueChanged(&rCpnt.GetVolumeListener(), oCEntityValueUnion(0.5f));

    // The volume of 0.5 arrived while the component was inactive; it has to be kept and given to
    // the voice that starts here.
    rCpnt.Activate();
    ASSERT_TRUE(rCpnt.IsActive());
    ASSERT_EQ(rCpnt.GetTracked().Count(), 1u);
    EXPECT_EQ(oTree.PoolB(), 1u);
    oCVec3 v3Velocity;
    EXPECT_EQ(oEntitySoundPosition(rCpnt.GetTracked()[0], &v3Velocity), oCVec3(-2.0f, 1.0f, 0.0f));
    EXPECT_EQ(v3Velocity, oCVec3(0.0f, 0.0f, 3.0f));
    EXPECT_FLOAT_EQ(rCpnt.GetTracked()[0]->GetVolume(), 0.5f);
    std::vector<float> af = oTree.m_oTree.Run(2);
    EXPECT_GT(oAudioPeak(af, 0), 0.1f);
    // A ratio between the channels shows the side whatever the absolute level is, and leaves room
    // for a little sound on the far side.
    EXPECT_GT(oAudioPeak(af, 0), 4.0f * oAudioPeak(af, 1));

    // The entity moves to the right and gets quieter: the last update follows.
    EXPECT_TRUE(oTree.m_oEntity.SetPosition(oCVec3(2.0f, 0.0f, 0.0f)));
    oCEntityCpntValueListener::OnValueChanged(&rCpnt.GetVolumeListener(), oCEntityValueUnion(0.25f));
    EXPECT_FLOAT_EQ(rCpnt.GetTracked()[0]->GetVolume(), 0.25f); // at once
    // The new position reaches the voice through this scheduler, unlike the volume, which was
    // checked before it ran. The local offset still counts: (2, 0, 0) becomes (2, 1, 0).
    EXPECT_TRUE(oTree.m_oContext.m_oLastScheduler.Run(oSTime{0.02f, 0.02f}));
    EXPECT_EQ(oEntitySoundPosition(rCpnt.GetTracked()[0]), oCVec3(2.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(rCpnt.GetTracked()[0]->GetVolume(), 0.25f);
    // This output is dropped, so the peaks below are measured on sound mixed well after the move
    // from left to right.
    oTree.m_oTree.Run(1);
    af = oTree.m_oTree.Run(2);
    // Half the earlier limit of 0.1, as the volume has been halved from 0.5 to 0.25.
    EXPECT_GT(oAudioPeak(af, 1), 0.05f);
    EXPECT_GT(oAudioPeak(af, 1), 4.0f * oAudioPeak(af, 0));

    // Deactivation fades out and no longer follows; despawning stops at once.
    rCpnt.Deactivate();
    // Tracking ends at once although the voice may stay in the pool for its fade, so the pool is
    // watched separately. The loop is bounded: a voice that never goes back makes the next check
    // fail instead of hanging the test.
    EXPECT_TRUE(rCpnt.GetTracked().IsEmpty());
    for (int i = 0; i < 20 && oTree.PoolB() != 0; ++i)
        oTree.m_oTree.Run(1);
    EXPECT_EQ(oTree.PoolB(), 0u);
    rCpnt.Activate();
    ASSERT_EQ(oTree.PoolB(), 1u);
    // No Run follows before the pool is checked, so a fade would still show as a count of 1 here;
    // leaving the entity has to stop the voice immediately.
    rCpnt.UnresolveLinks();
    EXPECT_FALSE(rCpnt.IsActive());
    EXPECT_EQ(oTree.PoolB(), 0u);
    EXPECT_EQ(oTree.m_oContext.GetPauseListenerCount(), 0u);
}

// Covers what becomes of the component once its voice is gone, by a natural end or by a failed
// start, and then the one-shot mode, in which it lets go of the voice as soon as it has started
// it.
TEST(EntityCpntFModEvent, OneShotRestartAndFailedStart)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bAutoDeactivate;
        bool m_bRestart;
        bool m_bFailStart;
        bool m_bActiveAfter;
        uint32_t m_uTrackedAfter;
    };
    // The restart flag decides whether the component stays active, but only a voice that finished
    // is replaced. After a failed start the component stays active with 0 voices, so an event that
    // cannot start is not tried again in the same pass.
    const oSCase aCases[] = {
        {"restart-finished", false, true, false, true, 1u},
        {"restart-failed-start", false, true, true, true, 0u},
        {"no-restart-deactivates", false, false, false, false, 0u},
        {"no-restart-failed-start", false, false, true, false, 0u},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        oSEntitySoundTree oTree(r.m_pName, r.m_bAutoDeactivate, r.m_bRestart, false);
        oCEntityCpntFModEvent& rCpnt = *oTree.m_pCpnt;
        rCpnt.Activate();
        ASSERT_EQ(rCpnt.GetTracked().Count(), 1u);
        oSFModEventInstance* pFirst = rCpnt.GetTracked()[0];
        // The failure is played out on the holder itself, as if the audio side had refused the
        // start. The other branch lets the tone run out, for at most 400 runs, and leaves the loop
        // once pFirst is no longer the one tracked voice.
        if (r.m_bFailStart)
            pFirst->ReleaseAfterStartFailure();
        else
            for (int i = 0; i < 400 && rCpnt.GetTracked().Count() == 1 && rCpnt.GetTracked()[0] == pFirst; ++i)
                oTree.m_oTree.Run(1);
        // The outcome is read after one scheduler pass, so it counts the same whether the
        // component reacts at the voice's end or at the next frame.
        EXPECT_TRUE(oTree.m_oContext.m_oLastScheduler.Run(oSTime{0.02f, 0.02f}));
        EXPECT_EQ(rCpnt.IsActive(), r.m_bActiveAfter);
        ASSERT_EQ(rCpnt.GetTracked().Count(), r.m_uTrackedAfter);
        EXPECT_EQ(oTree.PoolB(), r.m_uTrackedAfter);
        if (r.m_uTrackedAfter != 0)
            EXPECT_TRUE(rCpnt.GetTracked()[0]->IsPlaying());
    }

    // One-shot: deactivated at once, the voice plays on, untracked and not
    // followed; despawning leaves it playing.
    oSEntitySoundTree oTree("one-shot", true, true);
    // The restart flag is set here as well, and the component still has to deactivate: one-shot
    // wins over restart. The tone loops by default, so the voice cannot end by itself and the
    // final pool count of 1 means that nothing stopped it.
    oCEntityCpntFModEvent& rCpnt = *oTree.m_pCpnt;
    rCpnt.Activate();
    EXPECT_FALSE(rCpnt.IsActive());
    EXPECT_TRUE(rCpnt.GetTracked().IsEmpty());
    ASSERT_EQ(oTree.PoolB(), 1u);
    // The component no longer knows the voice, so it is taken from the pool. The count of 1
    // asserted just before makes the first node the right one.
    oSFModEventInstance* pHolder = &oTree.m_oSettings.m_oEvent.GetProject()->GetPool(1).m_lNodes.GetFirst()->m_oHolder;
    EXPECT_TRUE(oTree.m_oEntity.SetPosition(oCVec3(2.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(oTree.m_oContext.m_oLastScheduler.Run(oSTime{0.02f, 0.02f}));
    EXPECT_EQ(oEntitySoundPosition(pHolder), oCVec3(-2.0f, 0.0f, 0.0f));
    rCpnt.UnresolveLinks();
    std::vector<float> af = oTree.m_oTree.Run(2);
    EXPECT_GT(oAudioPeak(af, 0), 0.1f);
    EXPECT_EQ(oTree.PoolB(), 1u);
}

// Sets the voice's pause state directly, against what the scene last said, to tell a real change
// of the scene's state from a repeated one.
TEST(EntityCpntFModEvent, PausingTheSceneTwiceChangesNothingTheSecondTime)
{
    oSEntitySoundTree oTree("entity-sound-pause", false, false);
    oCEntityCpntFModEvent& rCpnt = *oTree.m_pCpnt;
    rCpnt.Activate();
    ASSERT_EQ(rCpnt.GetTracked().Count(), 1u);
    EXPECT_EQ(oTree.m_oContext.GetPauseListenerCount(), 1u);
    oSFModEventInstance* pHolder = rCpnt.GetTracked()[0];
    oTree.m_oContext.SetPaused(true);
    EXPECT_TRUE(oEntitySoundPaused(pHolder));
    // Resumed behind the component's back: the same pause again is no change.
    pHolder->SetPaused(false);
    // Had the repeated call been passed on, the voice would be paused again.
    oTree.m_oContext.SetPaused(true);
    EXPECT_FALSE(oEntitySoundPaused(pHolder));
    // Pausing the voice by hand first gives the resume something to do; a voice already running
    // would pass the check below even if the scene's change never arrived.
    pHolder->SetPaused(true);
    oTree.m_oContext.SetPaused(false);
    EXPECT_FALSE(oEntitySoundPaused(pHolder));
    rCpnt.Deactivate();
    EXPECT_EQ(oTree.m_oContext.GetPauseListenerCount(), 0u);
    // Without the setting nothing listens.
    oTree.m_oSettings.m_bPauseWithScene = false;
    // The setting was changed while the component was inactive; this activation has to look at it
    // afresh, and registers no pause listener.
    rCpnt.Activate();
    EXPECT_EQ(oTree.m_oContext.GetPauseListenerCount(), 0u);
}

// Settings keep one binding for each event parameter, matched by name and rebuilt by SetOwner. The
// test edits the event between two owners and checks which bindings keep their values.
TEST(EntityCpntFModEvent, BindingsFollowTheEventsParametersSortedByBytes)
{
    oCEntityCpntFModEventSettings oSettings;
    // Neither in byte order nor in alphabetical order, and with one name that begins with another,
    // so that the sorting is really put to work.
    for (const char* p : {"b", "C", "a", "B", "Bb"})
    {
        oCFModDataDrivenEventParameter o;
        o.m_sName = oCString(p);
        oSettings.m_oEvent.m_vParameters.Add(o);
    }
    oSettings.SetOwner(nullptr);
    auto Names = [&oSettings]() {
        std::string s;
        for (const oCEntityCpntFModEventParamSettings* p : oSettings.m_vpParams)
            s += std::string(p->m_sName.GetText()) + ",";
        return s;
    };
    // Byte order puts capitals before small letters: B is 0x42, C is 0x43, a is 0x61 and b is
    // 0x62. "B" comes before "Bb" because it is the shorter of two names with the same beginning.
    EXPECT_EQ(Names(), "B,Bb,C,a,b,");
    EXPECT_EQ(oSettings.m_vpParams[0]->m_oPicker.m_pOwner, &oSettings);
    EXPECT_EQ(oSettings.m_oVolumePicker.m_pOwner, &oSettings);
    // A kept binding keeps its picker; a removed one goes; a renamed one is new.
    oSettings.m_vpParams[2]->m_oPicker.m_oDefaultValue.SetFloat(7.0f); // "C"
    oSettings.m_vpParams[3]->m_oPicker.m_oDefaultValue.SetFloat(5.0f); // "a"
    // The owner is cleared before the event's parameters change, and the SetOwner below rebuilds
    // the bindings from the new list.
    oSettings.ClearOwner(nullptr);
    oSettings.m_oEvent.m_vParameters.RemoveAt(0);        // "b"
    oSettings.m_oEvent.m_vParameters[1].m_sName = oCString("A"); // "a" renamed
    oSettings.SetOwner(nullptr);
    EXPECT_EQ(Names(), "A,B,Bb,C,");
    // The 5 was given to "a" and does not pass to "A": for the bindings a renamed parameter is a
    // new one and starts at 0.
    EXPECT_FLOAT_EQ(oSettings.m_vpParams[0]->m_oPicker.m_oDefaultValue.AsFloat(), 0.0f);
    EXPECT_EQ(oSettings.m_vpParams[0]->m_oPicker.m_oDefaultValue.GetTag(), oCEntityValueUnion::oEType::Float);
    // "C" has moved from index 2 to index 3 and brings its 7 along, so bindings are matched by
    // name and not by place.
    EXPECT_FLOAT_EQ(oSettings.m_vpParams[3]->m_oPicker.m_oDefaultValue.AsFloat(), 7.0f);
    oSettings.ClearOwner(nullptr);
}

// Saves one filled-in object, reads it back, then edits the text into older minors and cuts it
// short. The changes are made on the text, so they depend on the exact lines the writer puts out.
TEST(EntityCpntFModEvent, StoredForms)
{
    oCEntityCpntFModEventSettings oSettings;
    // As the editor makes it: one-shot by the class's default.
    oSettings.TakeClassDefaults();
    oSettings.m_bPauseWithScene = true;
    oSettings.m_bRestartWhenFinished = true;
    oSettings.m_oVolumePicker.SetSource(oCHashId("Speed"), 0x0FD2C964);
    oSettings.m_vpParams.Add(oTCreateSerializable<oCEntityCpntFModEventParamSettings>());
    oSettings.m_vpParams[0]->m_sName = oCString("Rpm");
    oSettings.m_vpParams[0]->m_oPicker.m_oDefaultValue.SetFloat(3.0f);
    oSettings.m_oLocator.m_oPositionRef.m_sName = oCString("Head");
    // The height of 2 comes back in the minor 2 to 4 case below, where the same offset has to turn
    // up in the local transform.
    oSettings.m_oLocator.m_oPositionRef.m_m4Offset.SetTranslation(oCVec3(0.0f, 2.0f, 0.0f));
    const std::string sText = oEventTestSave(oSettings);
    oCEntityCpntFModEventSettings oRead;
    ASSERT_TRUE(oEventTestLoadText(sText, oRead)) << sText;
    EXPECT_TRUE(oRead.m_bPauseWithScene);
    EXPECT_TRUE(oRead.m_bRestartWhenFinished);
    EXPECT_TRUE(oRead.m_bAutoDeactivate);
    EXPECT_EQ(oRead.m_oVolumePicker.m_sCpntName.GetHash(), oCHashId("Speed").GetHash());
    EXPECT_EQ(oRead.m_oVolumePicker.m_iOutputId, 0x0FD2C964);
    ASSERT_EQ(oRead.m_vpParams.Count(), 1u);
    EXPECT_EQ(oRead.m_vpParams[0]->m_sName, oCString("Rpm"));
    EXPECT_FLOAT_EQ(oRead.m_vpParams[0]->m_oPicker.m_oDefaultValue.AsFloat(), 3.0f);
    // Saving what was read must give the same text again, which also covers stored fields that
    // have no check of their own.
    EXPECT_EQ(oEventTestSave(oRead), sText);
    // Minor 0: the base part and the event alone; the rest (restart, volume
    // picker constant 1, no bindings) at their defaults.
    {
        // Only the version marker changes here; it sends the reader down its minor 0 path, and the
        // text is then cut to fit.
        std::string sOld = oEventTestReplace(sText, "[289663544](1.5)", "[289663544](1.0)");
        // Finds the nested object, then the first end of an event block after it. Without a nested
        // object uObject is npos, the second search finds nothing either, and the assert stops the
        // test before substr.
        const size_t uObject = sOld.find("\nObject=C");
        const std::string sEventEnd = "u|Vector.Length=0\n}\n";
        const size_t uEnd = sOld.find(sEventEnd, uObject);
        ASSERT_NE(uEnd, std::string::npos);
        // Keeps the text up to and including the event's closing brace, then adds the brace that
        // closes the outer object, so the result is a complete minor 0 text and not a truncated
        // one.
        sOld = sOld.substr(0, uEnd + sEventEnd.size()) + "}\n";
        oCEntityCpntFModEventSettings oOld;
        // Set before the read, so that a reader that resets the flag can be told from one that
        // leaves it alone.
        oOld.m_bRestartWhenFinished = true;
        ASSERT_TRUE(oEventTestLoadText(sOld, oOld)) << sOld;
        EXPECT_TRUE(oOld.m_bAutoDeactivate);
        EXPECT_TRUE(oOld.m_bRestartWhenFinished); // not stored: left as it was
        EXPECT_FALSE(oOld.m_bPauseWithScene);
        EXPECT_FLOAT_EQ(oOld.m_oVolumePicker.m_oDefaultValue.AsFloat(), 1.0f);
        EXPECT_TRUE(oOld.m_vpParams.IsEmpty());
    }
    // Minors 2 to 4: the node-component locator in the locator's place; its
    // offset becomes the local transform.
    {
        // The marker and the locator have to change together, since the reader picks the locator's
        // form by the minor; 1.4 stands for the whole range here.
        const std::string sOld =
            oLocatorStoredForm::WithNodeLocator(oEventTestReplace(sText, "[289663544](1.5)", "[289663544](1.4)"));
        oCEntityCpntFModEventSettings oOld;
        ASSERT_TRUE(oEventTestLoadText(sOld, oOld)) << sOld;
        EXPECT_EQ(oOld.m_oLocator.m_oPositionRef.m_sName, oCString("Head"));
        EXPECT_FLOAT_EQ(oOld.m_oLocator.m_oLocalTransform.m_oPositionY.m_oDefaultValue.AsFloat(), 2.0f);
        EXPECT_TRUE(oOld.m_bPauseWithScene);
        ASSERT_EQ(oOld.m_vpParams.Count(), 1u);
    }
    // Cut off anywhere before the end: a failed read, nothing half-owned.
    for (size_t u = sText.size() / 2; u + 8 < sText.size(); u += 7)
    {
        // A fresh object for each cut, destroyed right after the failed read, so its destructor
        // has to cope with whatever was read so far. The loop adds 8 to u instead of subtracting
        // from the unsigned size; a text of 1000 characters would be cut at 500, 507 and so on up
        // to 990.
        oCEntityCpntFModEventSettings oCut;
        EXPECT_FALSE(oEventTestLoadText(sText.substr(0, u), oCut)) << u;
    }
}

// Takes the way a game takes: the settings live in a template, and spawning an entity of it makes
// the component.
TEST(EntityCpntFModEvent, AnEntityOfATemplateHoldingTheSettingsGetsTheComponent)
{
    oCEntitySettings oTemplate;
    oIEntityCpntSettings* pSettings = oTemplate.CreateCpntSettings(oCEntityCpntFModEventSettings::GetStaticMetaClass());
    ASSERT_NE(pSettings, nullptr);
    // Nothing in this test sets the flag, so creating settings through the template has to apply
    // the class's defaults.
    EXPECT_TRUE(pSettings->m_bAutoDeactivate);
    oTemplate.Register();
    oCEntitySceneContext oContext;
    {
        // The inner scope ends the entity before the template is unregistered, as the entity and
        // its component still point into it.
        oCEntity oEntity(&oTemplate);
        oEntity.m_pSceneContext = &oContext;
        oEntity.Spawn(nullptr);
        ASSERT_EQ(oEntity.GetCpnts().Count(), 1u);
        // The same address, not an equal copy: the component works on the template's own settings,
        // so entities of one template share them.
        EXPECT_EQ(oEntity.GetCpnts()[0]->GetSettings(), pSettings);
        EXPECT_NE(dynamic_cast<oCEntityCpntFModEvent*>(oEntity.GetCpnts()[0]), nullptr);
        oEntity.Despawn();
    }
    oTemplate.Unregister();
}

// Read from a level, the settings get their owner before their bank set is
// known (the event is then loaded without one); the owner they get again
// when their template registers finds the event.
TEST(EntityCpntFModEvent, AnEventWithoutItsBankSetAtTheFirstOwnerFindsItAtTheNext)
{
    oSFModEventTestTree oTree("entity-sound-late-bank");
    oEventTestWriteMain(oTree);
    oCEntityCpntFModEventSettings oSettings;
    oSettings.SetOwner(nullptr);
    EXPECT_TRUE(oSettings.m_oEvent.IsLoaded());
    EXPECT_EQ(oSettings.m_oEvent.GetDescription(), nullptr);
    // The stored event arrives (copied as it is stored, not loaded).
    oCFModDataDrivenEvent oStored;
    oStored.SetProject(oEventTestMainRef());
    oStored.SetId(oTestEventId(2));
    oSettings.m_oEvent.CopyFrom(oStored);
    // The event already counts as loaded, so this call must not stop at that flag; it has to load
    // again with the project and identifier that were copied in. A single ClearOwner then ends
    // both calls.
    oSettings.SetOwner(nullptr);
    EXPECT_NE(oSettings.m_oEvent.GetDescription(), nullptr);
    oSettings.ClearOwner(nullptr);
}

namespace
{
// What a listener of the first tracked voice does when that voice stops.
enum class oEStopHandler
{
    Nothing,
    RemoveItself,
    StopTheOther,          // the other voice goes back to the pool
    RebuildTheOther,       // ... and the pool builds a new voice in its storage
    StartOne,              // the component takes a new voice
    DestroyTheComponent,
};

struct oSStopHandler
{
    // The fields stand in the order of the brace initialiser used by the test, which gives the
    // first three and leaves m_pBuilt null and the call count at 0.
    oEStopHandler m_eDo = oEStopHandler::Nothing;
    oSEntitySoundTree* m_pTree = nullptr;
    oSFModEventInstance* m_pOther = nullptr;
    oSFModEventInstance* m_pBuilt = nullptr;
    int m_iCalls = 0;

    // Static, because a listener is an object pointer paired with a plain function; the object
    // comes back as a_pObject and has to be the handler that was registered.
    static void On(void* a_pObject, oSFModEventInstance* a_pHolder, int32_t)
    {
        auto* p = static_cast<oSStopHandler*>(a_pObject);
        ++p->m_iCalls;
        switch (p->m_eDo)
        {
        case oEStopHandler::Nothing:
            break;
        case oEStopHandler::RemoveItself:
            // A listener is found by the same pair it was added with. The removal happens during
            // the notification, so the holder's list changes while it is being walked.
            a_pHolder->RemoveListener({p, &On});
            break;
        case oEStopHandler::StopTheOther:
            p->m_pOther->Stop(true);
            break;
        case oEStopHandler::RebuildTheOther:
            // Stopping the other voice first frees its node, and the start that follows takes that
            // node again, so the old pointer now leads to a voice that belongs to nobody here.
            p->m_pOther->Stop(true);
            p->m_pBuilt = p->m_pTree->m_oSettings.m_oEvent.GetProject()->StartPooled(1, p->m_pTree->m_oSettings.m_oEvent);
            break;
        case oEStopHandler::StartOne:
            p->m_pTree->m_pCpnt->Activate();
            break;
        case oEStopHandler::DestroyTheComponent:
            // Destroys the component while its own StopAll is still on the call stack; StopAll
            // must not touch a member after this returns.
            p->m_pTree->m_pCpnt.reset();
            break;
        }
    }
};
} // namespace

// StopAll notifies listeners in the middle of its loop, and a listener may change the tracked
// list, the pool or the component itself. Each case starts two voices, hangs one action on the
// first and checks what is left.
TEST(EntityCpntFModEvent, StoppingEveryVoiceSurvivesWhatTheStopsListenersDo)
{
    struct oSCase
    {
        const char* m_pName;
        oEStopHandler m_eDo;
        bool m_bAnswer;          // StopAll's answer: the component still there
        uint32_t m_uTrackedAfter;
        uint32_t m_uPoolAfter;   // voices still taken from pool B
    };
    // In "start-one" both old voices go and the new one stays, so one is tracked and one is taken.
    // In "rebuild-the-other-in-place" the new voice was started past the component: none is
    // tracked, yet one is taken.
    const oSCase aCases[] = {
        {"nothing", oEStopHandler::Nothing, true, 0u, 0u},
        {"remove-itself", oEStopHandler::RemoveItself, true, 0u, 0u},
        {"stop-the-other", oEStopHandler::StopTheOther, true, 0u, 0u},
        {"rebuild-the-other-in-place", oEStopHandler::RebuildTheOther, true, 0u, 1u},
        {"start-one", oEStopHandler::StartOne, true, 1u, 1u},
        {"destroy-the-component", oEStopHandler::DestroyTheComponent, false, 0u, 0u},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        oSEntitySoundTree oTree(r.m_pName, false, false);
        // Kept as a plain pointer because the handler may empty m_pCpnt during StopAll; after a
        // false answer it leads nowhere and must not be followed.
        oCEntityCpntFModEvent* pCpnt = oTree.m_pCpnt.get();
        pCpnt->Activate();
        pCpnt->Activate(); // a second voice
        ASSERT_EQ(pCpnt->GetTracked().Count(), 2u);
        oSFModEventInstance* pFirst = pCpnt->GetTracked()[0];
        oSFModEventInstance* pSecond = pCpnt->GetTracked()[1];
        oSStopHandler oHandler{r.m_eDo, &oTree, pSecond};
        pFirst->AddListener({&oHandler, &oSStopHandler::On});
        EXPECT_EQ(pCpnt->StopAll(true), r.m_bAnswer);
        // Exactly one call: the first voice is stopped once, even when the handler changes the
        // list in between.
        EXPECT_EQ(oHandler.m_iCalls, 1);
        EXPECT_EQ(oTree.PoolB(), r.m_uPoolAfter);
        // The address is the same but the voice is another one, so comparing pointers alone would
        // make StopAll end a sound it does not own.
        if (r.m_eDo == oEStopHandler::RebuildTheOther)
        {
            // The new voice is not the component's: it plays on.
            ASSERT_EQ(oHandler.m_pBuilt, pSecond);
            EXPECT_TRUE(oHandler.m_pBuilt->IsPlaying());
            // Stopped by hand, because the component does not track this voice and its
            // UnresolveLinks would leave it in the pool.
            oHandler.m_pBuilt->Stop(true);
            EXPECT_EQ(oTree.PoolB(), 0u);
        }
        if (r.m_bAnswer)
        {
            ASSERT_EQ(pCpnt->GetTracked().Count(), r.m_uTrackedAfter);
            if (r.m_uTrackedAfter != 0)
                EXPECT_TRUE(pCpnt->GetTracked()[0]->IsPlaying());
            // For "start-one" this ends the voice the handler started; in the other cases there is
            // nothing left to stop.
            pCpnt->UnresolveLinks();
            EXPECT_EQ(oTree.PoolB(), 0u);
        }
    }
}
