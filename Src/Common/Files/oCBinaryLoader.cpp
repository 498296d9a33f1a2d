/*
 * Decodes a binary object stream into objects, one length-checked value at a time. ReadHeader must
 * come first, because it attaches the stream and the version it stores selects the layout that
 * ReadTables and ReadObject expect. ReadTables creates the listed objects before their contents
 * are read, and ReadObject frames each record with markers and lets the object's Serialize pull
 * its fields through the Serialize methods here. A memory stream is also held in m_pMemory, so
 * values can be copied directly from its bytes. Failure is reported as false and passed up.
 */
#include "Common/Files/oCBinaryLoader.h"

#include "Common/Files/oCBinaryLoaderHarvester.h"
#include "Common/Files/oCClassInfoLoaderHarvester.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oIReadBinaryStream.h"
#include "Common/Files/oISerializable.h"
#include "Common/Files/oObjectTableReserve.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaRegistry.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint32_t kMaxFlagNameLength = 255;
// Strings are read in pieces of this many units, so a false length cannot
// claim more memory than the file holds.
constexpr uint32_t kStringPiece = 65536;

template<class T>
bool oReadUnits(oIReadBinaryStream& a_rStream, oCTString<T>& a_rString, uint32_t a_uLength)
{
    a_rString.Reserve(0);
    uint32_t uRead = 0;
    while (uRead < a_uLength)
    {
        // A text of 150000 units is read as 65536, 65536 and 18928. With a false length the loop
        // ends at the first piece the stream cannot supply, having asked for room for at most one
        // piece beyond what was read.
        const uint32_t uPiece = std::min(kStringPiece, a_uLength - uRead);
        if (uRead + uPiece > a_rString.GetCapacity())
        {
            a_rString.SetLength(uRead);
            a_rString.Grow(uRead + uPiece);
        }
        // Fetched again in each round, since growing may move the buffer.
        T* pText = a_rString.GetWritableData();
        if (!a_rStream.Read(pText + uRead, uPiece * uint32_t(sizeof(T))))
        {
            a_rString.Reserve(0);
            return false;
        }
        uRead += uPiece;
    }
    a_rString.SetLength(uRead);
    return true;
}
} // namespace

oCBinaryLoader::oCBinaryLoader()
{
    // In force until ReadHeader stores the version of the stream.
    m_oVersion = {1, 16};
}

oCBinaryLoader::~oCBinaryLoader()
{
    FailLoad();
    CloseFile();
}

bool oCBinaryLoader::OpenFile(const char* a_pPath)
{
    CloseFile();
    if (!m_oFile.Open(a_pPath))
        return false;
    // ReadHeader attaches the stream before it reads, so a refused header leaves m_oFile attached
    // until CloseFile detaches it.
    if (!ReadHeader(m_oFile))
    {
        CloseFile();
        return false;
    }
    return true;
}

void oCBinaryLoader::CloseFile()
{
    // A stream passed in by a caller stays attached. With m_pMemory cleared, a memory stream is
    // then read through its virtual Read.
    if (m_pStream == &m_oFile)
        m_pStream = nullptr;
    m_pMemory = nullptr;
    m_oFile.Close();
}

oCTString<char> oCBinaryLoader::GetStreamName() const
{
    if (!m_pStream)
        return oCTString<char>("<Null Binary Stream>");
    return oCTString<char>(m_pStream->Name());
}

namespace
{
// oCMemoryBinaryStream::Read inlined where the loader reads memory, else the
// stream's own read.
inline __attribute__((always_inline)) bool oBinaryLoaderRead(oCMemoryBinaryStream* a_pMemory,
                                                             oIReadBinaryStream* a_pStream, void* a_pData,
                                                             uint32_t a_uSize)
{
    if (a_pMemory)
    {
        const uint32_t uPos = a_pMemory->ReadPos;
        const uint32_t uCount = a_pMemory->Bytes.Count();
        // The check subtracts because a sum could wrap: at position 10 of 12, a size of 0xFFFFFFFF
        // would add up to 9 and pass, whereas 12 - 10 = 2 refuses it. At the end of the bytes even
        // a size of zero fails, which is why the block readers below skip Read for empty content.
        // A failed read leaves the position unchanged.
        if (uPos >= uCount || a_uSize > uCount - uPos)
            return false;
        std::memcpy(a_pData, a_pMemory->Bytes.Data() + uPos, a_uSize);
        a_pMemory->ReadPos = uPos + a_uSize;
        return true;
    }
    return a_pStream && a_pStream->Read(a_pData, a_uSize);
}
} // namespace

