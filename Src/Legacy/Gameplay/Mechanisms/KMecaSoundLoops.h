#pragma once

#include "Legacy/Core/KMath.h"

#include <cstdint>

class CKSoundDictionaryID;
class IKBaseClass;

// The looping sounds of the mechanisms (rolling, sinking): started once and
// kept in the sound module's playing list until stopped.

// Plays entry a_uIndex of a sound list looping with a pitch: attached to an
// object (it then follows that object) when a_pAttached is given, else
// placed at a_pPosition when one is given. Nothing without the list or the
// entry; without the sound module the entry is placed or attached only.
// Recorded as "Loop(<entry>)" while calls are recorded.
void KMecaPlayLoop(CKSoundDictionaryID* a_pSounds, std::uint32_t a_uIndex, const KV3d* a_pPosition,
                   IKBaseClass* a_pAttached, float a_fPitch);
// Stops the entry and drops it from the playing list. Recorded as
// "StopSound(<entry>)" while calls are recorded.
void KMecaStopSound(CKSoundDictionaryID* a_pSounds, std::uint32_t a_uIndex);
// Whether the entry plays (false without the list or the entry).
bool KMecaSoundPlaying(const CKSoundDictionaryID* a_pSounds, std::uint32_t a_uIndex);
// Moves the entry's volume towards a_fTarget by at most a_fStep (through the
// sound module when there is one, so that a playing entry follows).
// Nothing without the list or the entry.
void KMecaFadeSound(CKSoundDictionaryID* a_pSounds, std::uint32_t a_uIndex, float a_fTarget, float a_fStep);
// Sets the entry's volume (through the sound module when there is one, so
// that a playing entry follows). Nothing without the list or the entry.
void KMecaSetSoundVolume(CKSoundDictionaryID* a_pSounds, std::uint32_t a_uIndex, float a_fVolume);
