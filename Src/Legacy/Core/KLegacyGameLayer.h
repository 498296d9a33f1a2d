#pragma once

// What the legacy engine reaches of the game layer above it: one call table
// that the game layer fills when it starts the legacy game and clears when it
// stops it. The legacy engine never includes a game-layer header. Every
// entry may be null (nothing is told, the frame time reads 0).
//
// The current-sector notification comes from the sector loader's thread
// when a sector is streamed in; the other calls come from the main thread.

class IKInputBridge;

class CKSoundObject;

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
    // Frees the voices the game layer gave a legacy sound object, when the
    // object ends.
    void (*m_pfnReleaseSoundVoices)(CKSoundObject* a_pObject) = nullptr;
};

// The one table.
KLegacyGameLayer& KGetLegacyGameLayer();

// Reads the frame time (0 without a reader).
float KLegacyFrameTime();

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
};
