#pragma once

#include "Legacy/Core/IKBaseClass.h"

#include <map>
#include <string>

// The legacy localisation manager (12, 59) in its least form: a recording
// stand-in that holds no texts; its records in the localisation files are
// skipped by their end offsets. It keeps the named parameters that texts
// would show.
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
    // A named number that texts show; 0 when never set.
    void SetParameter(const char* a_pName, int a_iValue);
    int GetParameter(const char* a_pName) const;

private:
    std::map<std::string, int> m_oParameters;
};
