/*
 * Builds the storage-independent part of a legacy file on the virtual Read, Write, Seek and Tell:
 * object references, length-prefixed texts, blocks of values and the measuring of size. A
 * reference takes the first route available: the reader's table, then the reader itself, then the
 * bare 32-bit word; writing uses the writer or the bare word. SetAccess attaches these
 * translators, so it or the setters must run before any reference that needs translating. Reads
 * that find too little data set the short-read mark, which stays set while later reads go on.
 */
#include "Legacy/Core/IKFile.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLoadingInterfaces.h"

#include <algorithm>
#include <cstring>
#include <limits>

bool IKFile::OpenDevice(const char* a_pPath, int a_iMode, int a_iSize)
{
    (void)a_pPath;
    (void)a_iMode;
    (void)a_iSize;
    return false;
}

int IKFile::GetSize()
{
    const int iPosition = Tell();
    Seek(0, 2);
    const int iSize = Tell();
    Seek(iPosition, 0);
    return iSize;
}

int IKFile::Printf(const char* a_pFormat, ...)
{
    va_list oArgs;
    va_start(oArgs, a_pFormat);
    const int iWritten = VPrintf(a_pFormat, oArgs);
    va_end(oArgs);
    return iWritten;
}

bool IKFile::Skip(int a_iCount)
{
    // Zero succeeds without a seek. A negative count fails without setting the mark, since no data
    // was found missing.
    if (a_iCount <= 0)
        return a_iCount == 0;
    const std::int64_t iLeft = BytesLeft();
    // The length is tested before the seek, so a count past the end leaves the position where it
    // was. An unknown length (-1) fails here for any positive count.
    if (iLeft < a_iCount || Seek(a_iCount, 1) != 0)
    {
        MarkShortRead();
        return false;
    }
    return true;
}

void IKFile::SetReader(IKLoadingInterfaces* a_pReader)
{
    m_pReader = a_pReader;
    // The table is cached beside the reader and must change with it: the inline fast paths test
    // only the table, so a stale one would resolve words for a reader already detached.
    m_pRefTable = a_pReader ? a_pReader->GetRefTable() : nullptr;
}

int IKFile::ReadIntSlow(IKBaseClass** a_ppObject)
{
    if (m_pRefTable)
    {
        // The loading manager's own reading, without its virtual calls.
        std::uint32_t uWord = 0;
        // A memory file arrives here from ReadInt only with fewer than 4 bytes left, so this
        // mainly serves other kinds of file.
        const bool bRead = ReadRaw(&uWord, 4) == 4;
        if (a_ppObject)
            *a_ppObject = bRead ? m_pRefTable->Resolve(uWord) : nullptr;
        if (!bRead)
            MarkShortRead();
        return bRead ? 4 : 0;
    }
    if (m_pReader)
    {
        const int iRead = m_pReader->ReadObjectRef(this, a_ppObject);
        NoteRead(4, iRead);
        return iRead;
    }
    std::uint32_t uWord = 0;
    const int iRead = Read(&uWord, 4);
    // Without a translator a short read leaves the caller's field as it was, whereas the table
    // route sets it to null.
    if (iRead == 4 && a_ppObject)
        *a_ppObject = reinterpret_cast<IKBaseClass*>(std::uintptr_t(uWord));
    NoteRead(4, iRead);
    return iRead;
}

