#include "Platform/Audio/oAudioStream.h"
#include "Kernel/Process/oOpenRegularFile.h"

#include "Platform/Audio/oAudioDecoder.h"

#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace
{
uint32_t oStreamU32(const uint8_t* a_p) { return a_p[0] | (a_p[1] << 8) | (a_p[2] << 16) | (uint32_t(a_p[3]) << 24); }
uint16_t oStreamU16(const uint8_t* a_p) { return static_cast<uint16_t>(a_p[0] | (a_p[1] << 8)); }

bool oStreamFormatAccepted(uint32_t a_uRate, uint32_t a_uChannels)
{
    return a_uRate >= kuAudioMinRate && a_uRate <= kuAudioMaxRate && a_uChannels >= 1 &&
           a_uChannels <= kuAudioMaxChannels;
}

float oStreamClean(float a_f) { return std::isfinite(a_f) ? std::clamp(a_f, -1.0f, 1.0f) : 0.0f; }

// --- byte sources ------------------------------------------------------------

class oCAudioFileSource final : public oIAudioByteSource
{
public:
    oCAudioFileSource(FILE* a_pFile, uint64_t a_uSize) : m_pFile(a_pFile), m_uSize(a_uSize) {}
    ~oCAudioFileSource() override { std::fclose(m_pFile); }
    size_t Read(void* a_pOut, size_t a_uBytes) override
    {
        return a_uBytes == 0 ? 0 : std::fread(a_pOut, 1, a_uBytes, m_pFile);
    }
    bool Seek(uint64_t a_uOffset) override
    {
        return a_uOffset <= m_uSize && std::fseek(m_pFile, static_cast<long>(a_uOffset), SEEK_SET) == 0;
    }
    uint64_t GetSize() const override { return m_uSize; }

private:
    FILE* m_pFile;
    uint64_t m_uSize;
};

class oCAudioMemorySource final : public oIAudioByteSource
{
public:
    oCAudioMemorySource(const uint8_t* a_pData, size_t a_uSize, bool a_bCopy)
    {
        if (a_bCopy)
        {
            m_aCopy.assign(a_pData, a_pData + a_uSize);
            a_pData = m_aCopy.data();
        }
        m_pData = a_pData;
        m_uSize = a_uSize;
    }
    size_t Read(void* a_pOut, size_t a_uBytes) override
    {
        size_t uTake = std::min(a_uBytes, m_uSize - m_uPos);
        if (uTake > 0)
            std::memcpy(a_pOut, m_pData + m_uPos, uTake);
        m_uPos += uTake;
        return uTake;
    }
    bool Seek(uint64_t a_uOffset) override
    {
        if (a_uOffset > m_uSize)
            return false;
        m_uPos = static_cast<size_t>(a_uOffset);
        return true;
    }
    uint64_t GetSize() const override { return m_uSize; }

private:
    std::vector<uint8_t> m_aCopy;
    const uint8_t* m_pData = nullptr;
    size_t m_uSize = 0;
    size_t m_uPos = 0;
};

// --- WAV -----------------------------------------------------------------------

float oStreamWavSample(const uint8_t* a_p, uint32_t a_uBits, bool a_bFloat)
{
    if (a_bFloat)
    {
        uint32_t uBits = oStreamU32(a_p);
        float f;
        std::memcpy(&f, &uBits, sizeof f);
        return oStreamClean(f);
    }
    switch (a_uBits)
    {
    case 8: return (static_cast<int32_t>(a_p[0]) - 128) / 128.0f;
    case 16: return static_cast<int16_t>(oStreamU16(a_p)) / 32768.0f;
    case 24:
    {
        int32_t i = static_cast<int32_t>((uint32_t(a_p[0]) << 8) | (uint32_t(a_p[1]) << 16) | (uint32_t(a_p[2]) << 24));
        return static_cast<float>(i / 256) / 8388608.0f;
    }
    default: return static_cast<float>(static_cast<int32_t>(oStreamU32(a_p)) / 65536) / 32768.0f;
    }
}

class oCWavStreamDecoder final : public oIAudioStreamDecoder
{
public:
    explicit oCWavStreamDecoder(std::unique_ptr<oIAudioByteSource> a_pSource) : m_pSource(std::move(a_pSource)) {}

    oEAudioResult Open()
    {
        const uint64_t uSize = m_pSource->GetSize();
        uint8_t aHeader[12];
        if (!m_pSource->Seek(0) || m_pSource->Read(aHeader, 12) != 12 || std::memcmp(aHeader, "RIFF", 4) != 0 ||
            std::memcmp(aHeader + 8, "WAVE", 4) != 0)
            return oEAudioResult::FileBad;
        uint64_t uPos = 12;
        bool bFormat = false;
        // Every chunk moves the cursor forward by at least its 8-byte header,
        // so the walk ends within the file.
        while (uSize - uPos >= 8)
        {
            uint8_t aChunk[8];
            if (!m_pSource->Seek(uPos) || m_pSource->Read(aChunk, 8) != 8)
                return oEAudioResult::FileBad;
            const uint32_t uChunkSize = oStreamU32(aChunk + 4);
            const uint64_t uBodyPos = uPos + 8;
            const uint64_t uBodyLeft = uSize - uBodyPos;
            if (std::memcmp(aChunk, "fmt ", 4) == 0)
            {
                uint8_t p[40] = {};
                if (uChunkSize < 16 || uChunkSize > uBodyLeft)
                    return oEAudioResult::FileBad;
                const size_t uWant = std::min<size_t>(uChunkSize, sizeof p);
                if (m_pSource->Read(p, uWant) != uWant)
                    return oEAudioResult::FileBad;
                uint32_t uTag = oStreamU16(p);
                m_uChannels = oStreamU16(p + 2);
                m_uRate = oStreamU32(p + 4);
                m_uAlign = oStreamU16(p + 12);
                m_uBits = oStreamU16(p + 14);
                if (uTag == 0xFFFE)
                {
                    if (uChunkSize < 40)
                        return oEAudioResult::FileBad;
                    uTag = oStreamU16(p + 24); // the first two bytes of the sub-format GUID
                }
                if (uTag == 1)
                    m_bFloat = false;
                else if (uTag == 3)
                    m_bFloat = true;
                else
                    return oEAudioResult::Format;
                bool bBitsOk = m_bFloat ? m_uBits == 32 : (m_uBits == 8 || m_uBits == 16 || m_uBits == 24 || m_uBits == 32);
                if (!bBitsOk || !oStreamFormatAccepted(m_uRate, m_uChannels) || m_uAlign != m_uChannels * (m_uBits / 8))
                    return oEAudioResult::Format;
                bFormat = true;
            }
            else if (std::memcmp(aChunk, "data", 4) == 0)
            {
                if (!bFormat)
                    return oEAudioResult::FileBad;
                // A data chunk longer than the file is cut to what is there.
                m_uDataPos = uBodyPos;
                m_uLengthFrames = std::min<uint64_t>(uChunkSize, uBodyLeft) / m_uAlign;
                return Rewind() ? oEAudioResult::Ok : oEAudioResult::FileBad;
            }
            // Chunks are padded to an even size.
            uint64_t uNext = uBodyPos + uChunkSize + (uChunkSize & 1u);
            if (uNext > uSize)
                break;
            uPos = uNext;
        }
        return oEAudioResult::FileBad;
    }

    uint32_t Read(float* a_pfOut, uint32_t a_uFrames) override
    {
        uint32_t uDone = 0;
        while (uDone < a_uFrames && m_uFrame < m_uLengthFrames)
        {
            const uint32_t uTake = static_cast<uint32_t>(
                std::min<uint64_t>({a_uFrames - uDone, m_uLengthFrames - m_uFrame, sizeof m_aBytes / m_uAlign}));
            const size_t uBytes = size_t(uTake) * m_uAlign;
            if (m_pSource->Read(m_aBytes, uBytes) != uBytes)
            {
                m_bFailed = true; // the file shrank under us
                m_uLengthFrames = m_uFrame;
                break;
            }
            const uint32_t uStep = m_uBits / 8;
            float* pOut = a_pfOut + size_t(uDone) * m_uChannels;
            for (size_t i = 0; i < size_t(uTake) * m_uChannels; ++i)
                pOut[i] = oStreamWavSample(m_aBytes + i * uStep, m_uBits, m_bFloat);
            uDone += uTake;
            m_uFrame += uTake;
        }
        return uDone;
    }

    bool Rewind() override
    {
        m_uFrame = 0;
        return m_pSource->Seek(m_uDataPos);
    }

private:
    std::unique_ptr<oIAudioByteSource> m_pSource;
    uint32_t m_uBits = 0;
    uint32_t m_uAlign = 0;
    bool m_bFloat = false;
    uint64_t m_uDataPos = 0;
    uint64_t m_uFrame = 0;
    uint8_t m_aBytes[16384];
};

// --- Ogg Vorbis ------------------------------------------------------------------

// Stands between a file and the Vorbis reader and hands it whole Ogg pages
// only once they are found sound: the page's checksum holds, no bytes lie
// between pages, each logical stream's pages follow one another without a
// gap, and the file ends after every stream's last page. The Vorbis reader
// on its own skips a page that fails its checksum and plays on after a gap
// or a cut, so a damaged file would play with holes; here the first fault
// ends the bytes (the sound pages before it still play) and marks the file
// damaged.
class oCOggPageGate
{
public:
    // Logical streams open at once (a file multiplexes few): more is damage.
    static constexpr size_t MaxOpenStreams = 64;

    oCOggPageGate() { ogg_sync_init(&m_oSync); }
    ~oCOggPageGate() { ogg_sync_clear(&m_oSync); }
    oCOggPageGate(const oCOggPageGate&) = delete;
    oCOggPageGate& operator=(const oCOggPageGate&) = delete;

    // Starts again at the source's cursor.
    void Reset(oIAudioByteSource* a_pSource)
    {
        m_pSource = a_pSource;
        ogg_sync_reset(&m_oSync);
        m_aPage.clear();
        m_uPagePos = 0;
        m_aOpen.clear();
        m_bAnyPage = false;
        m_bEnd = false;
        m_bDamaged = false;
    }

    bool IsDamaged() const { return m_bDamaged; }

    size_t Read(uint8_t* a_pOut, size_t a_uBytes)
    {
        size_t uDone = 0;
        while (uDone < a_uBytes)
        {
            if (m_uPagePos == m_aPage.size() && !NextPage())
                break;
            const size_t uTake = std::min(a_uBytes - uDone, m_aPage.size() - m_uPagePos);
            std::memcpy(a_pOut + uDone, m_aPage.data() + m_uPagePos, uTake);
            m_uPagePos += uTake;
            uDone += uTake;
        }
        return uDone;
    }

private:
    struct oSOpenStream
    {
        int m_iSerial;
        ogg_int64_t m_iNextPage;
    };

    void Fail()
    {
        m_bDamaged = true;
        m_bEnd = true;
    }

    // The next sound page into m_aPage; false at the end or at a fault.
    bool NextPage()
    {
        m_aPage.clear();
        m_uPagePos = 0;
        while (!m_bEnd)
        {
            ogg_page oPage;
            const long iSeek = ogg_sync_pageseek(&m_oSync, &oPage);
            if (iSeek < 0)
            {
                Fail(); // bytes that are no page, or a page whose checksum fails
                return false;
            }
            if (iSeek > 0)
            {
                if (!Admit(oPage))
                {
                    Fail();
                    return false;
                }
                m_aPage.assign(oPage.header, oPage.header + oPage.header_len);
                m_aPage.insert(m_aPage.end(), oPage.body, oPage.body + oPage.body_len);
                return true;
            }
            char* pBuffer = ogg_sync_buffer(&m_oSync, 4096);
            const size_t uGot = pBuffer != nullptr ? m_pSource->Read(pBuffer, 4096) : 0;
            if (uGot == 0)
            {
                // The end: a page cut short, no page at all, or a stream
                // without its last page is a file that ends early.
                m_bEnd = true;
                m_bDamaged = pBuffer == nullptr || m_oSync.fill > m_oSync.returned || !m_bAnyPage || !m_aOpen.empty();
                return false;
            }
            ogg_sync_wrote(&m_oSync, static_cast<long>(uGot));
        }
        return false;
    }

    // Whether a page follows the pages before it in its stream.
    bool Admit(const ogg_page& a_rPage)
    {
        const int iSerial = ogg_page_serialno(&a_rPage);
        const ogg_int64_t iPage = ogg_page_pageno(&a_rPage);
        auto it = std::find_if(m_aOpen.begin(), m_aOpen.end(),
                               [iSerial](const oSOpenStream& r) { return r.m_iSerial == iSerial; });
        if (ogg_page_bos(&a_rPage) != 0)
        {
            if (it != m_aOpen.end() || m_aOpen.size() >= MaxOpenStreams)
                return false; // a stream that starts twice, or too many at once
            m_aOpen.push_back({iSerial, iPage});
            it = m_aOpen.end() - 1;
        }
        else if (it == m_aOpen.end())
            return false; // a stream whose first page is missing
        if (iPage != it->m_iNextPage)
            return false; // a page missing (or repeated) in between
        it->m_iNextPage = iPage + 1;
        if (ogg_page_eos(&a_rPage) != 0)
            m_aOpen.erase(it);
        m_bAnyPage = true;
        return true;
    }

    oIAudioByteSource* m_pSource = nullptr;
    ogg_sync_state m_oSync{};
    std::vector<uint8_t> m_aPage;
    size_t m_uPagePos = 0;
    std::vector<oSOpenStream> m_aOpen;
    bool m_bAnyPage = false;
    bool m_bEnd = false;
    bool m_bDamaged = false;
};

size_t oStreamOggRead(void* a_pOut, size_t a_uSize, size_t a_uCount, void* a_pGate)
{
    if (a_uSize == 0 || a_uCount > SIZE_MAX / a_uSize)
        return 0;
    return static_cast<oCOggPageGate*>(a_pGate)->Read(static_cast<uint8_t*>(a_pOut), a_uSize * a_uCount) / a_uSize;
}

class oCOggStreamDecoder final : public oIAudioStreamDecoder
{
public:
    explicit oCOggStreamDecoder(std::unique_ptr<oIAudioByteSource> a_pSource) : m_pSource(std::move(a_pSource)) {}
    ~oCOggStreamDecoder() override { Close(); }

    oEAudioResult Open()
    {
        if (!Start())
            return oEAudioResult::FileBad;
        const vorbis_info* pInfo = ov_info(&m_oFile, -1);
        if (pInfo == nullptr || pInfo->rate <= 0 || pInfo->channels <= 0 ||
            !oStreamFormatAccepted(static_cast<uint32_t>(pInfo->rate), static_cast<uint32_t>(pInfo->channels)))
            return oEAudioResult::Format;
        m_uRate = static_cast<uint32_t>(pInfo->rate);
        m_uChannels = static_cast<uint32_t>(pInfo->channels);
        m_uLengthFrames = LastGranule();
        return Rewind() ? oEAudioResult::Ok : oEAudioResult::FileBad;
    }

    uint32_t Read(float* a_pfOut, uint32_t a_uFrames) override
    {
        uint32_t uDone = 0;
        while (uDone < a_uFrames && m_bOpen && !m_bEnded)
        {
            float** ppChannels = nullptr;
            int iSection = 0;
            long iFrames = ov_read_float(&m_oFile, &ppChannels, static_cast<int>(std::min(a_uFrames - uDone, 4096u)),
                                         &iSection);
            if (iFrames == 0)
            {
                // The sound pages are played: a fault after them ends here.
                m_bFailed = m_oGate.IsDamaged();
                m_bEnded = true;
                break;
            }
            if (iFrames == OV_HOLE)
            {
                // The pages follow one another (the gate saw to it): a gap
                // the reader still finds is a stream that starts again under
                // the same serial number, which plays on. A run of them is
                // bounded by the input; guard it too.
                if (++m_uHoles > 4096)
                    m_bEnded = true;
                continue;
            }
            if (iFrames < 0)
            {
                // A packet the Vorbis reader refuses: the rest is not
                // believed (the pages before it played).
                m_bFailed = true;
                m_bEnded = true;
                break;
            }
            const vorbis_info* pNow = ov_info(&m_oFile, -1);
            if (pNow == nullptr || static_cast<uint32_t>(pNow->channels) != m_uChannels ||
                static_cast<uint32_t>(pNow->rate) != m_uRate)
            {
                m_bEnded = true; // a chained stream of another format: keep what the first gave
                break;
            }
            const uint32_t uTake = static_cast<uint32_t>(std::min<long>(iFrames, a_uFrames - uDone));
            float* pOut = a_pfOut + size_t(uDone) * m_uChannels;
            for (uint32_t f = 0; f < uTake; ++f)
                for (uint32_t c = 0; c < m_uChannels; ++c)
                    *pOut++ = oStreamClean(ppChannels[c][f]);
            uDone += uTake;
        }
        return uDone;
    }

    bool Rewind() override
    {
        Close();
        return Start();
    }

private:
    // The stream is read forward only (no seek): a cut file still gives what
    // it holds. Starting again opens it anew from the first byte.
    bool Start()
    {
        if (!m_pSource->Seek(0))
            return false;
        m_oGate.Reset(m_pSource.get());
        m_bFailed = false;
        ov_callbacks oCallbacks{&oStreamOggRead, nullptr, nullptr, nullptr};
        if (ov_open_callbacks(&m_oGate, &m_oFile, nullptr, 0, oCallbacks) != 0)
            return false; // ov_open_callbacks frees what it took on failure
        m_bOpen = true;
        m_bEnded = false;
        m_uHoles = 0;
        return true;
    }

    void Close()
    {
        if (m_bOpen)
            ov_clear(&m_oFile);
        m_bOpen = false;
    }

    // The length is the granule position of the last page in the file's
    // last 64 KiB (0 when none is found there).
    uint64_t LastGranule()
    {
        const uint64_t uSize = m_pSource->GetSize();
        const uint64_t uTail = std::min<uint64_t>(uSize, 65536);
        std::vector<uint8_t> a(static_cast<size_t>(uTail));
        if (!m_pSource->Seek(uSize - uTail) || m_pSource->Read(a.data(), a.size()) != a.size())
            return 0;
        for (size_t i = a.size() >= 27 ? a.size() - 27 + 1 : 0; i-- > 0;)
        {
            if (std::memcmp(a.data() + i, "OggS", 4) != 0 || a[i + 4] != 0)
                continue;
            uint64_t uGranule = 0;
            for (int b = 7; b >= 0; --b)
                uGranule = (uGranule << 8) | a[i + 6 + size_t(b)];
            // -1 marks a page on which no packet ends; a value beyond a day of
            // samples is not believed.
            if (uGranule <= uint64_t{kuAudioMaxRate} * 86400)
                return uGranule;
        }
        return 0;
    }

    std::unique_ptr<oIAudioByteSource> m_pSource;
    oCOggPageGate m_oGate;
    OggVorbis_File m_oFile{};
    bool m_bOpen = false;
    bool m_bEnded = false;
    uint32_t m_uHoles = 0;
};

// --- MPEG audio ------------------------------------------------------------------

void oStreamMpg123InitOnce()
{
    static std::once_flag s_oOnce;
    std::call_once(s_oOnce, [] { mpg123_init(); });
}

class oCMp3StreamDecoder final : public oIAudioStreamDecoder
{
public:
    explicit oCMp3StreamDecoder(std::unique_ptr<oIAudioByteSource> a_pSource) : m_pSource(std::move(a_pSource)) {}
    ~oCMp3StreamDecoder() override
    {
        if (m_pHandle != nullptr)
            mpg123_delete(m_pHandle);
    }

    oEAudioResult Open()
    {
        if (m_pSource->GetSize() == 0)
            return oEAudioResult::FileBad;
        oStreamMpg123InitOnce();
        int iError = MPG123_OK;
        m_pHandle = mpg123_new(nullptr, &iError);
        if (m_pHandle == nullptr)
            return oEAudioResult::Memory;
        mpg123_param(m_pHandle, MPG123_FLAGS, MPG123_QUIET, 0.0);
        mpg123_param(m_pHandle, MPG123_RESYNC_LIMIT, 8192, 0.0);
        mpg123_format_none(m_pHandle);
        const long* piRates = nullptr;
        size_t uRates = 0;
        mpg123_rates(&piRates, &uRates);
        for (size_t i = 0; i < uRates; ++i)
            mpg123_format(m_pHandle, piRates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
        if (!Rewind())
            return oEAudioResult::FileBad;
        // Decode up to the first format: it fixes the rate and channel count.
        Pump(nullptr, 0);
        if (m_bFormatRefused)
            return oEAudioResult::Format;
        if (m_uChannels == 0)
            return oEAudioResult::FileBad;
        off_t iLength = mpg123_length(m_pHandle);
        m_uLengthFrames = iLength > 0 ? static_cast<uint64_t>(iLength) : 0;
        return oEAudioResult::Ok;
    }

    uint32_t Read(float* a_pfOut, uint32_t a_uFrames) override
    {
        if (m_uChannels == 0)
            return 0;
        return Pump(a_pfOut, a_uFrames);
    }

    bool Rewind() override
    {
        m_bEnded = false;
        m_uIdle = 0;
        m_bSeenFormat = false;
        if (!m_pSource->Seek(0) || mpg123_open_feed(m_pHandle) != MPG123_OK)
            return false;
        mpg123_set_filesize(m_pHandle, static_cast<off_t>(m_pSource->GetSize()));
        return true;
    }

private:
    // Decodes into a_pfOut until a_uFrames frames are there, the sound ends,
    // or (with no output) the format is known.
    uint32_t Pump(float* a_pfOut, uint32_t a_uFrames)
    {
        uint32_t uDone = 0;
        while (!m_bEnded && (a_pfOut == nullptr ? !m_bSeenFormat : uDone < a_uFrames))
        {
            size_t uBytes = 0;
            unsigned char* pOut = a_pfOut == nullptr ? m_aScratch
                                                     : reinterpret_cast<unsigned char*>(a_pfOut + size_t(uDone) * m_uChannels);
            size_t uRoom = a_pfOut == nullptr ? 0 : size_t(a_uFrames - uDone) * m_uChannels * sizeof(float);
            int iRead = mpg123_read(m_pHandle, pOut, uRoom, &uBytes);
            // Reads that give nothing and ask for nothing are bounded.
            if (uBytes == 0 && iRead != MPG123_NEED_MORE && iRead != MPG123_NEW_FORMAT && ++m_uIdle > (1u << 16))
                m_bEnded = true;
            if (iRead == MPG123_NEW_FORMAT)
            {
                long iRate = 0;
                int iChannels = 0, iEncoding = 0;
                mpg123_getformat(m_pHandle, &iRate, &iChannels, &iEncoding);
                const bool bAccepted = iRate > 0 && iChannels > 0 && iEncoding == MPG123_ENC_FLOAT_32 &&
                                       oStreamFormatAccepted(static_cast<uint32_t>(iRate), static_cast<uint32_t>(iChannels));
                if (m_uChannels == 0 && bAccepted)
                {
                    m_uRate = static_cast<uint32_t>(iRate);
                    m_uChannels = static_cast<uint32_t>(iChannels);
                }
                else if (m_uChannels == 0)
                {
                    m_bFormatRefused = true;
                    m_bEnded = true;
                }
                else if (m_uRate != static_cast<uint32_t>(iRate) || m_uChannels != static_cast<uint32_t>(iChannels))
                    m_bEnded = true; // a later frame that changes the format ends the sound
                m_bSeenFormat = true;
                continue;
            }
            if (uBytes > 0 && a_pfOut != nullptr)
            {
                size_t uFrames = uBytes / (sizeof(float) * m_uChannels);
                float* pf = a_pfOut + size_t(uDone) * m_uChannels;
                for (size_t i = 0; i < uFrames * m_uChannels; ++i)
                    pf[i] = oStreamClean(pf[i]);
                uDone += static_cast<uint32_t>(uFrames);
                m_bDecodedAny = true;
            }
            if (iRead == MPG123_NEED_MORE)
            {
                size_t uGot = m_pSource->Read(m_aFeed, sizeof m_aFeed);
                if (uGot == 0 || mpg123_feed(m_pHandle, m_aFeed, uGot) != MPG123_OK)
                    m_bEnded = true;
                continue;
            }
            if (iRead == MPG123_DONE)
                m_bEnded = true;
            else if (iRead != MPG123_OK)
            {
                m_bFailed = !m_bDecodedAny;
                m_bEnded = true;
            }
        }
        return uDone;
    }

    std::unique_ptr<oIAudioByteSource> m_pSource;
    mpg123_handle* m_pHandle = nullptr;
    bool m_bEnded = false;
    bool m_bSeenFormat = false;
    bool m_bFormatRefused = false;
    bool m_bDecodedAny = false;
    uint32_t m_uIdle = 0;
    unsigned char m_aScratch[16];
    unsigned char m_aFeed[16384];
};
} // namespace

std::unique_ptr<oIAudioByteSource> oOpenAudioFileSource(const char* a_pPath, oEAudioResult& a_reResult)
{
    a_reResult = oEAudioResult::Ok;
    FILE* pFile = a_pPath != nullptr ? oOpenRegularFileForReading(a_pPath) : nullptr;
    if (pFile == nullptr)
    {
        a_reResult = oEAudioResult::FileNotFound;
        return nullptr;
    }
    long iSize = std::fseek(pFile, 0, SEEK_END) == 0 ? std::ftell(pFile) : -1;
    if (iSize < 0 || std::fseek(pFile, 0, SEEK_SET) != 0)
    {
        std::fclose(pFile);
        a_reResult = oEAudioResult::FileBad;
        return nullptr;
    }
    return std::make_unique<oCAudioFileSource>(pFile, static_cast<uint64_t>(iSize));
}

std::unique_ptr<oIAudioByteSource> oOpenAudioMemorySource(const uint8_t* a_pData, size_t a_uSize, bool a_bCopy)
{
    if (a_pData == nullptr)
        a_uSize = 0;
    return std::make_unique<oCAudioMemorySource>(a_pData, a_uSize, a_bCopy);
}

oEAudioResult oOpenAudioStream(std::unique_ptr<oIAudioByteSource> a_pSource, oEAudioCodec a_eCodec,
                               std::unique_ptr<oIAudioStreamDecoder>& a_rpOut)
{
    a_rpOut.reset();
    if (a_pSource == nullptr)
        return oEAudioResult::InvalidParam;
    if (a_eCodec == oEAudioCodec::Detect)
    {
        uint8_t aMagic[4] = {};
        size_t uGot = a_pSource->Seek(0) ? a_pSource->Read(aMagic, 4) : 0;
        a_eCodec = uGot == 4 && std::memcmp(aMagic, "RIFF", 4) == 0   ? oEAudioCodec::Wav
                   : uGot == 4 && std::memcmp(aMagic, "OggS", 4) == 0 ? oEAudioCodec::Ogg
                                                                      : oEAudioCodec::Mp3;
    }
    oEAudioResult eResult = oEAudioResult::FileBad;
    switch (a_eCodec)
    {
    case oEAudioCodec::Wav:
    {
        auto p = std::make_unique<oCWavStreamDecoder>(std::move(a_pSource));
        if ((eResult = p->Open()) == oEAudioResult::Ok)
            a_rpOut = std::move(p);
        break;
    }
    case oEAudioCodec::Ogg:
    {
        auto p = std::make_unique<oCOggStreamDecoder>(std::move(a_pSource));
        if ((eResult = p->Open()) == oEAudioResult::Ok)
            a_rpOut = std::move(p);
        break;
    }
    default:
    {
        auto p = std::make_unique<oCMp3StreamDecoder>(std::move(a_pSource));
        if ((eResult = p->Open()) == oEAudioResult::Ok)
            a_rpOut = std::move(p);
        break;
    }
    }
    return eResult;
}
