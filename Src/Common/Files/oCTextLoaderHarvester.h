#pragma once

#include "Common/Files/oCLoaderHarvester.h"

// The class check of text files before version 1.10, where the object line
// holds the stored chain: "Name[id](major.minor)" per class, most derived
// first, the id optional, one separator character after each class.
class oCTextLoaderHarvester : public oCLoaderHarvester
{
public:
    oCTextLoaderHarvester(oISerializer& a_rLoader, oISerializable* a_pObject, const char* a_pText,
                          const char* a_pEnd)
        : oCLoaderHarvester(a_rLoader, a_pObject), m_pPos(a_pText), m_pEnd(a_pEnd)
    {
    }

protected:
    bool HarvestStoredClass(const char* a_szName, std::uint32_t a_uId, std::uint32_t a_uMajor,
                            std::uint32_t a_uMinor) override;

private:
    const char* m_pPos;
    const char* m_pEnd;
};
