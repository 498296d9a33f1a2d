#pragma once

#include "Common/Files/oCLoaderHarvester.h"

// The class check against a loader's class table (files from version 1.10):
// the stored chain starts at the entry of the object's stored class index and
// follows the parent ids. A stored chain longer than the object's is fine
// (its extra bases are never visited); a shorter one fails unless the
// object's FixupClassName skips or ends the check.
class oCClassInfoLoaderHarvester : public oCLoaderHarvester
{
public:
    oCClassInfoLoaderHarvester(oISerializer& a_rLoader, oISerializable* a_pObject, std::uint32_t a_uFirstId)
        : oCLoaderHarvester(a_rLoader, a_pObject), m_uExpectedId(a_uFirstId)
    {
    }

    // Whether the object's FixupClassName was asked: only a check without it
    // depends on nothing but the class and the stored entry.
    bool UsedHook() const { return m_bUsedHook; }

protected:
    bool HarvestStoredClass(const char* a_szName, std::uint32_t a_uId, std::uint32_t a_uMajor,
                            std::uint32_t a_uMinor) override;

private:
    bool m_bUsedHook = false;
    std::uint32_t m_uExpectedId;
};
