#pragma once

#include "Common/Files/oIClassInfoHarvester.h"
#include "Common/Kernel/oCTString.h"

class oISerializer;

// The class check of binary files before version 1.10, where each object
// record holds its stored chain: per class a string "ClassName", from format
// minor 5 a u32 id (0 when none), then u32 major and u32 minor. One stored
// class is read per class of the object's chain.
class oCBinaryLoaderHarvester : public oIClassInfoHarvester
{
public:
    oCBinaryLoaderHarvester(oISerializer& a_rLoader, oISerializable* a_pObject)
        : m_rLoader(a_rLoader), m_pObject(a_pObject)
    {
    }

    bool HarvestClass(const char* a_szName, std::uint32_t a_uId, std::uint32_t a_uMajor,
                      std::uint32_t a_uMinor) override;

private:
    oISerializer& m_rLoader;
    oISerializable* m_pObject;
    bool m_bDone = false;
    std::int32_t m_iSkipCount = 0;
    oCTString<char> m_sStoredName;
};
