#pragma once

// What the legacy engine reaches of the game layer above it: one call table
// that the game layer fills when it starts the legacy game and clears when it
// stops it. The legacy engine never includes a game-layer header. Every
// entry may be null (nothing is told, the frame time reads 0).
//
// The current-sector notification comes from the sector loader's thread
// when a sector is streamed in; the other calls come from the main thread.

class IKInputBridge;

class CSSoundEntry;
class CSSoundObject;

struct KLegacyGameLayer
{
    // The frame time of the game layer's scene in seconds (LegacyFrameTime).
    float (*m_pfnFrameTime)() = nullptr;
    // Called with the level number before and after a level file is read,
    // and with -1 when the level is released (LevelImportHooks).
    void (*m_pfnLevelImport)(int a_iLevel) = nullptr;
    // Called when the level's data is released (LevelReleaseNotifications).
    void (*m_pfnLevelRelease)() = nullptr;
    // The level's new current sector, 0 when none (CurrentSectorNotification).
    void (*m_pfnCurrentSector)(int a_iSector) = nullptr;
    // Told 0 by the default game manager right after a requested level
    // change; the second argument is not used (LevelChangedNotification).
    void (*m_pfnLevelChanged)(int a_iValue, int a_iUnused) = nullptr;
    // The engine input the legacy input reads.
    IKInputBridge* m_pInputBridge = nullptr;
    // Sets vibration motor 0 (right, light) or 1 (left, heavy) of the
    // engine's first pad state, or of the shared neutral state when no pad
    // is connected, to a value from 0 to 1.
    void (*m_pfnSetPadMotor)(int a_iMotor, float a_fValue) = nullptr;
    // The legacy sound bridge: the game layer plays every legacy sound as
    // FMOD Studio events. Frees (stopping them at once) the instance records
    // the game layer gave a legacy sound object.
    void (*m_pfnReleaseSoundVoices)(CSSoundObject* a_pObject) = nullptr;
    // Binds a dictionary entry to its event (queued for the main thread when
    // called from another one) and drops the binding (and a queued request).
    void (*m_pfnBindSoundEntry)(CSSoundEntry* a_pEntry) = nullptr;
    void (*m_pfnUnbindSoundEntry)(CSSoundEntry* a_pEntry) = nullptr;
    // The main thread's per-frame pass over the queued bindings.
    void (*m_pfnProcessSoundBindings)() = nullptr;
    // Starts an object's sound with the loop flag, the object's value (passed
    // unchanged) and the start parameter; the per-frame update of an object's
    // instances; stopping them all (allowing the fade-out).
    void (*m_pfnStartSound)(CSSoundObject* a_pObject, bool a_bLoop, float a_fValue, float a_fStart) = nullptr;
    void (*m_pfnUpdateSound)(CSSoundObject* a_pObject) = nullptr;
    void (*m_pfnStopSound)(CSSoundObject* a_pObject) = nullptr;
    // Pauses every running instance (forgetting the others); unpauses them.
    void (*m_pfnPauseAllSounds)() = nullptr;
    void (*m_pfnUnpauseAllSounds)() = nullptr;
    // Position, forward, up and velocity, three floats each.
    void (*m_pfnSetListener)(const float* a_pPosition, const float* a_pForward, const float* a_pUp,
                             const float* a_pVelocity) = nullptr;
    // Voices by key (the line's sound object) and file name.
    void (*m_pfnStartSpeech)(const void* a_pKey, const char* a_pFileName) = nullptr;
    void (*m_pfnStopSpeech)(const void* a_pKey) = nullptr;
    // Music streams by slot and file name; the slot's volume (0 to 1); the
    // level music's volume moved towards a target by at most a step (the
    // frame time).
    void (*m_pfnStartStream)(int a_iSlot, const char* a_pName) = nullptr;
    void (*m_pfnStopStream)(int a_iSlot, const char* a_pName) = nullptr;
    void (*m_pfnReleaseStream)(int a_iSlot) = nullptr;
    void (*m_pfnSetStreamVolume)(int a_iSlot, float a_fVolume) = nullptr;
    // The timeline position (seconds) of a slot's stream: the largest float
    // once its sound has stopped, 0 before it plays. A slot's stream paused.
    float (*m_pfnStreamPosition)(int a_iSlot) = nullptr;
    void (*m_pfnPauseStream)(int a_iSlot) = nullptr;
    void (*m_pfnRampMusicVolume)(float a_fTarget, float a_fStep) = nullptr;
    // The level that has just been loaded starts its music (the game
    // manager's level number is read by the game layer).
    void (*m_pfnStartLevelMusic)() = nullptr;
    // Every legacy sound, stream, music and voice let go, with the queued
    // bindings: the level's data is unloaded or the game ends.
    void (*m_pfnReleaseAllSounds)() = nullptr;
    // A diagnostic text of the legacy game for a debug log (the game shows
    // none of them).
    void (*m_pfnDebugText)(const char* a_pText) = nullptr;
    // The legacy screen's brightness level (0 to 1) reached over the given
    // seconds (0: at once).
    void (*m_pfnScreenLevel)(float a_fLevel, float a_fSeconds) = nullptr;
    // The heroes beat an enemy of that kind (the achievements' enemy
    // statistics); reached through KLegacyEnemyBeaten.
    void (*m_pfnEnemyBeaten)(int a_iKind) = nullptr;
    // Whether the voice started under the key still plays (playing or
    // starting).
    bool (*m_pfnIsSpeechPlaying)(const void* a_pKey) = nullptr;
    // The localised text of a text number in the three subtitle windows (as
    // a first text: its display start time recorded); the windows hidden.
    void (*m_pfnShowSubtitle)(int a_iTextNumber, bool a_bFirst) = nullptr;
    void (*m_pfnHideSubtitles)() = nullptr;
    // The current level number (0-19) that picks the scenes started at a
    // level's start.
    int (*m_pfnCurrentLevelNumber)() = nullptr;
    // The engine bar windows that mirror the legacy cinematic bars, when the
    // game layer has them (m_pfnCinematicBarsExist answers true): their
    // colour (0-1 each), their size (a width factor of the screen and the
    // opening), their place (centre fractions of the screen), and the
    // cinematic request shown or withdrawn (the bars stay shown while
    // another request holds them).
    bool (*m_pfnCinematicBarsExist)() = nullptr;
    void (*m_pfnCinematicBarsColour)(float a_fRed, float a_fGreen, float a_fBlue, float a_fAlpha) = nullptr;
    void (*m_pfnCinematicBarsSize)(float a_fWidthFactor, float a_fOpening) = nullptr;
    void (*m_pfnCinematicBarsPlace)(float a_fCentreX, float a_fCentreY) = nullptr;
    void (*m_pfnCinematicBarsRequest)(bool a_bShown) = nullptr;
    // The engine window that mirrors the picture of the legacy picture bloc,
    // when the game layer has one: its colour (0-1 each) and whether it is
    // shown.
    void (*m_pfnCinematicPictureColour)(float a_fRed, float a_fGreen, float a_fBlue, float a_fAlpha) = nullptr;
    void (*m_pfnCinematicPictureShown)(bool a_bShown) = nullptr;
    // An activation request for the effect component of the engine entity
    // that mirrors a legacy object (a_pEntityCpnt, the object's mirror
    // component): a soldier's strike starts its effect.
    void (*m_pfnActivateEntityEffect)(void* a_pEntityCpnt) = nullptr;
};

