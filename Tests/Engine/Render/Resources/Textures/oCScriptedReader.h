/*
 * Values wait in a queue and leave it from the front, one for each successful read call, so the
 * order of the script is the order in which the class under test asks for its fields. The class
 * version has to be set before the object is serialized, since the object can look it up while it
 * reads. Nested objects draw from the same queue.
 */
#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Serialize/oISerializer.h"

#include <cstdint>
#include <cstring>
#include <algorithm>
#include <deque>
#include <string>
#include <variant>
#include <vector>

// A reader that hands out a scripted run of values, with the stored class
// versions a file's class table would give: it reads the layouts of older
// class versions that no current writer produces. A value of another kind
// than asked, or the end of the script, fails the read.
class oCScriptedReader : public oISerializer
{
public:
    using Bytes = std::vector<std::uint8_t>;
    using Value = std::variant<std::uint32_t, bool, float, std::int32_t, Bytes, std::string, std::uint8_t>;

    explicit oCScriptedReader(const std::vector<Value>& a_rvValues) : m_dValues(a_rvValues.begin(), a_rvValues.end()) {}

    // Adds an entry with major version 1, then rebuilds the index so that lookups see the new
    // entry.
    void SetClassVersion(std::uint32_t a_uClassId, std::uint16_t a_uMinor)
    {
        oSClassInfo oInfo;
        oInfo.m_uId = a_uClassId;
        oInfo.m_uVersionMaj = 1;
        oInfo.m_uVersionMin = a_uMinor;
        m_vClassTable.Add(oInfo);
        RebuildClassIndex();
    }
    // Counts the values not yet taken; 0 after a read shows that the layout used up the whole
    // script.
    std::size_t Left() const { return m_dValues.size(); }

    bool IsWriting() const override { return false; }
    bool Process(oISerializable* a_pRoot, const char*) override { return a_pRoot->Serialize(*this); }
    void Comment(const char*) override {}
    // A block shorter than asked still returns true, and the shortfall shows in m_uByteBlockRead:
    // asked for 4 with 3 scripted, it copies 3. The tail of a longer block is dropped.
    bool SerializeBytes(void* a_pData, std::uint32_t a_uSize, const char*) override
    {
        Bytes v;
        if (!Pop(v))
            return false;
        m_uByteBlockRead = std::min<std::uint32_t>(a_uSize, static_cast<std::uint32_t>(v.size()));
        // An empty vector may give a null data pointer, which memcpy must not get even for zero
        // bytes.
        if (m_uByteBlockRead)
            std::memcpy(a_pData, v.data(), m_uByteBlockRead);
        return true;
    }
    bool SerializeWideChars(char16_t*, std::uint32_t, const char*) override { return false; }
    bool SerializeChars(char*, std::uint32_t, const char*) override { return false; }
    bool SerializeWString(oCTString<char16_t>*, const char*) override { return false; }
    bool SerializeString(oCTString<char>* a_psValue, const char*) override
    {
        std::string s;
        if (!Pop(s))
            return false;
        *a_psValue = oSStringRef(s);
        return true;
    }
    bool SerializeUInt8(std::uint8_t* a_pu8Value, const char*) override { return Pop(*a_pu8Value); }
    bool SerializeBool(bool* a_pbValue, const char*) override { return Pop(*a_pbValue); }
    bool SerializeFloat(float* a_pfValue, const char*) override { return Pop(*a_pfValue); }
    bool SerializeUInt64(std::uint64_t*, const char*) override { return false; }
    bool SerializeInt64(std::int64_t*, const char*) override { return false; }
    bool SerializeUInt32(std::uint32_t* a_puValue, const char*) override { return Pop(*a_puValue); }
    bool SerializeInt32(std::int32_t* a_piValue, const char*) override { return Pop(*a_piValue); }
    bool SerializeObject(oISerializable* a_pObject, const char*) override { return a_pObject->Serialize(*this); }
    bool SerializeReference(oISerializable**, const char*) override { return false; }
    oSFormatVersion GetFormatVersion() const override { return {1, 0}; }

private:
    // The kind must match exactly: 1u does not satisfy a read of bool or int32. On a mismatch the
    // value stays in front, still counted by Left, and a_rOut is unchanged.
    template <class T>
    bool Pop(T& a_rOut)
    {
        if (m_dValues.empty() || !std::holds_alternative<T>(m_dValues.front()))
            return false;
        a_rOut = std::get<T>(m_dValues.front());
        m_dValues.pop_front();
        return true;
    }

    std::deque<Value> m_dValues;
};
