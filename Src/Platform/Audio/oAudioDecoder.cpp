/*
 * Turns sound file images and raw 16-bit data into interleaved float samples, and writes such
 * samples back out as WAV or Ogg images. The WAV, Ogg and MPEG entry points clear the output, make
 * a cheap check of the bytes and hand over to one shared loop, which pulls frames from a stream
 * decoder until it gives none. Raw 16-bit data is converted directly. Nothing is kept between
 * calls, and a failed decode leaves the output empty.
 */
#include "Platform/Audio/oAudioDecoder.h"

#include "Platform/Audio/oAudioStream.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Requiring at least one channel also lets callers divide by the channel count once this has
// passed.
bool oAudioFormatAccepted(uint32_t a_uRate, uint32_t a_uChannels)
{
    return a_uRate >= kuAudioMinRate && a_uRate <= kuAudioMaxRate && a_uChannels >= 1 &&
           a_uChannels <= kuAudioMaxChannels;
}

// Drops samples, rate and channel count together, so a decode that fails halfway cannot leave a
// partial sound behind.
oEAudioResult oAudioFail(oSAudioPcm& a_rOut, oEAudioResult a_eResult)
{
    a_rOut = oSAudioPcm();
    return a_eResult;
}

// Decodes a whole image through the stream decoder, growing the samples as
// they come (so memory follows what the bytes really hold) up to the limit.
oEAudioResult oAudioDrain(const uint8_t* a_pData, size_t a_uSize, oEAudioCodec a_eCodec, oSAudioPcm& a_rOut,
                          size_t a_uSampleLimit)
{
    // The memory source is opened without a copy, so it reads the caller's bytes in place. That
    // holds because the decoder is local and is gone before this function returns.
    std::unique_ptr<oIAudioStreamDecoder> pDecoder;
    oEAudioResult eResult = oOpenAudioStream(oOpenAudioMemorySource(a_pData, a_uSize, false), a_eCodec, pDecoder);
    if (eResult != oEAudioResult::Ok)
        return oAudioFail(a_rOut, eResult);
    const uint32_t uChannels = pDecoder->GetChannels();
    // Only WAV is refused up front: the lengths of the other codecs come from a page position or
    // the MPEG library, so the loop below judges them by what they really decode to. Dividing the
    // limit avoids an overflow in frames times channels.
    if (pDecoder->GetLengthFrames() > a_uSampleLimit / uChannels && a_eCodec == oEAudioCodec::Wav)
        return oAudioFail(a_rOut, oEAudioResult::Memory); // a WAV header gives the exact length
    a_rOut.m_uRate = pDecoder->GetRate();
    a_rOut.m_uChannels = uChannels;
    for (;;)
    {
        const size_t uHave = a_rOut.m_afSamples.size();
        // One frame more than the room left tells a sound over the limit.
        const size_t uRoom = (a_uSampleLimit - uHave) / uChannels;
        // With a limit of 10 samples in stereo and nothing read yet, the room is 5 frames and 6
        // are asked for. Getting 6 makes 12 samples and fails with Memory; getting 5 fills the
        // limit exactly, and the next round asks for 1 frame just to see the end.
        const uint32_t uWant = static_cast<uint32_t>(std::min<size_t>(4096, uRoom + 1));
        a_rOut.m_afSamples.resize(uHave + size_t(uWant) * uChannels);
        const uint32_t uGot = pDecoder->Read(a_rOut.m_afSamples.data() + uHave, uWant);
        // Cuts the buffer back to the frames delivered, so a short read leaves no zero samples in
        // the sound.
        a_rOut.m_afSamples.resize(uHave + size_t(uGot) * uChannels);
        if (a_rOut.m_afSamples.size() > a_uSampleLimit)
            return oAudioFail(a_rOut, oEAudioResult::Memory);
        if (uGot == 0)
            break;
    }
    // A stream that opens but yields no frame counts as damaged, so Ok means at least one frame.
    if (a_rOut.m_afSamples.empty())
        return oAudioFail(a_rOut, oEAudioResult::FileBad);
    a_rOut.m_afSamples.shrink_to_fit();
    return oEAudioResult::Ok;
}

// Puts the low byte first whatever the host's byte order, and needs no alignment of the pointer.
uint16_t oWavU16(const uint8_t* a_p) { return static_cast<uint16_t>(a_p[0] | (a_p[1] << 8)); }

void oPutU32(std::vector<uint8_t>& a_r, uint32_t a_u)
{
    for (int i = 0; i < 4; ++i)
        a_r.push_back(static_cast<uint8_t>(a_u >> (8 * i)));
}
// Writes just the low 16 bits of the value; higher bits are dropped.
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
    return oAudioDrain(a_pData, a_uSize, oEAudioCodec::Wav, a_rOut, a_uSampleLimit);
}

