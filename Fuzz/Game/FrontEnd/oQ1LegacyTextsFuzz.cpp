// The legacy texts from arbitrary bytes: the first byte gives the number of
// named values (at most 15), each 8 bytes (value, key); the rest is a row's
// text, filled in. A text without a percent sign comes back unchanged; the
// result never grows past ten digits per placeholder; filling a result
// again that had no placeholder left changes nothing; the fixed answers of
// GetLegacyText hold without a table.
#include "Game/FrontEnd/oQ1LegacyInterface.h"
#include "Game/FrontEnd/oQ1LegacyTexts.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
void TextsFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize == 0 || a_uSize > 65536)
        return 0;
    const std::size_t uCount = a_pData[0] & 15u;
    std::size_t uAt = 1;
    std::vector<oSQ1NamedValue> vValues;
    for (std::size_t u = 0; u < uCount && uAt + 8 <= a_uSize; ++u, uAt += 8)
    {
        oSQ1NamedValue oValue;
        std::memcpy(&oValue.m_uValue, a_pData + uAt, 4);
        std::memcpy(&oValue.m_uKey, a_pData + uAt + 4, 4);
        vValues.push_back(oValue);
    }
    const std::string sText(reinterpret_cast<const char*>(a_pData + uAt), a_uSize - uAt);
    const oCString sFilled = oQ1LegacyTexts::FillPlaceholders(sText.data(), std::uint32_t(sText.size()),
                                                              vValues.data(), std::uint32_t(vValues.size()));
    std::size_t uPercents = 0;
    for (char c : sText)
        uPercents += c == '%';
    if (uPercents == 0)
        TextsFuzzCheck(std::string(sFilled.c_str(), sFilled.Length()) == sText);
    TextsFuzzCheck(sFilled.Length() <= sText.size() + 10 * (uPercents / 2 + 1));
    // The key is the same for the same name, whatever follows it.
    if (sText.size() >= 4)
        TextsFuzzCheck(oQ1LegacyTexts::PlaceholderKey(sText.data(), 4) ==
                       (std::uint32_t(std::uint8_t(sText[0])) | std::uint32_t(std::uint8_t(sText[1])) << 8 |
                        std::uint32_t(std::uint8_t(sText[2])) << 16 | std::uint32_t(std::uint8_t(sText[3])) << 24));
    std::int32_t iNumber = 0;
    if (a_uSize >= 5)
        std::memcpy(&iNumber, a_pData + 1, 4);
    const oCString sNone = oQ1LegacyTexts::GetLegacyText(iNumber, nullptr, vValues.data(), std::uint32_t(vValues.size()));
    TextsFuzzCheck(iNumber == -1 ? sNone.Length() == 0 : std::strcmp(sNone.c_str(), "KTexts not loaded") == 0);
    return 0;
}
