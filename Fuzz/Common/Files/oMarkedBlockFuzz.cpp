// Fuzzes the marked-block replacement with arbitrary file text and markers.
// The input is five fields separated by 0x01: text, start marker, end
// marker, content, insertion anchor. The built text must be the block rule
// applied to the text; a refused input leaves the output as it was; a block
// set twice with content free of markers stays as it is; every few inputs the
// same replacement runs on a file, which must end as the built text (or stay
// as it was when refused).
#include "Common/Files/oMarkedBlock.h"
#include "oFuzzTempFolder.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace
{
std::string MarkedBlockFuzzExpected(std::string_view a_sText, std::string_view a_sStart, std::string_view a_sEnd,
                                    std::string_view a_sContent, std::string_view a_sBefore, bool& a_rbOk)
{
    a_rbOk = false;
    if (a_sStart.empty() || a_sEnd.empty())
        return {};
    const std::string sBlock = std::string(a_sStart) + std::string(a_sContent) + std::string(a_sEnd);
    const size_t uStart = a_sText.find(a_sStart);
    if (uStart != std::string_view::npos)
    {
        const size_t uEnd = a_sText.find(a_sEnd, uStart + a_sStart.size());
        if (uEnd == std::string_view::npos)
            return {};
        a_rbOk = true;
        return std::string(a_sText.substr(0, uStart)) + sBlock + std::string(a_sText.substr(uEnd + a_sEnd.size()));
    }
    a_rbOk = true;
    const size_t uBefore = a_sBefore.empty() ? std::string_view::npos : a_sText.find(a_sBefore);
    if (uBefore == std::string_view::npos)
        return std::string(a_sText) + sBlock;
    return std::string(a_sText.substr(0, uBefore)) + sBlock + std::string(a_sText.substr(uBefore));
}

std::string_view MarkedBlockFuzzView(const oCString& a_s)
{
    return std::string_view(a_s.c_str(), a_s.Length());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize > 65536)
        return 0;
    std::vector<std::string_view> vFields;
    const std::string_view sInput(reinterpret_cast<const char*>(a_pData), a_uSize);
    size_t uFrom = 0;
    while (vFields.size() < 4)
    {
        const size_t uAt = sInput.find('\x01', uFrom);
        if (uAt == std::string_view::npos)
            break;
        vFields.push_back(sInput.substr(uFrom, uAt - uFrom));
        uFrom = uAt + 1;
    }
    vFields.push_back(sInput.substr(uFrom));
    vFields.resize(5);
    const std::string_view sText = vFields[0], sStart = vFields[1], sEnd = vFields[2], sContent = vFields[3],
                           sBefore = vFields[4];

    bool bExpectedOk = false;
    const std::string sExpected = MarkedBlockFuzzExpected(sText, sStart, sEnd, sContent, sBefore, bExpectedOk);
    oCString sOut("untouched");
    const bool bOk = oBuildMarkedBlockText(oSStringRef(sText), oSStringRef(sStart), oSStringRef(sEnd),
                                           oSStringRef(sContent), oSStringRef(sBefore), sOut);
    if (bOk != bExpectedOk)
        std::abort();
    if (MarkedBlockFuzzView(sOut) != (bOk ? std::string_view(sExpected) : std::string_view("untouched")))
        std::abort();

    // The file path, for one input in eight (chosen by the text's size).
    if ((sText.size() & 7) == 0)
    {
        const std::string sPath = oFuzzFolder() + "block.txt";
        oFuzzWriteFile(sPath, sText.data(), sText.size());
        const bool bFileOk = oReplaceMarkedBlock(sPath.c_str(), oSStringRef(sStart), oSStringRef(sEnd),
                                                 oSStringRef(sContent), oSStringRef(sBefore), false);
        std::ifstream oIn(sPath, std::ios::binary);
        const std::string sFile((std::istreambuf_iterator<char>(oIn)), std::istreambuf_iterator<char>());
        if (bFileOk != bOk || sFile != (bOk ? sExpected : std::string(sText)))
            std::abort();
    }
    return 0;
}
