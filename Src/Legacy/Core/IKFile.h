#pragma once

#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/KRefTable.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <limits>

class IKBaseClass;
class IKLoadingInterfaces;
class IKSavingInterfaces;
struct GfxStream;

// The legacy file through which every legacy object loads and saves itself:
// a disk file (CKFile), a memory file (CKFileMem), a sector-buffered file
// (IKSBufferFile) or a save image (IKMCFile). Values are raw little-endian,
// without padding. Legacy operations report success as their counts or 1.
//
// A file being read may carry the loading manager's reading side and a file
// being written the saving manager's writing side; the reference operations
// (ReadInt, WriteInt and their array forms) go through them. References live
// in pointer-sized fields: without a reader the stored 32-bit word is kept
// zero-extended in the field, and without a writer the field's low 32 bits
// are written back.
//
// Short-read mark: every read that delivers fewer bytes than asked sets a
// mark that stays until ClearShortRead, so that a caller can tell a
// truncated file after a whole object was read (legacy Load operations
// answer 1 whatever happened).
class IKFile
{
public:
    // Access kinds.
    static constexpr int AccessRead = 1;
    static constexpr int AccessWrite = 2;
    static constexpr int AccessReadWrite = 3;
    static constexpr int AccessUnset = 4;

    IKFile() = default;
    IKFile(const IKFile&) = delete;
    IKFile& operator=(const IKFile&) = delete;

    // The virtual operations, in the legacy slot order. Modes 0-7 are read,
    // write, read-and-write and append, binary then text.
    virtual bool OpenDevice(const char* a_pPath, int a_iMode, int a_iSize);
    virtual bool Open(const char* a_pPath, int a_iMode, int a_iSize) = 0;
    virtual bool Exists(const char* a_pPath) = 0;
    virtual ~IKFile() = default;
    virtual int Close() = 0;
    // Counts below 0 transfer nothing.
    virtual int Read(void* a_pBuffer, int a_iCount) = 0;
    virtual int Write(const void* a_pBuffer, int a_iCount) = 0;
    // Origins: 0 start, 1 current position, 2 end.
    virtual int Seek(int a_iOffset, int a_iOrigin) = 0;
    virtual char* GetString(char* a_pBuffer, int a_iSize) = 0;
    virtual int PutString(const char* a_pText) = 0;
    virtual int VPrintf(const char* a_pFormat, va_list a_Args) = 0;
    virtual bool IsEof() = 0;
    virtual int Flush() = 0;
    virtual int Tell() = 0;
    // Tell after a seek to the end, the position restored.
    virtual int GetSize();
    virtual bool IsValid() { return true; }

    int Printf(const char* a_pFormat, ...) __attribute__((format(printf, 2, 3)));

    // References (see above). Each answers the bytes read or written.
    int ReadInt(IKBaseClass** a_ppObject)
    {
        const std::type_info* pType = nullptr;
        if (ReadMemRefs(a_ppObject, &pType, 1))
            return 4;
        return ReadIntSlow(a_ppObject);
    }
    int ReadInts(IKBaseClass** a_ppObjects, int a_iCount);
    // As ReadInt (one) or ReadInts (several; both arrays required), with for
    // each object read the class all the objects of its class are of, when
    // the reader's table knows it (a class array), else null: a kind check
    // can then be answered by class without reading the object.
    int ReadRefs(IKBaseClass** a_ppObjects, const std::type_info** a_ppTypes, int a_iCount)
    {
        if (ReadMemRefs(a_ppObjects, a_ppTypes, a_iCount))
            return a_iCount * 4;
        for (int i = 0; i < a_iCount; ++i)
            a_ppTypes[i] = nullptr;
        return a_iCount == 1 ? ReadIntSlow(a_ppObjects) : ReadInts(a_ppObjects, a_iCount);
    }
    int WriteInt(IKBaseClass* a_pObject);
    int WriteInts(IKBaseClass* const* a_ppObjects, int a_iCount);
    // A graphics resource named by text, through the reader or the writer;
    // 0 without one.
    int ReadNamedObject(void** a_ppResource);
    int WriteNamedObject(void* a_pResource);

