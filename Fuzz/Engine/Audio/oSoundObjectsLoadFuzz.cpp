// Fuzzes the plain-sound objects through the object-file loaders: the first
// byte picks the class (sound description, sound and music components, basic
// sound and music objects, sound call, mixer value, the two effect settings,
// the listener test object, the basic event object and its saved state,
// the event call, the event component, the code-driven sample object, the
// category and mix objects, the preload object and its state, the reverb
// call)
// and, with bit 0x80, the binary loader instead of
// the text one; the rest is the file. A loaded object has its sound or
// track resolved (against the empty root), is started and stopped where it
// plays, and is saved again; a basic event object also keeps and restores
// its state, and a loaded state is restored into a registered object; an
// event call is fired in both of its modes and copied.
#include "Kernel/Math/oCBox3.h"
#include "Engine/Audio/Objects/oCAudioListenerTestGo.h"
#include "Engine/Audio/Objects/oCBasicFModEventGo.h"
#include "Engine/Audio/Objects/oCBasicSoundGo.h"
#include "Engine/Audio/Objects/oCEntityCpntFModEvent.h"
#include "Engine/Audio/Objects/oCFModEventCall.h"
#include "Engine/Audio/Objects/oCFModEventGoCpt.h"
#include "Engine/Audio/Objects/oCFModEventGroupsPreloadGo.h"
#include "Engine/Audio/Objects/oCFModEventMix.h"
#include "Engine/Audio/Objects/oCFModEventReverb.h"
#include "Engine/Audio/Objects/oCSoundCall.h"
#include "Engine/Audio/Objects/oCVisualEffectSounds.h"
#include "Engine/Entities/oCMixerValue.h"
#include "oFModAudioFuzz.h"

#include <memory>

