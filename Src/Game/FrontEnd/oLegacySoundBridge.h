#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Audio/oCFModEvent.h"
#include "Engine/Audio/oSFModEventInstance.h"
#include "Legacy/Services/Sound/CKSoundManager.h"

#include <cstdint>
#include <string>

class oCAudioBus;

// The legacy sound bridge: the legacy sound manager still decides which
// sounds play, and every one of them plays as an FMOD Studio event of the
// game's bank set. The bridge binds dictionary entries to events, keeps the
// instance holders of the legacy sounds that play (the active list) and of
// the looping ones parked out of their zone (the parked list), starts and
// parks them as the listener moves, pauses and resumes them with the game
// and carries the global parameters the sound design reads. Music, streams
// and voices are oLegacyMusicBridge.h's.
//
// Everything is process-wide and main-thread only, except oBindKSoundEvent,
// which any thread may call: off the main thread it only queues the entry
// (under the queue's one lock), and the main thread binds the queue, at most
// 20 entries a frame, never while the legacy loader thread reads a sector;
// and oUnbindKSoundEvent, which an entry's destruction calls on whatever
// thread destroys it: it waits while the main thread binds that entry, and
// off the main thread the entry's event is only handed over, for the main
// thread to release on its next pass over the queue.

// The event path of a legacy sound file name: é and è become e and û u
// (Latin-1 0xE9, 0xE8, 0xFB); everything up to and including the first
// "\audio\" is removed (a name without it keeps its beginning); the last
// four characters (the extension) are dropped when at least four remain;
// the rest is lower-cased with backslashes turned into slashes.
// "Sound\audio\SFX\Hero\Jump.wav" gives "sfx/hero/jump". Empty for null.
std::string oKSoundNameToEventPath(const char* a_pFileName);
// The accent folding of the event path rules alone.
std::string oFoldLegacySoundName(const char* a_pName);

// --- bindings
// An entry whose name holds "localisation" is never bound (voices are).
// Main thread: binds at once (an existing binding is replaced): the event
// of the entry's path in the game's bank set, or, for a 2D entry whose event
// is 3D, the "<path>_2D" variant when it exists; nothing is bound for an
// empty path or an event that does not exist. Another thread: queues the
// entry once.
void oBindKSoundEvent(CSSoundEntry* a_pEntry);
// The main thread's pass over the queue: nothing while the loader thread
// reads a sector file; otherwise the last queued entries first, at most
// oKSoundBindingsPerFrame of them, each taken off the queue and bound.
// Answers how many were taken.
inline constexpr std::uint32_t oKSoundBindingsPerFrame = 20;
std::uint32_t oProcessKSoundBindings();
// Releases the entry's bound event and drops it from the map and the queue
// (after the main thread's pass over the queue when that pass holds it).
void oUnbindKSoundEvent(CSSoundEntry* a_pEntry);
oCFModEvent* oGetKSoundBinding(const CSSoundEntry* a_pEntry);
std::size_t oGetKSoundBindingCount();
std::uint32_t oGetQueuedKSoundBindingCount();
// Whether the legacy loader thread reads a sector file now (the bindings
// wait). Tests may replace the query; null restores the loading manager's.
using oFnSectorReadInFlight = bool (*)();
void oSetSectorReadQuery(oFnSectorReadInFlight a_pfnQuery);

