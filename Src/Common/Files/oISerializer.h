#pragma once

#include "Common/Files/oISerializerPostLoad.h"

#include <cstdint>

// Version of an object file: what a loader read from the file's header, or
// what a saver writes.
struct oSFormatVersion
{
    uint16_t m_u16Major = 0;
    uint16_t m_u16Minor = 0;
};

// The serializer handed to every Serialize operation. The same Serialize body
// serves the text and binary savers and loaders and the dependency pass.
//
// Every typed operation takes a pointer to the value and a key (the member's
// name, may be null: the value is then stored without a meaningful key and read
// back by position). A writer reads the value and writes it; a reader
// overwrites it. Each returns true on success and false on failure; callers
// stop at the first false and pass it up. Keys are written by the text format
// only and never checked when reading.
class oISerializer : public oISerializerPostLoad
{
public:
    ~oISerializer() override = default;

    // True for the savers and the dependency pass, false for the loaders.
    virtual bool IsWriting() const = 0;
    // Saves or loads the whole object graph of a_pRoot, stored under a_pName.
    // For a load the root is an already constructed object of the right class.
    virtual bool Process(oISerializable* a_pRoot, const char* a_pName) = 0;
    // A comment line for human readers; only the text writer writes it.
    virtual void Comment(const char* a_pText) = 0;
    // A raw block of a_uSize bytes.
    virtual bool SerializeBytes(void* a_pData, uint32_t a_uSize, const char* a_pKey) = 0;
    // A counted buffer of 16-bit characters.
    virtual bool SerializeWideChars(char16_t* a_pChars, uint32_t a_uCount, const char* a_pKey) = 0;
    // A counted buffer of 8-bit characters.
    virtual bool SerializeChars(char* a_pChars, uint32_t a_uLength, const char* a_pKey) = 0;
    virtual bool SerializeWString(oCTString<char16_t>* a_psValue, const char* a_pKey) = 0;
    virtual bool SerializeString(oCTString<char>* a_psValue, const char* a_pKey) = 0;
    virtual bool SerializeUInt8(uint8_t* a_pu8Value, const char* a_pKey) = 0;
    virtual bool SerializeBool(bool* a_pbValue, const char* a_pKey) = 0;
    virtual bool SerializeFloat(float* a_pfValue, const char* a_pKey) = 0;
    virtual bool SerializeUInt64(uint64_t* a_pu64Value, const char* a_pKey) = 0;
    virtual bool SerializeInt64(int64_t* a_pi64Value, const char* a_pKey) = 0;
    // Narrower integers travel widened through the 32-bit operations.
    virtual bool SerializeUInt32(uint32_t* a_puValue, const char* a_pKey) = 0;
    virtual bool SerializeInt32(int32_t* a_piValue, const char* a_pKey) = 0;
    // An object owned by the field, stored inline with its class and fields.
    virtual bool SerializeObject(oISerializable* a_pObject, const char* a_pKey) = 0;
    // A reference to an object stored elsewhere in the same file: null, the
    // root, or an entry of the object table.
    virtual bool SerializeReference(oISerializable** a_ppObject, const char* a_pKey) = 0;
    // The version of the file being read, or the version a writer writes.
    // Only asked while reading.
    virtual oSFormatVersion GetFormatVersion() const = 0;
};
