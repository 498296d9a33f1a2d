#pragma once

#include "Common/Files/oIClassInfoHarvester.h"

class oISerializer;

// The class check of text files before version 1.10, where the object line
// holds the stored chain: "Name[id](major.minor)" per class, most derived
// first, the id optional, one separator character after each class.
class oCTextLoaderHarvester : public oIClassInfoHarvester
{
public:
    oCTextLoaderHarvester(oISerializer& a_rLoader, oISerializable* a_pObject, const char* a_pText,
                          const char* a_pEnd)
        : m_pPos(a_pText), m_pEnd(a_pEnd), m_rLoader(a_rLoader), m_pObject(a_pObject)
    {
    }

    bool HarvestClass(const char* a_szName, std::uint32_t a_uId, std::uint32_t a_uMajor,
                      std::uint32_t a_uMinor) override;

private:
    const char* m_pPos;
    const char* m_pEnd;
    oISerializer& m_rLoader;
    oISerializable* m_pObject;
    bool m_bDone = false;
    std::int32_t m_iSkipCount = 0;
};
