#pragma once

#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdint>
#include <vector>

class IKBaseClass;
class IKFile;

// The 32-bit sound reference: bits 24-31 the dictionary (0 the level-wide
// sounds, k the sounds of sector k), bits 0-23 the entry in it.
namespace KSoundRef
{
constexpr std::uint32_t None = 0xFDFFFFFFu;
constexpr std::uint32_t Dictionary(std::uint32_t a_uRef) { return a_uRef >> 24; }
constexpr std::uint32_t Entry(std::uint32_t a_uRef) { return a_uRef & 0xFFFFFFu; }
} // namespace KSoundRef

// A placed or owned sound: which sound, where, how loud, in which zone. The
// game layer's routing keeps the FMOD instances it started for the object in
// its instance list (records it creates and frees; opaque here) and the
// object's playing and suspended bits.
class CSSoundObject
{
public:
    // Its volume follows the effects volume of the game's settings.
    static constexpr std::uint32_t FlagFollowsEffects = 1u << 0;
    static constexpr std::uint32_t FlagPlaying = 1u << 1;
    static constexpr std::uint32_t FlagSuspended = 1u << 2;
    static constexpr std::uint32_t FlagAmbient = 1u << 3;
    static constexpr std::uint32_t FlagAttached = 1u << 4;
    static constexpr std::uint32_t FlagHeldPaused = 1u << 5;
    static constexpr std::uint32_t InstanceGrowth = 10;

    CSSoundObject() { m_vpInstances.reserve(InstanceGrowth); }
    CSSoundObject(const CSSoundObject&) = delete;
    CSSoundObject& operator=(const CSSoundObject&) = delete;
    // Frees the instance records through the routing.
    ~CSSoundObject();

    // Appends an instance record (the list grows by 10 places when full) and
    // answers it.
    void* AddInstance(void* a_pRecord);
    std::uint32_t GetInstanceCount() const { return std::uint32_t(m_vpInstances.size()); }
    void* GetInstance(std::uint32_t a_uIndex) const
    {
        return a_uIndex < m_vpInstances.size() ? m_vpInstances[a_uIndex] : nullptr;
    }
    // Stops every instance at once and frees the records (the routing's
    // release); the list is empty afterwards.
    void ReleaseInstances();
    // The routing's stop, the playing and suspended bits cleared, then the
    // release.
    void StopAndRelease();
    // The position the sound plays at: an attached object's frame (flag bit
    // 4, through the sound environment), else the followed position when
    // the game layer gave one, else the stored position.
    void GetPosition(float a_afOut[3]) const;
    bool IsPlaying() const { return (m_uFlags & FlagPlaying) != 0; }

    // The stored form (reference, flags, object reference or position, the
    // four values, the zone box), without the present and the loop byte;
    // 1 on success.
    int Save(IKFile* a_pFile) const;
    // Reads the stored form and the loop byte; the playing and suspended
    // bits are cleared. 0 when the record ends early.
    int Load(IKFile* a_pFile);

    std::uint32_t m_uSoundRef = KSoundRef::None;
    IKBaseClass* m_pAttached = nullptr;
    float m_afPosition[3] = {};
    float m_fGain = 1.0f;
    // The value handed unchanged to the routing's start.
    float m_fVolume = 1.0f;
    float m_afStartParameters[2] = {};
    // max x, y, z, min x, y, z.
    float m_afZone[6] = {15.0f, 15.0f, 15.0f, -15.0f, -15.0f, -15.0f};
    std::uint32_t m_uFlags = 0;
    std::uint8_t m_uLoop = 0;
    // Three floats the game layer keeps current for an attached object, or
    // null.
    const float* m_pFollowedPosition = nullptr;
    // The pitch set on the object (CKSoundManager::SetPitch; 1 the sound as
    // it is); the routing's start takes the pitch it is handed. Not part of
    // the stored form.
    float m_fPitch = 1.0f;
    std::vector<void*> m_vpInstances;
    // The object's place in the sound manager's playing list: it ends each
    // time the object leaves the list (and with the object), so that the
    // manager's walks of the list pass over an object stopped meanwhile.
    oCLifeAnchor m_oPlayingPlace;
};
