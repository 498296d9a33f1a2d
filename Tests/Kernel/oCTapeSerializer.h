#pragma once

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

// Test serializer: while writing it records every typed call (kind, key,
// value) on a tape; while reading it plays a tape back in order, failing on
// a kind mismatch or the end of the tape. A tape can be built by hand to feed
// old or damaged data, and a failure can be injected at a given call.
// Every call in both directions, comments included, is also logged as
// "<kind>:<key>" ("#:<text>" for a comment) to check call sequences and keys.
// Objects and references are recorded by address only: the tape never calls
// into the objects.
class oCTapeSerializer : public oISerializer
{
public:
    enum EKind : char
    {
        Float = 'f',
        Bool = 'b',
        UInt32 = 'u',
        Int32 = 'i',
        UInt8 = 'c',
        UInt64 = 'U',
        Int64 = 'I',
        String = 's',
        WString = 'w',
        Bytes = 'B',
        Object = 'O',
        Reference = 'R'
    };

    struct oSItem
    {
        EKind m_eKind;
        std::string m_sKey;
        double m_dValue = 0.0; ///< every numeric kind; exact for 32-bit values
        uint64_t m_u64Value = 0;
        std::string m_sText;
    };

    std::vector<oSItem> m_vTape;
    std::vector<std::string> m_vComments;
    std::vector<std::string> m_vLog;
    size_t m_uPosition = 0;
    bool m_bWriting = true;
    oSFormatVersion m_oVersion{1, 16};
    int m_iFailAtCall = -1; ///< call index that fails, -1 for none
    int m_iCalls = 0;

    // Switches a recorded tape to playback from its start.
    void StartReading()
    {
        m_bWriting = false;
        m_uPosition = 0;
        m_iCalls = 0;
    }

    static oSItem MakeFloat(float a_f) { return {Float, "", double(a_f), 0, ""}; }
    static oSItem MakeUInt32(uint32_t a_u) { return {UInt32, "", double(a_u), 0, ""}; }
    static oSItem MakeString(const char* a_pText) { return {String, "", 0.0, 0, a_pText}; }
    static oSItem MakeInt32(int32_t a_i) { return {Int32, "", double(a_i), 0, ""}; }
    static oSItem MakeBool(bool a_b) { return {Bool, "", a_b ? 1.0 : 0.0, 0, ""}; }
    static oSItem MakeUInt8(uint8_t a_u) { return {UInt8, "", double(a_u), 0, ""}; }

