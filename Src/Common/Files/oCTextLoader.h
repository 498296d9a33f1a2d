#pragma once

#include "Common/Files/oCFileTextStream.h"
#include "Common/Files/oCObjectFileLoader.h"

#include "Common/Files/oIReadTextStream.h"

class oCMemoryTextStream;

// Reads a text object file (".ot", versions 1.0 to 1.15) into an object graph.
//
// Values are read by position: every typed read takes the next value line
// (the text after the first '=' of the next line that is not empty, not a
// comment and not a brace); tags and keys are not checked. Lines of any
// length are read whole into a buffer of the loader's own, so loaders on
// different threads do not interfere.
//
// Usage: ReadHeader(stream) (or OpenFile), then Process(root, name) once with
// a constructed root of the stored class. Any malformed content fails the
// load: the objects created for the object table that no reference handed out
// are destroyed; those handed out belong to the fields that received them.
class oCTextLoader : public oCObjectFileLoader
{
public:
    oCTextLoader();
    ~oCTextLoader() override;

    // Opens the file (its own file stream), attaches it and reads the header;
    // on failure closes the file and detaches.
    bool OpenFile(const char* a_pPath);
    void CloseFile();
    // Reads the header from the attached stream: the version (1.0 to 1.15)
    // and, from 1.3, the file flags.
    bool ReadHeader();
    bool ReadHeader(oIReadTextStream& a_rStream);

    oCTString<char> GetStreamName() const override;
    uint64_t GetBytesLeft() const override { return m_pStream ? m_pStream->BytesLeft() : 0; }
    bool SerializeBytes(void* a_pData, uint32_t a_uSize, const char* a_pKey) override;
    // Reads nothing: wide buffers are not stored in text files.
    bool SerializeWideChars(char16_t* a_pChars, uint32_t a_uCount, const char* a_pKey) override;
    bool SerializeChars(char* a_pChars, uint32_t a_uLength, const char* a_pKey) override;
    bool SerializeWString(oCTString<char16_t>* a_psValue, const char* a_pKey) override;
    bool SerializeString(oCTString<char>* a_psValue, const char* a_pKey) override;
    bool SerializeUInt8(uint8_t* a_pu8Value, const char* a_pKey) override;
    bool SerializeBool(bool* a_pbValue, const char* a_pKey) override;
    // Also reads back the "inf", "-inf" and "nan" a saver writes for such
    // values; a finite text beyond the float range fails.
    bool SerializeFloat(float* a_pfValue, const char* a_pKey) override;
    bool SerializeUInt64(uint64_t* a_pu64Value, const char* a_pKey) override;
    bool SerializeInt64(int64_t* a_pi64Value, const char* a_pKey) override;
    bool SerializeUInt32(uint32_t* a_puValue, const char* a_pKey) override;
    bool SerializeInt32(int32_t* a_piValue, const char* a_pKey) override;
    bool SerializeReference(oISerializable** a_ppObject, const char* a_pKey) override;

    // Reads an object block into a_pObject: class check, then its Serialize.
    bool ReadObject(oISerializable* a_pObject, const char* a_pKey) override;
    // Files before 1.10 only: reads an object block whose line names its
    // class ("Name(major.minor)...", the name's case ignored) into a new
    // object of that class. On success the object is handed to *a_ppObject
    // and belongs to the caller; on failure it is destroyed and *a_ppObject
    // is left as it was.
    bool ReadNewObject(oISerializable** a_ppObject, const char* a_pKey);

private:
    bool HasStream() const override { return m_pStream != nullptr; }

    // A view of part of the current line.
    struct oSText
    {
        const char* m_pBegin;
        const char* m_pEnd;
    };

    // The next line as it is; false when there is none or it cannot be read.
    bool NextRawLine(oSText& a_rLine);
    // The next content line with its leading tabs skipped; false at the end.
    // With a_ppEqual, also the line's first '=' (its end when there is none).
    bool NextContentLine(oSText& a_rLine, const char** a_ppEqual = nullptr);
    // The value of the next content line; false when there is none.
    bool NextValue(oSText& a_rValue);
    bool ReadIntValue(int64_t& a_riValue);
    bool ReadTables() override;
    // ReadObject once the object line's value has been taken.
    bool ReadObjectBlock(oISerializable* a_pObject, const oSText& a_rValue);

    oIReadTextStream* m_pStream = nullptr;
    // m_pStream when it is a memory stream: its lines are read without a
    // virtual call.
    oCMemoryTextStream* m_pMemoryStream = nullptr;
    oCFileTextStream m_oFile;
    oCString m_sLine;
    oCString m_sScratch;
};