    // A 16-bit length and the characters; a null text is the length -1 alone.
    // A text longer than 65534 characters cannot be stored: nothing is
    // written and 0 is answered.
    int WriteString(const char* a_pText);
    // Reads a 16-bit length and that many characters into a buffer of
    // a_iSize bytes, cut to a_iSize - 1 and terminated (the rest of the text
    // is skipped); a length below 1 gives an empty text. Answers the bytes
    // consumed; 0, with an empty text, when the length or the characters are
    // not all in the file.
    int ReadString(char* a_pBuffer, int a_iSize);
    // A new text (delete[]) of the stored length, or null for a negative
    // length. 0, with null, when the characters are not all in the file.
    int ReadStringAlloc(char** a_ppText);
    // A 32-bit count of 16-bit characters and the characters; null is the
    // count -1 alone.
    int WriteWideString(const char16_t* a_pText);
    // Reads a 32-bit count and the characters into a buffer of a_iSize
    // characters, cut and terminated; -1 leaves the buffer untouched. 0, with
    // the buffer untouched, for another negative count or characters past
    // the end of the file.
    int ReadWideString(char16_t* a_pBuffer, int a_iSize);
    // Plain reads and writes of a_iCount elements of a_iElementSize bytes.
    int ReadValues(void* a_pValues, int a_iElementSize, int a_iCount)
    {
        const std::int64_t iBytes = std::int64_t(a_iElementSize) * a_iCount;
        if (a_iElementSize <= 0 || a_iCount <= 0 || iBytes > std::numeric_limits<int>::max())
            return 0;
        const int iRead = ReadRaw(a_pValues, int(iBytes));
        NoteRead(int(iBytes), iRead);
        return iRead;
    }
    int WriteValues(const void* a_pValues, int a_iElementSize, int a_iCount);

    // Clears both translators, stores the access kind and attaches the
    // registry's saving manager (write, read-and-write) and current loading
    // manager (read, read-and-write).
    void SetAccess(int a_iAccess);
    int GetAccess() const { return m_iAccess; }
    void SetReader(IKLoadingInterfaces* a_pReader);
    void SetWriter(IKSavingInterfaces* a_pWriter) { m_pWriter = a_pWriter; }
    IKLoadingInterfaces* GetReader() const { return m_pReader; }
    IKSavingInterfaces* GetWriter() const { return m_pWriter; }
    GfxStream* GetStream() const { return m_pStream; }
    void SetStream(GfxStream* a_pStream) { m_pStream = a_pStream; }

    bool HasShortRead() const { return m_bShortRead; }
    void ClearShortRead() { m_bShortRead = false; }

    // The bytes between the position and the end, or -1 when either cannot
    // be told.
    std::int64_t BytesLeft()
    {
        const int iPosition = TellRaw();
        const int iSize = SizeRaw();
        if (iPosition < 0 || iSize < 0)
            return -1;
        return iSize > iPosition ? std::int64_t(iSize) - iPosition : 0;
    }
    // The end of the object record being read, which the loading manager
    // sets around each object's Load (-1: none). RecordBytesLeft answers the
    // bytes up to it (0 past it), or BytesLeft without one.
    void SetRecordEnd(std::int64_t a_iEnd) { m_iRecordEnd = a_iEnd; }
    std::int64_t RecordBytesLeft()
    {
        if (m_pMemRecord)
            return MemRecordBytesLeft();
        const int iPosition = Tell();
        return RecordBytesLeft(iPosition, GetSize());
    }

    // Read, Tell and GetSize as the file answers them; a memory file
    // (CKFileMem, whose three are final) answers them here from its record
    // without a virtual call, so that records of many small fields read at
    // memory speed.
    int ReadRaw(void* a_pBuffer, int a_iCount)
    {
        if (!m_pMemRecord)
            return Read(a_pBuffer, a_iCount);
        if (a_iCount <= 0)
            return 0;
        if (!a_pBuffer || std::int64_t(m_iMemPosition) + a_iCount > m_pMemRecord->m_iUsed)
        {
            MarkShortRead();
            return 0;
        }
        std::memcpy(a_pBuffer, m_pMemRecord->m_pData + m_iMemPosition, std::size_t(a_iCount));
        m_iMemPosition += a_iCount;
        return a_iCount;
    }
    int TellRaw() { return m_pMemRecord ? m_iMemPosition : Tell(); }

