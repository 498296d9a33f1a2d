#pragma once

#include "Legacy/Core/IKFile.h"

#include <cstdio>

// A disk file on a C file stream, opened through the engine's file-open
// routine (backslash paths, names resolved case-insensitively, no sharing).
//
// Modes: 0 "rb" and 4 "rt" need the file; 1 "wb", 5 "wt", 2 and 6 (read
// and write) create or empty it; 3 "ab" and 7 "at" append to an existing
// file. While closed, every operation but Open fails (0, -1 or null).
class CKFile : public IKFile
{
public:
    ~CKFile() override;

    // The size argument is not used.
    bool Open(const char* a_pPath, int a_iMode, int a_iSize) override;
    // The file opens for reading.
    bool Exists(const char* a_pPath) override;
    // The stream library's result; -1 when closed.
    int Close() override;
    // All or nothing: the count, or 0.
    int Read(void* a_pBuffer, int a_iCount) override;
    int Write(const void* a_pBuffer, int a_iCount) override;
    // 0 on success.
    int Seek(int a_iOffset, int a_iOrigin) override;
    char* GetString(char* a_pBuffer, int a_iSize) override;
    int PutString(const char* a_pText) override;
    int VPrintf(const char* a_pFormat, va_list a_Args) override;
    bool IsEof() override;
    int Flush() override;
    int Tell() override;

private:
    std::FILE* m_pFile = nullptr;
};