// Inline in this file, where all its callers are: a field's fixed size then
// copies as one move instead of a call to memcpy.
__attribute__((always_inline)) inline bool oCBinaryLoader::Read(void* a_pData, uint32_t a_uSize)
{
    return oBinaryLoaderRead(m_pMemory, m_pStream, a_pData, a_uSize);
}

template <uint32_t kSize> inline bool oCBinaryLoader::ReadFixed(void* a_pData)
{
    return oBinaryLoaderRead(m_pMemory, m_pStream, a_pData, kSize);
}

bool oCBinaryLoader::ReadMarker(uint32_t a_uMarker)
{
    uint32_t uValue = 0;
    // The word is consumed even when it does not match, so a failed marker cannot be tried again
    // as something else.
    return ReadWord(uValue) && uValue == a_uMarker;
}

bool oCBinaryLoader::ReadHeader(oIReadBinaryStream& a_rStream)
{
    // Only pointers are kept, so the stream must outlive the reading. Both pointers are set
    // together and refer to the same object, which keeps a single read position.
    m_pStream = &a_rStream;
    m_pMemory = dynamic_cast<oCMemoryBinaryStream*>(&a_rStream);
    return ReadHeader();
}

bool oCBinaryLoader::ReadHeader()
{
    // Cleared before anything can fail, so a refused header does not leave the flags of an earlier
    // one behind.
    m_bCooked = false;
    m_vHeaderFlags.Clear();
    uint32_t uWord = 0;
    if (!ReadWord(uWord))
        return false;
    // A file that begins with a table marker is of version 1.1, which is no
    // longer read; so are 1.0 and words beyond 16 bits.
    if (uWord == Begin || uWord > 0xFFFF || uWord <= 1)
        return false;
    m_oVersion = {1, uint16_t(uWord)};
    // Version word 2 has no flags block; its header ends here.
    if (uWord < 3)
        return true;
    uint32_t uFlags = 0;
    if (!ReadWord(uFlags))
        return false;
    oCString sName, sValue;
    // The count needs no limit of its own: each round consumes at least the two length words, 8
    // bytes, so a false count soon runs into a failed read.
    for (uint32_t i = 0; i < uFlags; ++i)
    {
        if (!SerializeString(&sName, "sFlagName") || sName.Length() > kMaxFlagNameLength ||
            !SerializeString(&sValue, "sFlagValue"))
            return false;
        // The name must match exactly, case included, and only the value "1" sets the flag. If the
        // name occurs more than once, the last one decides.
        if (sName.Length() == 6 && std::memcmp(sName.GetText(), "Cooked", 6) == 0)
            m_bCooked = sValue.Length() == 1 && sValue.GetText()[0] == '1';
        m_vHeaderFlags.Add({sName, sValue});
    }
    return true;
}

bool oCBinaryLoader::ReadTables()
{
    // From minor version 10 on, a class table comes first, both tables stand between markers, and
    // objects name their class by table index. Older files hold only the object table, without
    // markers, and each entry carries a class id and a class name.
    const uint16_t uMinor = m_oVersion.m_u16Minor;
    if (uMinor >= 10)
    {
        uint32_t uClasses = 0;
        if (!ReadMarker(Begin) || !ReadWord(uClasses) || uClasses > MaxClasses)
            return false;
        m_vClassTable.Clear();
        if (uClasses != 0)
            m_bTrackVersions = false; // versions come from the class table
        for (uint32_t i = 0; i < uClasses; ++i)
        {
            oSClassInfo oInfo;
            uint32_t uMajor = 0, uMinorVersion = 0;
            // Versions are 16-bit numbers stored in words: a word beyond 16
            // bits is refused rather than cut to another version.
            if (!SerializeString(&oInfo.m_sName, "rInfo.m_sName") || !ReadWord(oInfo.m_uId) || !ReadWord(uMajor) ||
                !ReadWord(uMinorVersion) || !ReadWord(oInfo.m_uParentId) || uMajor > 0xFFFF || uMinorVersion > 0xFFFF)
                return false;
            oInfo.m_uVersionMaj = uint16_t(uMajor);
            oInfo.m_uVersionMin = uint16_t(uMinorVersion);
            m_vClassTable.Add(oInfo);
        }
        if (!ReadMarker(End))
            return false;
        // Reached only once the closing marker has been read, so an incomplete table does not get
        // this far, and done before the object loop asks FindEntryClass for classes.
        RebuildClassIndex();
        ResetEntryCaches();
    }
    if (uMinor < 1)
        return true;

    uint32_t uObjects = 0;
    if ((uMinor >= 10 && !ReadMarker(Begin)) || !ReadWord(uObjects))
        return false;
    // An entry is at least one word.
    oReserveObjectTable(uObjects, GetBytesLeft(), 4, m_vpObjects, m_vuOwners, m_vpPostLoad, m_vHandOuts);
    oCString sName;
    for (uint32_t i = 0; i < uObjects; ++i)
    {
        uint32_t uClassId = 0;
        if (uMinor >= 10)
        {
            uint32_t uIndex = 0;
            if (!ReadWord(uIndex) || uIndex >= m_vClassTable.Count())
                return false;
            if (!CreateTableObject(FindEntryClass(uIndex)))
                return false;
            continue;
        }
        // The name is read only to move past it; the id alone selects the class.
        if (!ReadWord(uClassId) || !SerializeString(&sName, "sMetaClassName"))
            return false;
        if (!CreateTableObject(oFindMetaClassById(uClassId)))
            return false;
    }
    if (uMinor >= 10 && !ReadMarker(End))
        return false;
    // Contents are read after all objects exist, so a reference may name an entry further down the
    // table.
    return ReadTableObjects();
}

