#pragma once

#include "Tools/LegacyRecords/oCGfxChunkBuilder.h"

#include <cstdint>
#include <vector>

// The graphics library's particle property tables, class records and class
// libraries (chunks 0x25) written byte by byte, for tests and fuzz seeds.

struct oSGfxPropertyRecord
{
    std::int32_t m_iId;
    std::int32_t m_iSize; // as declared
};

// A table chunk: key, count, the ids, the declared sizes. A count other
// than -1 is written as given (a lying count); -1 writes the list's own.
void oGfxWritePropertyTable(oCGfxChunkBuilder& a_rOut, std::uint32_t a_uKey, const std::vector<oSGfxPropertyRecord>& a_vProperties,
                            std::int64_t a_iCount = -1);
// A class chunk: flags, the key of its table.
void oGfxWriteParticleClass(oCGfxChunkBuilder& a_rOut, std::uint32_t a_uFlags, std::uint32_t a_uTableKey);

struct oSGfxClassLibraryTable
{
    std::uint32_t m_uKey;
    std::vector<oSGfxPropertyRecord> m_vProperties;
};
struct oSGfxClassRecord
{
    std::uint32_t m_uFlags;
    std::uint32_t m_uTableKey;
};
// A class library: version, the tables, the particle classes, the emitter
// classes, each behind its count (-1 writes the list's own, other counts
// are written as given).
std::vector<std::uint8_t> oGfxClassLibrary(std::uint32_t a_uVersion, const std::vector<oSGfxClassLibraryTable>& a_vTables,
                                           const std::vector<oSGfxClassRecord>& a_vParticles,
                                           const std::vector<oSGfxClassRecord>& a_vEmitters, std::int64_t a_iTableCount = -1,
                                           std::int64_t a_iParticleCount = -1, std::int64_t a_iEmitterCount = -1);

// A version-2 library: the standard emitter (flags 0x01) of that version,
// whose header property was 12 bytes and its standard property 168, with
// particle class 0x42 (velocity and position).
std::vector<std::uint8_t> oGfxVersion2ClassLibrary();

// One stored emitter of an atomic's emitter chunk: the four words and the
// has-tables word, the two tables and two class records when it is set,
// then the bytes the callback records' write slots wrote.
struct oSGfxEmitterRecord
{
    std::uint32_t m_uClassFlags;
    std::uint32_t m_uEmitterFlags;
    std::uint32_t m_uParticleFlags;
    std::int32_t m_iBatchCapacity;
    bool m_bTables = false;
    oSGfxClassLibraryTable m_oParticleTable;
    oSGfxClassLibraryTable m_oEmitterTable;
    std::vector<std::uint8_t> m_vData;
};
// The content of an atomic's emitter sub-chunk (extension 0x130): the count
// word (-1 writes the list's count with data version 3), then the records.
std::vector<std::uint8_t> oGfxEmitterChunk(const std::vector<oSGfxEmitterRecord>& a_vEmitters, std::int64_t a_iCountWord = -1);
// What the standard emitter's write slot writes for an emitter holding only
// the standard property (1) with its creation values, no texture; data
// version 3 adds the rotation speed.
std::vector<std::uint8_t> oGfxStandardEmitterData(std::uint32_t a_uDataVersion = 3);
