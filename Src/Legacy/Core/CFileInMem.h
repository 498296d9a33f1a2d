#pragma once

#include <cstdint>

class IKFile;

// A growable byte buffer: the storage of memory files (CKFileMem), of the
// legacy save data and of the game layer's save slots. Capacity grows to the
// needed size rounded up to the granularity (exactly the needed size for a
// granularity of 0 or less); new bytes are zero. A buffer that is not owned
// belongs to someone else and is never grown, reallocated or freed.
//
// Stored form (little-endian): the payload length L (signed 32-bit; -1: no
// record, nothing follows), a flag byte (written 0), then L payload bytes.
class CFileInMem
{
public:
    CFileInMem() = default;
    // The copy shares the buffer without owning it: only the original frees
    // it, and it must outlive the copy.
    CFileInMem(const CFileInMem& a_rOther);
    CFileInMem& operator=(const CFileInMem&) = delete;
    virtual ~CFileInMem();

    // Owned, empty, capacity max(a_iCapacity, 10), zeroed. False when the
    // allocation fails (the record is then without data).
    bool Init(int a_iCapacity, int a_iGranularity);
    // Grows an owned buffer to hold a_iSize bytes, keeping its content;
    // false when the buffer is not owned and too small, or the allocation
    // fails.
    bool Reserve(int a_iSize);
    // Releases owned data; the record is then without data.
    void Free();

    // Reads the stored form at the file's position, appending the payload
    // after the used part. Answers the payload length, or 0 when no record
    // is stored or the read fails. A length below -1, or a payload longer
    // than what the file holds, is refused before anything is allocated. An
    // owned buffer without room is replaced by one of the rounded length; a
    // buffer that is not owned and has no room fails. A record whose flag
    // byte is set answers its length and reads no payload (the buffer is
    // left as it was).
    int ReadFrom(IKFile* a_pFile, int a_iGranularity);
    // Writes the stored form of a record: null writes the length -1 alone
    // (answer 0); a record without data writes nothing (answer -1);
    // otherwise the used size, when the whole payload was written, else 0.
    static int WriteTo(const CFileInMem* a_pRecord, IKFile* a_pFile);
    int WriteTo(IKFile* a_pFile) const { return WriteTo(this, a_pFile); }
    // A new record read with ReadFrom (delete), or null when that fails.
    static CFileInMem* CreateFromFile(IKFile* a_pFile, int a_iGranularity);

    // The capacity a_iSize needs under a granularity, or -1 past 2^31 - 1.
    static std::int64_t RoundedCapacity(std::int64_t a_iSize, int a_iGranularity);

private:
    bool ReadStored(IKFile* a_pFile, int a_iGranularity, int* a_piLength);

public:

    std::uint8_t* m_pData = nullptr;
    int m_iGranularity = 0;
    int m_iCapacity = 0;
    int m_iUsed = 0;
    std::uint8_t m_uNotOwned = 0;
};
