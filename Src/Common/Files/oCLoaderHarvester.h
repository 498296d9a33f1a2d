#pragma once

#include "Common/Files/oIClassInfoHarvester.h"
#include "Kernel/Text/oCTString.h"

class oISerializer;
struct oSClassRenameContext;

// What the loaders' class checks share: the object's FixupClassName may skip
// classes of the object's chain (they pass unchecked) or end the check (the
// rest of the chain passes unchecked). A check supplies the comparison of one
// class of the chain with its stored class.
class oCLoaderHarvester : public oIClassInfoHarvester
{
public:
    // Skipped classes and those after the end of the check pass; every other
    // class goes to HarvestStoredClass.
    bool HarvestClass(const char* a_szName, std::uint32_t a_uId, std::uint32_t a_uMajor,
                      std::uint32_t a_uMinor) final;

protected:
    oCLoaderHarvester(oISerializer& a_rLoader, oISerializable* a_pObject) : m_rLoader(a_rLoader), m_pObject(a_pObject)
    {
    }

    virtual bool HarvestStoredClass(const char* a_szName, std::uint32_t a_uId, std::uint32_t a_uMajor,
                                    std::uint32_t a_uMinor) = 0;
    // Asks the object's FixupClassName about a_rContext, handing it the
    // loader and the skip count and taking the skip count back; false when
    // the hook refuses the object.
    bool AskFixupClassName(oSClassRenameContext& a_rContext);
    // Ends the check: the rest of the chain passes unchecked.
    void EndCheck() { m_bDone = true; }
    static bool IsSameName(const oCTString<char>& a_rStored, const char* a_szName);

    oISerializer& m_rLoader;

private:
    oISerializable* m_pObject;
    bool m_bDone = false;
    std::int32_t m_iSkipCount = 0;
};
