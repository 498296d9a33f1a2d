#pragma once

#include "Legacy/Core/IKBaseClass.h"

// A player of the legacy game (12, 96; class word 6156): the progress kept
// in the game-progress save (kind 5). Bit n of the progress flags records
// that checkpoint save slot n holds data.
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
    // Kind 5: the progress flags (4 bytes) then the progress byte. 1.
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    virtual void CopyFrom(const IKPlayer& a_rOther) = 0;
    virtual void Reset() = 0;

    std::uint32_t m_uProgressFlags = 0;
    std::uint8_t m_uProgressByte = 0;
};
