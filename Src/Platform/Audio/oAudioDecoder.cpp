#include "Platform/Audio/oAudioDecoder.h"

#include <mpg123.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace
{
uint32_t oWavU32(const uint8_t* a_p) { return a_p[0] | (a_p[1] << 8) | (a_p[2] << 16) | (uint32_t(a_p[3]) << 24); }
uint16_t oWavU16(const uint8_t* a_p) { return static_cast<uint16_t>(a_p[0] | (a_p[1] << 8)); }

bool oAudioFormatAccepted(uint32_t a_uRate, uint32_t a_uChannels)
{
    return a_uRate >= kuAudioMinRate && a_uRate <= kuAudioMaxRate && a_uChannels >= 1 &&
           a_uChannels <= kuAudioMaxChannels;
}

oEAudioResult oAudioFail(oSAudioPcm& a_rOut, oEAudioResult a_eResult)
{
    a_rOut = oSAudioPcm();
    return a_eResult;
}

float oWavSample(const uint8_t* a_p, uint32_t a_uBits, bool a_bFloat)
{
    if (a_bFloat)
    {
        uint32_t uBits = oWavU32(a_p);
        float f;
        std::memcpy(&f, &uBits, sizeof f);
        if (!std::isfinite(f))
            return 0.0f;
        return std::clamp(f, -1.0f, 1.0f);
    }
    switch (a_uBits)
    {
    case 8: return (static_cast<int32_t>(a_p[0]) - 128) / 128.0f;
    case 16: return static_cast<int16_t>(oWavU16(a_p)) / 32768.0f;
    case 24:
    {
        int32_t i = static_cast<int32_t>((uint32_t(a_p[0]) << 8) | (uint32_t(a_p[1]) << 16) | (uint32_t(a_p[2]) << 24));
        return static_cast<float>(i / 256) / 8388608.0f;
    }
    default: return static_cast<float>(static_cast<int32_t>(oWavU32(a_p)) / 65536) / 32768.0f;
    }
}

// libvorbisfile reads through these over a memory image.
struct oSOggMemory
{
    const uint8_t* m_pData;
    size_t m_uSize;
    size_t m_uPos;
};

size_t oOggRead(void* a_pOut, size_t a_uSize, size_t a_uCount, void* a_pSource)
{
    oSOggMemory& r = *static_cast<oSOggMemory*>(a_pSource);
    if (a_uSize == 0)
        return 0;
    size_t uWant = a_uCount;
    size_t uLeft = (r.m_uSize - r.m_uPos) / a_uSize;
    size_t uTake = std::min(uWant, uLeft);
    std::memcpy(a_pOut, r.m_pData + r.m_uPos, uTake * a_uSize);
    r.m_uPos += uTake * a_uSize;
    return uTake;
}

void oMpg123InitOnce()
{
    static std::once_flag s_oOnce;
    std::call_once(s_oOnce, [] { mpg123_init(); });
}

void oPutU32(std::vector<uint8_t>& a_r, uint32_t a_u)
{
    for (int i = 0; i < 4; ++i)
        a_r.push_back(static_cast<uint8_t>(a_u >> (8 * i)));
}
void oPutU16(std::vector<uint8_t>& a_r, uint32_t a_u)
{
    a_r.push_back(static_cast<uint8_t>(a_u));
    a_r.push_back(static_cast<uint8_t>(a_u >> 8));
}
} // namespace

