#pragma once

#include "Legacy/Graphics/Core/GfxMemory.h"

#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdint>

// Named data and material texture sets, attached with the material effects.
//
// Named data objects are reference-counted typed blobs with a name of at
// most 31 characters. They live in dictionaries and are found by name; one
// that no dictionary holds is read from a file named after it in the search
// folder (names resolve only under that folder: absolute, drive or climbing
// names are never looked up). Two data types (5 and 6) keep their payload as
// raw bytes with the stream version it was read with, so they write back
// unchanged.
//
// Texture sets give a material up to eight textures with one byte each and a
// named data reference; kinds 6 and 5 live in the material extensions 0x129
// and 0x12B. Module 0x12C; one thread at a time.

struct GfxMaterial;
struct GfxStream;
struct GfxTexture;
struct GfxNamedData;
struct GfxNamedDataDictionary;

inline constexpr std::uint32_t GfxNamedDataId = 0x12C;
inline constexpr std::uint32_t GfxChunkNamedData = 0x20;
inline constexpr std::uint32_t GfxChunkNamedDataDictionary = 0x21;
inline constexpr std::int32_t GfxNamedDataNameSize = 32;
inline constexpr std::int32_t GfxNamedDataTypeCount = 10;
inline constexpr std::int32_t GfxTextureSetMaxTextures = 8;
inline constexpr std::int32_t GfxTextureSetKindCount = 10;
inline constexpr std::uint32_t GfxTextureSetKind6Id = 0x129;
inline constexpr std::uint32_t GfxTextureSetKind5Id = 0x12B;

struct GfxNamedData
{
    std::int32_t m_iType; // index into the data type table; 0 untyped
    std::int32_t m_iRefCount;
    char m_acName[GfxNamedDataNameSize];
    GfxLink m_oDictionaryLink; // null links when in no dictionary
    // Ends when the entry leaves its dictionary and when it is freed: the
    // dictionary walk's entry anchor.
    oCLifeAnchor m_oInDictionary;
};

// The record of the raw-data types: the payload follows.
struct GfxNamedRawData
{
    GfxNamedData m_oData;
    std::int32_t m_iSize;
    std::uint32_t m_uVersion;
};

struct GfxNamedDataDictionary
{
    GfxLink m_oData;
    GfxLink m_oModuleLink;
    oCLifeAnchor m_oLife; // ends when the dictionary is destroyed
};

struct GfxNamedDataType
{
    std::int32_t m_iId;
    void (*m_pfnDestroy)(GfxNamedData* a_pData); // null: the block is freed
    GfxNamedData* (*m_pfnRead)(GfxStream* a_pStream, std::int32_t a_iType, std::uint32_t a_uVersion, std::uint32_t a_uSize);
    const GfxNamedData* (*m_pfnWrite)(const GfxNamedData* a_pData, GfxStream* a_pStream);
    std::int32_t (*m_pfnSize)(const GfxNamedData* a_pData);
};

struct GfxTextureSetKind
{
    std::int32_t m_iKind; // -1: not registered
    std::uint32_t m_uExtensionId;
    std::int32_t m_iOffset;
    std::int32_t m_iExtraBytes;
};

struct GfxMaterialTextureSet
{
    const GfxTextureSetKind* m_pKind;
    std::int32_t m_iCount;
    GfxTexture* m_apTextures[GfxTextureSetMaxTextures]; // one reference each
    std::uint8_t m_auBytes[GfxTextureSetMaxTextures];
    GfxNamedData* m_pNamedData; // one reference
    void* m_pExtra;             // the extra bytes, when the kind has any
};

// The module's slot.
struct GfxNamedDataModule
{
    GfxLink m_oDictionaries;
    GfxNamedDataDictionary* m_pCurrent;
    GfxNamedDataDictionary* m_pDefault;
    std::uint32_t m_uFolderCapacity;
    char* m_pFolder;  // the block: the folder text first
    char* m_pScratch; // folder + name, in the same block
    oCLifeAnchor m_oLife; // ends when the module closes
};

int GfxNamedDataAttach();
void GfxNamedDataClearTypes();
GfxNamedDataModule* GfxNamedDataModuleGet();
const char* GfxNamedDataSetFolder(const char* a_pFolder);
const char* GfxNamedDataGetFolder();
GfxNamedDataDictionary* GfxNamedDataGetCurrentDictionary();
GfxNamedDataDictionary* GfxNamedDataSetCurrentDictionary(GfxNamedDataDictionary* a_pDictionary);

