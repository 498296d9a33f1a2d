#pragma once

#include "Kernel/Text/oCTString.h"
#include "Kernel/Hash/oHash.h"

#include <cstddef>
#include <cstdint>

class oISerializer;

// A name and its 32-bit hash (oStringHash of the name; 0 for the empty name),
// kept side by side so lookups compare hashes and messages show the text.
// Saved forms hold the name only; the hash is recomputed when it is read.
class oCHashId
{
public:
    oCHashId() = default;
    template<std::size_t N>
    oCHashId(const char (&a_Literal)[N])
    {
        SetNameString(oSStringRef(a_Literal));
    }
    explicit oCHashId(const oSStringRef& a_Name) { SetNameString(a_Name); }

    // Hash first, then the name.
    void SetNameString(const oSStringRef& a_Name);
    // Both parts as given, the hash not checked against the name: for stored
    // forms that keep the hash beside the name and are read back unchanged.
    void SetHashAndName(uint32_t a_uHash, const oSStringRef& a_Name)
    {
        m_uHash = a_uHash;
        m_sName.Assign(a_Name);
    }
    const oCString& GetNameString() const { return m_sName; }
    uint32_t GetHash() const { return m_uHash; }

    // The name through the serializer; a load recomputes the hash.
    bool Serialize(oISerializer& a_rSerializer);

    bool operator==(const oCHashId& a_rOther) const { return m_uHash == a_rOther.m_uHash; }

private:
    uint32_t m_uHash = 0;
    oCString m_sName;
};

// The same for names compared without regard to case: the hash is
// oStringHashNoCase(name, oHASH_NOCASE), so "Abc" and "abc" hash alike while
// each keeps its own text.
class oCHashIdNoCase
{
public:
    oCHashIdNoCase() = default;
    template<std::size_t N>
    oCHashIdNoCase(const char (&a_Literal)[N])
    {
        SetNameString(oSStringRef(a_Literal));
    }
    explicit oCHashIdNoCase(const oSStringRef& a_Name) { SetNameString(a_Name); }

    void SetNameString(const oSStringRef& a_Name);
    const oCString& GetNameString() const { return m_sName; }
    uint32_t GetHash() const { return m_uHash; }

    bool Serialize(oISerializer& a_rSerializer);

    bool operator==(const oCHashIdNoCase& a_rOther) const { return m_uHash == a_rOther.m_uHash; }

private:
    uint32_t m_uHash = 0;
    oCString m_sName;
};