oEAudioResult oDecodeWav(const uint8_t* a_pData, size_t a_uSize, oSAudioPcm& a_rOut, size_t a_uSampleLimit)
{
    a_rOut = oSAudioPcm();
    if (a_pData == nullptr || a_uSize < 12 || std::memcmp(a_pData, "RIFF", 4) != 0 ||
        std::memcmp(a_pData + 8, "WAVE", 4) != 0)
        return oEAudioResult::FileBad;
    size_t uPos = 12;
    bool bFormat = false;
    uint32_t uChannels = 0, uRate = 0, uBits = 0, uAlign = 0;
    bool bFloat = false;
    // Every chunk moves the cursor forward by at least its 8-byte header, so
    // the walk ends within the file.
    while (a_uSize - uPos >= 8)
    {
        const uint8_t* pChunk = a_pData + uPos;
        uint32_t uChunkSize = oWavU32(pChunk + 4);
        size_t uBodyPos = uPos + 8;
        size_t uBodyLeft = a_uSize - uBodyPos;
        if (std::memcmp(pChunk, "fmt ", 4) == 0)
        {
            if (uChunkSize < 16 || uChunkSize > uBodyLeft)
                return oAudioFail(a_rOut, oEAudioResult::FileBad);
            const uint8_t* p = a_pData + uBodyPos;
            uint32_t uTag = oWavU16(p);
            uChannels = oWavU16(p + 2);
            uRate = oWavU32(p + 4);
            uAlign = oWavU16(p + 12);
            uBits = oWavU16(p + 14);
            if (uTag == 0xFFFE)
            {
                if (uChunkSize < 40)
                    return oAudioFail(a_rOut, oEAudioResult::FileBad);
                uTag = oWavU16(p + 24); // the first two bytes of the sub-format GUID
            }
            if (uTag == 1)
                bFloat = false;
            else if (uTag == 3)
                bFloat = true;
            else
                return oAudioFail(a_rOut, oEAudioResult::Format);
            bool bBitsOk = bFloat ? uBits == 32 : (uBits == 8 || uBits == 16 || uBits == 24 || uBits == 32);
            if (!bBitsOk || !oAudioFormatAccepted(uRate, uChannels) || uAlign != uChannels * (uBits / 8))
                return oAudioFail(a_rOut, oEAudioResult::Format);
            bFormat = true;
        }
        else if (std::memcmp(pChunk, "data", 4) == 0)
        {
            if (!bFormat)
                return oAudioFail(a_rOut, oEAudioResult::FileBad);
            size_t uBytes = std::min<size_t>(uChunkSize, uBodyLeft);
            size_t uFrames = uBytes / uAlign;
            if (uFrames > a_uSampleLimit / uChannels)
                return oAudioFail(a_rOut, oEAudioResult::Memory);
            a_rOut.m_afSamples.resize(uFrames * uChannels);
            const uint8_t* p = a_pData + uBodyPos;
            const uint32_t uStep = uBits / 8;
            for (size_t i = 0; i < uFrames * uChannels; ++i)
                a_rOut.m_afSamples[i] = oWavSample(p + i * uStep, uBits, bFloat);
            a_rOut.m_uRate = uRate;
            a_rOut.m_uChannels = uChannels;
            return oEAudioResult::Ok;
        }
        // Chunks are padded to an even size.
        uint64_t uNext = uint64_t(uBodyPos) + uChunkSize + (uChunkSize & 1u);
        if (uNext > a_uSize)
            break;
        uPos = static_cast<size_t>(uNext);
    }
    return oAudioFail(a_rOut, oEAudioResult::FileBad);
}

oEAudioResult oDecodeOgg(const uint8_t* a_pData, size_t a_uSize, oSAudioPcm& a_rOut, size_t a_uSampleLimit)
{
    a_rOut = oSAudioPcm();
    if (a_pData == nullptr || a_uSize < 4 || std::memcmp(a_pData, "OggS", 4) != 0)
        return oEAudioResult::FileBad;
    oSOggMemory oSource{a_pData, a_uSize, 0};
    // Read as a stream (no seek): the whole image is decoded in order, and a
    // cut file still gives what it holds.
    ov_callbacks oCallbacks{&oOggRead, nullptr, nullptr, nullptr};
    OggVorbis_File oFile;
    if (ov_open_callbacks(&oSource, &oFile, nullptr, 0, oCallbacks) != 0)
        return oEAudioResult::FileBad;
    oEAudioResult eResult = oEAudioResult::Ok;
    const vorbis_info* pInfo = ov_info(&oFile, -1);
    if (pInfo == nullptr || pInfo->rate <= 0 || !oAudioFormatAccepted(static_cast<uint32_t>(pInfo->rate),
                                                                       static_cast<uint32_t>(pInfo->channels)))
        eResult = oEAudioResult::Format;
    else
    {
        a_rOut.m_uRate = static_cast<uint32_t>(pInfo->rate);
        a_rOut.m_uChannels = static_cast<uint32_t>(pInfo->channels);
        // Every call either returns samples, ends, or fails; a run of holes
        // (recoverable gaps) is bounded by the input, but guard the loop too.
        uint32_t uHoles = 0;
        for (;;)
        {
            float** ppChannels = nullptr;
            int iSection = 0;
            long iFrames = ov_read_float(&oFile, &ppChannels, 4096, &iSection);
            if (iFrames == 0)
                break;
            if (iFrames == OV_HOLE)
            {
                if (++uHoles > 4096)
                    break;
                continue;
            }
            if (iFrames < 0)
            {
                if (a_rOut.m_afSamples.empty())
                    eResult = oEAudioResult::FileBad;
                break;
            }
            const vorbis_info* pNow = ov_info(&oFile, -1);
            if (pNow == nullptr || static_cast<uint32_t>(pNow->channels) != a_rOut.m_uChannels ||
                static_cast<uint32_t>(pNow->rate) != a_rOut.m_uRate)
                break; // a chained stream of another format: keep what the first gave
            size_t uOld = a_rOut.m_afSamples.size();
            size_t uAdd = static_cast<size_t>(iFrames) * a_rOut.m_uChannels;
            if (uAdd > a_uSampleLimit - uOld)
            {
                eResult = oEAudioResult::Memory;
                break;
            }
            a_rOut.m_afSamples.resize(uOld + uAdd);
            float* pOut = a_rOut.m_afSamples.data() + uOld;
            for (long f = 0; f < iFrames; ++f)
                for (uint32_t c = 0; c < a_rOut.m_uChannels; ++c)
                {
                    float v = ppChannels[c][f];
                    *pOut++ = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
                }
        }
    }
    ov_clear(&oFile);
    if (eResult != oEAudioResult::Ok)
        return oAudioFail(a_rOut, eResult);
    if (a_rOut.m_afSamples.empty())
        return oAudioFail(a_rOut, oEAudioResult::FileBad);
    return oEAudioResult::Ok;
}