    bool IsWriting() const override { return m_bWriting; }
    bool Process(oISerializable*, const char*) override { return false; }
    void Comment(const char* a_pText) override
    {
        m_vComments.emplace_back(a_pText ? a_pText : "");
        m_vLog.push_back("#:" + m_vComments.back());
    }
    bool SerializeBytes(void* a_pData, uint32_t a_uSize, const char* a_pKey) override
    {
        oSItem* p = Next(Bytes, a_pKey);
        if (!p)
            return false;
        if (m_bWriting)
            p->m_sText.assign(static_cast<const char*>(a_pData), a_uSize);
        else if (p->m_sText.size() != a_uSize)
            return false;
        else if (a_uSize)
            std::memcpy(a_pData, p->m_sText.data(), a_uSize);
        m_uByteBlockRead = a_uSize; // the whole block, or nothing
        return true;
    }
    bool SerializeWideChars(char16_t*, uint32_t, const char*) override { return false; }
    bool SerializeChars(char*, uint32_t, const char*) override { return false; }
    bool SerializeWString(oCTString<char16_t>* a_psValue, const char* a_pKey) override
    {
        oSItem* p = Next(WString, a_pKey);
        if (!p)
            return false;
        if (m_bWriting)
            p->m_sText.assign(reinterpret_cast<const char*>(a_psValue->GetText()), a_psValue->Length() * 2);
        else
        {
            std::u16string sWide(p->m_sText.size() / 2, u'\0');
            std::memcpy(sWide.data(), p->m_sText.data(), sWide.size() * 2);
            a_psValue->Assign(oSTStringRef<char16_t>(sWide.c_str(), static_cast<uint32_t>(sWide.size()), false, false));
        }
        return true;
    }
    bool SerializeString(oCTString<char>* a_psValue, const char* a_pKey) override
    {
        oSItem* p = Next(String, a_pKey);
        if (!p)
            return false;
        if (m_bWriting)
            p->m_sText.assign(a_psValue->GetText(), a_psValue->Length());
        else
            a_psValue->Assign(oSStringRef(p->m_sText));
        return true;
    }
    bool SerializeUInt8(uint8_t* a_p, const char* a_pKey) override { return Number(UInt8, a_p, a_pKey); }
    bool SerializeBool(bool* a_p, const char* a_pKey) override { return Number(Bool, a_p, a_pKey); }
    bool SerializeFloat(float* a_p, const char* a_pKey) override { return Number(Float, a_p, a_pKey); }
    bool SerializeUInt64(uint64_t* a_p, const char* a_pKey) override { return Number(UInt64, a_p, a_pKey); }
    bool SerializeInt64(int64_t* a_p, const char* a_pKey) override { return Number(Int64, a_p, a_pKey); }
    bool SerializeUInt32(uint32_t* a_p, const char* a_pKey) override { return Number(UInt32, a_p, a_pKey); }
    bool SerializeInt32(int32_t* a_p, const char* a_pKey) override { return Number(Int32, a_p, a_pKey); }
    // Records the object's address; reading checks nothing beyond the kind.
    bool SerializeObject(oISerializable* a_pObject, const char* a_pKey) override
    {
        oSItem* p = Next(Object, a_pKey);
        if (p && m_bWriting)
            p->m_u64Value = reinterpret_cast<uintptr_t>(a_pObject);
        return p != nullptr;
    }
    // Records the pointer; reading gives back the recorded pointer.
    bool SerializeReference(oISerializable** a_ppObject, const char* a_pKey) override
    {
        oSItem* p = Next(Reference, a_pKey);
        if (!p)
            return false;
        if (m_bWriting)
            p->m_u64Value = reinterpret_cast<uintptr_t>(*a_ppObject);
        else
            *a_ppObject = reinterpret_cast<oISerializable*>(static_cast<uintptr_t>(p->m_u64Value));
        return true;
    }
    oSFormatVersion GetFormatVersion() const override { return m_oVersion; }
    void AdoptObject(oISerializable*) override {}
    bool IsInPostLoadList(const oISerializable*) const override { return false; }
    oCTString<char> GetStreamName() const override { return oCTString<char>("tape"); }

protected:
    oSItem* Next(EKind a_eKind, const char* a_pKey)
    {
        m_vLog.push_back(std::string(1, char(a_eKind)) + ":" + (a_pKey ? a_pKey : "<null>"));
        if (m_iCalls++ == m_iFailAtCall)
            return nullptr;
        if (m_bWriting)
        {
            m_vTape.push_back({a_eKind, a_pKey ? a_pKey : "", 0.0, 0, ""});
            return &m_vTape.back();
        }
        if (m_uPosition >= m_vTape.size() || m_vTape[m_uPosition].m_eKind != a_eKind)
            return nullptr;
        return &m_vTape[m_uPosition++];
    }

private:
    template<typename V>
    bool Number(EKind a_eKind, V* a_pValue, const char* a_pKey)
    {
        oSItem* p = Next(a_eKind, a_pKey);
        if (!p)
            return false;
        if (m_bWriting)
        {
            p->m_dValue = double(*a_pValue);
            if constexpr (sizeof(V) == 8 && !std::is_same_v<V, double>)
                p->m_u64Value = uint64_t(*a_pValue);
        }
        else
        {
            if constexpr (sizeof(V) == 8 && !std::is_same_v<V, double>)
                *a_pValue = V(p->m_u64Value);
            else
                *a_pValue = V(p->m_dValue);
        }
        return true;
    }
};
