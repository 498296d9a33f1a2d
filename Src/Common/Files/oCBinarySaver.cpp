/*
 * Writes an object graph to an attached stream as raw values, 32-bit words and length-prefixed
 * strings. OpenFile or WriteHeader attaches the stream and writes the header; Process then
 * collects the tables, writes them and adds one record per object, the root last. Each object's
 * Serialize calls back into the methods here, which all end in Write, so a false result travels up
 * and stops the save.
 */
#include "Common/Files/oCBinarySaver.h"

#include "Common/Files/oISerializable.h"
#include "Common/Files/oIWriteBinaryStream.h"

#include <cstring>

static_assert(sizeof(float) == 4, "floats are stored as IEEE 754 single");

oCBinarySaver::~oCBinarySaver()
{
    CloseFile();
}

bool oCBinarySaver::OpenFile(const char* a_pPath)
{
    CloseFile();
    if (!m_oFile.Create(a_pPath))
        return false;
    if (!WriteHeader(m_oFile))
    {
        // Also detaches the stream, so a Process call after a failed open returns false.
        CloseFile();
        return false;
    }
    return true;
}

void oCBinarySaver::CloseFile()
{
    // A stream attached through WriteHeader belongs to the caller and stays attached; only the
    // saver's own file is dropped.
    if (m_pStream == &m_oFile)
        m_pStream = nullptr;
    m_oFile.Close();
}

bool oCBinarySaver::Write(const void* a_pData, uint32_t a_uSize)
{
    if (!m_pStream)
        return false;
    // Lets callers pass a null pointer with size 0, as SerializeChars does for null text.
    if (a_uSize == 0)
        return true;
    // A short write counts as failure.
    return m_pStream->Write(a_pData, a_uSize) == int(a_uSize);
}

bool oCBinarySaver::WriteHeader(oIWriteBinaryStream& a_rStream)
{
    // Must come first, because WriteWord goes through m_pStream.
    m_pStream = &a_rStream;
    return WriteWord(16) && WriteFlags();
}

bool oCBinarySaver::WriteFlags()
{
    // The count is 1 or 0. A cooked save writes 1, then 6 and "Cooked", then 1 and "1"; an
    // uncooked one writes just the 0.
    if (!WriteWord(m_bCooked ? 1u : 0u))
        return false;
    if (!m_bCooked)
        return true;
    oCString sName("Cooked");
    oCString sValue("1");
    return SerializeString(&sName, "sFlagName") && SerializeString(&sValue, "sFlagValue");
}

bool oCBinarySaver::Process(oISerializable* a_pRoot, const char*)
{
    if (!m_pStream || !a_pRoot)
        return false;
    // The tables must be complete before anything is written, since each count precedes its
    // entries.
    if (!CollectTables(a_pRoot))
        return false;
    IndexObjects();

    if (!WriteWord(Begin) || !WriteWord(m_vClassTable.Count()))
        return false;
    for (uint32_t i = 0; i < m_vClassTable.Count(); ++i)
    {
        oSClassInfo& rInfo = m_vClassTable[i];
        if (!SerializeString(&rInfo.m_sName, "rInfo.m_sName") || !WriteWord(rInfo.m_uId) ||
            !WriteWord(rInfo.m_uVersionMaj) || !WriteWord(rInfo.m_uVersionMin) || !WriteWord(rInfo.m_uParentId))
            return false;
    }
    if (!WriteWord(End) || !WriteWord(Begin) || !WriteWord(m_vpObjects.Count()))
        return false;
    for (uint32_t i = 0; i < m_vpObjects.Count(); ++i)
    {
        // Stores a position in the class table just written, not the class id; a class missing
        // from that table fails the save.
        const int32_t iClass = ClassIndexOf(m_vpObjects[i]->GetClassId());
        if (iClass < 0 || !WriteWord(uint32_t(iClass)))
            return false;
    }
    if (!WriteWord(End))
        return false;
    // Records follow the object table's order and carry no object index, so both loops must walk
    // the table the same way.
    for (uint32_t i = 0; i < m_vpObjects.Count(); ++i)
        if (!WriteRecord(m_vpObjects[i]))
            return false;
    return WriteRecord(a_pRoot);
}

