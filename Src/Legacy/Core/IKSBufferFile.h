#pragma once

#include "Legacy/Core/IKFile.h"

#include <cstdint>

// A file read and written through one sector buffer of 1024 bytes: bytes go
// through the buffer, a dirty sector is written back before another is
// loaded, and whole aligned sectors bypass it. The file's own transfers are
// ReadAt and WriteAt at absolute offsets. The file size follows the writes;
// a subclass sets it when it opens.
class IKSBufferFile : public IKFile
{
public:
    static constexpr int SectorSize = 1024;
    static constexpr int TransferAlignment = 4;

    IKSBufferFile();
    ~IKSBufferFile() override;

    bool Exists(const char* a_pPath) override;
    // The bytes delivered, cut to what the file holds after the position.
    int Read(void* a_pBuffer, int a_iCount) override;
    // The bytes taken; 0 when a transfer of a sector fails.
    int Write(const void* a_pBuffer, int a_iCount) override;
    // Origins 0, 1 and 2 (back from the file size); -1 for a target outside
    // 0..file size or a failed write-back.
    int Seek(int a_iOffset, int a_iOrigin) override;
    char* GetString(char* a_pBuffer, int a_iSize) override;
    int PutString(const char* a_pText) override;
    int VPrintf(const char* a_pFormat, va_list a_Args) override;
    bool IsEof() override { return m_iPosition == m_iFileSize; }
    // Writes the dirty sector back; 0, or -1 when that write is short.
    int Flush() override;
    int Tell() override { return m_iPosition; }

    virtual int WriteAt(const void* a_pBuffer, int a_iFileOffset, int a_iCount) = 0;
    virtual int ReadAt(void* a_pBuffer, int a_iFileOffset, int a_iCount) = 0;

protected:
    void SetFileSize(int a_iSize) { m_iFileSize = a_iSize; }
    // Forgets the sector in the buffer (after the file was reopened).
    void DropSector();

private:
    bool LoadSector(int a_iSector);
    int SectorBytes(int a_iSector) const;

    [[maybe_unused]] std::uint32_t m_uSpare = 0;
    std::uint8_t* m_pSector = nullptr;
    [[maybe_unused]] int m_iSectorSize = SectorSize;
    [[maybe_unused]] int m_iAlignment = TransferAlignment;
    int m_iPosition = 0;
    int m_iSectorOffset = SectorSize;
    int m_iSectorIndex = -1;
    int m_iFileSize = 0;
    bool m_bDirty = false;
};