    // A memory file read through a reference table, with a_iCount bytes
    // (at least 1) from the position: the first of them, which the caller
    // reads in place, the position unchanged until it consumes them
    // (ConsumeMem, at most a_iCount). Null otherwise.
    const std::uint8_t* PeekMem(int a_iCount) const
    {
        if (!m_pRefTable || !m_pMemRecord || a_iCount <= 0
            || std::int64_t(m_iMemPosition) + a_iCount > m_pMemRecord->m_iUsed)
            return nullptr;
        return m_pMemRecord->m_pData + m_iMemPosition;
    }
    // PeekMem when the a_iCount bytes also lie before the record end (then
    // RecordBytesLeft holds them); null when they do not or when that cannot
    // be told at once (the caller then asks RecordBytesLeft and PeekMem).
    __attribute__((always_inline)) const std::uint8_t* PeekMemRecord(int a_iCount) const
    {
        if (!m_pRefTable || !m_pMemRecord || a_iCount <= 0)
            return nullptr;
        const std::int64_t iUsed = m_pMemRecord->m_iUsed;
        const std::int64_t iLimit = m_iRecordEnd >= 0 && m_iRecordEnd < iUsed ? m_iRecordEnd : iUsed;
        return m_iMemPosition >= 0 && std::int64_t(m_iMemPosition) + a_iCount <= iLimit
                   ? m_pMemRecord->m_pData + m_iMemPosition
                   : nullptr;
    }
    void ConsumeMem(int a_iCount) { m_iMemPosition += a_iCount; }
    // A memory file's record (null for every other file, and while none is
    // attached), for a reader that walks its records by their offsets; such
    // a reader moves the position with SetMemPosition, inside the record's
    // used bytes.
    const CFileInMem* GetMemRecord() const { return m_pMemRecord; }
    void SetMemPosition(int a_iPosition) { m_iMemPosition = a_iPosition; }
    const KSRefTable* GetRefTable() const { return m_pRefTable; }
    // Whether PeekMem can answer (the reading is in place).
    bool ReadsInPlace() const { return m_pRefTable && m_pMemRecord; }
    // RecordBytesLeft of a memory file (a record attached).
    __attribute__((always_inline)) std::int64_t MemRecordBytesLeft() const
    {
        return RecordBytesLeft(m_iMemPosition, m_pMemRecord->m_iUsed);
    }
    int SizeRaw() { return m_pMemRecord ? m_pMemRecord->m_iUsed : GetSize(); }

protected:
    // A memory file read through a reference table with all a_iCount words
    // there: read and resolved (a_ppObjects may be null for one word).
    // False, with nothing read, otherwise.
    bool ReadMemRefs(IKBaseClass** a_ppObjects, const std::type_info** a_ppTypes, int a_iCount)
    {
        if (!m_pRefTable || !m_pMemRecord || a_iCount <= 0
            || std::int64_t(m_iMemPosition) + std::int64_t(a_iCount) * 4 > m_pMemRecord->m_iUsed)
            return false;
        const std::uint8_t* pWords = m_pMemRecord->m_pData + m_iMemPosition;
        for (int i = 0; i < a_iCount; ++i)
        {
            std::uint32_t uWord = 0;
            std::memcpy(&uWord, pWords + std::size_t(i) * 4, 4);
            IKBaseClass* pObject = m_pRefTable->Resolve(uWord, a_ppTypes[i]);
            if (a_ppObjects)
                a_ppObjects[i] = pObject;
        }
        m_iMemPosition += a_iCount * 4;
        return true;
    }
    int ReadIntSlow(IKBaseClass** a_ppObject);
    // The bytes up to the record end from a position in a file of a size
    // (RecordBytesLeft).
    __attribute__((always_inline)) std::int64_t RecordBytesLeft(int a_iPosition, int a_iSize) const
    {
        if (a_iPosition < 0 || a_iSize < 0)
            return -1;
        const std::int64_t iLeft = a_iSize > a_iPosition ? std::int64_t(a_iSize) - a_iPosition : 0;
        if (m_iRecordEnd < 0)
            return iLeft;
        const std::int64_t iToEnd = m_iRecordEnd - a_iPosition;
        return iToEnd > 0 ? (iLeft < iToEnd ? iLeft : iToEnd) : 0;
    }

    // Called by the Read implementations: marks a short read.
    void NoteRead(int a_iAsked, int a_iRead)
    {
        if (a_iRead < a_iAsked)
            m_bShortRead = true;
    }
    void MarkShortRead() { m_bShortRead = true; }

    // Skips a_iCount bytes forward (seek); false when they are not there.
    bool Skip(int a_iCount);

    GfxStream* m_pStream = nullptr;
    int m_iAccess = AccessUnset;
    IKSavingInterfaces* m_pWriter = nullptr;
    IKLoadingInterfaces* m_pReader = nullptr;
    // The reader's reference table, when it resolves by one.
    const KSRefTable* m_pRefTable = nullptr;
    std::uint8_t m_uFlag = 0;
    bool m_bShortRead = false;
    std::int64_t m_iRecordEnd = -1;
    // A memory file's record (null while none is attached, and for every
    // other kind of file) and its position.
    CFileInMem* m_pMemRecord = nullptr;
    int m_iMemPosition = 0;
};
