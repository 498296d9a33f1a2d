/*
 * Cuts pointer paths into scope and name at the first colon, handing out descriptors instead of
 * copying text. The look-up split refuses a path that names nothing and fills in the default
 * scope, whereas the separate scope and name readers take any path and leave those decisions to
 * the caller.
 */
#include "Engine/World/GameObjects/Pointers/oGoPtrPath.h"

#include <cstring>

namespace
{
// The index of the first colon, or the length when there is none.
std::uint32_t GoPtrPathFirstColon(const oSStringRef& a_rPath)
{
    const std::uint32_t uLength = a_rPath.Length();
    // The search is bounded by the length, as a descriptor's text need not be terminated.
    const void* pColon = std::memchr(a_rPath.GetText(), ':', uLength);
    return pColon ? static_cast<std::uint32_t>(static_cast<const char*>(pColon) - a_rPath.GetText())
                  : uLength;
}

oSStringRef GoPtrPathPart(const oSStringRef& a_rPath, std::uint32_t a_uStart, std::uint32_t a_uCount)
{
    return oSStringRef(a_rPath.GetText() + a_uStart, a_uCount, false, true);
}
} // namespace

bool oSplitGoPtrPath(const oSStringRef& a_rPath, oSStringRef& a_rScope, oSStringRef& a_rName)
{
    a_rScope = oSStringRef();
    a_rName = oSStringRef();
    const std::uint32_t uLength = a_rPath.Length();
    if (uLength == 0)
        return false;
    const std::uint32_t uColon = GoPtrPathFirstColon(a_rPath);
    if (uColon == uLength)
    {
        a_rScope = oSStringRef("scene");
        a_rName = a_rPath;
        return true;
    }
    // "level:" has length 6 and its colon at 5, so nothing is left for a name.
    if (uColon + 1 == uLength)
        return false;
    a_rScope = GoPtrPathPart(a_rPath, 0, uColon);
    // In "a:b:c" the length is 5 and the colon is at 1, so the name starts at 2 and takes 5 - 1 -
    // 1 = 3 characters, "b:c".
    a_rName = GoPtrPathPart(a_rPath, uColon + 1, uLength - uColon - 1);
    return true;
}

bool oGoPtrPathHasScope(const oSStringRef& a_rPath, const oSStringRef& a_rScope)
{
    const std::uint32_t uScope = a_rScope.Length();
    // The strict length test comes first because it guarantees a byte at index uScope; "scene"
    // alone fails it against the scope "scene".
    return a_rPath.Length() > uScope && std::memcmp(a_rPath.GetText(), a_rScope.GetText(), uScope) == 0 &&
           a_rPath[uScope] == ':';
}

oSStringRef oGoPtrPathScope(const oSStringRef& a_rPath)
{
    static constexpr oSStringRef s_aoKnown[] = {oSStringRef("scene"), oSStringRef("level"),
                                                oSStringRef("sib")};
    // A known word is answered with the constant, which stays valid after the path's text is gone.
    for (const oSStringRef& rKnown : s_aoKnown)
        if (oGoPtrPathHasScope(a_rPath, rKnown))
            return rKnown;
    const std::uint32_t uColon = GoPtrPathFirstColon(a_rPath);
    // Both ":Door" and "Door" fail this test and give the empty descriptor.
    if (uColon != 0 && uColon != a_rPath.Length())
        return GoPtrPathPart(a_rPath, 0, uColon);
    return oSStringRef();
}

oSStringRef oGoPtrPathName(const oSStringRef& a_rPath)
{
    const std::uint32_t uLength = a_rPath.Length();
    const std::uint32_t uColon = GoPtrPathFirstColon(a_rPath);
    if (uColon == uLength)
        return a_rPath;
    return GoPtrPathPart(a_rPath, uColon + 1, uLength - uColon - 1);
}

bool oIsEmptyGoPtrPath(const oSStringRef& a_rPath)
{
    return a_rPath.IsEmpty() || a_rPath.EndsWithChar(':');
}
