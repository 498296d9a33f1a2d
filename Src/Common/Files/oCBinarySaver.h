#pragma once

#include "Common/Files/oCFileBinaryStream.h"
#include "Common/Files/oCObjectFileSaver.h"

class oIWriteBinaryStream;

// Writes an object graph as a binary object file (".ob", version 1.16):
// little-endian values without keys, tables and object records framed by the
// markers 0xAABB1111 and 0xAABB2222. The tables keep the order of the
// dependency pass.
//
// Usage: WriteHeader(stream) (or OpenFile), then Process(root, name) once.
class oCBinarySaver : public oCObjectFileSaver
{
public:
    static constexpr uint32_t Begin = 0xAABB1111u;
    static constexpr uint32_t End = 0xAABB2222u;

    oCBinarySaver() = default;
    ~oCBinarySaver() override;

    // Creates the file (its own file stream), attaches it and writes the
    // version word and the flags.
    bool OpenFile(const char* a_pPath);
    void CloseFile();
    // Attaches a_rStream, then writes the version word 16 and the flags.
    bool WriteHeader(oIWriteBinaryStream& a_rStream);
    // The flags part alone: their count, then name and value of each.
    bool WriteFlags();

    bool Process(oISerializable* a_pRoot, const char* a_pName) override;
    void Comment(const char*) override {}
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
    bool SerializeObject(oISerializable* a_pObject, const char* a_pKey) override;
    bool SerializeReference(oISerializable** a_ppObject, const char* a_pKey) override;
    oSFormatVersion GetFormatVersion() const override { return {1, 16}; }

private:
    bool Write(const void* a_pData, uint32_t a_uSize);
    bool WriteWord(uint32_t a_uValue) { return Write(&a_uValue, 4); }
    bool WriteRecord(oISerializable* a_pObject);

    oCFileBinaryStream m_oFile;
    oIWriteBinaryStream* m_pStream = nullptr;
};
