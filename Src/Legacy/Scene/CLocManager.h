#pragma once

#include "Legacy/Core/IKBaseClass.h"

// The legacy localisation manager (12, 59) in its least form: a recording
// stand-in that holds no texts; its records in the localisation files are
// skipped by their end offsets.
class CLocManager : public IKSerializable
{
public:
    void Clear() override;
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 59; }
    std::uint8_t GetStorageMode() const override { return KStorageFoundByQuery; }
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    // Frees the texts of the level.
    void ReleaseLevelTexts();
};