// --- playing legacy sound objects
// The legacy sound manager of the registry, or null.
CKSoundManager* oGetLegacySoundManager();
// One play request of the legacy sound manager (its loop flag, the value it
// hands on as the pitch, the start value): an idle holder of the object that
// is not parked is reused, else a new manual holder is added to the object;
// the entry's loop bit follows the request; the holder starts (at the
// object's position for a 3D entry), joins the active list and the object is
// alive; then the zone update runs. Nothing without an entry or a bound
// event.
void oStartKSoundEvent(CSSoundObject& a_rObject, bool a_bLoop, float a_fPitch, float a_fStart);
// The zone update of one playing object (the legacy sound manager calls it
// every frame and drops the objects whose alive bit is then clear). Inside
// the zone: a box zone (entry bit 0) holds the listener relative to the
// object's position, bounds included; else a 2D sound is inside below its
// range (the entry's second distance); a 3D sound without a box is always
// inside. Parked objects come back when inside (their looping instances
// start afresh); out of the zone playing instances leave the active list,
// the looping ones parked and stopped with their fade-out; inside, stopped
// active instances of a looping entry restart from 0 and one-shots leave the
// list. Nothing changes for a reference that does not resolve or an entry
// without a bound event.
void oPlayKSound(CSSoundObject& a_rObject);
// Stops every instance of the object (fade-out allowed), takes each off both
// lists and clears the alive and parked bits.
void oStopKSound(CSSoundObject& a_rObject);
// An object's end: its holders leave both lists, are stopped at once and
// freed.
void oReleaseKSoundVoices(CSSoundObject* a_pObject);
// From the last active instance to the first: playing or starting ones are
// paused, the others leave the list. Resume unpauses every active instance.
void oPauseAllKSounds();
void oResumeAllKSounds();
// The game's pause: the legacy sounds, every stream and the music, and the
// current voice while it plays; and the resume of all of them.
void oPauseAllSounds();
void oResumeAllSounds();
oCTVector<oSFModEventInstance*>& oGetActiveKSoundInstances();
oCTVector<oSFModEventInstance*>& oGetParkedKSoundInstances();

// --- listener
// Forward and up are normalised when their squared length is above 3e-6
// (else passed as they are); the four vectors go to the audio module's
// listener and are kept for the zone tests.
void oSetListener(const float* a_pPosition, const float* a_pForward, const float* a_pUp, const float* a_pVelocity);
const float* oGetLegacyListenerPosition();

// --- global parameters
enum class oEQ1GameParameter : std::uint8_t
{
    TimeAttackActive,   // "Time_Attack_Active"
    ParkourActive,      // "Parkour_Active"
    TimerParkour,       // "Timer_Parkour"
    TimerParkourFreeze, // "Timer_Parkour_Freeze"
};
inline constexpr int oQ1GameParameterCount = 4;
const char* oGetGameParameterName(oEQ1GameParameter a_eParameter);
// Sent to FMOD Studio and kept.
void oSetGameParameter(oEQ1GameParameter a_eParameter, float a_fValue);
float oGetGameParameter(oEQ1GameParameter a_eParameter);
// "Musics_Remaster" and "Sounds_Remaster": the look keeps its value (1
// initially) and sends it, or 0 while the matching switch (the settings'
// remastered music or sounds turned off) is on.
void oSetMusicLook(float a_fValue);
void oSetSoundLook(float a_fValue);
void oSetMusicLookOff(bool a_bOn);
void oSetSoundLookOff(bool a_bOn);
float oGetMusicLook();
float oGetSoundLook();
bool oIsMusicLookOff();
bool oIsSoundLookOff();
// Both look parameters sent again as their switches say.
void oSendLookParameters();
// The look-switch sound plays only while this switch is on (on initially).
void oSetTransitionSound(bool a_bOn);
bool oIsTransitionSoundOn();
// The FMOD bus "bus:/", or null when FMOD does not run or sound is off.
oCAudioBus* oGetMasterBus();

// The look-switch sound: nothing while the transition-sound switch is off;
// otherwise a fresh instance of "remaster/render_switch" from timeline
// position 0, in one manual holder made with its event on the first call
// and kept.
void PlayLookSwitchSound();
oCFModEvent& oGetLookSwitchEvent();
oSFModEventInstance& oGetLookSwitchHolder();
void oReleaseLookSwitchSound();

// --- release
// Every stream, the music, every voice and every bound event.
void oReleaseLegacySounds();
// The queue emptied, oReleaseLegacySounds, the boss-theme count reset.
void oReleaseAllLegacySounds();

// Puts the bridges in the legacy engine's call table and the game's pause
// of all sounds in the front end's calls; takes them out again and releases
// everything (queue, sounds, lists, switches back to their first values).
void oInstallLegacySounds();
void oUninstallLegacySounds();
