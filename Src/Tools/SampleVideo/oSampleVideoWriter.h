#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Writes small Ogg video files: one Theora stream of pictures whose Y, Cb
// and Cr samples a function gives, and (when asked) a Vorbis stream of a
// tone beside it, as the game's video files are laid out (every
// beginning-of-stream page first, then the remaining headers, then the
// pictures, then the sound). For the sample data, the tests, the fuzz seeds
// and the benchmark.
struct oSSampleVideoSamples
{
    std::uint8_t m_uY = 16;
    std::uint8_t m_uCb = 128;
    std::uint8_t m_uCr = 128;
};

struct oSSampleVideo
{
    // The coded frame: multiples of 16.
    std::uint32_t m_uFrameWidth = 32;
    std::uint32_t m_uFrameHeight = 32;
    // The picture region; a width or height of 0 takes the frame's.
    std::uint32_t m_uPictureX = 0;
    std::uint32_t m_uPictureY = 0;
    std::uint32_t m_uPictureWidth = 0;
    std::uint32_t m_uPictureHeight = 0;
    std::uint32_t m_uFpsNumerator = 10;
    std::uint32_t m_uFpsDenominator = 1;
    std::uint32_t m_uFrames = 10;
    // 0 4:2:0, 2 4:2:2, 3 4:4:4 (libtheora's pixel formats).
    std::int32_t m_iPixelFormat = 0;
    // libtheora's quality, 0 to 63.
    std::int32_t m_iQuality = 63;
    // The samples of frame f at luma position (x, y); chroma planes take
    // the value at the top-left luma position their sample covers. Null:
    // black.
    std::function<oSSampleVideoSamples(std::uint32_t a_uFrame, std::uint32_t a_uX, std::uint32_t a_uY)> m_fnSamples;
    // A Vorbis stream of this tone (Hz) over the video's length; 0: none.
    float m_fToneHz = 0.0f;
};

// The file's bytes; empty when an encoder refused the settings.
std::vector<std::uint8_t> oWriteSampleVideo(const oSSampleVideo& a_rVideo);
// The same into a file (a plain path of the system); false on failure.
bool oWriteSampleVideoFile(const oSSampleVideo& a_rVideo, const std::string& a_sPath);

// Y, Cb, Cr of an RGB colour by the BT.601 studio-range matrix, rounded.
oSSampleVideoSamples oSampleVideoFromRgb(std::uint8_t a_uR, std::uint8_t a_uG, std::uint8_t a_uB);

// The sample intro: 934 x 694 pictures at 30 frames a second for 2 s, eight
// vertical colour bars (white, yellow, cyan, green, magenta, red, blue,
// black at 75 %), with a 440 Hz tone.
oSSampleVideo oSampleIntroVideo();
// The bars' colours, left to right (R, G, B).
extern const std::uint8_t g_aSampleIntroBars[8][3];

// Rewrites the checksum of every whole Ogg page in the bytes (a page whose
// header or body runs past the end is left as it is), so that a test or a
// fuzzer that changed a page's bytes reaches the decoder behind the Ogg
// layer instead of its checksum test. Answers the number of pages set.
std::size_t oSetOggPageChecksums(std::uint8_t* a_pBytes, std::size_t a_uSize);
// Sets the coded frame (in 16-pixel macroblocks, 16 bits each) and the
// picture size (24 bits each) of the first Theora identification header in
// the bytes, then the page checksums; false when there is none.
bool oSetTheoraDeclaredSize(std::vector<std::uint8_t>& a_rvBytes, std::uint32_t a_uMacroblocksX,
                            std::uint32_t a_uMacroblocksY, std::uint32_t a_uPictureWidth,
                            std::uint32_t a_uPictureHeight);
