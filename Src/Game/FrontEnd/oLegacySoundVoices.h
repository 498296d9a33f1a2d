#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Engine/Audio/oCFModEvent.h"
#include "Engine/Audio/oSFModEventInstance.h"
#include "Legacy/Services/CKSoundManager.h"

#include <cstdint>
#include <map>

// Legacy sounds played as FMOD event voices, and the look-switch sound.
//
// The game layer maps each legacy sound dictionary entry (by its sound
// reference) to an FMOD event; a play request of the legacy sound manager
// becomes one voice: an idle holder of the sound object is reused (one
// whose instance is neither PLAYING nor STARTING) or a new manual holder is
// added, the event is configured from the entry's ranges and the requested
// pitch, started (at the object's position for a 3D entry) and the holder
// joins the list of playing holders. Main thread only.

// The table from legacy sound references to FMOD events, ordered by
// reference; looking up a reference it lacks adds an empty slot for it.
class oCLegacySoundEventTable
{
public:
    oCFModEvent*& Lookup(uint32_t a_uSoundRef) { return m_mEvents[a_uSoundRef]; }
    size_t GetCount() const { return m_mEvents.size(); }
    void Clear() { m_mEvents.clear(); }

private:
    std::map<uint32_t, oCFModEvent*> m_mEvents;
};
oCLegacySoundEventTable& oGetLegacySoundEventTable();

// The holders that play, each once.
oCTVector<oSFModEventInstance*>& oGetPlayingHolders();
void oAddPlayingHolder(oSFModEventInstance* a_pHolder);
void oRemovePlayingHolder(oSFModEventInstance* a_pHolder);

// The settings profile's look-switch sound option (on by default).
bool& oLookSwitchSoundOption();

// The legacy sound manager of the registry, or null.
CKSoundManager* oGetLegacySoundManager();

// One accepted play request of the legacy sound manager: see the file
// comment. Nothing plays without an entry, a mapped event, an identifier
// or a description.
void oStartKSoundEvent(CKSoundObject& a_rObject, bool a_bFlag, float a_fPitch, float a_fValue);
// The play pass run after a voice started; in its least form it records
// "Sound.PlayPass" (KCallRecord).
void oPlayKSound(CKSoundObject& a_rObject);
// Stops and releases every voice of the object, takes its holders off the
// playing list and clears its playing and stop-requested flags; records
// "Sound.StopPass".
void oStopKSound(CKSoundObject& a_rObject);
// Frees the holders of an object that ends (the legacy call table's entry).
void oReleaseKSoundVoices(CKSoundObject* a_pObject);
// Puts oReleaseKSoundVoices in the legacy call table.
void oInstallLegacySoundVoices();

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
