#pragma once

#include "Legacy/Core/IKFile.h"

#include <cstdint>

class CIMCManager;

// A save image on a memory card: the payload in a 12-byte header ("MCSV",
// block count, data length) and a chain of blocks, each a 32-bit payload
// length n (0-263), the payload and its CRC-32/BZIP2 (least significant byte
// first). The block count full blocks of 263 bytes are followed by exactly
// one tail block with the rest (0-262 bytes), so a damaged card file is found
// block by block. The raw card operations are left to a subclass for the
// card; this layer keeps the format and its checks. The header in the image
// is brought up to date only when the file is closed.
class IKMCFile : public IKFile
{
public:
    static constexpr std::uint32_t Magic = 0x5653434Du; // "MCSV"
    static constexpr int HeaderSize = 12;
    static constexpr int BlockPayload = 263;
    static constexpr int BlockSize = BlockPayload + 8;

    // Takes the core file manager's card manager; builds the CRC table.
    IKMCFile();
    ~IKMCFile() override;

    // Opens the card file: mode 0/4 read, 1/5 write (a new image), 2/6 read
    // and write (an image is read when there is one, else a new one is
    // started). A header read back must start with the magic.
    bool OpenDevice(const char* a_pName, int a_iMode, int a_iSize) override;
    bool Exists(const char* a_pPath) override;
    // Finishes a writable image (blocks and header), then closes the card
    // file; every field returns to 0. The raw close's result.
    int Close() override;
    // All or nothing: the count, or 0 when a block on the way is damaged
    // (CRC mismatch, length above 263, short) or empty.
    int Read(void* a_pBuffer, int a_iCount) override;
    int Write(const void* a_pBuffer, int a_iCount) override;
    // 0, or -1 for a target outside 0..data length or a damaged block.
    int Seek(int a_iOffset, int a_iOrigin) override;
    // Reads bytes up to a zero byte; null when none came within a_iSize
    // (the text is then cut and terminated).
    char* GetString(char* a_pBuffer, int a_iSize) override;
    // Writes the text with its terminating zero; the bytes written.
    int PutString(const char* a_pText) override;
    int VPrintf(const char* a_pFormat, va_list a_Args) override;
    bool IsEof() override { return m_uPosition == m_aHeader[2]; }
    int Flush() override { return DeviceFlush(); }
    int Tell() override { return int(m_uPosition); }
    int GetSize() override { return int(m_aHeader[2]); }
    // Verifies the whole image: header, the data length against the block
    // count, every block's length and CRC. Then the data position returns
    // to 0 with no block loaded.
    bool IsValid() override;

    virtual void InitCrcTable();
    // CRC-32/BZIP2: polynomial 0x04C11DB7, no reflection, preset and final
    // complement. "123456789" gives 0xFC891918.
    virtual std::uint32_t ComputeCrc(const void* a_pBytes, std::uint32_t a_uCount) const;
    virtual std::int64_t DataPosToDevice(std::uint32_t a_uDataOffset) const;
    virtual std::int64_t DevicePosToData(std::int64_t a_iImageOffset) const;
    virtual std::int64_t BlockStartToDevice(std::uint32_t a_uDataOffset) const;
    virtual std::int64_t DeviceToBlockStart(std::int64_t a_iImageOffset) const;
    virtual int DeviceRead(void* a_pBuffer, int a_iCount) { return RawRead(a_pBuffer, a_iCount); }
    virtual int DeviceWrite(const void* a_pBuffer, int a_iCount) { return RawWrite(a_pBuffer, a_iCount); }
    // Reads one block at the raw position into a buffer of 267 bytes: its
    // payload length, or 0 when it is short or longer than 263.
    virtual int ReadBlock(std::uint8_t* a_pBuffer, bool* a_pbCrcMatches);
    // Writes a block of n bytes from a buffer with 4 bytes of room after
    // them (for the CRC); n, or 0 when a write is short.
    virtual int WriteBlock(std::uint8_t* a_pBuffer, int a_iCount);
    virtual bool SeekData(std::int64_t a_iDataOffset);
    virtual bool Reserved27(int a_i1, int a_i2)
    {
        (void)a_i1;
        (void)a_i2;
        return false;
    }
    // Writes the loaded block, the saved tail and the header; 0 or -1.
    virtual int Finish();

    // The raw card file.
    virtual int RawRead(void* a_pBuffer, int a_iCount) = 0;
    virtual int RawWrite(const void* a_pBuffer, int a_iCount) = 0;
    // 0 on success; origins 0 start, 1 current, 2 end.
    virtual int RawSeek(std::int64_t a_iOffset, int a_iOrigin) = 0;
    virtual int RawReserved32() = 0;
    virtual int RawFlush() = 0;
    virtual int RawReserved34() = 0;
    virtual bool RawOpen(const char* a_pName, int a_iAccess, int a_iSize) = 0;
    virtual int DeviceClose() = 0;

    int DeviceFlush() { return RawFlush(); }
    std::uint32_t GetBlockCount() const { return m_aHeader[1]; }
    std::uint32_t GetDataLength() const { return m_aHeader[2]; }
    CIMCManager* GetCardManager() const { return m_pCardManager; }

private:
    bool IsWritable() const { return m_iMcAccess == 2 || m_iMcAccess == 3; }
    bool LoadBlockAt(std::uint32_t a_uBlock);
    // Reads the block at the raw position as block a_uBlock of the image.
    bool LoadNextBlock(std::uint32_t a_uBlock);
    // The tail block into the block buffer: the saved tail, else the image's
    // own when it has one, else an empty block.
    bool TakeTailBlock();
    void ResetState();

    CIMCManager* m_pCardManager = nullptr;
    std::uint32_t m_aCrcTable[256] = {};
    std::uint32_t m_aHeader[3] = {};
    [[maybe_unused]] int m_iHeaderSize = HeaderSize;
    int m_iMcAccess = 0;
    std::uint32_t m_uPosition = 0;
    int m_iTailLength = 0;
    std::uint8_t* m_pTail = nullptr;
    int m_iBlockLength = 0;
    std::uint8_t* m_pBlock = nullptr;
    int m_iBlockOffset = 0;
    bool m_bTailSaved = false;
};
