#pragma once

#include "Legacy/Core/IKFile.h"

class CFileInMem;

// A file on a CFileInMem record: reads stop at the record's used size,
// writes grow an owned buffer (never one that is not owned) and move the
// used size. The file never owns its record: the caller keeps it after
// Close.
class CKFileMem : public IKFile
{
public:
    // A memory file is opened on a record, never on a path: false.
    bool Open(const char* a_pPath, int a_iMode, int a_iSize) override;
    // Attaches the record at position 0; false for a null record or one
    // without data. Mode and size are not used.
    bool Open(CFileInMem* a_pRecord, int a_iMode, int a_iSize);
    bool Exists(const char* a_pPath) override;
    // Detaches the record; 0.
    int Close() override;
    // All or nothing: the count, or 0 when it passes the used size.
    int Read(void* a_pBuffer, int a_iCount) final;
    // The count; 0 when a buffer that is not owned has no room.
    int Write(const void* a_pBuffer, int a_iCount) override;
    // 0, or 1 (position unchanged) for a target outside 0..used size or an
    // unknown origin.
    int Seek(int a_iOffset, int a_iOrigin) override;
    // As fgets over the used part; null at its end.
    char* GetString(char* a_pBuffer, int a_iSize) override;
    int PutString(const char* a_pText) override;
    int VPrintf(const char* a_pFormat, va_list a_Args) override;
    bool IsEof() override;
    int Flush() override { return 0; }
    int Tell() final { return m_iMemPosition; }
    // The used size (what a seek to the end would tell), without seeking.
    int GetSize() final;

    CFileInMem* GetRecord() const { return m_pMemRecord; }
};
