/*
 * Rebuilds a text around one generated block and stores it only when it differs. The tagged form
 * makes two markers and hands them to the file form, which reads the file, has the new text built
 * in memory, compares it with the old and only then replaces the file.
 */
#include "Common/Files/oMarkedBlock.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oWholeFile.h"

#include <cstdint>
#include <string_view>

namespace
{
// The longest text an engine string holds (its length word keeps 30 bits).
constexpr std::uint64_t s_uMarkedBlockMaxLength = 0x3FFFFFFFu;

std::string_view MarkedBlockView(oSStringRef a_Ref)
{
    return a_Ref.AsStdView();
}
} // namespace

// a_Content must not hold a_End: the next call would take that inner marker for the end of the
// block and keep what follows it as ordinary text.
bool oBuildMarkedBlockText(oSStringRef a_Text, oSStringRef a_Start, oSStringRef a_End, oSStringRef a_Content,
                           oSStringRef a_InsertBefore, oCString& a_sOut)
{
    const std::string_view sText = MarkedBlockView(a_Text);
    const std::string_view sStart = MarkedBlockView(a_Start);
    const std::string_view sEnd = MarkedBlockView(a_End);
    const std::string_view sContent = MarkedBlockView(a_Content);
    const std::string_view sBefore = MarkedBlockView(a_InsertBefore);
    if (sStart.empty() || sEnd.empty())
        return false;

    // [uCut, uResume): the part of the text the block takes the place of.
    std::size_t uCut;
    std::size_t uResume;
    const std::size_t uStart = sText.find(sStart);
    if (uStart != std::string_view::npos)
    {
        // The search begins past the start marker, so an end marker earlier in the text does not
        // count. With markers S and E, "aSxEb" gives uCut 1 and uResume 4; content "y" then yields
        // "aSyEb".
        const std::size_t uEnd = sText.find(sEnd, uStart + sStart.size());
        if (uEnd == std::string_view::npos)
            return false;
        uCut = uStart;
        uResume = uEnd + sEnd.size();
    }
    else
    {
        const std::size_t uBefore = sBefore.empty() ? std::string_view::npos : sText.find(sBefore);
        // With both bounds equal no old text is dropped, so the block is purely inserted.
        uCut = uResume = uBefore != std::string_view::npos ? uBefore : sText.size();
    }

    const std::uint64_t uLength = static_cast<std::uint64_t>(uCut) + sStart.size() + sContent.size() + sEnd.size() +
                                  (sText.size() - uResume);
    if (uLength > s_uMarkedBlockMaxLength)
        return false;
    oCString sOut;
    sOut.Append(oSStringRef(sText.substr(0, uCut)));
    sOut.Append(a_Start);
    sOut.Append(a_Content);
    sOut.Append(a_End);
    sOut.Append(oSStringRef(sText.substr(uResume)));
    a_sOut = sOut;
    return true;
}

bool oReplaceMarkedBlock(const char* a_pPath, oSStringRef a_Start, oSStringRef a_End, oSStringRef a_Content,
                         oSStringRef a_InsertBefore, bool a_bClearReadOnly)
{
    if (!a_pPath || !*a_pPath)
        return false;
    oCString sOld;
    if (!oReadFileText(a_pPath, sOld))
        return false;
    oCString sNew;
    const std::string_view sOldText(sOld.c_str(), sOld.Length());
    if (!oBuildMarkedBlockText(oSStringRef(sOldText), a_Start, a_End, a_Content, a_InsertBefore, sNew))
        return false;
    // Compared before the read-only check, so a read-only file that is already up to date succeeds
    // and keeps its mark.
    if (std::string_view(sNew.c_str(), sNew.Length()) == sOldText)
        return true;
    // Renaming over a read-only file would succeed: the mark is checked here.
    if (oIsReadOnly(oSStringRef(a_pPath)))
    {
        if (!a_bClearReadOnly || !oClearReadOnly(oSStringRef(a_pPath)))
            return false;
    }
    return oReplaceFileBytes(a_pPath, sNew.c_str(), sNew.Length());
}

// The markers carry their own line ends, but a_Content sits directly between them and needs a
// closing line end if the end marker is to start a line: tag "T" with content "x\r\n" gives
// "TStart\r\nx\r\nTEnd\r\n".
bool oReplaceTaggedBlock(const char* a_pPath, oSStringRef a_Tag, oSStringRef a_Content, oSStringRef a_InsertBefore,
                         bool a_bClearReadOnly)
{
    oCString sStart;
    sStart.Append(a_Tag);
    sStart.Append(oSStringRef("Start\r\n"));
    oCString sEnd;
    sEnd.Append(a_Tag);
    sEnd.Append(oSStringRef("End\r\n"));
    return oReplaceMarkedBlock(a_pPath, oSStringRef(std::string_view(sStart.c_str(), sStart.Length())),
                               oSStringRef(std::string_view(sEnd.c_str(), sEnd.Length())), a_Content, a_InsertBefore,
                               a_bClearReadOnly);
}
