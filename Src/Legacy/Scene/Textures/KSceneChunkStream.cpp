/*
 * Finds a chunk in a record, copies its payload into memory and opens a library stream over the
 * copy. Stream, Settle and Left are of use only after a successful Open. A further Open closes the
 * old stream before clearing the buffer beneath it.
 */
#include "Legacy/Scene/Textures/KSceneChunkStream.h"

#include "Legacy/Core/IKFile.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Scene/CGeometry.h"

#include <algorithm>

KSceneChunkStream::~KSceneChunkStream()
{
    if (m_pStream)
        GfxStreamClose(m_pStream, nullptr);
}

bool KSceneChunkStream::Open(IKFile* a_pFile, std::uint32_t a_uType, bool a_bLoose)
{
    if (m_pStream)
        GfxStreamClose(m_pStream, nullptr);
    m_pStream = nullptr;
    m_vPayload.clear();
    std::uint32_t uLength = 0;
    // The search checked (or, loose, cut) the length against the bytes the
    // record holds.
    return a_pFile && KSceneFindChunk(a_pFile, a_uType, &uLength, a_bLoose) && OpenPayload(a_pFile, uLength);
}

int KSceneChunkStream::Settle(IKFile* a_pFile) const
{
    if (!a_pFile || !m_pStream || m_iStart < 0)
        return -1;
    // With the payload at 100, 24 bytes long and 20 of them consumed, the file goes to 120. The
    // cap keeps it from passing the payload's end.
    const std::uint64_t uRead = std::min<std::uint64_t>(m_pStream->m_uConsumed, Length());
    return a_pFile->Seek(m_iStart + int(uRead), 0);
}

bool KSceneChunkStream::OpenPayload(IKFile* a_pFile, std::uint32_t a_uLength)
{
    const std::uint32_t uLength = a_uLength;
    // ReadValues takes its count as an int.
    if (uLength > 0x7FFFFFFFu)
        return false;
    m_iStart = a_pFile->Tell();
    m_vPayload.resize(uLength);
    if (uLength && a_pFile->ReadValues(m_vPayload.data(), 1, int(uLength)) != int(uLength))
        return false;
    GfxStreamMemory oMemory{m_vPayload.data(), uLength};
    m_pStream = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oMemory);
    return m_pStream != nullptr;
}

std::uint32_t KSceneChunkStream::Left() const
{
    if (!m_pStream)
        return 0;
    const std::uint64_t uRead = m_pStream->m_uConsumed;
    // Gives 0 instead of a wrapped value if the count consumed exceeds the payload.
    return uRead < Length() ? std::uint32_t(Length() - uRead) : 0;
}