bool oCBinaryLoader::ReadObject(oISerializable* a_pObject, const char*)
{
    // The level is pushed last, so when this line returns early there is none to pop.
    if (!a_pObject || !ReadMarker(Begin) || !PushClassVersionLevel())
        return false;
    // The class check (a renaming hook) and the object's own Serialize may
    // destroy it: it is not listed for OnPostLoad then.
    const oCLifeGuard oAlive(LoadLife(*a_pObject));
    // Failures are collected here instead of returning, so that the pushed version level is popped
    // on each path.
    bool bRead;
    if (m_oVersion.m_u16Minor >= 10)
    {
        uint32_t uIndex = 0;
        bRead = ReadWord(uIndex) && uIndex < m_vClassTable.Count();
        bRead = bRead && CheckClassAgainstEntry(a_pObject, uIndex);
    }
    else
    {
        oCBinaryLoaderHarvester oHarvester(*this, a_pObject);
        bRead = oHarvestClassChain(a_pObject, oHarvester);
    }
    // An object destroyed by the class check makes the read fail, because Serialize cannot be
    // called on it. One destroyed during its own Serialize still counts as read if that call and
    // the end marker succeed, and is merely left out of the post-load list.
    bRead = bRead && oAlive.IsAlive() && a_pObject->Serialize(*this);
    PopClassVersionLevel();
    bRead = bRead && ReadMarker(End);
    if (bRead && oAlive.IsAlive())
        NotePostLoad(a_pObject);
    return bRead;
}

bool oCBinaryLoader::SerializeReference(oISerializable** a_ppObject, const char*)
{
    uint32_t uWord = 0;
    if (!a_ppObject || !ReadWord(uWord))
        return false;
    // The two highest words are set apart from table references: 0xFFFFFFFF stands for null and
    // 0xFFFFFFFE for the root object. Other words go to ResolveTableReference.
    if (uWord == 0xFFFFFFFFu)
    {
        *a_ppObject = nullptr;
        return true;
    }
    if (uWord == 0xFFFFFFFEu)
    {
        *a_ppObject = m_pRoot;
        return true;
    }
    return ResolveTableReference(uWord, a_ppObject);
}

bool oCBinaryLoader::SerializeUInt8(uint8_t* a_pu8Value, const char*)
{
    return ReadFixed<1>(a_pu8Value);
}

bool oCBinaryLoader::SerializeBool(bool* a_pbValue, const char*)
{
    // Read through a byte because a bool may only hold 0 or 1, while the stream can hold other
    // values; each non-zero byte counts as true. On failure the target keeps its value.
    uint8_t u8Value = 0;
    if (!ReadFixed<1>(&u8Value))
        return false;
    *a_pbValue = u8Value != 0;
    return true;
}

bool oCBinaryLoader::SerializeFloat(float* a_pfValue, const char*)
{
    return ReadFixed<4>(a_pfValue);
}

bool oCBinaryLoader::SerializeUInt64(uint64_t* a_pu64Value, const char*)
{
    return ReadFixed<8>(a_pu64Value);
}

bool oCBinaryLoader::SerializeInt64(int64_t* a_pi64Value, const char*)
{
    return ReadFixed<8>(a_pi64Value);
}