// Also reached through SerializeObject from inside an object's Serialize, so records can nest,
// each between its own Begin and End.
bool oCBinarySaver::WriteRecord(oISerializable* a_pObject)
{
    if (!a_pObject)
        return false;
    const int32_t iClass = ClassIndexOf(a_pObject->GetClassId());
    return iClass >= 0 && WriteWord(Begin) && WriteWord(uint32_t(iClass)) && a_pObject->Serialize(*this) &&
           WriteWord(End);
}

bool oCBinarySaver::SerializeBytes(void* a_pData, uint32_t a_uSize, const char*)
{
    m_uByteBlockRead = a_uSize;
    return WriteWord(a_uSize) && Write(a_pData, a_uSize);
}

bool oCBinarySaver::SerializeWideChars(char16_t* a_pChars, uint32_t a_uCount, const char*)
{
    // Stops at the first zero or at a_uCount: "ab" in a buffer of 8 gives the word 2 and 4 bytes,
    // without a terminator.
    uint32_t uCount = 0;
    while (a_pChars && uCount < a_uCount && a_pChars[uCount])
        ++uCount;
    return WriteWord(uCount) && Write(a_pChars, uCount * 2);
}

bool oCBinarySaver::SerializeChars(char* a_pChars, uint32_t a_uLength, const char*)
{
    const uint32_t uLength = a_pChars ? uint32_t(strnlen(a_pChars, a_uLength)) : 0;
    return WriteWord(uLength) && Write(a_pChars, uLength);
}

bool oCBinarySaver::SerializeWString(oCTString<char16_t>* a_psValue, const char*)
{
    const uint32_t uLength = a_psValue->Length();
    // The stored length counts characters while Write takes bytes: 3 characters give the word 3
    // and 6 bytes.
    return WriteWord(uLength) && Write(a_psValue->GetText(), uLength * 2);
}

bool oCBinarySaver::SerializeString(oCTString<char>* a_psValue, const char*)
{
    const uint32_t uLength = a_psValue->Length();
    return WriteWord(uLength) && Write(a_psValue->GetText(), uLength);
}

bool oCBinarySaver::SerializeUInt8(uint8_t* a_pu8Value, const char*)
{
    return Write(a_pu8Value, 1);
}

bool oCBinarySaver::SerializeBool(bool* a_pbValue, const char*)
{
    const uint8_t u8Value = *a_pbValue ? 1 : 0;
    return Write(&u8Value, 1);
}

bool oCBinarySaver::SerializeFloat(float* a_pfValue, const char*)
{
    return Write(a_pfValue, 4);
}

bool oCBinarySaver::SerializeUInt64(uint64_t* a_pu64Value, const char*)
{
    return Write(a_pu64Value, 8);
}

bool oCBinarySaver::SerializeInt64(int64_t* a_pi64Value, const char*)
{
    return Write(a_pi64Value, 8);
}

bool oCBinarySaver::SerializeUInt32(uint32_t* a_puValue, const char*)
{
    return Write(a_puValue, 4);
}

bool oCBinarySaver::SerializeInt32(int32_t* a_piValue, const char*)
{
    return Write(a_piValue, 4);
}

bool oCBinarySaver::SerializeWords(void* a_pWords, uint64_t a_uCount)
{
    // Keeps the byte size within 32 bits: 1073741823 words make 4294967292 bytes, while one more
    // would wrap to 0 and pass as an empty write. The count itself is not stored.
    return a_uCount <= UINT32_MAX / 4 && Write(a_pWords, uint32_t(a_uCount * 4));
}

bool oCBinarySaver::SerializeObject(oISerializable* a_pObject, const char*)
{
    return WriteRecord(a_pObject);
}

bool oCBinarySaver::SerializeReference(oISerializable** a_ppObject, const char*)
{
    oISerializable* pTarget = *a_ppObject;
    if (!pTarget)
        return WriteWord(0xFFFFFFFFu);
    // The root has its own code because the dependency pass keeps it out of the object table. A
    // target found in neither place fails the save.
    if (pTarget == m_pRoot)
        return WriteWord(0xFFFFFFFEu);
    uint32_t uIndex = 0;
    return ObjectIndexOf(pTarget, uIndex) && WriteWord(uIndex);
}
