#pragma once

// Older stored forms of the components that hold a locator: up to some
// class version they stored the node-component locator where they now store
// the locator settings.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace oLocatorStoredForm
{
// The class index a saved text's class table gives the class, "" when the
// table does not list it.
inline std::string ClassIndex(const std::string& a_sText, const std::string& a_sClass)
{
    const std::size_t uAt = a_sText.find("=" + a_sClass + "[");
    if (uAt == std::string::npos)
        return "";
    const std::size_t uStart = a_sText.rfind("*Class", uAt);
    return a_sText.substr(uStart + 6, uAt - uStart - 6);
}

// The end (one past the closing line) of the object whose "(null)=C<i>"
// line starts at a_uAt.
inline std::size_t ObjectEnd(const std::string& a_sText, std::size_t a_uAt)
{
    int iDepth = 0;
    std::size_t u = a_sText.find('\n', a_uAt) + 1;
    while (u < a_sText.size())
    {
        const std::size_t uEnd = a_sText.find('\n', u);
        const std::string sLine = a_sText.substr(u, uEnd - u);
        u = uEnd + 1;
        if (sLine == "{")
            ++iDepth;
        else if (sLine == "}" && --iDepth == 0)
            return u;
    }
    return std::string::npos;
}

// a_sText with its first locator settings object replaced by that
// locator's position reference (a node-component locator with the same
// picker, name and offset); a_sText unchanged when it holds none.
inline std::string WithNodeLocator(const std::string& a_sText)
{
    const std::string sLocator = ClassIndex(a_sText, "oCEntity3dLocatorSettings");
    const std::string sNode = ClassIndex(a_sText, "oCEntity3dNodeCpntLocatorSettings");
    if (sLocator.empty() || sNode.empty())
        return a_sText;
    const std::size_t uAt = a_sText.find("(null)=C" + sLocator + "\n{\n");
    if (uAt == std::string::npos)
        return a_sText;
    const std::size_t uEnd = ObjectEnd(a_sText, uAt);
    const std::size_t uRef = a_sText.find("(null)=C" + sNode + "\n{\n", uAt);
    if (uEnd == std::string::npos || uRef == std::string::npos || uRef > uEnd)
        return a_sText;
    return a_sText.substr(0, uAt) + a_sText.substr(uRef, ObjectEnd(a_sText, uRef) - uRef) + a_sText.substr(uEnd);
}

// The same for a binary file: objects are a begin marker, their class's
// index in the file's class table, their values and an end marker.
namespace oBinaryDetail
{
constexpr std::uint32_t uBegin = 0xAABB1111u;
constexpr std::uint32_t uEnd = 0xAABB2222u;

inline std::uint32_t WordAt(const std::vector<std::uint8_t>& a_v, std::size_t a_u)
{
    std::uint32_t u = 0;
    if (a_u + 4 <= a_v.size())
        std::memcpy(&u, a_v.data() + a_u, 4);
    return u;
}

// The table index of the class, or -1: the table is a begin marker, the
// count, then per class its name (length and characters) and four words.
inline int ClassIndex(const std::vector<std::uint8_t>& a_v, const std::string& a_sClass)
{
    std::size_t u = 0;
    while (u + 4 <= a_v.size() && WordAt(a_v, u) != uBegin)
        u += 4;
    const std::uint32_t uCount = WordAt(a_v, u + 4);
    u += 8;
    for (std::uint32_t i = 0; i < uCount && u + 4 <= a_v.size(); ++i)
    {
        const std::uint32_t uLength = WordAt(a_v, u);
        if (std::string(a_v.begin() + std::ptrdiff_t(u + 4), a_v.begin() + std::ptrdiff_t(u + 4 + uLength)) == a_sClass)
            return int(i);
        u += 4 + uLength + 16;
    }
    return -1;
}

// The first object of the class at or after a_uFrom, npos when none.
inline std::size_t FindObject(const std::vector<std::uint8_t>& a_v, int a_iClass, std::size_t a_uFrom)
{
    for (std::size_t u = a_uFrom; u + 8 <= a_v.size(); ++u)
        if (WordAt(a_v, u) == uBegin && WordAt(a_v, u + 4) == std::uint32_t(a_iClass))
            return u;
    return std::string::npos;
}

// One past the end marker of the object starting at a_uAt.
inline std::size_t ObjectEnd(const std::vector<std::uint8_t>& a_v, std::size_t a_uAt)
{
    int iDepth = 0;
    for (std::size_t u = a_uAt; u + 4 <= a_v.size(); ++u)
    {
        const std::uint32_t uWord = WordAt(a_v, u);
        if (uWord == uBegin)
            ++iDepth;
        else if (uWord == uEnd && --iDepth == 0)
            return u + 4;
        if (uWord == uBegin || uWord == uEnd)
            u += 3;
    }
    return std::string::npos;
}
} // namespace oBinaryDetail

inline std::vector<std::uint8_t> WithNodeLocator(const std::vector<std::uint8_t>& a_v)
{
    using namespace oBinaryDetail;
    const int iLocator = oBinaryDetail::ClassIndex(a_v, "oCEntity3dLocatorSettings");
    const int iNode = oBinaryDetail::ClassIndex(a_v, "oCEntity3dNodeCpntLocatorSettings");
    if (iLocator < 0 || iNode < 0)
        return a_v;
    // Past the class table: the table's own begin marker comes first.
    const std::size_t uAt = FindObject(a_v, iLocator, 4);
    if (uAt == std::string::npos)
        return a_v;
    const std::size_t uEndAt = oBinaryDetail::ObjectEnd(a_v, uAt);
    const std::size_t uRef = FindObject(a_v, iNode, uAt);
    if (uEndAt == std::string::npos || uRef == std::string::npos || uRef > uEndAt)
        return a_v;
    const std::size_t uRefEnd = oBinaryDetail::ObjectEnd(a_v, uRef);
    std::vector<std::uint8_t> vOut(a_v.begin(), a_v.begin() + std::ptrdiff_t(uAt));
    vOut.insert(vOut.end(), a_v.begin() + std::ptrdiff_t(uRef), a_v.begin() + std::ptrdiff_t(uRefEnd));
    vOut.insert(vOut.end(), a_v.begin() + std::ptrdiff_t(uEndAt), a_v.end());
    return vOut;
}
} // namespace oLocatorStoredForm