bool oCBinaryLoader::SerializeUInt32(uint32_t* a_puValue, const char*)
{
    // The bytes are copied as they lie, so numbers in the stream must have the byte order of the
    // machine.
    return ReadFixed<4>(a_puValue);
}

bool oCBinaryLoader::SerializeInt32(int32_t* a_piValue, const char*)
{
    return ReadFixed<4>(a_piValue);
}

// The limit keeps the byte count within 32 bits: 0x40000000 words would make 2^32 bytes, which
// cuts to 0 and would pass as an empty read.
bool oCBinaryLoader::SerializeWords(void* a_pWords, uint64_t a_uCount)
{
    // Read checks the bytes left before it copies anything.
    return a_uCount <= UINT32_MAX / 4 && Read(a_pWords, uint32_t(a_uCount * 4));
}

bool oCBinaryLoader::SerializeBytes(void* a_pData, uint32_t a_uSize, const char*)
{
    uint32_t uSize = 0;
    // Set to zero first, so after a failure the count does not show the size of an earlier block.
    m_uByteBlockRead = 0;
    // A block smaller than the buffer is accepted and the rest of the buffer stays untouched;
    // m_uByteBlockRead holds the actual size. The stream is used only after ReadWord succeeds,
    // which needs one attached.
    if (!ReadWord(uSize) || m_pStream->IsEof() || uSize > a_uSize)
        return false;
    if (uSize != 0 && !Read(a_pData, uSize))
        return false;
    m_uByteBlockRead = uSize;
    return true;
}

bool oCBinaryLoader::SerializeChars(char* a_pChars, uint32_t a_uLength, const char*)
{
    uint32_t uLength = 0;
    // A text that does not fit is refused rather than cut.
    if (!ReadWord(uLength) || m_pStream->IsEof() || uLength > a_uLength || (uLength && !a_pChars))
        return false;
    if (uLength && !Read(a_pChars, uLength))
        return false;
    // The terminator is written only when there is room. With space for 8, a text of 5 gets a zero
    // at index 5, but a text of 8 fills the buffer and has none, so callers must not rely on it.
    if (uLength < a_uLength)
        a_pChars[uLength] = 0;
    return true;
}

bool oCBinaryLoader::SerializeWideChars(char16_t* a_pChars, uint32_t a_uCount, const char*)
{
    uint32_t uCount = 0;
    if (!ReadWord(uCount) || m_pStream->IsEof() || uCount > a_uCount || (uCount && !a_pChars))
        return false;
    if (uCount && !Read(a_pChars, uCount * 2))
    {
        // The count is not zero here, so there is a first unit to clear, and the caller finds an
        // empty text instead of part of one.
        a_pChars[0] = 0;
        return false;
    }
    if (uCount < a_uCount)
        a_pChars[uCount] = 0;
    return true;
}

bool oCBinaryLoader::SerializeString(oCTString<char>* a_psValue, const char*)
{
    uint32_t uLength = 0;
    // The limit is tested before any memory is claimed for the text.
    if (!ReadWord(uLength) || uLength > MaxStringLength || (uLength && m_pStream->IsEof()))
        return false;
    if (uLength == 0)
    {
        a_psValue->Reserve(0);
        return true;
    }
    if (m_pMemory)
    {
        // A text the memory holds whole is copied in one piece; one that
        // runs past the end fails below as it fails from a file.
        const uint32_t uPos = m_pMemory->ReadPos;
        const uint32_t uCount = m_pMemory->Bytes.Count();
        // Subtracting after the position test avoids a sum that could wrap, as in
        // oBinaryLoaderRead.
        if (uPos < uCount && uLength <= uCount - uPos)
        {
            a_psValue->Assign(
                oSStringRef(reinterpret_cast<const char*>(m_pMemory->Bytes.Data() + uPos), uLength, false, true));
            m_pMemory->ReadPos = uPos + uLength;
            return true;
        }
    }
    return oReadUnits(*m_pStream, *a_psValue, uLength);
}

bool oCBinaryLoader::SerializeWString(oCTString<char16_t>* a_psValue, const char*)
{
    uint32_t uLength = 0;
    if (!ReadWord(uLength) || uLength > MaxStringLength || (uLength && m_pStream->IsEof()))
        return false;
    if (uLength == 0)
    {
        a_psValue->Reserve(0);
        return true;
    }
    // The length counts 16-bit units, so the largest text takes 0x8000000 bytes. Memory streams
    // are also read in pieces here, through the virtual Read.
    return oReadUnits(*m_pStream, *a_psValue, uLength);
}