int IKFile::ReadInts(IKBaseClass** a_ppObjects, int a_iCount)
{
    if (a_iCount <= 0)
        return 0;
    if (m_pRefTable)
    {
        // As the loading manager reads them: up to the first word cut short.
        const KSRefTable* pTable = m_pRefTable;
        // Example: with 10 bytes left and 3 references asked, two are resolved, the third becomes
        // null, the mark is set and 8 is answered. Entries after the one cut short are not
        // touched.
        int iTotal = 0;
        for (int i = 0; i < a_iCount; ++i)
        {
            std::uint32_t uWord = 0;
            const bool bRead = ReadRaw(&uWord, 4) == 4;
            if (a_ppObjects)
                a_ppObjects[i] = bRead ? pTable->Resolve(uWord) : nullptr;
            if (!bRead)
            {
                MarkShortRead();
                break;
            }
            iTotal += 4;
        }
        return iTotal;
    }
    if (m_pReader)
    {
        const int iRead = m_pReader->ReadObjectRefs(this, a_ppObjects, a_iCount);
        // The product is taken in 64 bits so that a large count cannot overflow the comparison.
        if (iRead < std::int64_t(a_iCount) * 4)
            MarkShortRead();
        return iRead;
    }
    int iTotal = 0;
    for (int i = 0; i < a_iCount; ++i)
        iTotal += ReadInt(a_ppObjects ? &a_ppObjects[i] : nullptr);
    return iTotal;
}

int IKFile::WriteInt(IKBaseClass* a_pObject)
{
    if (m_pWriter)
        return m_pWriter->WriteObjectRef(this, a_pObject);
    const std::uint32_t uWord = std::uint32_t(reinterpret_cast<std::uintptr_t>(a_pObject));
    return Write(&uWord, 4);
}

int IKFile::WriteInts(IKBaseClass* const* a_ppObjects, int a_iCount)
{
    if (a_iCount <= 0 || !a_ppObjects)
        return 0;
    if (m_pWriter)
        return m_pWriter->WriteObjectRefs(this, a_ppObjects, a_iCount);
    int iTotal = 0;
    for (int i = 0; i < a_iCount; ++i)
        iTotal += WriteInt(a_ppObjects[i]);
    return iTotal;
}

int IKFile::ReadNamedObject(void** a_ppResource)
{
    return m_pReader ? m_pReader->ReadNamedRef(this, a_ppResource) : 0;
}

int IKFile::WriteNamedObject(void* a_pResource)
{
    return m_pWriter ? m_pWriter->WriteNamedRef(this, a_pResource) : 0;
}

int IKFile::WriteString(const char* a_pText)
{
    if (!a_pText)
    {
        const std::int16_t iNone = -1;
        return Write(&iNone, 2);
    }
    const std::size_t uLength = std::strlen(a_pText);
    // A length of 65535 would be stored with the same 16 bits as -1, the sign of a null text.
    if (uLength >= 0xFFFF)
        return 0;
    const std::uint16_t uStored = std::uint16_t(uLength);
    int iWritten = Write(&uStored, 2);
    if (uLength > 0)
        iWritten += Write(a_pText, int(uLength));
    return iWritten;
}

int IKFile::ReadString(char* a_pBuffer, int a_iSize)
{
    // Terminated before anything is read, so that a failure on the length already leaves an empty
    // text.
    if (a_pBuffer && a_iSize > 0)
        a_pBuffer[0] = 0;
    std::int16_t iLength = 0;
    const int iRead = Read(&iLength, 2);
    if (iRead != 2)
    {
        MarkShortRead();
        return 0;
    }
    if (iLength < 1)
        return 2;
    const std::int64_t iLeft = BytesLeft();
    if (iLeft < iLength)
    {
        MarkShortRead();
        return 0;
    }
    // Example: a stored length of 10 and a buffer of 4 keep 3 characters, put the terminator at
    // index 3, skip 7 and answer 12. Without a buffer nothing is kept and the whole text is
    // skipped.
    const int iKept = a_pBuffer && a_iSize > 0 ? (iLength < a_iSize ? iLength : a_iSize - 1) : 0;
    if (iKept > 0 && Read(a_pBuffer, iKept) != iKept)
    {
        a_pBuffer[0] = 0;
        MarkShortRead();
        return 0;
    }
    if (a_pBuffer && a_iSize > 0)
        a_pBuffer[iKept] = 0;
    if (!Skip(iLength - iKept))
        return 0;
    return 2 + iLength;
}

