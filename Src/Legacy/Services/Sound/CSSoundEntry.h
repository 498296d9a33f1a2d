#pragma once

#include "Legacy/Services/Sound/CSSoundObject.h"

#include <cstdint>

class IKFile;

// One sound of a dictionary: its reference, its distance range (the FMOD
// event's minimum is the smaller value, its maximum the larger; the second
// is the range of a 2D sound's zone), its flags (bit 0 the zone is the
// sound object's box, bit 1 loop, rewritten by each start; bit 2 3D) and the
// path of its file, from which the game layer derives its FMOD event. The
// binding is the game layer's (made when the entry is read, dropped when it
// is destroyed), and so is the queued mark.
class CSSoundEntry
{
public:
    static constexpr std::uint8_t FlagBoxZone = 1u << 0;
    static constexpr std::uint8_t FlagLoop = 1u << 1;
    static constexpr std::uint8_t Flag3d = 1u << 2;
    static constexpr int NameCapacity = 259; // 258 characters and the terminator
    // The least bytes one stored entry takes.
    static constexpr int StoredSize = 32;

    CSSoundEntry() = default;
    CSSoundEntry(const CSSoundEntry&) = delete;
    CSSoundEntry& operator=(const CSSoundEntry&) = delete;
    // Asks the game layer to drop the binding, or the queued request to
    // bind it; the layer takes an entry it never bound (one bound by other
    // code, or a record refused before the entry was read) as nothing to do.
    ~CSSoundEntry();

    // Hands the entry to the game layer to bind (nothing without a layer).
    // Called once, after the entry was read.
    void OfferBinding();

    // Reads one stored entry (the reference read after it replaces the first
    // one). 0 when the record ends early or the name is longer than 258
    // characters.
    int Load(IKFile* a_pFile);
    // The stored form Load reads.
    int Save(IKFile* a_pFile) const;

    std::uint32_t m_uSoundRef = KSoundRef::None;
    float m_afRange[2] = {};
    std::uint8_t m_uFlags = 0;
    char m_acName[NameCapacity] = {};
    // Stored and not interpreted.
    std::uint32_t m_uTrailA = 0;
    std::uint16_t m_uTrailB = 0;
    std::uint32_t m_uTrailC = 0;
    std::uint8_t m_auTrailD[3] = {};
    // The game layer's binding (its event), or null.
    void* m_pBinding = nullptr;
    // Set while the entry waits in the game layer's binding queue; read and
    // written under that queue's lock only.
    std::uint8_t m_uBindingQueued = 0;
    // Set before the entry is handed to the game layer; written only on the
    // thread that read the entry, before the layer can see it.
    bool m_bOffered = false;
};
