#pragma once

// The program's saved frames and the probe pixels they are checked with
// (oSampleFrameProbes.txt; the format is tools/check-frame.py's).
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct oSFrame
{
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;
    std::vector<uint8_t> m_vRgba; // rows top first
};

inline bool oReadFrame(const std::string& a_sPath, oSFrame& a_rOut)
{
    png_image oImage{};
    oImage.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&oImage, a_sPath.c_str()))
        return false;
    oImage.format = PNG_FORMAT_RGBA;
    a_rOut.m_uWidth = oImage.width;
    a_rOut.m_uHeight = oImage.height;
    a_rOut.m_vRgba.resize(PNG_IMAGE_SIZE(oImage));
    return png_image_finish_read(&oImage, nullptr, a_rOut.m_vRgba.data(), 0, nullptr) != 0;
}

// One probe: the pixel at fractions of the frame's size (y from the top),
// its colour, the tolerance per channel and the frame it is taken on.
struct oSProbe
{
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    int m_aiColor[4] = {};
    int m_iTolerance = 8;
    uint32_t m_uFrame = 1;
    std::string m_sWhat;
};

// The probes of the file; false (with the line in a_rsError) on a line that
// does not read.
inline bool oReadProbes(const char* a_pPath, std::vector<oSProbe>& a_rvOut, std::string& a_rsError)
{
    std::ifstream oFile(a_pPath);
    if (!oFile.good())
    {
        a_rsError = std::string(a_pPath) + " cannot be read";
        return false;
    }
    int iTolerance = 8;
    uint32_t uFrame = 1;
    for (std::string sLine; std::getline(oFile, sLine);)
    {
        sLine = sLine.substr(0, sLine.find('#'));
        std::istringstream oWords(sLine);
        std::string sFirst;
        if (!(oWords >> sFirst))
            continue;
        if (sFirst == "tolerance" || sFirst == "frame")
        {
            int iValue = -1;
            if (!(oWords >> iValue) || iValue < (sFirst == "frame" ? 1 : 0))
            {
                a_rsError = sLine;
                return false;
            }
            if (sFirst == "tolerance")
                iTolerance = iValue;
            else
                uFrame = uint32_t(iValue);
            continue;
        }
        oSProbe oProbe;
        oProbe.m_iTolerance = iTolerance;
        oProbe.m_uFrame = uFrame;
        std::istringstream oNumber(sFirst);
        if (!(oNumber >> oProbe.m_fX) ||
            !(oWords >> oProbe.m_fY >> oProbe.m_aiColor[0] >> oProbe.m_aiColor[1] >> oProbe.m_aiColor[2] >>
              oProbe.m_aiColor[3]) ||
            oProbe.m_fX < 0.0f || oProbe.m_fX >= 1.0f || oProbe.m_fY < 0.0f || oProbe.m_fY >= 1.0f)
        {
            a_rsError = sLine;
            return false;
        }
        std::getline(oWords, oProbe.m_sWhat);
        a_rvOut.push_back(oProbe);
    }
    return true;
}

// The probes of the frame number that the frame does not match, one line
// each ("what at (x, y): found r g b a, expected r g b a within n").
inline std::vector<std::string> oFailedProbes(const oSFrame& a_rFrame, const std::vector<oSProbe>& a_rvProbes,
                                              uint32_t a_uFrameNumber)
{
    std::vector<std::string> vFailed;
    for (const oSProbe& rProbe : a_rvProbes)
    {
        if (rProbe.m_uFrame != a_uFrameNumber)
            continue;
        const uint32_t uX = uint32_t(rProbe.m_fX * float(a_rFrame.m_uWidth));
        const uint32_t uY = uint32_t(rProbe.m_fY * float(a_rFrame.m_uHeight));
        if (uX >= a_rFrame.m_uWidth || uY >= a_rFrame.m_uHeight)
        {
            vFailed.push_back(rProbe.m_sWhat + ": outside the frame");
            continue;
        }
        const uint8_t* pPixel = &a_rFrame.m_vRgba[(size_t(uY) * a_rFrame.m_uWidth + uX) * 4];
        bool bOk = true;
        for (int c = 0; c < 4; ++c)
            bOk = bOk && std::abs(int(pPixel[c]) - rProbe.m_aiColor[c]) <= rProbe.m_iTolerance;
        if (bOk)
            continue;
        std::ostringstream oLine;
        oLine << rProbe.m_sWhat << " at (" << uX << ", " << uY << "): found " << int(pPixel[0]) << ' '
              << int(pPixel[1]) << ' ' << int(pPixel[2]) << ' ' << int(pPixel[3]) << ", expected "
              << rProbe.m_aiColor[0] << ' ' << rProbe.m_aiColor[1] << ' ' << rProbe.m_aiColor[2] << ' '
              << rProbe.m_aiColor[3] << " within " << rProbe.m_iTolerance;
        vFailed.push_back(oLine.str());
    }
    return vFailed;
}
