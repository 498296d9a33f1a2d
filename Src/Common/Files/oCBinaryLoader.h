#pragma once

#include "Common/Files/oCFileBinaryStream.h"
#include "Common/Files/oCObjectFileLoader.h"

class oCMemoryBinaryStream;
#include "Common/Files/oIReadBinaryStream.h"

// One entry of an object file's header flags block.
struct oSObjectFileFlag
{
    oCString m_sName;
    oCString m_sValue;
};

// Reads a binary object file (".ob", version words 2 to 65535; words above 16
// are read with the 1.16 layout) into an object graph.
//
// Usage: ReadHeader(stream) (or OpenFile), then Process(root, name) once with
// a constructed root of the stored class. Any malformed content fails the
// load: the objects created for the object table that no reference handed out
// are destroyed; those handed out belong to the fields that received them.
class oCBinaryLoader : public oCObjectFileLoader
{
public:
    static constexpr uint32_t Begin = 0xAABB1111u;
    static constexpr uint32_t End = 0xAABB2222u;
    static constexpr uint32_t MaxClasses = 512;
    static constexpr uint32_t MaxStringLength = 0x4000000u;

    oCBinaryLoader();
    ~oCBinaryLoader() override;

    // Opens the file (its own file stream), attaches it and reads the header;
    // on failure closes the file and detaches.
    bool OpenFile(const char* a_pPath);
    void CloseFile();
    // The version word and the flags; versions 1.0 and 1.1 (and files that
    // begin with a table marker) are refused.
    bool ReadHeader();
    bool ReadHeader(oIReadBinaryStream& a_rStream);

    // The header flags the last ReadHeader read, in file order.
    const oCTVector<oSObjectFileFlag>& GetHeaderFlags() const { return m_vHeaderFlags; }

    oCTString<char> GetStreamName() const override;
    uint64_t GetBytesLeft() const override { return m_pStream ? m_pStream->BytesLeft() : 0; }
    bool SerializeBytes(void* a_pData, uint32_t a_uSize, const char* a_pKey) override;
    bool SerializeWideChars(char16_t* a_pChars, uint32_t a_uCount, const char* a_pKey) override;
    bool SerializeChars(char* a_pChars, uint32_t a_uLength, const char* a_pKey) override;
    bool SerializeWString(oCTString<char16_t>* a_psValue, const char* a_pKey) override;
    bool SerializeString(oCTString<char>* a_psValue, const char* a_pKey) override;
    bool SerializeUInt8(uint8_t* a_pu8Value, const char* a_pKey) override;
    bool SerializeBool(bool* a_pbValue, const char* a_pKey) override;
    bool SerializeFloat(float* a_pfValue, const char* a_pKey) override;
    bool SerializeUInt64(uint64_t* a_pu64Value, const char* a_pKey) override;
    bool SerializeInt64(int64_t* a_pi64Value, const char* a_pKey) override;
    bool SerializeUInt32(uint32_t* a_puValue, const char* a_pKey) override;
    bool SerializeInt32(int32_t* a_piValue, const char* a_pKey) override;
    bool HasPlainWords() const override { return true; }
    bool SerializeWords(void* a_pWords, uint64_t a_uCount) override;
    bool SerializeReference(oISerializable** a_ppObject, const char* a_pKey) override;

    // Reads an object record into a_pObject: class check, then Serialize.
    bool ReadObject(oISerializable* a_pObject, const char* a_pKey) override;

private:
    bool HasStream() const override { return m_pStream != nullptr; }
    bool Read(void* a_pData, uint32_t a_uSize);
    // Read of a fixed size, the memory stream's copy inlined (a field's
    // read is then a move, not a library call).
    template <uint32_t kSize> bool ReadFixed(void* a_pData);
    bool ReadWord(uint32_t& a_ruValue) { return Read(&a_ruValue, 4); }
    bool ReadMarker(uint32_t a_uMarker);
    bool ReadTables() override;

    oCFileBinaryStream m_oFile;
    oIReadBinaryStream* m_pStream = nullptr;
    // The attached stream when it is a memory stream, read without a virtual
    // call per value.
    oCMemoryBinaryStream* m_pMemory = nullptr;
    oCTVector<oSObjectFileFlag> m_vHeaderFlags;
};
