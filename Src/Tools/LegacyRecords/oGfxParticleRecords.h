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
