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

bool KSceneChunkStream::Open(IKFile* a_pFile, std::uint32_t a_uType)
{
    if (m_pStream)
        GfxStreamClose(m_pStream, nullptr);
    m_pStream = nullptr;
    m_vPayload.clear();
    std::uint32_t uLength = 0;
    // The search checked the length against the bytes the record holds.
    return a_pFile && KSceneFindChunk(a_pFile, a_uType, &uLength) && OpenPayload(a_pFile, uLength);
}

bool KSceneChunkStream::OpenLoose(IKFile* a_pFile, std::uint32_t a_uType)
{
    if (m_pStream)
        GfxStreamClose(m_pStream, nullptr);
    m_pStream = nullptr;
    m_vPayload.clear();
    if (!a_pFile)
        return false;
    // Chunks of other types are skipped whole; each pass consumes a header.
    for (;;)
    {
        std::uint32_t auHeader[3] = {};
        if (a_pFile->ReadValues(auHeader, 4, 3) != 12)
            return false;
        std::uint32_t uVersion = 0, uBuild = 0;
        GfxChunkDecodeStamp(auHeader[2], &uVersion, &uBuild);
        const std::int64_t iLeft = a_pFile->RecordBytesLeft();
        if (!GfxChunkVersionAccepted(uVersion) || iLeft < 0)
            return false;
        if (auHeader[0] == a_uType)
            return OpenPayload(a_pFile, std::uint32_t(std::min<std::int64_t>(auHeader[1], iLeft)));
        if (auHeader[1] > std::uint64_t(iLeft) || a_pFile->Seek(int(auHeader[1]), 1) != 0)
            return false;
    }
}

int KSceneChunkStream::Settle(IKFile* a_pFile) const
{
    if (!a_pFile || !m_pStream || m_iStart < 0)
        return -1;
    const std::uint64_t uRead = std::min<std::uint64_t>(m_pStream->m_uConsumed, Length());
    return a_pFile->Seek(m_iStart + int(uRead), 0);
}

bool KSceneChunkStream::OpenPayload(IKFile* a_pFile, std::uint32_t a_uLength)
{
    const std::uint32_t uLength = a_uLength;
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
    return uRead < Length() ? std::uint32_t(Length() - uRead) : 0;
}
