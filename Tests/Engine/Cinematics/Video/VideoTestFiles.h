#pragma once

#include "Common/Files/oFilesTestFolder.h"
#include "Tools/SampleVideo/oSampleVideoWriter.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// Videos of flat frames: frame f has Y = 16 + 20 f (up to 216) with the
// given chroma, so that a picture tells which frame it is.
inline std::uint8_t FlatFrameY(std::uint32_t a_uFrame)
{
    return std::uint8_t(16 + 20 * (a_uFrame % 11));
}

inline oSSampleVideo FlatVideo(std::uint32_t a_uFrames, std::uint32_t a_uFps = 10, std::uint8_t a_uCb = 128,
                               std::uint8_t a_uCr = 128)
{
    oSSampleVideo o;
    o.m_uFrames = a_uFrames;
    o.m_uFpsNumerator = a_uFps;
    o.m_fnSamples = [a_uCb, a_uCr](std::uint32_t a_uFrame, std::uint32_t, std::uint32_t)
    { return oSSampleVideoSamples{FlatFrameY(a_uFrame), a_uCb, a_uCr}; };
    return o;
}

inline void WriteBytes(const std::string& a_sPath, const std::vector<std::uint8_t>& a_rvBytes)
{
    std::ofstream oOut(a_sPath, std::ios::binary);
    oOut.write(reinterpret_cast<const char*>(a_rvBytes.data()), std::streamsize(a_rvBytes.size()));
}

// Within the rounding of the codec.
inline bool NearSample(int a_iFound, int a_iExpected, int a_iTolerance = 3)
{
    return a_iFound >= a_iExpected - a_iTolerance && a_iFound <= a_iExpected + a_iTolerance;
}
