#pragma once

#include "Legacy/Services/IKLife.h"

#include <cstdint>

// A bundle of lives (12, 3; class word 204): the life of one group of hooks
// and two lists of its hooks' lives (linked through each life's own link),
// kept by the life service in its list of bundles (by priority, highest
// first).
//
// Level record (every kind alike): next bundle, priority (1 byte), group
// life, first-list head and second-list head (references), 17 bytes.
class CKBundle : public IKUpdatable
{
public:
    static constexpr int Category = 12;
    static constexpr int ClassId = 3;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int RecordSize = 17;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKUpdatable::IsKindOf(a_uClassWord);
    }
    // Forgets its lives (they belong to their hooks).
    void Clear() override;
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    // Kinds 4-6 reach the group life and every life of both lists; other
    // kinds register the bundle first. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    // 1; 0 when the file ends inside the record.
    int Load(IKFile* a_pFile, int a_iKind) override;
    // 0 when the bundle list or a life list loops.
    int Prepare(int a_iKind) override;
    std::uint8_t GetStorageMode() const override { return KStorageSectorsFollow; }
    // The group life and every life of the first list.
    void Start() override;
    void Restart() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    // The group life (unless asleep or frozen), then each life of the first
    // list that is not frozen, in list order.
    void Update(IKTime* a_pTime) override;

    // Whether either list holds the life.
    bool HoldsLife(const IKLife* a_pLife) const;

    CKBundle* m_pNextBundle = nullptr;
    std::uint8_t m_uPriority = 0;
    IKLife* m_pGroupLife = nullptr;
    IKLife* m_pFirstLives = nullptr;
    IKLife* m_pSecondLives = nullptr;
};
