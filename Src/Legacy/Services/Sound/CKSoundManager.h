#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CKSpeechManager.h"
#include "Legacy/Services/Sound/CSSoundObject.h"
#include "Legacy/Services/Sound/CSStreamPlayer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// What the sound module reads of the game around it; the legacy game loop
// fills it (every entry may be null: sector 0, nothing loading, not paused,
// no camera, no frames).
struct KSoundEnvironment
{
    // The level's current sector index and the sector it is loading (-2 for
    // none).
    int (*m_pfnCurrentSector)() = nullptr;
    int (*m_pfnLoadingSector)() = nullptr;
    // The game's pause bit.
    bool (*m_pfnGamePaused)() = nullptr;
    // The graphics module's current camera node.
    IKBaseClass* (*m_pfnCurrentCamera)() = nullptr;
    // The world position, at and up vectors of a legacy object's frame;
    // false when it has none.
    bool (*m_pfnObjectFrame)(IKBaseClass* a_pObject, float* a_pPosition, float* a_pAt, float* a_pUp) = nullptr;
};
KSoundEnvironment& KGetSoundEnvironment();

// What the listener follows.
struct CSSoundListener
{
    std::uint8_t m_uAttachKind = 0; // 1: follow the attached object
    std::uint8_t m_uFollowCamera = 0; // 1: follow the manager's listener object
    IKBaseClass* m_pAttached = nullptr;
    float m_afValues[2] = {};
    float m_afPosition[3] = {};
};

// The level's ambient zones, kept as read (twelve values each, in record
// order).
struct CSAmbientZones
{
    std::vector<std::array<float, 12>> m_vZones;
    std::uint32_t m_uValue = 0;
};

