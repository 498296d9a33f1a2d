#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Engine/Audio/oCFModEvent.h"
#include "Engine/Audio/oSFModEventInstance.h"
#include "Legacy/Services/Sound/CKSoundManager.h"

#include <cstdint>
#include <string>

class oIAudioModule;

// The legacy sound routing: the legacy sound module never reaches FMOD; the
// game layer binds each dictionary entry to an FMOD Studio event of the
// main bank set (derived from the entry's file name) and plays, updates,
// suspends, pauses and stops the event instances of legacy sound objects,
// music streams and speech lines. Main thread only, but for the bindings
// asked from the loader thread, which wait under one lock for the main
// thread.
//
// A play request becomes one voice: an idle holder of the sound object is
// reused (one whose instance is neither PLAYING nor STARTING) or a new
// manual holder is added, the event is configured from the entry's ranges
// and the requested pitch, started (at the object's position for a 3D entry)
// and the holder joins the active list.

// The event path of a legacy file path: the part after "\audio\", without
// its four-character extension, backslashes turned into slashes.
std::string oKSoundNameToEventPath(const char* a_pFilePath);

// Binds an entry to its event (nothing for a name holding "localisation";
// "<path>_2D" for a 2D entry when the event is 3D and that variant exists;
// no binding when the event is not found). Off the main thread the binding
// is queued.
void oBindKSoundEntry(CSSoundEntry* a_pEntry);
// Drops the entry's binding (and a queued one).
void oUnbindKSoundEntry(CSSoundEntry* a_pEntry);
// Makes the bindings the loader thread queued (main thread).
void oFlushKSoundBindings();
// The entry's event, or null.
oCFModEvent* oGetKSoundBinding(const CSSoundEntry* a_pEntry);
// The bindings made.
size_t oGetKSoundBindingCount();

// The holders started for legacy sound objects, each once.
oCTVector<oSFModEventInstance*>& oGetPlayingHolders();
void oAddPlayingHolder(oSFModEventInstance* a_pHolder);
void oRemovePlayingHolder(oSFModEventInstance* a_pHolder);

// The settings profile's look-switch sound option (on by default).
bool& oLookSwitchSoundOption();

// The legacy sound manager of the registry, or null.
CKSoundManager* oGetLegacySoundManager();

// One accepted play request of the legacy sound manager: see the file
// comment. Nothing plays without an entry, a bound event, an identifier
// or a description.
void oStartKSoundEvent(CSSoundObject& a_rObject, bool a_bFlag, float a_fPitch, float a_fValue);
// The per-frame update of an object's instances: the listener is in reach
// inside the object's zone box or closer than the entry's larger range;
// out of reach the running instances of a looping entry are stopped and set
// aside (suspended), back in reach they start again; 3D instances follow
// the object; the playing bit tells whether any instance runs or waits.
void oPlayKSound(CSSoundObject& a_rObject);
// Stops every instance of the object allowing the fade-out, takes them off
// the active list and clears the playing and suspended bits.
void oStopKSound(CSSoundObject& a_rObject);
// Frees the holders of an object (stopping them at once).
void oReleaseKSoundVoices(CSSoundObject* a_pObject);
// Walks the active list from its end: instances no longer running leave it,
// the others are paused; and unpauses them.
void oPauseAllKSounds();
void oUnpauseAllKSounds();
// The listener (the two vectors normalised when longer than 3e-6 squared),
// handed to the audio module set with oSetLegacySoundAudioModule.
void oSetListener(const float* a_pPosition, const float* a_pForward, const float* a_pUp, const float* a_pVelocity);
void oSetLegacySoundAudioModule(oIAudioModule* a_pModule);
const float* oGetLegacyListenerPosition();

// Speech lines by key: the event of the line's file (its name to path)
// created once per key and started; stopped, released and forgotten.
void oStartSpeechEvent(const void* a_pKey, const char* a_pFileName);
void oStopSpeechEvent(const void* a_pKey);
// Music streams by slot: the event named after the stream started,
// stopped, its instance released, its volume set.
void oStartStream(int a_iSlot, const char* a_pName);
void oStopStream(int a_iSlot, const char* a_pName);
void oReleaseStream(int a_iSlot);
void oSetStreamVolume(int a_iSlot, float a_fVolume);
// The ducking volume moved towards a target by at most the frame time,
// within [0, 1].
void oRampDuckVolume(float a_fTarget, float a_fFrameTime);
float oGetDuckVolume();
// The holder of a stream slot or speech key, or null.
oSFModEventInstance* oGetStreamHolder(int a_iSlot);
oSFModEventInstance* oGetSpeechHolder(const void* a_pKey);

// Puts the routing in the legacy call table; takes it out again and lets
// every binding, stream and speech event go.
void oInstallLegacySoundVoices();
void oUninstallLegacySoundVoices();

// The look-switch sound: when the option is on, the event
// "remaster/render_switch" of the main bank set restarts from its start in
// one manual holder kept for the whole run (the previous instance stops at
// once).
void oPlayRenderSwitchSound();
// The event and holder of the look-switch sound (made on first use).
oCFModEvent& oGetRenderSwitchEvent();
oSFModEventInstance& oGetRenderSwitchHolder();
// Lets the look-switch event and holder go (end of the run, tests).
void oReleaseRenderSwitchSound();