oEAudioResult oDecodeMp3(const uint8_t* a_pData, size_t a_uSize, oSAudioPcm& a_rOut, size_t a_uSampleLimit)
{
    a_rOut = oSAudioPcm();
    if (a_pData == nullptr || a_uSize == 0)
        return oEAudioResult::FileBad;
    oMpg123InitOnce();
    int iError = MPG123_OK;
    mpg123_handle* pHandle = mpg123_new(nullptr, &iError);
    if (pHandle == nullptr)
        return oEAudioResult::Memory;
    mpg123_param(pHandle, MPG123_FLAGS, MPG123_QUIET, 0.0);
    mpg123_param(pHandle, MPG123_RESYNC_LIMIT, 8192, 0.0);
    mpg123_format_none(pHandle);
    const long* piRates = nullptr;
    size_t uRates = 0;
    mpg123_rates(&piRates, &uRates);
    for (size_t i = 0; i < uRates; ++i)
        mpg123_format(pHandle, piRates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    oEAudioResult eResult = oEAudioResult::Ok;
    if (mpg123_open_feed(pHandle) != MPG123_OK)
        eResult = oEAudioResult::FileBad;
    // The whole image is fed in slices; the decoder keeps at most what it was fed.
    size_t uFed = 0;
    std::vector<uint8_t> aOut(16384);
    bool bEnded = false;
    // Reads that give nothing and ask for nothing are bounded too.
    uint32_t uIdle = 0;
    while (eResult == oEAudioResult::Ok && !bEnded)
    {
        size_t uDone = 0;
        int iRead = mpg123_read(pHandle, aOut.data(), aOut.size(), &uDone);
        if (uDone == 0 && iRead != MPG123_NEED_MORE && ++uIdle > (1u << 16))
            break;
        if (iRead == MPG123_NEW_FORMAT)
        {
            long iRate = 0;
            int iChannels = 0, iEncoding = 0;
            mpg123_getformat(pHandle, &iRate, &iChannels, &iEncoding);
            if (a_rOut.m_uChannels == 0 && iRate > 0 &&
                oAudioFormatAccepted(static_cast<uint32_t>(iRate), static_cast<uint32_t>(iChannels)) &&
                iEncoding == MPG123_ENC_FLOAT_32)
            {
                a_rOut.m_uRate = static_cast<uint32_t>(iRate);
                a_rOut.m_uChannels = static_cast<uint32_t>(iChannels);
            }
            else if (a_rOut.m_uChannels == 0)
                eResult = oEAudioResult::Format;
            else if (a_rOut.m_uRate != static_cast<uint32_t>(iRate) ||
                     a_rOut.m_uChannels != static_cast<uint32_t>(iChannels))
                bEnded = true;
            continue;
        }
        if (uDone > 0 && a_rOut.m_uChannels != 0)
        {
            size_t uCount = uDone / sizeof(float);
            uCount -= uCount % a_rOut.m_uChannels;
            size_t uOld = a_rOut.m_afSamples.size();
            if (uCount > a_uSampleLimit - uOld)
            {
                eResult = oEAudioResult::Memory;
                break;
            }
            a_rOut.m_afSamples.resize(uOld + uCount);
            std::memcpy(a_rOut.m_afSamples.data() + uOld, aOut.data(), uCount * sizeof(float));
            for (size_t i = uOld; i < uOld + uCount; ++i)
            {
                float& v = a_rOut.m_afSamples[i];
                v = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
            }
        }
        if (iRead == MPG123_NEED_MORE)
        {
            if (uFed >= a_uSize)
                break;
            size_t uSlice = std::min<size_t>(a_uSize - uFed, 65536);
            if (mpg123_feed(pHandle, a_pData + uFed, uSlice) != MPG123_OK)
            {
                eResult = oEAudioResult::FileBad;
                break;
            }
            uFed += uSlice;
            continue;
        }
        if (iRead == MPG123_DONE)
            break;
        if (iRead != MPG123_OK)
        {
            if (a_rOut.m_afSamples.empty())
                eResult = oEAudioResult::FileBad;
            break;
        }
    }
    mpg123_delete(pHandle);
    if (eResult != oEAudioResult::Ok)
        return oAudioFail(a_rOut, eResult);
    if (a_rOut.m_afSamples.empty())
        return oAudioFail(a_rOut, oEAudioResult::FileBad);
    return oEAudioResult::Ok;
}

oEAudioResult oDecodeAudio(const uint8_t* a_pData, size_t a_uSize, oSAudioPcm& a_rOut, size_t a_uSampleLimit)
{
    if (a_pData != nullptr && a_uSize >= 4 && std::memcmp(a_pData, "RIFF", 4) == 0)
        return oDecodeWav(a_pData, a_uSize, a_rOut, a_uSampleLimit);
    if (a_pData != nullptr && a_uSize >= 4 && std::memcmp(a_pData, "OggS", 4) == 0)
        return oDecodeOgg(a_pData, a_uSize, a_rOut, a_uSampleLimit);
    return oDecodeMp3(a_pData, a_uSize, a_rOut, a_uSampleLimit);
}

oEAudioResult oDecodePcm16(const uint8_t* a_pData, size_t a_uBytes, uint32_t a_uRate, uint32_t a_uChannels,
                           oSAudioPcm& a_rOut, size_t a_uSampleLimit)
{
    a_rOut = oSAudioPcm();
    if (a_pData == nullptr || !oAudioFormatAccepted(a_uRate, a_uChannels))
        return oEAudioResult::Format;
    size_t uFrames = a_uBytes / (2 * a_uChannels);
    if (uFrames == 0)
        return oEAudioResult::FileBad;
    if (uFrames > a_uSampleLimit / a_uChannels)
        return oEAudioResult::Memory;
    a_rOut.m_afSamples.resize(uFrames * a_uChannels);
    for (size_t i = 0; i < a_rOut.m_afSamples.size(); ++i)
        a_rOut.m_afSamples[i] = static_cast<int16_t>(oWavU16(a_pData + 2 * i)) / 32768.0f;
    a_rOut.m_uRate = a_uRate;
    a_rOut.m_uChannels = a_uChannels;
    return oEAudioResult::Ok;
}

std::vector<uint8_t> oEncodeWav16(const oSAudioPcm& a_rPcm)
{
    std::vector<uint8_t> a;
    const uint32_t uDataBytes = static_cast<uint32_t>(a_rPcm.m_afSamples.size() * 2);
    a.insert(a.end(), {'R', 'I', 'F', 'F'});
    oPutU32(a, 36 + uDataBytes);
    a.insert(a.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    oPutU32(a, 16);
    oPutU16(a, 1);
    oPutU16(a, a_rPcm.m_uChannels);
    oPutU32(a, a_rPcm.m_uRate);
    oPutU32(a, a_rPcm.m_uRate * a_rPcm.m_uChannels * 2);
    oPutU16(a, a_rPcm.m_uChannels * 2);
    oPutU16(a, 16);
    a.insert(a.end(), {'d', 'a', 't', 'a'});
    oPutU32(a, uDataBytes);
    for (float f : a_rPcm.m_afSamples)
    {
        long i = std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f);
        oPutU16(a, static_cast<uint16_t>(static_cast<int16_t>(i)));
    }
    return a;
}

std::vector<uint8_t> oEncodeOgg(const oSAudioPcm& a_rPcm, float a_fQuality)
{
    std::vector<uint8_t> aOut;
    if (!oAudioFormatAccepted(a_rPcm.m_uRate, a_rPcm.m_uChannels))
        return aOut;
    vorbis_info oInfo;
    vorbis_info_init(&oInfo);
    if (vorbis_encode_init_vbr(&oInfo, static_cast<long>(a_rPcm.m_uChannels), static_cast<long>(a_rPcm.m_uRate),
                               a_fQuality) != 0)
    {
        vorbis_info_clear(&oInfo);
        return aOut;
    }
    vorbis_comment oComment;
    vorbis_comment_init(&oComment);
    vorbis_dsp_state oDsp;
    vorbis_block oBlock;
    vorbis_analysis_init(&oDsp, &oInfo);
    vorbis_block_init(&oDsp, &oBlock);
    ogg_stream_state oStream;
    ogg_stream_init(&oStream, 0x4B6F7276); // any fixed serial keeps the output stable
    auto fnWritePage = [&aOut](const ogg_page& a_rPage) {
        aOut.insert(aOut.end(), a_rPage.header, a_rPage.header + a_rPage.header_len);
        aOut.insert(aOut.end(), a_rPage.body, a_rPage.body + a_rPage.body_len);
    };
    ogg_packet oHeader, oHeaderComment, oHeaderCode;
    vorbis_analysis_headerout(&oDsp, &oComment, &oHeader, &oHeaderComment, &oHeaderCode);
    ogg_stream_packetin(&oStream, &oHeader);
    ogg_stream_packetin(&oStream, &oHeaderComment);
    ogg_stream_packetin(&oStream, &oHeaderCode);
    ogg_page oPage;
    while (ogg_stream_flush(&oStream, &oPage) != 0)
        fnWritePage(oPage);
    const uint32_t uFrames = a_rPcm.GetFrameCount();
    uint32_t uDone = 0;
    bool bEnd = false;
    while (!bEnd)
    {
        uint32_t uTake = std::min<uint32_t>(uFrames - uDone, 1024);
        if (uTake == 0)
            vorbis_analysis_wrote(&oDsp, 0);
        else
        {
            float** ppBuffer = vorbis_analysis_buffer(&oDsp, static_cast<int>(uTake));
            for (uint32_t f = 0; f < uTake; ++f)
                for (uint32_t c = 0; c < a_rPcm.m_uChannels; ++c)
                    ppBuffer[c][f] = a_rPcm.m_afSamples[size_t(uDone + f) * a_rPcm.m_uChannels + c];
            vorbis_analysis_wrote(&oDsp, static_cast<int>(uTake));
            uDone += uTake;
        }
        while (vorbis_analysis_blockout(&oDsp, &oBlock) == 1)
        {
            vorbis_analysis(&oBlock, nullptr);
            vorbis_bitrate_addblock(&oBlock);
            ogg_packet oPacket;
            while (vorbis_bitrate_flushpacket(&oDsp, &oPacket) != 0)
            {
                ogg_stream_packetin(&oStream, &oPacket);
                while (ogg_stream_pageout(&oStream, &oPage) != 0)
                {
                    fnWritePage(oPage);
                    if (ogg_page_eos(&oPage))
                        bEnd = true;
                }
            }
        }
    }
    ogg_stream_clear(&oStream);
    vorbis_block_clear(&oBlock);
    vorbis_dsp_clear(&oDsp);
    vorbis_comment_clear(&oComment);
    vorbis_info_clear(&oInfo);
    return aOut;
}

oSAudioPcm oMakeTone(float a_fFrequency, float a_fAmplitude, uint32_t a_uRate, uint32_t a_uChannels, uint32_t a_uFrames)
{
    oSAudioPcm o;
    o.m_uRate = a_uRate;
    o.m_uChannels = a_uChannels;
    o.m_afSamples.resize(size_t(a_uFrames) * a_uChannels);
    const double dStep = 2.0 * 3.14159265358979323846 * a_fFrequency / a_uRate;
    for (uint32_t f = 0; f < a_uFrames; ++f)
    {
        float v = static_cast<float>(a_fAmplitude * std::sin(dStep * f));
        for (uint32_t c = 0; c < a_uChannels; ++c)
            o.m_afSamples[size_t(f) * a_uChannels + c] = v;
    }
    return o;
}