namespace
{
// Both savers, then the label.
void SoundObjectsFuzzKeep(oISerializable& a_rObject)
{
    oFModFuzzSave(a_rObject);
    // Starts empty for each object; only the building of the label matters, its text is dropped.
    oCString sLabel;
    a_rObject.AppendLabel(sLabel);
}

// Loaded, registered, started, stopped, unregistered, saved.
template<class T>
void SoundObjectsFuzzGo(bool a_bBinary, const uint8_t* a_pData, size_t a_uSize)
{
    T oObject;
    // A refused file leaves before GameRegister, so there is nothing to undo on that path.
    if (!oFuzzLoadObject(a_bBinary, a_pData, a_uSize, oObject))
        return;
    oObject.GameRegister();
    oObject.GameStart();
    oObject.GameStop();
    oObject.GameUnregister();
    SoundObjectsFuzzKeep(oObject);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Done here so that the start-up is not part of the first input. The returned reference can be
    // dropped, as the module stays in a static.
    oFModFuzzModule();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    // An empty input has no selector byte to read. One byte is enough: it selects a class and
    // gives the loader a file of size 0.
    if (a_uSize < 1)
        return 0;
    const bool bBinary = (a_pData[0] & 0x80) != 0;
    const uint8_t* pFile = a_pData + 1;
    const size_t uFile = a_uSize - 1;
    // The loader bit is masked off before the modulo, so it has no say in the class. Byte 0x9A has
    // the bit set and leaves 0x1A, 26, and 26 % 24 is 2: the music component through the binary
    // loader. Raising 24 would remap stored inputs; with 25 the same byte would select 1.
    switch ((a_pData[0] & 0x7F) % 24)
    {
    case 0:
    {
        oCSoundDesc oDesc;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oDesc))
            break;
        oDesc.LoadSound();
        oSSound3dInstance oInstance;
        oDesc.oPlaySound3dThrottled(1.0f, oCVec3(), 0, &oInstance);
        // Plays with a null instance pointer, the other form a caller may use; only the play above
        // leaves an instance to stop.
        oDesc.oPlaySoundThrottled(2.0f, 1.0f, -1, nullptr);
        oInstance.Stop();
        SoundObjectsFuzzKeep(oDesc);
        break;
    }
    case 1:
    {
        oCGoCptSound oSound;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oSound))
            break;
        oSound.GameRegister();
        oSSoundInstance oInstance;
        oSound.Play2d(0, &oInstance);
        // Called whether or not the play filled the instance, so stopping one that is still as
        // constructed is covered too.
        oInstance.Stop();
        oSound.GameUnregister();
        SoundObjectsFuzzKeep(oSound);
        break;
    }
    case 2:
    {
        oCGoCptMusic oMusic;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oMusic))
            break;
        oMusic.GameRegister();
        // Played and stopped between registration and unregistration, with a track that may not
        // have resolved.
        oMusic.PlayTrack();
        oMusic.StopTrack();
        oMusic.GameUnregister();
        SoundObjectsFuzzKeep(oMusic);
        break;
    }
    case 3:
        SoundObjectsFuzzGo<oCBasicSoundGo>(bBinary, pFile, uFile);
        break;
    case 4:
        SoundObjectsFuzzGo<oCBasicMusicGo>(bBinary, pFile, uFile);
        break;
    case 5:
    {
        oCSoundCall oCall;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oCall))
            break;
        oCall.OnSignalRegister();
        oCall.Invoke();
        oCall.OnSignalUnregister();
        // Copied after the signal is unregistered and then left alone: this covers just the copy
        // constructor and the destructor.
        const oCSoundCall oCopy(oCall);
        SoundObjectsFuzzKeep(oCall);
        break;
    }
    case 6:
    {
        oCMixerValue oValue;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oValue))
            break;
        oCMixerValue oCopy(oValue);
        // The copy is written before the original, so both are read in full after the copying.
        SoundObjectsFuzzKeep(oCopy);
        SoundObjectsFuzzKeep(oValue);
        break;
    }
    case 7:
    {
        oCVisualEffectSoundSetting oSetting;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oSetting))
            break;
        // The effect is the caller's to delete, and goes before the setting that made it is saved
        // and destroyed.
        oIVisualEffect* pEffect = oSetting.CreateRuntime();
        pEffect->Start(oSTime());
        pEffect->Stop(true);
        delete pEffect;
        SoundObjectsFuzzKeep(oSetting);
        break;
    }
    case 8:
    {
        oCFModEventVisualEffectSetting oSetting;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oSetting))
            break;
        oCBox3 oBox;
        oSetting.ExtendBounds(oBox);
        oIVisualEffect* pEffect = oSetting.CreateRuntime();
        pEffect->Start(oSTime());
        // Unlike case 7, the effect is detached and then deleted without a Stop, so its destructor
        // meets an effect that was started.
        pEffect->DetachFromNode();
        delete pEffect;
        SoundObjectsFuzzKeep(oSetting);
        break;
    }
    case 10:
    {
        oCBasicFModEventGo oGo;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oGo))
            break;
        oGo.GameRegister();
        oGo.GameStart();
        // Comes on top of GameStart, so an object that already started its event there is started
        // a second time.
        oGo.Sc_Start();
        oGo.SetWorldPosition(oCVec3(1.0f, 2.0f, 3.0f));
        oGo.Sc_SetParamIntensity50();
        oCBasicFModEventGoState oState;
        // The state is taken after the start and the parameter change, and goes back into the same
        // object before the stop.
        oGo.SaveState(&oState);
        oGo.LoadState(&oState);
        oGo.Sc_Stop();
        oGo.GameStop();
        oGo.GameUnregister();
        SoundObjectsFuzzKeep(oGo);
        break;
    }
    case 11:
    {
        oCBasicFModEventGoState oState;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oState))
            break;
        // Here the file is the state and the object is a fresh one, so the flag is set by hand
        // before the restore.
        oCBasicFModEventGo oGo;
        oGo.m_bSaveWhetherPlaying = true;
        oGo.GameRegister();
        // The state holds whatever the file said, so it goes through the checked load; case 10
        // calls LoadState directly with a state the object has just written.
        oLoadGoStateChecked(&oGo, &oState);
        oGo.GameUnregister();
        SoundObjectsFuzzKeep(oState);
        break;
    }
    case 12:
    {
        oCFModEventCall oCall;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oCall))
            break;
        oCall.OnSignalRegister();
        oCall.Invoke();
        // Flipping the flag covers both modes whatever the file chose: loaded as true, the first
        // Invoke runs with true and the second with false. The second also meets what the first
        // one left playing, and the flipped value is what gets saved.
        oCall.m_bStopPreviousInstance = !oCall.m_bStopPreviousInstance;
        oCall.Invoke();
        oCall.PlayPosition();
        oCall.OnSignalPostRegister();
        oCall.OnSignalUnregister();
        oCFModEventCall oCopy(oCall);
        SoundObjectsFuzzKeep(oCopy);
        SoundObjectsFuzzKeep(oCall);
        break;
    }
    case 13:
    {
        oCFModEventGoCpt oCpt;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oCpt))
            break;
        oCpt.GameRegister();
        oCpt.GameStart();
        oCpt.Start(oCVec3(1.0f, 2.0f, 3.0f));
        oCpt.GameStop();
        oCpt.GameUnregister();
        SoundObjectsFuzzKeep(oCpt);
        break;
    }
    case 14:
    {
        oCSampleFModCodeDrivenEventGo oGo;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oGo))
            break;
        oGo.GameRegister();
        oGo.GameStart();
        // Bound after the start and before the update, so that the update runs with control 0
        // attached to the holder.
        oGo.GetControl(0).Bind(&oGo.GetHolder(), "S");
        oGo.GameUpdate(oSTime{0.1f, 0.25f});
        oGo.GameStop();
        oGo.GameUnregister();
        SoundObjectsFuzzKeep(oGo);
        break;
    }
    case 15:
    {
        oCFModEventCategoryGo oCategory;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oCategory))
            break;
        oCategory.GameRegister();
        oCategory.OnPostGameRegister();
        oCategory.GameStart();
        // Called by hand, as no scheduler runs a frame in this case.
        oCategory._GameUpdate(oSTime{0.5f, 0.5f});
        oCategory.m_oCategory.GetNameColor();
        oCategory.GameStop();
        oCategory.GameUnregister();
        SoundObjectsFuzzKeep(oCategory);
        break;
    }
    case 16:
    {
        // The entries also go straight into a category, whose unregistration
        // must take them all back.
        oCFModEventCategoryGo oCategory;
        // Declared after oCategory and so destroyed before it, while oCategory is handed pointers
        // to this object's entries. They must be out of the category before the scope ends.
        oCFModEventMixGo oMix;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oMix))
            break;
        oCategory.GameRegister();
        for (oCFModEventMixSetup* pEntry : oMix.GetEntries())
        {
            oCString sLabel;
            pEntry->AppendLabel(sLabel);
            oCategory.AddApplied(pEntry);
        }
        oMix.Sc_Apply();
        // The second call applies a mix that is already applied.
        oMix.Sc_Apply();
        // The top index is asked only of a list that holds something; a file without entries can
        // leave it empty.
        if (!oCategory.GetApplied().IsEmpty())
            oCategory.TopMixIndex();
        oCategory._GameUpdate(oSTime{0.5f, 0.5f});
        oMix.Sc_Unapply();
        // Adding first gives RemoveEntry(0) an entry to remove even when the file had none. With
        // loaded entries, the one removed may be one that oCategory was given above, and the
        // category unregisters only afterwards.
        oMix.AddEntry();
        oMix.RemoveEntry(0);
        oCategory.GameUnregister();
        oMix.GameStop();
        SoundObjectsFuzzKeep(oMix);
        break;
    }
    case 17:
    {
        oCFModEventGroupsPreloadGo oGo;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oGo))
            break;
        oGo.GameRegister();
        oGo.GameStart();
        oGo.Sc_RequestSyncLoadData();
        oCFModEventPreloadGoState oState;
        // Saved after the load request and restored after the unload request, so LoadState meets
        // an object whose situation differs from the saved one.
        oGo.SaveState(&oState);
        oGo.Sc_RequestSyncUnloadData();
        oGo.LoadState(&oState);
        const oCFModEventGroupsList oCopy(oGo.m_oGroups);
        oGo.GameStop();
        oGo.GameUnregister();
        SoundObjectsFuzzKeep(oGo);
        break;
    }
    case 18:
    {
        oCFModEventPreloadGoState oState;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oState))
            break;
        oCFModEventGroupsPreloadGo oGo;
        oGo.GameRegister();
        oLoadGoStateChecked(&oGo, &oState);
        // Requested after the restore, so both requests run on whatever the loaded state left in
        // the object.
        oGo.Sc_RequestSyncLoadData();
        oGo.Sc_RequestSyncUnloadData();
        oGo.GameUnregister();
        SoundObjectsFuzzKeep(oState);
        break;
    }
    case 19:
    {
        oCFModEventGlobalReverbCall oCall;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oCall))
            break;
        // Invoked without any registration, unlike the calls in cases 5 and 12.
        oCall.Invoke();
        oCFModEventGlobalReverbCall oCopy(oCall);
        SoundObjectsFuzzKeep(oCopy);
        break;
    }
    case 20:
    {
        // An entity component's settings: owned, its component activated,
        // followed, paused, deactivated and despawned, the owner cleared.
        oCEntityCpntFModEventSettings oSettings;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oSettings))
            break;
        // Context and entity are declared outside the inner block, so both outlive the component
        // that is linked to them.
        oCEntitySceneContext oContext;
        oCEntity oEntity;
        oEntity.m_pSceneContext = &oContext;
        oSettings.SetOwner(nullptr);
        {
            std::unique_ptr<oCEntityCpntFModEvent> pCpnt(static_cast<oCEntityCpntFModEvent*>(oSettings.CreateCpnt()));
            // The links come before Activate, which then finds its entity, and through it the
            // scene context.
            pCpnt->ResolveLinks(&oEntity);
            pCpnt->Activate();
            // Hands the volume listener a new value directly, with no entity value behind it.
            oCEntityCpntValueListener::OnValueChanged(&pCpnt->GetVolumeListener(), oCEntityValueUnion(0.5f));
            oContext.SetPaused(true);
            // One step while paused; the scheduler must report success, or the input counts as a
            // crash.
            if (!oContext.m_oLastScheduler.Run(oSTime{0.02f, 0.02f}))
                __builtin_trap();
            oContext.SetPaused(false);
            pCpnt->Deactivate();
            // Activated again and not deactivated, so the links are dropped and the component
            // destroyed while it is active.
            pCpnt->Activate();
            pCpnt->UnresolveLinks();
        }
        // Only after the block above has destroyed the component made from these settings.
        oSettings.ClearOwner(nullptr);
        SoundObjectsFuzzKeep(oSettings);
        break;
    }
    default: // 9 and the unused selectors
        // Reached by 9, 21, 22 and 23 after the modulo: byte 0x15 is 21 and lands here with the
        // text loader. A new class can take one of the last three without moving the others.
        SoundObjectsFuzzGo<oCAudioListenerTestGo>(bBinary, pFile, uFile);
        break;
    }
    // Refused files end here as well: a failed load is an ordinary outcome, not a finding.
    return 0;
}