GfxNamedDataDictionary* GfxNamedDataDictionaryCreate();
int GfxNamedDataDictionaryDestroy(GfxNamedDataDictionary* a_pDictionary);
GfxNamedData* GfxNamedDataDictionaryAdd(GfxNamedDataDictionary* a_pDictionary, GfxNamedData* a_pData);
GfxNamedData* GfxNamedDataDictionaryRemove(GfxNamedData* a_pData);
GfxNamedData* GfxNamedDataDictionaryFind(const GfxNamedDataDictionary* a_pDictionary, const char* a_pName);
// Both walks go in list order; the callback may remove, destroy or add
// entries (any of them: one not reached that left is passed over, one added
// waits for the next walk), walk again, or destroy the owner (the
// dictionary; for the second walk, the module closed); 0 stops. The first
// answers the dictionary, or null when a callback destroyed it; the second
// always 1.
[[nodiscard]] GfxNamedDataDictionary* GfxNamedDataDictionaryForAll(GfxNamedDataDictionary* a_pDictionary,
                                                                   int (*a_pfnCallback)(GfxNamedData* a_pData,
                                                                                        void* a_pUser),
                                                                   void* a_pUser);
int GfxNamedDataForAllDictionaries(int (*a_pfnCallback)(GfxNamedDataDictionary* a_pDictionary, void* a_pUser), void* a_pUser);

GfxNamedData* GfxNamedDataCreate();
GfxNamedData* GfxNamedDataInit(GfxNamedData* a_pData, std::int32_t a_iType);
GfxNamedData* GfxNamedDataAddRef(GfxNamedData* a_pData);
int GfxNamedDataRelease(GfxNamedData* a_pData);
GfxNamedData* GfxNamedDataSetName(GfxNamedData* a_pData, const char* a_pName);
const char* GfxNamedDataGetName(const GfxNamedData* a_pData);
// One more reference of the data of that name, from the dictionaries or its file.
GfxNamedData* GfxNamedDataFind(const char* a_pName);
int GfxNamedDataSave(const GfxNamedData* a_pData);
// The data chunk's content (the stream after the 0x20 header).
GfxNamedData* GfxNamedDataStreamRead(GfxStream* a_pStream);
const GfxNamedData* GfxNamedDataStreamWrite(const GfxNamedData* a_pData, GfxStream* a_pStream);
std::uint32_t GfxNamedDataStreamSize(const GfxNamedData* a_pData);
// The dictionary chunk's content (the stream after the 0x21 header).
GfxNamedDataDictionary* GfxNamedDataDictionaryStreamRead(GfxStream* a_pStream);
const GfxNamedDataDictionary* GfxNamedDataDictionaryStreamWrite(const GfxNamedDataDictionary* a_pDictionary, GfxStream* a_pStream);
std::uint32_t GfxNamedDataDictionaryStreamSize(const GfxNamedDataDictionary* a_pDictionary);

// Raw-data types (5 and 6).
GfxNamedData* GfxNamedRawDataRead(GfxStream* a_pStream, std::int32_t a_iType, std::uint32_t a_uVersion, std::uint32_t a_uSize);
const GfxNamedData* GfxNamedRawDataWrite(const GfxNamedData* a_pData, GfxStream* a_pStream);
std::int32_t GfxNamedRawDataSize(const GfxNamedData* a_pData);
const GfxNamedDataType* GfxNamedDataGetType(std::int32_t a_iType);

// Texture sets (kind index k).
int GfxMaterialTextureSetKindRegistered(std::int32_t a_iKind);
GfxMaterialTextureSet* GfxMaterialGetTextureSet(const GfxMaterial* a_pMaterial, std::int32_t a_iKind);
GfxMaterial* GfxMaterialCreateTextureSet(GfxMaterial* a_pMaterial, std::int32_t a_iKind, std::int32_t a_iCount);
void GfxMaterialDestroyTextureSet(GfxMaterial* a_pMaterial, std::int32_t a_iKind);
std::int32_t GfxTextureSetGetCount(const GfxMaterialTextureSet* a_pSet);
std::int32_t GfxTextureSetGetKind(const GfxMaterialTextureSet* a_pSet);
GfxTexture* GfxTextureSetGetTexture(const GfxMaterialTextureSet* a_pSet, std::int32_t a_iIndex);
GfxMaterialTextureSet* GfxTextureSetSetTexture(GfxMaterialTextureSet* a_pSet, std::int32_t a_iIndex, GfxTexture* a_pTexture);
std::uint8_t GfxTextureSetGetByte(const GfxMaterialTextureSet* a_pSet, std::int32_t a_iIndex);
GfxMaterialTextureSet* GfxTextureSetSetByte(GfxMaterialTextureSet* a_pSet, std::int32_t a_iIndex, std::uint8_t a_uValue);
GfxMaterialTextureSet* GfxTextureSetSetNamedData(GfxMaterialTextureSet* a_pSet, GfxNamedData* a_pData);

// An optional texture in an extension record: u32 1 and a texture chunk, or
// u32 0. Reading puts back the error pending before it; a texture that is
// neither found nor read reads as none. Null on failure.
GfxStream* GfxOptionalTextureRead(GfxStream* a_pStream, GfxTexture** a_ppTexture);
GfxStream* GfxOptionalTextureWrite(GfxStream* a_pStream, GfxTexture* a_pTexture);
std::int32_t GfxOptionalTextureSize(const GfxTexture* a_pTexture);
