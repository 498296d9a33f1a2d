#pragma once

#include "Legacy/Core/IKBaseClass.h"

#include <cstdint>
#include <vector>

// A legacy sound dictionary (9, 3) in its least form: its entries.
class CKSoundDictionary : public IKSerializable
{
public:
    struct oSEntry
    {
        float m_fRangeA = 0.0f;
        float m_fRangeB = 0.0f;
        std::uint8_t m_uFlags = 0; // bit 1 written by the voice start, bit 2 a 3D sound
    };

    void Clear() override { m_vEntries.clear(); }
    int GetClassCategory() const override { return 9; }
    int GetClassId() const override { return 3; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }

    std::vector<oSEntry> m_vEntries;
};

// A playing legacy sound in its least form: its sound reference (bits 24-31
// the dictionary, bits 0-23 the entry; 0xFDFFFFFF none), the game layer's
// voices (opaque here; the list grows by 10 at a time), its state flags and
// its position (the followed node's when it follows one). When it ends, the
// game layer's release call (KLegacyGameLayer) frees its voices.
class CKSoundObject
{
public:
    static constexpr std::uint32_t kuNoSound = 0xFDFFFFFFu;
    static constexpr std::uint32_t kuFlagPlaying = 1u << 1;
    static constexpr std::uint32_t kuFlagStopRequested = 1u << 5;

    CKSoundObject() { m_vpVoices.reserve(10); }
    CKSoundObject(const CKSoundObject&) = delete;
    CKSoundObject& operator=(const CKSoundObject&) = delete;
    ~CKSoundObject();

    // Appends a voice, growing the list by 10 places when it is full.
    void AddVoice(void* a_pVoice);
    void GetPosition(float a_afOut[3]) const;

    std::uint32_t m_uSoundRef = kuNoSound;
    std::vector<void*> m_vpVoices;
    std::uint32_t m_uFlags = 0;
    const float* m_pFollowedPosition = nullptr; // three floats, or null
    float m_afPosition[3] = {};
};

// The legacy sound module (0, 3) in its least form: a recording stand-in
// (KCallRecord, "Sound.<operation>") with its table of dictionaries.
class CKSoundManager : public IKModule
{
public:
    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == KMakeClassWord(0, 3) || IKModule::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassCategory() const override { return 0; }
    int GetClassId() const override { return 3; }
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    void Start() override;
    void Restart() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void Update(IKTime*) override;
    // 1; 0 while s_bFailInit is set.
    int Init(void* a_pStartParams) override;
    void Shutdown() override;
    void BeginFrame(IKTime*) override;
    void EndFrame(IKTime*) override;
    void ReleaseLevel() override;

    // The entry of a sound reference: null for 0xFDFFFFFF, a dictionary
    // index at or beyond the count, a missing dictionary or an entry index
    // at or beyond its count.
    CKSoundDictionary::oSEntry* FindEntry(std::uint32_t a_uSoundRef) const;

    std::vector<CKSoundDictionary*> m_vDictionaries;

    static inline bool s_bFailInit = false;
};