// The one table.
KLegacyGameLayer& KGetLegacyGameLayer();

// Reads the frame time (0 without a reader).
float KLegacyFrameTime();

// Tells the game layer that an enemy of that kind was beaten. Without the
// entry the call is only counted (KLegacyUntoldEnemiesBeaten), so that a
// legacy game run without a game layer loses nothing silently.
void KLegacyEnemyBeaten(int a_iKind);
unsigned KLegacyUntoldEnemiesBeaten();

// The analog stick of the game layer's first pad: x grows to the right, y
// forwards (a stick pushed away from the player reads y > 0), each from -1
// to 1; and the factors by which the player's settings scale the stick's
// horizontal and vertical values.
struct KPadStick
{
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fHorizontalSensitivity = 1.0f;
    float m_fVerticalSensitivity = 1.0f;
};

// The game layer's input bridge: for each of eight contexts a table of
// engine input actions by position.
class IKInputBridge
{
public:
    virtual ~IKInputBridge() = default;
    // The context 0-7 of a legacy action dictionary, or -1 when it has none.
    virtual int GetContext(int a_iDictionaryIndex) = 0;
    virtual bool IsUnavailable(int a_iContext, int a_iPosition) = 0;
    // 0-255.
    virtual int GetValue(int a_iContext, int a_iPosition) = 0;
    // 0 or 255.
    virtual int IsPressed(int a_iContext, int a_iPosition) = 0;
    // Seconds since the engine action went down or last repeated.
    virtual float GetTimeSincePress(int a_iContext, int a_iPosition) = 0;
    // Appends a vibration event {start time, motor, duration (-1 until
    // stopped), strength 0-1}; nothing while no pad is connected.
    virtual void QueueVibration(int a_iMotor, float a_fDuration, float a_fStrength) = 0;
    // Removes the vibration events the legacy input queued and silences the
    // first pad's motors.
    virtual void DropVibration() = 0;
    // The first pad's analog stick; false (the record untouched) while the
    // bridge supplies none (no pad present).
    virtual bool GetPadStick(KPadStick& a_rStick) = 0;
};
