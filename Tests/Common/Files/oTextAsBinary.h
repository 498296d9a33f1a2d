/*
 * Loads a text object file through the ordinary text loader and, alongside, appends the binary
 * form of what is read to a record buffer. The value overrides let the base class read first and
 * record only after it succeeds; objects differ, as their opening words must precede their
 * contents. The class and object tables are copied when the first object is read, and the header
 * and tables are put in front of the records only when the finished bytes are asked for. A graph
 * that cannot be expressed through those tables clears a flag, and the conversion then gives no
 * bytes.
 */
#pragma once

// The binary object file that holds what a text object file holds, class
// versions included: a text loader that writes every value it reads as the
// binary saver would have written it. Old layouts that only the text tests
// spell out can so be read through the binary loader too.

#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oISerializable.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// One recorder serves one file: nothing here empties the tables or records, or sets the
// completeness flag again once it is cleared.
class oCTextAsBinaryRecorder : public oCTextLoader
{
public:
    // The whole binary file: header, tables, then the records read so far.
    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> v;
        // Hides the member of the same name: this one fills the result, while the member appends
        // to m_vRecords.
        auto Word = [&v](uint32_t a_u) { Put(v, &a_u, 4); };
        Word(16);
        Word(IsCooked() ? 1u : 0u);
        // Each string is a length word followed by its characters without a terminator, so the
        // pair adds (4 + 6) + (4 + 1) = 15 bytes. An uncooked file goes straight from the zero
        // word to the class table.
        if (IsCooked())
            for (const char* p : {"Cooked", "1"})
            {
                Word(uint32_t(std::strlen(p)));
                Put(v, p, std::strlen(p));
            }
        Word(oCBinarySaver::Begin);
        Word(uint32_t(m_vClasses.size()));
        for (const oSClassInfo& rInfo : m_vClasses)
        {
            Word(rInfo.m_sName.Length());
            Put(v, rInfo.m_sName.GetText(), rInfo.m_sName.Length());
            Word(rInfo.m_uId);
            Word(rInfo.m_uVersionMaj);
            Word(rInfo.m_uVersionMin);
            Word(rInfo.m_uParentId);
        }
        Word(oCBinarySaver::End);
        Word(oCBinarySaver::Begin);
        Word(uint32_t(m_vObjectClasses.size()));
        // The position in this list is the number that SerializeReference writes for an object, so
        // the order must stay that of the text file's object table.
        for (uint32_t u : m_vObjectClasses)
            Word(u);
        Word(oCBinarySaver::End);
        v.insert(v.end(), m_vRecords.begin(), m_vRecords.end());
        return v;
    }
    bool IsComplete() const { return m_bComplete; }

    bool ReadObject(oISerializable* a_pObject, const char* a_pKey) override
    {
        // Has to come before ClassIndexOf, which searches the copied class table and would find
        // nothing in an empty one.
        if (!m_bTablesTaken)
            TakeTables();
        // A null object and a class absent from the table both give UINT32_MAX. Loading still goes
        // on, but the result is marked incomplete.
        const uint32_t uClass = a_pObject ? ClassIndexOf(a_pObject->GetClassId()) : UINT32_MAX;
        if (uClass == UINT32_MAX)
            m_bComplete = false;
        // Written before the base call because the object's own values are appended during it and
        // must land between Begin and End. If the read fails the record stays open, so the bytes
        // are of no use after a false return.
        Word(oCBinarySaver::Begin);
        Word(uClass);
        if (!oCTextLoader::ReadObject(a_pObject, a_pKey))
            return false;
        Word(oCBinarySaver::End);
        return true;
    }
    bool SerializeBytes(void* a_pData, uint32_t a_uSize, const char* a_pKey) override
    {
        if (!oCTextLoader::SerializeBytes(a_pData, a_uSize, a_pKey))
            return false;
        // The length written is what the base loader reports as read, not the size the caller
        // asked for.
        const uint32_t uStored = GetByteBlockRead();
        Word(uStored);
        Raw(a_pData, uStored);
        return true;
    }
    bool SerializeWideChars(char16_t* a_pChars, uint32_t a_uCount, const char* a_pKey) override
    {
        if (!oCTextLoader::SerializeWideChars(a_pChars, a_uCount, a_pKey))
            return false;
        // Counts up to the first zero unit or the end of the buffer, whichever comes first: "ab"
        // in a buffer of 8 units gives the count 2 and 4 bytes of data. A null buffer gives 0, and
        // Raw then leaves the pointer alone.
        uint32_t uCount = 0;
        while (a_pChars && uCount < a_uCount && a_pChars[uCount])
            ++uCount;
        Word(uCount);
        Raw(a_pChars, uCount * 2);
        return true;
    }
    bool SerializeChars(char* a_pChars, uint32_t a_uLength, const char* a_pKey) override
    {
        if (!oCTextLoader::SerializeChars(a_pChars, a_uLength, a_pKey))
            return false;
        const uint32_t uLength = a_pChars ? uint32_t(strnlen(a_pChars, a_uLength)) : 0;
        Word(uLength);
        Raw(a_pChars, uLength);
        return true;
    }
    bool SerializeWString(oCTString<char16_t>* a_psValue, const char* a_pKey) override
    {
        // The text form reads its length and units as numbers of their own.
        ++m_uMuted;
        // Those inner reads can come back through the overrides of this class, and without muting
        // they would be recorded in addition to the string below. The count is lowered before the
        // result is tested, so a failed read does not leave the recorder muted.
        const bool bRead = oCTextLoader::SerializeWString(a_psValue, a_pKey);
        --m_uMuted;
        if (!bRead)
            return false;
        Word(a_psValue->Length());
        Raw(a_psValue->GetText(), a_psValue->Length() * 2u);
        return true;
    }
    bool SerializeString(oCTString<char>* a_psValue, const char* a_pKey) override
    {
        if (!oCTextLoader::SerializeString(a_psValue, a_pKey))
            return false;
        Word(a_psValue->Length());
        Raw(a_psValue->GetText(), a_psValue->Length());
        return true;
    }
    bool SerializeUInt8(uint8_t* a_pu8Value, const char* a_pKey) override
    {
        // Raw returns true even when muted, so the result is that of the read, and a failed read
        // records nothing.
        return oCTextLoader::SerializeUInt8(a_pu8Value, a_pKey) && Raw(a_pu8Value, 1);
    }
    bool SerializeBool(bool* a_pbValue, const char* a_pKey) override
    {
        if (!oCTextLoader::SerializeBool(a_pbValue, a_pKey))
            return false;
        // Stored as one byte of 0 or 1, whatever size or representation bool has in memory.
        const uint8_t u8 = *a_pbValue ? 1 : 0;
        return Raw(&u8, 1);
    }
    bool SerializeFloat(float* a_pfValue, const char* a_pKey) override
    {
        return oCTextLoader::SerializeFloat(a_pfValue, a_pKey) && Raw(a_pfValue, 4);
    }
    bool SerializeUInt64(uint64_t* a_pu64Value, const char* a_pKey) override
    {
        return oCTextLoader::SerializeUInt64(a_pu64Value, a_pKey) && Raw(a_pu64Value, 8);
    }
    bool SerializeInt64(int64_t* a_pi64Value, const char* a_pKey) override
    {
        return oCTextLoader::SerializeInt64(a_pi64Value, a_pKey) && Raw(a_pi64Value, 8);
    }
    bool SerializeUInt32(uint32_t* a_puValue, const char* a_pKey) override
    {
        return oCTextLoader::SerializeUInt32(a_puValue, a_pKey) && Raw(a_puValue, 4);
    }
    bool SerializeInt32(int32_t* a_piValue, const char* a_pKey) override
    {
        return oCTextLoader::SerializeInt32(a_piValue, a_pKey) && Raw(a_piValue, 4);
    }
    bool SerializeReference(oISerializable** a_ppObject, const char* a_pKey) override
    {
        if (!oCTextLoader::SerializeReference(a_ppObject, a_pKey))
            return false;
        // The pointer is looked at right after the base call, so the target must already be known
        // by then. Null is written as 0xFFFFFFFF and the root as 0xFFFFFFFE; other targets become
        // their index in the object table.
        const oISerializable* pTarget = *a_ppObject;
        uint32_t uWord = 0xFFFFFFFFu;
        if (pTarget && pTarget == GetRoot())
            uWord = 0xFFFFFFFEu;
        else if (pTarget)
        {
            // 0xFFFFFFFD stands for "not found" during the search. If it is still there
            // afterwards, the target is outside the table and the file counts as incomplete.
            uWord = UINT32_MAX - 2;
            for (std::size_t i = 0; i < m_vpTableObjects.size(); ++i)
                if (m_vpTableObjects[i] == pTarget)
                    uWord = uint32_t(i);
            if (uWord == UINT32_MAX - 2)
                m_bComplete = false;
        }
        return Word(uWord);
    }

