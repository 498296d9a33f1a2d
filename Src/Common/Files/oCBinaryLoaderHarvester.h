#pragma once

#include "Common/Files/oCLoaderHarvester.h"
#include "Kernel/Text/oCTString.h"

// The class check of binary files before version 1.10, where each object
// record holds its stored chain: per class a string "ClassName", from format
// minor 5 a u32 id (0 when none), then u32 major and u32 minor. One stored
// class is read per class of the object's chain.
class oCBinaryLoaderHarvester : public oCLoaderHarvester
{
public:
    oCBinaryLoaderHarvester(oISerializer& a_rLoader, oISerializable* a_pObject)
        : oCLoaderHarvester(a_rLoader, a_pObject)
    {
    }

protected:
    bool HarvestStoredClass(const char* a_szName, std::uint32_t a_uId, std::uint32_t a_uMajor,
                            std::uint32_t a_uMinor) override;

private:
    oCTString<char> m_sStoredName;
};
