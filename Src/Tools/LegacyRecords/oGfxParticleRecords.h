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
// The key the library gives a table of these properties:
// (16 n + 16) as 16 bits | (sum of ids >> 10, arithmetic) | (sum << 10).
std::uint32_t oGfxPropertyTableKey(const std::vector<oSGfxPropertyRecord>& a_vProperties);

// The stored values of the standard emitter property (1); the defaults are
// its creation values.
struct oSGfxStdEmitterValues
{
    std::uint32_t m_uRandom = 1;
    std::int32_t m_iTankCapacity = 0;
    float m_afTargetVelocity[3] = {0, 0, 0};
    float m_afPositionCentre[3] = {0, 0, 0};
    float m_afPositionSpread[3] = {0, 0, 0};
    float m_fGap = 0, m_fGapSpread = 0;
    std::int32_t m_iPerEmission = 0, m_iPerEmissionSpread = 0;
    float m_fSpeed = 0, m_fSpeedSpread = 0, m_fLifetime = 0, m_fLifetimeSpread = 0;
    float m_afDirectionCentre[3] = {0, 0, 0};
    float m_afDirectionSpread[3] = {0, 0, 0};
    float m_afSize[2] = {1, 1};
    std::uint8_t m_auColour[4] = {255, 255, 255, 255};
    float m_afTexRect[4] = {0, 0, 1, 1};
    float m_afTexRect2[4] = {0, 0, 0, 0};
    float m_fRotationSpeed = 0;
};
// What the standard emitter's write slot writes for property 1 without a
// texture (156 bytes; data version 3 ends with the rotation speed, older
// data has none).
std::vector<std::uint8_t> oGfxStandardEmitterData(const oSGfxStdEmitterValues& a_rValues = {}, std::uint32_t a_uDataVersion = 3);

// The sample particles "LegacyGfx\Sample.particles": an atomic chunk with
// an empty geometry embedded whose one standard emitter (class flags 0x01
// standard, 0x02 colours, 0x20 tank link; particles with velocity, position
// and colour) stores the values of white quads rising from it into a tank
// of 64. (Reading consumes the standard values without applying them; the
// emitter keeps its creation values.)
inline constexpr char oGfxSampleParticlesPath[] = "LegacyGfx\\Sample.particles";
std::vector<std::uint8_t> oGfxSampleParticles();