private:
    static void Put(std::vector<uint8_t>& a_rv, const void* a_p, std::size_t a_uSize)
    {
        // Copies memory as it lies, so numbers take the byte order of the machine running the
        // test.
        const uint8_t* p = static_cast<const uint8_t*>(a_p);
        a_rv.insert(a_rv.end(), p, p + a_uSize);
    }
    bool Raw(const void* a_p, std::size_t a_uSize)
    {
        if (m_uMuted == 0 && a_uSize != 0)
            Put(m_vRecords, a_p, a_uSize);
        return true;
    }
    bool Word(uint32_t a_u) { return Raw(&a_u, 4); }
    // The tables are read before the first object.
    void TakeTables()
    {
        m_bTablesTaken = true;
        // Classes are copied first because the object loop below looks each class up in this copy.
        for (uint32_t i = 0; i < GetClassTable().Count(); ++i)
            m_vClasses.push_back(GetClassTable()[i]);
        for (uint32_t i = 0; i < GetObjectTable().Count(); ++i)
        {
            m_vpTableObjects.push_back(GetObjectTable()[i]);
            const oISerializable* p = GetObjectTable()[i];
            const uint32_t uClass = p ? ClassIndexOf(p->GetClassId()) : UINT32_MAX;
            // The entry is still added, so that later objects keep their index.
            if (uClass == UINT32_MAX)
                m_bComplete = false;
            m_vObjectClasses.push_back(uClass);
        }
    }
    uint32_t ClassIndexOf(uint32_t a_uId) const
    {
        for (std::size_t i = 0; i < m_vClasses.size(); ++i)
            if (m_vClasses[i].m_uId == a_uId)
                return uint32_t(i);
        return UINT32_MAX;
    }

    std::vector<oSClassInfo> m_vClasses;
    std::vector<const oISerializable*> m_vpTableObjects;
    std::vector<uint32_t> m_vObjectClasses;
    std::vector<uint8_t> m_vRecords;
    // A count rather than a flag, so that muted reads may nest; Raw records only at zero.
    uint32_t m_uMuted = 0;
    bool m_bTablesTaken = false;
    bool m_bComplete = true;
};

// Loads a_rsText into a_pRoot (a new object of the stored class) and gives
// the same content as a binary file; empty when the text does not load.
inline std::vector<uint8_t> oTextAsBinary(const std::string& a_rsText, oISerializable* a_pRoot)
{
    oCMemoryTextStream oStream;
    oStream.Text.Assign(oSStringRef(a_rsText.data(), uint32_t(a_rsText.size()), false, true));
    oCTextAsBinaryRecorder oRecorder;
    // Completeness is asked last, since it is settled while the objects are read. A text that
    // loads can therefore still give an empty result, when an object or class is not in the
    // tables.
    if (!oRecorder.ReadHeader(oStream) || !oRecorder.Process(a_pRoot, "Object") || !oRecorder.IsComplete())
        return {};
    return oRecorder.Bytes();
}

