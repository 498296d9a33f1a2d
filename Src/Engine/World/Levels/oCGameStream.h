#pragma once

#include "Common/Files/oCMemoryBinaryStream.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oIResource.h"

// A level file held as a resource: loading reads the text file once and
// keeps the level in binary object-file form in memory (the word 16, then
// the binary object file), from which every level of that file is built.
// Not copied through reflection. Main thread only.
class oCGameStream : public oIResource
{
    oMETA_CLASS_DECLARE(oCGameStream);

public:
    static constexpr std::uint32_t ClassId = 0x14C31BF;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGameStream() = default;

    // The source path; then, unless the stored class version is 0, the
    // copy's length ("BufferLen") and its bytes ("GameStream"). A stored
    // length beyond what the input still holds fails the read.
    bool Serialize(oISerializer& a_rSerializer) override;

    // Reads the entry's level file, drops its transient objects, stamps the
    // engine's game on it and writes the binary copy; false (copy empty)
    // when the file cannot be read.
    bool LoadContent() override;
    // Marks the placeholder content and clears the source path.
    void Invalidate() override;
    // Clears the source path and frees the copy, then the base's marks.
    void ResetContent() override;
    // The base's size plus the copy's length.
    void AddMemoryUsage(std::uint64_t& a_ruMainTotal, std::uint64_t& a_ruVideoTotal) const override;

    // Whether the library loaded the stream and its content is real.
    bool IsContentLoaded() const { return m_uLoaded == 1 && !m_bDefaultContent; }

    const oCString& GetSourcePath() const { return m_sSourcePath; }
    void SetSourcePath(const oCString& a_rsPath) { m_sSourcePath = a_rsPath; }
    oCMemoryBinaryStream& GetBinaryCopy() { return m_oBinaryCopy; }
    const oCMemoryBinaryStream& GetBinaryCopy() const { return m_oBinaryCopy; }
    // Builds the binary copy from a level file on disk (text loader).
    bool ConvertFile(const oCString& a_rsPath);

private:
    oCString m_sSourcePath;
    oCMemoryBinaryStream m_oBinaryCopy;
};

// The one library of game streams.
oCTLibrary<oCGameStream>& oGetGameStreamLibrary();
