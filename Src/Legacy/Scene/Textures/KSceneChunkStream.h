#pragma once

#include <cstdint>
#include <vector>

struct GfxStream;
class IKFile;

// One library chunk of a scene record opened for the library's readers: the
// next chunk of a type is looked for in the record (chunks of other types
// are skipped, see KSceneFindChunk), its payload is read whole and a memory
// stream is opened over it. The stream is closed with the object.
class KSceneChunkStream
{
public:
    KSceneChunkStream() = default;
    ~KSceneChunkStream();
    KSceneChunkStream(const KSceneChunkStream&) = delete;
    KSceneChunkStream& operator=(const KSceneChunkStream&) = delete;

    // False when the record holds no such chunk, ends inside it or the
    // library cannot open a stream; the file then stands wherever the search
    // stopped. Loose: for chunks whose stored length may run past their
    // content (the library writes animation chunks 4 bytes longer than they
    // are), the payload is what the record holds up to that length, and
    // Settle then puts the file right after the bytes the library read.
    bool Open(IKFile* a_pFile, std::uint32_t a_uType, bool a_bLoose = false);
    // 0 on success.
    int Settle(IKFile* a_pFile) const;
    GfxStream* Stream() const { return m_pStream; }
    std::uint32_t Length() const { return std::uint32_t(m_vPayload.size()); }
    // Bytes of the payload the library has not read yet.
    std::uint32_t Left() const;

private:
    bool OpenPayload(IKFile* a_pFile, std::uint32_t a_uLength);

    std::vector<std::uint8_t> m_vPayload;
    int m_iStart = -1;
    GfxStream* m_pStream = nullptr;
};