int IKFile::ReadStringAlloc(char** a_ppText)
{
    if (a_ppText)
        *a_ppText = nullptr;
    std::int16_t iLength = 0;
    if (Read(&iLength, 2) != 2)
    {
        MarkShortRead();
        return 0;
    }
    if (iLength < 0)
        return 2;
    // Tested before the allocation, so a truncated file costs no memory. A length of 0 still
    // yields an allocated empty text, distinct from null.
    if (BytesLeft() < iLength)
    {
        MarkShortRead();
        return 0;
    }
    char* pText = new char[std::size_t(iLength) + 1];
    if (iLength > 0 && Read(pText, iLength) != iLength)
    {
        delete[] pText;
        MarkShortRead();
        return 0;
    }
    pText[iLength] = 0;
    // Without a receiver the text is dropped, but the position has moved past it all the same.
    if (a_ppText)
        *a_ppText = pText;
    else
        delete[] pText;
    return 2 + iLength;
}

int IKFile::WriteWideString(const char16_t* a_pText)
{
    if (!a_pText)
    {
        const std::int32_t iNone = -1;
        return Write(&iNone, 4);
    }
    std::size_t uLength = 0;
    while (a_pText[uLength])
        ++uLength;
    // Keeps the byte count, twice the characters, within an int.
    if (uLength > std::size_t(std::numeric_limits<int>::max() / 2))
        return 0;
    const std::int32_t iCount = std::int32_t(uLength);
    int iWritten = Write(&iCount, 4);
    if (iCount > 0)
        iWritten += Write(a_pText, iCount * 2);
    return iWritten;
}

int IKFile::ReadWideString(char16_t* a_pBuffer, int a_iSize)
{
    std::int32_t iCount = 0;
    if (Read(&iCount, 4) != 4)
    {
        MarkShortRead();
        return 0;
    }
    if (iCount == -1)
        return 4;
    // Doubled in 64 bits. Once this passes, the byte count is no larger than the file, so the int
    // products below cannot overflow.
    if (iCount < 0 || BytesLeft() < std::int64_t(iCount) * 2)
    {
        MarkShortRead();
        return 0;
    }
    // Sizes here are characters, not bytes. Example: 5 stored characters and room for 3 keep 2,
    // read 4 bytes, skip 6 and answer 14.
    const int iKept = a_pBuffer && a_iSize > 0 ? (iCount < a_iSize ? iCount : a_iSize - 1) : 0;
    if (iKept > 0 && Read(a_pBuffer, iKept * 2) != iKept * 2)
    {
        a_pBuffer[0] = 0;
        MarkShortRead();
        return 0;
    }
    if (a_pBuffer && a_iSize > 0)
        a_pBuffer[iKept] = 0;
    if (!Skip((iCount - iKept) * 2))
        return 0;
    return 4 + iCount * 2;
}

int IKFile::WriteValues(const void* a_pValues, int a_iElementSize, int a_iCount)
{
    const std::int64_t iBytes = std::int64_t(a_iElementSize) * a_iCount;
    if (a_iElementSize <= 0 || a_iCount <= 0 || iBytes > std::numeric_limits<int>::max())
        return 0;
    return Write(a_pValues, int(iBytes));
}

void IKFile::SetAccess(int a_iAccess)
{
    // Both sides are detached first, so without a registry, or with an access kind that neither
    // reads nor writes, references travel as bare words.
    m_pWriter = nullptr;
    SetReader(nullptr);
    m_iAccess = a_iAccess;
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    if (!pPages)
        return;
    if (a_iAccess == AccessWrite || a_iAccess == AccessReadWrite)
        m_pWriter = pPages->GetSavingManager();
    // Goes through SetReader so that the reference table is taken along with the manager.
    if (a_iAccess == AccessRead || a_iAccess == AccessReadWrite)
        SetReader(pPages->GetCurrentLoadingManager());
}
