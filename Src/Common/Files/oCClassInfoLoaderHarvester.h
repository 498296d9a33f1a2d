#pragma once

#include "Common/Files/oIClassInfoHarvester.h"

class oISerializer;

// The class check against a loader's class table (files from version 1.10):
// the stored chain starts at the entry of the object's stored class index and
// follows the parent ids. A stored chain longer than the object's is fine
// (its extra bases are never visited); a shorter one fails unless the
// object's FixupClassName skips or ends the check.
class oCClassInfoLoaderHarvester : public oIClassInfoHarvester
{
public:
    oCClassInfoLoaderHarvester(oISerializer& a_rLoader, oISerializable* a_pObject, std::uint32_t a_uFirstId)
        : m_rLoader(a_rLoader), m_pObject(a_pObject), m_uExpectedId(a_uFirstId)
    {
    }

    bool HarvestClass(const char* a_szName, std::uint32_t a_uId, std::uint32_t a_uMajor,
                      std::uint32_t a_uMinor) override;
    // Whether the object's FixupClassName was asked: only a check without it
    // depends on nothing but the class and the stored entry.
    bool UsedHook() const { return m_bUsedHook; }

private:
    oISerializer& m_rLoader;
    oISerializable* m_pObject;
    bool m_bDone = false;
    bool m_bUsedHook = false;
    std::int32_t m_iSkipCount = 0;
    std::uint32_t m_uExpectedId;
};
