#pragma once

#include "Engine/Audio/oCFModEvent.h"
#include "Engine/Audio/oSFModEventInstance.h"

#include <cstdint>
#include <string>

// The legacy game's long sounds as FMOD Studio events of the game's bank
// set: one remastered music event per legacy level, one event per streamed
// file (music layers, ambiences, jingles; a stream also drives a parameter
// of the running music named after its file), and one event per voice line
// in the voice language, English when the line is missing there. Streams are
// keyed by the legacy stream player's slot, voices by the legacy handle
// (the line's sound object). Main thread only; oReleaseAllLegacySounds
// (oLegacySoundBridge.h) ends all of it.

// --- level music
// "remaster/{name}_music" with the level's name lower-cased, by legacy level
// number: 0 "Intro", 1 "Zadaz", 2 "Normandie", 3 "Greece", 4 "Helvetie",
// 5 "Egypt", 6 "Rome", 7 "Map", 8 "Epilogue"; empty for any other number.
std::string oLevelMusicEventPath(int a_iLevel);
// Nothing for a level of 0 or below. Otherwise the music playing is stopped,
// the level's music event is looked up (nothing plays for a level without
// one, above 8, or an event the bank set lacks) and a fresh instance starts
// in a manual holder; the level becomes the current music number when it
// started.
void oPlayLevelMusic(int a_iLevel);
// oPlayLevelMusic with the legacy game manager's current level, then both
// look parameters sent again as their switches say.
void oStartLevelMusic();
// Stops the music (fade-out allowed), releases its holder and event; the
// current music number becomes -1.
void oStopMusic();
// Moves the music's volume toward the target by at most the step, within 0
// to 1; nothing without a music instance.
void oRampMusicVolume(float a_fTarget, float a_fStep);
int oGetCurrentMusicNumber();
oSFModEventInstance* oGetMusicHolder();

// --- streams
// The stream's event (the event path of its file name) is made on the first
// play. While a music plays, the parameter named by the file's last part
// (accents folded, ".wav" removed) is set to 1 on it; "theme_boss_loop"
// counts instead: the count goes up by 1 and the parameter takes it clamped
// to 0 to 1. The stream's manual holder is made with an instance on the
// first play; an instance that neither plays nor starts is replaced by a
// fresh one at the stream's volume, and the instance is unpaused.
void oPlayStream(int a_iStream, const char* a_pFileName);
// Stops the stream's instance at once and forgets its holder; while a music
// plays, its parameter goes back to 0 ("theme_boss_loop": the count goes
// down by 1, the parameter takes it clamped to 0 to 1).
void oStopStream(int a_iStream, const char* a_pFileName);
// Stops (fade-out allowed) and frees the stream's instance, releases its
// event and forgets the stream.
void oReleaseStream(int a_iStream);
// Seconds: 0 without an instance, the largest float once stopped, the
// timeline position while playing or starting, 0 otherwise.
float oGetStreamPosition(int a_iStream);
bool oIsStreamStopped(int a_iStream);
// The stream's volume (kept for its next starts) clamped to 0 to 1.
void oSetStreamVolume(int a_iStream, float a_fVolume);
void oPauseStream(int a_iStream);
void oResumeStream(int a_iStream);
// Every stream and the music.
void oPauseAllStreams();
void oResumeAllStreams();
void oReleaseStreams();
oSFModEventInstance* oGetStreamHolder(int a_iStream);
float oGetBossThemeCount();
void oResetBossThemeCount();

// --- voices
// The code of a voice language index ("EN", "FR", ... "C1"); "EN" for an
// index outside 0 to 28.
const char* oGetVoiceLanguageCode(std::int32_t a_iLanguage);
// "voix/{code}/{name}": the file path with its accents folded, its last part
// (after the last backslash) without ".wav", lower-cased; the code is "EN"
// when English is asked, else the audio module's voice language's ("EN"
// without a module). A French cine12.wav gives "voix/fr/cine12".
std::string oVoiceEventPath(const char* a_pFilePath, bool a_bEnglish);
// The voice's event is looked up on its first play, in the voice language
// then in English; when neither exists nothing ever plays for that voice.
// Its manual holder is made with an instance on the first play; a fresh
// instance starts in it and the voice becomes the current one (none when it
// has no holder).
void oPlayVoice(const void* a_pVoice, const char* a_pFilePath);
// The voice is current, has an instance, and that plays or starts.
bool oIsVoicePlaying(const void* a_pVoice);
// While a voice is current: stops the voice's instance (fade-out allowed),
// releases it and its event, forgets the voice; no voice is current then.
void oStopVoice(const void* a_pVoice);
// While a voice is current: pauses or unpauses the voice's instance.
void oPauseVoice(const void* a_pVoice);
void oResumeVoice(const void* a_pVoice);
// Pauses the current voice while it plays; unpauses the current voice.
void oPauseCurrentVoice();
void oResumeCurrentVoice();
void oReleaseVoices();
const void* oGetCurrentVoice();
oSFModEventInstance* oGetVoiceHolder(const void* a_pVoice);