oEAudioResult oDecodeOgg(const uint8_t* a_pData, size_t a_uSize, oSAudioPcm& a_rOut, size_t a_uSampleLimit)
{
    a_rOut = oSAudioPcm();
    if (a_pData == nullptr || a_uSize < 4 || std::memcmp(a_pData, "OggS", 4) != 0)
        return oEAudioResult::FileBad;
    return oAudioDrain(a_pData, a_uSize, oEAudioCodec::Ogg, a_rOut, a_uSampleLimit);
}

// There is no signature to test here, so whether the bytes are MPEG audio is left to the stream
// decoder.
oEAudioResult oDecodeMp3(const uint8_t* a_pData, size_t a_uSize, oSAudioPcm& a_rOut, size_t a_uSampleLimit)
{
    a_rOut = oSAudioPcm();
    if (a_pData == nullptr || a_uSize == 0)
        return oEAudioResult::FileBad;
    return oAudioDrain(a_pData, a_uSize, oEAudioCodec::Mp3, a_rOut, a_uSampleLimit);
}

// The first four bytes settle the choice: a RIFF file that is not WAVE fails as WAV and is not
// retried as MPEG. Null or empty input falls through to oDecodeMp3, which answers FileBad.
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
    // The format check above must come first, as it rules out a division by zero channels. 11
    // bytes of stereo give 11 / 4 = 2 frames, and the last 3 bytes are ignored.
    size_t uFrames = a_uBytes / (2 * a_uChannels);
    if (uFrames == 0)
        return oEAudioResult::FileBad;
    if (uFrames > a_uSampleLimit / a_uChannels)
        return oEAudioResult::Memory;
    a_rOut.m_afSamples.resize(uFrames * a_uChannels);
    // The cast to int16_t restores the sign before scaling: 0x8000 becomes -32768 and so -1.0,
    // while 0x7FFF becomes just under 1.0.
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
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the fmt chunk and
    // 8 for the data chunk's header make the 36.
    oPutU32(a, 36 + uDataBytes);
    a.insert(a.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    oPutU32(a, 16);
    oPutU16(a, 1);
    oPutU16(a, a_rPcm.m_uChannels);
    oPutU32(a, a_rPcm.m_uRate);
    // Bytes per second, then bytes per frame: 48 kHz stereo gives 192000 and 4. The WAV stream
    // decoder refuses a file whose frame size does not match its channels and bits.
    oPutU32(a, a_rPcm.m_uRate * a_rPcm.m_uChannels * 2);
    oPutU16(a, a_rPcm.m_uChannels * 2);
    oPutU16(a, 16);
    a.insert(a.end(), {'d', 'a', 't', 'a'});
    oPutU32(a, uDataBytes);
    for (float f : a_rPcm.m_afSamples)
    {
        // Clamping comes before scaling so the result fits 16 bits; 1.0 becomes 32767 and -1.0
        // becomes -32767.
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
    // The page's pointers lead into the stream's own storage, which later calls reuse, so the
    // bytes are copied at once.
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
    // Flushing forces the three headers out even if they do not fill a page, so that audio data
    // starts on a fresh page as Vorbis requires.
    while (ogg_stream_flush(&oStream, &oPage) != 0)
        fnWritePage(oPage);
    const uint32_t uFrames = a_rPcm.GetFrameCount();
    uint32_t uDone = 0;
    bool bEnd = false;
    // Runs until the page marked as the stream's last is written, not until the input is used up,
    // because the encoder still holds blocks at that point.
    while (!bEnd)
    {
        uint32_t uTake = std::min<uint32_t>(uFrames - uDone, 1024);
        // Zero frames tells the encoder that the input has ended; without it no last page would
        // come and the loop would not finish.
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
            // No packet is taken here, since the bitrate calls below hand the packets out.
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
    // Cleared in reverse order of set-up: the block refers to the DSP state, and that to the info,
    // which therefore goes last.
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
    // The phase is computed from the frame number rather than summed up, so rounding errors do not
    // build up over a long tone. 1000 Hz at 48000 repeats every 48 frames, with its first peak at
    // frame 12.
    const double dStep = 2.0 * 3.14159265358979323846 * a_fFrequency / a_uRate;
    for (uint32_t f = 0; f < a_uFrames; ++f)
    {
        float v = static_cast<float>(a_fAmplitude * std::sin(dStep * f));
        for (uint32_t c = 0; c < a_uChannels; ++c)
            o.m_afSamples[size_t(f) * a_uChannels + c] = v;
    }
    return o;
}
