#pragma once

#include "Legacy/Core/IKBaseClass.h"

// A player record of the legacy game (12, 96; class word 6156): the
// progress kept in the game-progress save (kind 5). Bit n of the progress
// flags records that checkpoint save slot n holds data; the restore mark
// tells that the record keeps the game in progress (the game manager sets
// it on the record it copies player 0 into).
class IKPlayer : public IKSerializable
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, 96);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 96; }
    std::uint8_t GetStorageMode() const override { return KStorageFoundByQuery; }
    // Kinds 0, 4, 5 and 6: registers itself with the saving manager as its
    // own owner. 1.
    int DeclareSave(int a_iKind) override;
    // Kind 5: the progress flags (4 bytes) then the restore mark. 1.
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    // Takes over the other record's state.
    virtual void CopyFrom(const IKPlayer& a_rOther) = 0;
    // Back to the state of a new game.
    virtual void Restart() = 0;

    std::uint32_t m_uProgressFlags = 0;
    std::uint8_t m_uRestoreMark = 0;
};
