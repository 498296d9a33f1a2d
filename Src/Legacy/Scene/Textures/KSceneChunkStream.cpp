#include "Legacy/Scene/Textures/KSceneChunkStream.h"

#include "Legacy/Core/IKFile.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Scene/CGeometry.h"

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
    if (!a_pFile || !KSceneFindChunk(a_pFile, a_uType, &uLength) || uLength > 0x7FFFFFFFu)
        return false;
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
