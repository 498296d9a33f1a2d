#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IKFile;
class IKTime;

// One music stream slot.
struct CSStreamSlot
{
    static constexpr std::uint32_t FlagPlaying = 1u << 0;
    static constexpr std::uint32_t FlagStartRequested = 1u << 1;
    static constexpr std::uint32_t FlagFading = 1u << 2;
    static constexpr std::uint32_t FlagFadingOut = 1u << 3;
    static constexpr std::uint32_t FlagFadingIn = 1u << 4;
    static constexpr std::uint32_t FlagMarkerA = 1u << 5;
    static constexpr std::uint32_t FlagChain = 1u << 7;
    static constexpr std::uint32_t FlagInUse = 1u << 8;
    // Kept open while idle: a stream held for the whole of a dialogue or a
    // scene (such a slot makes the music "busy").
    static constexpr std::uint32_t FlagKeepOpen = 1u << 9;
    static constexpr std::uint32_t FlagJustStarted = 1u << 10;
    static constexpr std::uint32_t FlagMarkerB = 1u << 12;

    std::uint32_t m_uStream = 0;
    float m_fTarget = 0.0f;
    float m_fCurrent = 0.0f;
    float m_fLimit = 0.0f;
    // Volume units per second; 100,000 is an immediate change.
    float m_fSpeed = 0.0f;
    std::uint32_t m_uNext = 0;
    float m_fStarted = 0.0f;
    std::uint32_t m_uFlags = 0;
    std::uint32_t m_uMode = 0;
    std::string m_sName;
    // Set by PauseSlot (its stream's sound is paused).
    bool m_bPaused = false;
};

// The music streams: three slots and a queued one (slot 3), each playing one
// named stream through the game layer's routing, fading in and out,
// chaining to a next stream when a fade ends and ducked while speech is
// heard. Main thread only.
class CSStreamPlayer
{
public:
    static constexpr int SlotCount = 3;
    static constexpr int QueuedSlot = 3;
    static constexpr float ImmediateSpeed = 100000.0f;
    static constexpr float EndVolume = 0.01f;
    static constexpr std::size_t NameCapacity = 10000; // 9,999 characters and the terminator

    struct oSName
    {
        std::uint32_t m_uValue = 0;
        std::string m_sName;
    };

    CSStreamPlayer() = default;
    CSStreamPlayer(const CSStreamPlayer&) = delete;
    CSStreamPlayer& operator=(const CSStreamPlayer&) = delete;

    // The name table, then a dropped value, the duck level and time; the
    // queued slot's flags and the three further values are cleared. 0 for a
    // damaged record (a count the record cannot hold, a name over 9,999
    // characters, an early end).
    int LoadNames(IKFile* a_pFile);
    // Writes what LoadNames reads.
    int SaveNames(IKFile* a_pFile) const;

    // The per-frame update; nothing in time mode 1.
    void Update(IKTime* a_pTime);
    // The same with the time mode and the frame time given.
    void Advance(int a_iMode, float a_fFrameTime);

    void StopAll();
    void Release();
    // Release, and the name table freed.
    void Destroy();
    void StopSlot(int a_iSlot);
    void StopSlotStream(int a_iSlot);
    bool IsSlotPlaying(int a_iSlot) const;
    // Whether one of the three slots is in use and kept open.
    bool IsAnySlotBusy() const;
    void ReleaseSlot(int a_iSlot);
    void StartRequested();
    void CopySlot(int a_iSource, int a_iDestination);

    // Fades a slot up to a volume over a time (at once for 0 or less); the
    // limit is scaled by the duck level while ducked. Nothing for a volume
    // below the slot's current one.
    void FadeTo(float a_fVolume, float a_fTime, int a_iSlot);
    // Starts stream a_uStream of the name table in a slot (requested, the
    // start comes with the next update); slot 3 fills the queued slot; a
    // fading slot takes it as its next stream.
    void PlayInSlot(std::uint32_t a_uStream, int a_iSlot);
    // The first free slot, reset, holding the stream and the mode and named
    // after the level's stream file; 255 when every slot is in use.
    int AllocateSlot(std::uint32_t a_uStream, std::uint32_t a_uMode);
    // Marks a slot paused and pauses its stream's sound; nothing outside
    // slots 0-2.
    void PauseSlot(int a_iSlot);
    // Fades a slot in use down to a volume over a time (at once for 0 or
    // less); a slot fading in that has not started yet starts first, at 0.
    // A fade to 0 ends the slot (its stream stops) once it is reached.
    void FadeOut(int a_iSlot, float a_fVolume, float a_fTime);
    // FadeOut of one slot and FadeTo of another over the same time.
    void CrossFade(float a_fVolumeOut, int a_iSlotOut, int a_iSlotIn, float a_fVolumeIn, float a_fTime);
    // Every slot in use that has not started playing and is not kept open
    // is stopped and freed; the queued slot is freed.
    void ReleaseIdle();
    // A slot's stream position in seconds: its sound's timeline while it
    // plays (0 before it starts, or without a game layer entry), the largest
    // float once its sound stopped or the slot was freed; 0 for a slot
    // outside 0-2.
    float Position(int a_iSlot) const;
    // The length of a stream in seconds: the name table's value of the
    // stream, read as a float (0 past the table).
    float StreamLength(std::uint32_t a_uStream) const;
    void Duck(float a_fLevel, float a_fTime);
    // The music volume of the game's settings (0 to 1): every slot's volume
    // is scaled by it when it is handed to the game layer.
    void SetMusicVolume(float a_fVolume);
    float GetMusicVolume() const { return m_fMusicVolume; }
    void Unduck(float a_fTime);

    // What AllocateSlot names its slot after.
    void SetLevel(const std::string& a_rDataFolder, int a_iLevel)
    {
        m_sDataFolder = a_rDataFolder;
        m_iLevel = a_iLevel;
    }
    const CSStreamSlot& GetSlot(int a_iSlot) const { return m_aSlots[a_iSlot]; }
    CSStreamSlot& GetSlot(int a_iSlot) { return m_aSlots[a_iSlot]; }
    const std::vector<oSName>& GetNames() const { return m_vNames; }

    std::uint8_t m_uDucked = 0;
    std::uint8_t m_uDuckedBefore = 0;
    float m_fDuckLevel = 0.3f;
    float m_fDuckTime = 1.5f;
    std::uint32_t m_auFurther[3] = {};

private:
    float m_fMusicVolume = 1.0f;
    void EndSlot(int a_iSlot);
    void SetVolume(int a_iSlot, float a_fVolume) const;

    CSStreamSlot m_aSlots[SlotCount + 1];
    std::vector<oSName> m_vNames;
    std::string m_sDataFolder;
    int m_iLevel = 0;
};
