#pragma once

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Containers/oCTVector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Object files of the profiles for the tests: written by the engine's
// binary saver, and older layouts made from them by swapping the stored
// class version and the object's fields.

// Positional fields as the binary saver writes them.
class oCQ1FieldWriter
{
public:
    oCQ1FieldWriter& Bool(bool a_b) { return Raw(std::uint8_t(a_b ? 1 : 0)); }
    oCQ1FieldWriter& U32(std::uint32_t a_u) { return Raw(a_u); }
    oCQ1FieldWriter& I32(std::int32_t a_i) { return Raw(a_i); }
    oCQ1FieldWriter& F32(float a_f) { return Raw(a_f); }
    oCQ1FieldWriter& Str(const std::string& a_s)
    {
        U32(std::uint32_t(a_s.size()));
        m_vBytes.insert(m_vBytes.end(), a_s.begin(), a_s.end());
        return *this;
    }
    // A vector or engine fixed array of u32: the count, then the values.
    oCQ1FieldWriter& U32s(const std::vector<std::uint32_t>& a_rv)
    {
        U32(std::uint32_t(a_rv.size()));
        for (std::uint32_t u : a_rv)
            U32(u);
        return *this;
    }
    const std::vector<std::uint8_t>& Bytes() const { return m_vBytes; }

private:
    template <class T> oCQ1FieldWriter& Raw(T a_Value)
    {
        std::uint8_t a[sizeof(T)];
        std::memcpy(a, &a_Value, sizeof(T));
        m_vBytes.insert(m_vBytes.end(), a, a + sizeof(T));
        return *this;
    }
    std::vector<std::uint8_t> m_vBytes;
};

inline std::vector<std::uint8_t> oQ1SavedFile(oISerializable& a_rObject)
{
    oCTVector<std::uint8_t> v;
    EXPECT_TRUE(SaveToBinaryBuffer(&a_rObject, v));
    return std::vector<std::uint8_t>(v.begin(), v.end());
}

inline bool oQ1LoadFile(const std::vector<std::uint8_t>& a_rvBytes, oISerializable& a_rObject)
{
    oCTVector<std::uint8_t> v;
    v.SetCount(std::uint32_t(a_rvBytes.size()));
    if (!a_rvBytes.empty())
        std::memcpy(v.Data(), a_rvBytes.data(), a_rvBytes.size());
    return LoadFromBinaryBuffer(v, &a_rObject);
}

inline std::size_t oQ1Find(const std::vector<std::uint8_t>& a_rvIn, const std::vector<std::uint8_t>& a_rvWhat)
{
    if (a_rvWhat.empty() || a_rvWhat.size() > a_rvIn.size())
        return std::string::npos;
    for (std::size_t i = 0; i + a_rvWhat.size() <= a_rvIn.size(); ++i)
        if (std::memcmp(&a_rvIn[i], a_rvWhat.data(), a_rvWhat.size()) == 0)
            return i;
    return std::string::npos;
}

// a_rvFile with the class's stored version 1.a_uCurrentMinor (identifier,
// major, minor in its class table) set to 1.a_uMinor, and the fields
// a_rvCurrent (found once in the file) replaced by a_rvOld. Empty when
// either is not found.
inline std::vector<std::uint8_t> oQ1WithVersion(std::vector<std::uint8_t> a_vFile, std::uint32_t a_uClassId,
                                                std::uint32_t a_uCurrentMinor, std::uint32_t a_uMinor,
                                                const std::vector<std::uint8_t>& a_rvCurrent,
                                                const std::vector<std::uint8_t>& a_rvOld)
{
    const std::vector<std::uint8_t> vEntry = oCQ1FieldWriter().U32(a_uClassId).U32(1).U32(a_uCurrentMinor).Bytes();
    const std::size_t uEntry = oQ1Find(a_vFile, vEntry);
    if (uEntry == std::string::npos)
        return {};
    std::memcpy(&a_vFile[uEntry + 8], &a_uMinor, 4);
    const std::size_t uFields = oQ1Find(a_vFile, a_rvCurrent);
    if (uFields == std::string::npos)
        return {};
    a_vFile.erase(a_vFile.begin() + std::ptrdiff_t(uFields), a_vFile.begin() + std::ptrdiff_t(uFields + a_rvCurrent.size()));
    a_vFile.insert(a_vFile.begin() + std::ptrdiff_t(uFields), a_rvOld.begin(), a_rvOld.end());
    return a_vFile;
}