// The legacy sound module (0, 3): plays and stops sound objects through the
// game layer's routing, switches the sectors' ambient sounds, places the
// listener, runs the music streams and the speech and follows the game's
// pause. Main thread only.
//
// The routing's calls (start, update, stop) may play and stop objects, stop
// the manager or destroy it. The walks of the playing list (the update, the
// stop) visit the objects listed when the walk began that are still listed
// at their turn; one played meanwhile waits for the next walk; a manager
// destroyed by a call ends the walk.
class CKSoundManager : public IKModule
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(0, 3);
    static constexpr std::uint8_t NoSector = 254;
    static constexpr int NotLoading = -2;

    CKSoundManager();
    ~CKSoundManager() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKModule::IsKindOf(a_uClassWord);
    }
    // Empties the playing list, forgets the dictionaries and the listener
    // object, stops the streams and frees their names.
    void Clear() override;
    int GetClassCategory() const override { return 0; }
    int GetClassId() const override { return 3; }
    // Family 0x02 plays, 0x19 stops, object [bits 0-7] of the table.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    int DeclareSave(int a_iKind) override;
    // Writes what Load reads.
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    void Start() override;
    void Restart() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void Update(IKTime* a_pTime) override;
    int Init(void* a_pStartParams) override;
    void Shutdown() override;
    void BeginFrame(IKTime*) override;
    void EndFrame(IKTime*) override;
    void ReleaseLevel() override;

    // The update with the time mode (0 running, 1 paused, 2 stopped) and the
    // frame time in seconds.
    void UpdateMode(int a_iMode, float a_fFrameTime);
    // Marks music stream 0-2 paused and pauses its playing event (nothing
    // for another number or without a stream player).
    void PauseStream(int a_iStream);

    // 0, playing nothing, for none, a dictionary at or past the count or
    // missing, an entry at or past its count, or a sector dictionary other
    // than the current sector's; else starts the object and answers 1.
    int PlaySound(CSSoundObject* a_pObject, bool a_bLoop, float a_fStart, bool a_bEntryLoop, float a_fVolume);
    void StopSound(CSSoundObject* a_pObject);
    // The object's volume (the value handed to the routing), the routing
    // told again while the object plays. Nothing for none.
    void SetVolume(CSSoundObject* a_pObject, float a_fVolume);
    // The object's pitch (1 plays the sound as it is), the routing told
    // again while the object plays. Nothing for none.
    void SetPitch(CSSoundObject* a_pObject, float a_fPitch);
    int StopSoundByRef(std::uint32_t a_uSoundRef);
    // Object [index] of the table; nothing past the count.
    void PlaySoundObject(std::uint32_t a_uIndex);
    void StopSoundObject(std::uint32_t a_uIndex);
    void AttachSoundObject(CSSoundObject* a_pObject, IKBaseClass* a_pAttached);
    void SetSoundObjectPosition(CSSoundObject* a_pObject, const float* a_pPosition);
    void SetSoundObjectStartParameter(float a_fValue, CSSoundObject* a_pObject);
    bool UpdateSoundObject(CSSoundObject* a_pObject);
    bool IsSoundObjectPlaying(const CSSoundObject* a_pObject) const;
    void SetEffectsVolume(float a_fVolume) { m_fEffectsVolume = a_fVolume; }
    // The game's settings: the effects volume, also written into every
    // object of the sound-object table that follows it (flag bit 0); the
    // music volume, by which the stream player scales its slots; the third
    // player's volume.
    void ApplyEffectsVolume(float a_fVolume);
    // The volume of every object that follows the effects volume, the
    // effects volume itself unchanged (the options let the player hear the
    // music and third volumes on those objects).
    void SetFollowersVolume(float a_fVolume);
    void SetMusicVolume(float a_fVolume);
    // The music ducked to the stream player's stored duck level over its
    // stored duck time; restored over a time, only while it is ducked.
    // Nothing without the stream player.
    void DuckMusic();
    void RestoreMusic(float a_fTime);
    void SetThirdVolume(float a_fVolume) { m_fThirdVolume = a_fVolume; }
    float GetThirdVolume() const { return m_fThirdVolume; }
    void SetListenerValueA(float a_fValue) { m_pListener->m_afValues[0] = a_fValue; }
    void SetListenerValueB(float a_fValue) { m_pListener->m_afValues[1] = a_fValue; }
    void SetListenerMode(std::uint8_t a_uMode) { m_pListener->m_uAttachKind = m_pListener->m_uFollowCamera = a_uMode; }
    void AttachListener(IKBaseClass* a_pObject);

    // The entry of a sound reference, or null (none, a dictionary at or past
    // the count or missing, an entry at or past its count).
    CSSoundEntry* FindEntry(std::uint32_t a_uSoundRef) const;
    std::uint8_t GetLastSector() const { return m_uLastSector; }
    bool IsPaused() const { return m_uPaused != 0; }
    const std::vector<CSSoundObject*>& GetPlayingList() const { return m_vpPlaying; }

    std::unique_ptr<CSSoundListener> m_pListener;
    std::unique_ptr<CSAmbientZones> m_pZones;
    float m_fEffectsVolume = 1.0f;
    float m_fThirdVolume = 1.0f;
    CKSoundDictionaryID* m_pTable = nullptr;
    std::vector<CKSoundDictionary*> m_vDictionaries;
    IKBaseClass* m_pListenerObject = nullptr;
    CSStreamPlayer* m_pStreamPlayer = nullptr;
    CKSpeechManager* m_pSpeech = nullptr;
    std::uint32_t m_uKept = 0;

private:
    void RemovePlaying(std::size_t a_uIndex);
    // Takes a listed object off the list (nothing when it is not listed).
    void RemovePlaying(const CSSoundObject& a_rObject);
    // The list emptied without touching the objects.
    void ForgetPlaying();
    int CurrentSector() const;

    std::vector<CSSoundObject*> m_vpPlaying;
    std::uint8_t m_uLastSector = NoSector;
    std::uint8_t m_uBusy = 0;
    std::uint8_t m_uPaused = 0;
    oCLifeAnchor m_oLife;
    // Ends when the level's lists (the playing list, the table) are dropped
    // (Clear, Load) and with the manager: the walks over them end then.
    oCLifeAnchor m_oPlayingList;
};
