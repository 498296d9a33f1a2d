#pragma once

#include "Common/Files/oCFileTextStream.h"
#include "Common/Files/oCObjectFileSaver.h"

class oIWriteTextStream;

// Writes an object graph as a text object file (".ot", version 1.15): the
// header, the class table (ascending class id), the object table (objects
// sorted by class id), every separately stored object and the root, each
// object as a block of typed "tag|key=value" lines.
//
// Usage: attach a stream with WriteHeader(stream) (or OpenFile), then
// Process(root, name) once.
class oCTextSaver : public oCObjectFileSaver
{
public:
    oCTextSaver() = default;
    ~oCTextSaver() override;

    // Creates the file (its own file stream), attaches it and writes the
    // header; false when the file cannot be created or written.
    bool OpenFile(const char* a_pPath);
    // Closes its own file stream, if open, and detaches.
    void CloseFile();
    // Writes the header to the attached stream.
    bool WriteHeader();
    // Attaches a_rStream, then writes the header to it.
    bool WriteHeader(oIWriteTextStream& a_rStream);

    // The dependency pass, then the tables, the stored objects and the root.
    bool Process(oISerializable* a_pRoot, const char* a_pName) override;
    // "// text", every line break continued by "//"; nothing for an empty text.
    void Comment(const char* a_pText) override;
    bool SerializeBytes(void* a_pData, uint32_t a_uSize, const char* a_pKey) override;
    // Writes nothing: wide buffers are not stored in text files.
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
    bool SerializeObject(oISerializable* a_pObject, const char* a_pKey) override;
    bool SerializeReference(oISerializable** a_ppObject, const char* a_pKey) override;
    oSFormatVersion GetFormatVersion() const override { return {1, 15}; }

private:
    bool WriteLine(const char* a_pText, std::size_t a_uLength);
    bool WriteFormatted(const char* a_pFormat, ...) __attribute__((format(printf, 2, 3)));
    bool WriteText(const char* a_pTag, const char* a_pKey, const char* a_pText, uint32_t a_uLength);
    bool WriteObjectBlock(oISerializable* a_pObject, const char* a_pKey);

    oCFileTextStream m_oFile;
    oIWriteTextStream* m_pStream = nullptr;
    oCString m_sScratch;
};
