#pragma once

#include "Legacy/Core/IKSBufferFile.h"

#include <cstdio>

// The sector-buffered file on a C file stream. Modes: 0 "rb" and 4 "rt"
// read an existing file; 1, 2 and 5, 6 read and write it, creating it when
// missing (its content is kept); other modes fail.
class CSBufferTest : public IKSBufferFile
{
public:
    ~CSBufferTest() override;

    bool OpenDevice(const char* a_pPath, int a_iMode, int a_iSize) override
    {
        (void)a_iSize;
        return Open(a_pPath, a_iMode, 0);
    }
    bool Open(const char* a_pPath, int a_iMode, int a_iSize) override;
    // The file opens for reading.
    bool Exists(const char* a_pPath) override;
    // Writes the dirty sector and closes the stream; 0.
    int Close() override;
    int WriteAt(const void* a_pBuffer, int a_iFileOffset, int a_iCount) override;
    int ReadAt(void* a_pBuffer, int a_iFileOffset, int a_iCount) override;

    virtual int GetOpenSize() const { return m_iOpenSize; }
    virtual void SetOpenSize(int a_iSize) { m_iOpenSize = a_iSize; }

private:
    int m_iOpenSize = 0;
    std::FILE* m_pFile = nullptr;
};
