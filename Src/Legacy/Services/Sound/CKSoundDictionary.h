#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Services/Sound/CSSoundEntry.h"
#include "Legacy/Services/Sound/CSSoundObject.h"

#include <cstdint>
#include <memory>

// The sounds of one part of a level (9, 3): dictionary 0 the level-wide
// sounds, dictionary k those of sector k. Each entry read is bound to its
// FMOD event by the game layer.
class CKSoundDictionary : public IKSerializable
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(9, 3);
    static constexpr std::uint8_t NoContent = 0xFD;
    // The library chunk that may follow the entries; it is skipped.
    static constexpr std::uint32_t TrailingChunk = 0x809;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    // Destroys the entries (each drops its binding).
    void Clear() override;
    int GetClassCategory() const override { return 9; }
    int GetClassId() const override { return 3; }
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    // The dictionary byte, then (unless it is 0xFD: an empty dictionary) the
    // entries, each bound as it is read, then a trailing 0x809 chunk is
    // skipped. 0 for a damaged record: a count the record cannot hold, an
    // entry that ends early or names more than 258 characters.
    int Load(IKFile* a_pFile, int a_iKind) override;

    // The entry, or null when the index is not below the count.
    CSSoundEntry* GetEntry(std::uint32_t a_uIndex) const
    {
        return a_uIndex < m_uCount ? &m_pEntries[a_uIndex] : nullptr;
    }
    std::uint32_t GetCount() const { return m_uCount; }
    // Replaces the entries with a count of empty ones (not bound).
    void Resize(std::uint32_t a_uCount);

    std::uint8_t m_uDictionary = NoContent;

private:
    std::unique_ptr<CSSoundEntry[]> m_pEntries;
    std::uint32_t m_uCount = 0;
};

// The level's placed sound objects (9, 4).
class CKSoundDictionaryID : public IKSerializable
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(9, 4);
    // The least bytes one stored object takes (its present byte).
    static constexpr int StoredSize = 1;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    // Stops and releases every object's instances and frees the objects.
    void Clear() override;
    int GetClassCategory() const override { return 9; }
    int GetClassId() const override { return 4; }
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    // The count, then per object a present byte and, when it is 1, the
    // object. Objects not present stay inert ambient objects without sound.
    // 0 for a damaged record.
    int Load(IKFile* a_pFile, int a_iKind) override;

    // The object, or null past the count.
    CSSoundObject* GetObject(std::uint32_t a_uIndex) const
    {
        return a_uIndex < m_uCount ? &m_pObjects[a_uIndex] : nullptr;
    }
    std::uint32_t GetCount() const { return m_uCount; }
    // Replaces the objects with a count of default ones (reference none,
    // ambient).
    void Resize(std::uint32_t a_uCount);

private:
    std::unique_ptr<CSSoundObject[]> m_pObjects;
    std::uint32_t m_uCount = 0;
};
