/*
 * Parses the text form of an audio bank into an oSAudioBank and writes one back as text in the
 * same grammar. Reading goes line by line: the cursor cuts out a line, the line is checked as
 * text, split into words and dispatched on its first word, either at bank level or inside an open
 * event block. The first statement must be the header, and a statement that is not recognised ends
 * the read. The bank is built aside and handed over only when the whole text is accepted, so a
 * caller gets a complete bank or an empty one with an error naming the line. Names and paths are
 * single words, since blanks separate words and there is no quoting.
 */
#include "Platform/Audio/oAudioBankFile.h"

#include "Kernel/Text/oUtf8.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace
{
// Walks a text of known size that needs no terminator. It does not own the text, which must
// outlive it.
struct oSBankCursor
{
    const char* m_pText;
    size_t m_uSize;
    // Start of the next line. After a last line without a line feed it stands one past the size,
    // which is why the end test uses >= and not ==.
    size_t m_uPos = 0;
    // Number of lines handed out so far, which makes it the 1-based number of the current line in
    // error messages.
    uint32_t m_uLine = 0;

    // The next line without its end (CR LF or LF); false at the end.
    bool NextLine(std::string& a_rsLine, bool& a_rbTooLong)
    {
        if (m_uPos >= m_uSize)
            return false;
        size_t uEnd = m_uPos;
        while (uEnd < m_uSize && m_pText[uEnd] != '\n')
            ++uEnd;
        // Only one carriage return directly before the line's end is dropped, and it does not
        // count towards the length limit. Any other stays in the line and the reader refuses it as
        // a control character.
        size_t uLength = uEnd - m_uPos;
        if (uLength > 0 && m_pText[m_uPos + uLength - 1] == '\r')
            --uLength;
        // An overlong line is still consumed and counted, but comes back empty with the flag set,
        // so the caller must test the flag before using the text.
        a_rbTooLong = uLength > kuAudioBankMaxLineLength;
        a_rsLine.assign(m_pText + m_uPos, a_rbTooLong ? 0 : uLength);
        m_uPos = uEnd + 1;
        ++m_uLine;
        return true;
    }
};

// Splits at runs of spaces and tabs, so indentation and column alignment carry no meaning and no
// word is ever empty. The list is cleared first, which lets the reader reuse one vector for all
// lines.
void oBankSplit(const std::string& a_sLine, std::vector<std::string>& a_rasWords)
{
    a_rasWords.clear();
    size_t i = 0;
    while (i < a_sLine.size())
    {
        while (i < a_sLine.size() && (a_sLine[i] == ' ' || a_sLine[i] == '\t'))
            ++i;
        size_t uStart = i;
        while (i < a_sLine.size() && a_sLine[i] != ' ' && a_sLine[i] != '\t')
            ++i;
        if (i > uStart)
            a_rasWords.emplace_back(a_sLine, uStart, i - uStart);
    }
}

// Accepts a word only if the number uses all of it: "1.5x" parses as 1.5 but stops before the x
// and fails. from_chars ignores the locale, so the decimal sign is always a point. It also
// understands "inf" and "nan", hence the finite test. The output may already be changed when the
// result is false.
bool oBankFloat(const std::string& a_sWord, float& a_rfOut)
{
    const char* pEnd = a_sWord.data() + a_sWord.size();
    auto oResult = std::from_chars(a_sWord.data(), pEnd, a_rfOut, std::chars_format::general);
    return oResult.ec == std::errc() && oResult.ptr == pEnd && std::isfinite(a_rfOut);
}

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool oBankHasPrefix(const std::string& a_sText, const char* a_pPrefix)
{
    return a_sText.rfind(a_pPrefix, 0) == 0;
}

// Reads key, name, minimum, maximum, default and target, as in "global speed 0 10 5 pitch". The
// key is left to the caller, so bank-level and event parameters share this code. The minimum must
// be below the maximum, and the default may equal either. The output may be partly filled on
// false.
bool oBankParameter(const std::vector<std::string>& a_rasWords, oSAudioBankParameter& a_rOut)
{
    if (a_rasWords.size() != 6 || !oBankFloat(a_rasWords[2], a_rOut.m_fMin) ||
        !oBankFloat(a_rasWords[3], a_rOut.m_fMax) || !oBankFloat(a_rasWords[4], a_rOut.m_fDefault))
        return false;
    if (!(a_rOut.m_fMin < a_rOut.m_fMax) || a_rOut.m_fDefault < a_rOut.m_fMin || a_rOut.m_fDefault > a_rOut.m_fMax)
        return false;
    // Targets scale by the value's place in the range, a division by the
    // range's width: a width past the largest float would make that NaN.
    if (!std::isfinite(a_rOut.m_fMax - a_rOut.m_fMin))
        return false;
    a_rOut.m_sName = a_rasWords[1];
    const std::string& sTarget = a_rasWords[5];
    if (sTarget == "none")
        a_rOut.m_eTarget = oEAudioParameterTarget::None;
    else if (sTarget == "volume")
        a_rOut.m_eTarget = oEAudioParameterTarget::Volume;
    else if (sTarget == "pitch")
        a_rOut.m_eTarget = oEAudioParameterTarget::Pitch;
    else
        return false;
    return true;
}

// to_chars without a precision gives the shortest text that reads back as the same float, so
// writing and rereading a bank does not drift. It adds no terminator, so the string is built from
// the end pointer.
std::string oBankFloatText(float a_f)
{
    char ac[64];
    auto oResult = std::to_chars(ac, ac + sizeof ac, a_f);
    return std::string(ac, oResult.ptr);
}

const char* oBankTargetText(oEAudioParameterTarget a_e)
{
    switch (a_e)
    {
    case oEAudioParameterTarget::Volume: return "volume";
    case oEAudioParameterTarget::Pitch: return "pitch";
    default: return "none";
    }
}

int oBankHexDigit(char a_c)
{
    if (a_c >= '0' && a_c <= '9')
        return a_c - '0';
    if (a_c >= 'a' && a_c <= 'f')
        return a_c - 'a' + 10;
    if (a_c >= 'A' && a_c <= 'F')
        return a_c - 'A' + 10;
    return -1;
}
} // namespace

// Accepts relative names that do not climb: no leading slash, no colon (drive letters) and no ".."
// component. Both slash kinds separate components on every platform. Only a whole component
// counts, so "a/../b" is refused while "a..b/c" passes.
bool oAudioBankFileNameIsSafe(const std::string& a_sFile)
{
    if (a_sFile.empty() || a_sFile[0] == '/' || a_sFile[0] == '\\' || a_sFile.find(':') != std::string::npos)
        return false;
    size_t uStart = 0;
    // The bound includes the size itself because a name ending in a slash has an empty last
    // component there; compare accepts that position. The last pass sets the start to size + 1,
    // which ends the loop.
    while (uStart <= a_sFile.size())
    {
        size_t uEnd = a_sFile.find_first_of("/\\", uStart);
        if (uEnd == std::string::npos)
            uEnd = a_sFile.size();
        if (a_sFile.compare(uStart, uEnd - uStart, "..") == 0)
            return false;
        uStart = uEnd + 1;
    }
    return true;
}

std::string oAudioGuidToText(const oSAudioGuid& a_rGuid)
{
    // The text is 38 characters plus the terminator.
    char ac[40];
    std::snprintf(ac, sizeof ac, "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", a_rGuid.m_uData1,
                  a_rGuid.m_uData2, a_rGuid.m_uData3, a_rGuid.m_au8Data4[0], a_rGuid.m_au8Data4[1],
                  a_rGuid.m_au8Data4[2], a_rGuid.m_au8Data4[3], a_rGuid.m_au8Data4[4], a_rGuid.m_au8Data4[5],
                  a_rGuid.m_au8Data4[6], a_rGuid.m_au8Data4[7]);
    return ac;
}

// Takes upper and lower case digits. The output is written only after the whole text has been
// accepted.
bool oAudioGuidFromText(const std::string& a_sText, oSAudioGuid& a_rOut)
{
    // {8-4-4-4-12}: 38 characters with the braces.
    if (a_sText.size() != 38 || a_sText.front() != '{' || a_sText.back() != '}')
        return false;
    uint8_t au8[16];
    size_t uByte = 0;
    for (size_t i = 1; i < 37;)
    {
        // Dashes sit at 9, 14, 19 and 24. The groups between them have even lengths, so a digit
        // pair never straddles a dash and i + 1 reaches 36 at most, the last digit before the
        // brace.
        if (i == 9 || i == 14 || i == 19 || i == 24)
        {
            if (a_sText[i] != '-')
                return false;
            ++i;
            continue;
        }
        int iHigh = oBankHexDigit(a_sText[i]);
        int iLow = oBankHexDigit(a_sText[i + 1]);
        if (iHigh < 0 || iLow < 0 || uByte >= 16)
            return false;
        au8[uByte++] = static_cast<uint8_t>(iHigh * 16 + iLow);
        i += 2;
    }
    if (uByte != 16)
        return false;
    // The first three fields are put together with the most significant byte first, as their
    // digits are written, whatever the machine's byte order: "00000102" gives 258. The last eight
    // bytes keep their text order.
    a_rOut.m_uData1 = (uint32_t(au8[0]) << 24) | (uint32_t(au8[1]) << 16) | (uint32_t(au8[2]) << 8) | au8[3];
    a_rOut.m_uData2 = static_cast<uint16_t>((au8[4] << 8) | au8[5]);
    a_rOut.m_uData3 = static_cast<uint16_t>((au8[6] << 8) | au8[7]);
    for (int i = 0; i < 8; ++i)
        a_rOut.m_au8Data4[i] = au8[8 + i];
    return true;
}

oEAudioResult oReadAudioBank(const char* a_pText, size_t a_uSize, oSAudioBank& a_rOut, std::string& a_rsError)
{
    a_rOut = oSAudioBank();
    a_rsError.clear();
    oSBankCursor oCursor{a_pText, a_pText == nullptr ? 0 : a_uSize};
    oSAudioBank oBank;
    std::string sLine;
    std::vector<std::string> asWords;
    bool bHeader = false;
    bool bInEvent = false;
    auto fnFail = [&](const char* a_pWhat) {
        a_rsError = "line " + std::to_string(oCursor.m_uLine) + ": " + a_pWhat;
        a_rOut = oSAudioBank();
        return oEAudioResult::FileBad;
    };
    bool bTooLong = false;
    while (oCursor.NextLine(sLine, bTooLong))
    {
        // Must come before the other checks: an overlong line arrives empty and would otherwise
        // pass as a blank one.
        if (bTooLong)
            return fnFail("line too long");
        // Names and paths are printable text: a control character (a NUL, a
        // lone carriage return) would not survive being written back.
        for (char c : sLine)
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F)
                return fnFail("control character");
        // Text is UTF-8: stray bytes are damage (inverted ASCII, a cut
        // sequence), even in a comment.
        if (oUtf8ForEachCodePointChecked(sLine.c_str(), [](uint32_t, void*) {}, nullptr) != 0)
            return fnFail("a line that is not UTF-8 text");
        oBankSplit(sLine, asWords);
        // A # starts a comment only as the first character of a line's first word. After a
        // statement it is just another word and makes the word count wrong.
        if (asWords.empty() || asWords[0][0] == '#')
            continue;
        const std::string& sKey = asWords[0];
        if (!bHeader)
        {
            if (sKey != "bank" || asWords.size() != 2 || asWords[1] != "1")
                return fnFail("expected \"bank 1\"");
            bHeader = true;
            continue;
        }
        if (bInEvent)
        {
            // Fetched anew for each line. Inside a block no event can be added, so the last one is
            // the open one. Statements may come in any order; a repeated single value overwrites
            // the earlier one, while parameters and sounds add up.
            oSAudioBankEvent& rEvent = oBank.m_aEvents.back();
            if (sKey == "end" && asWords.size() == 1)
                bInEvent = false;
            else if (sKey == "guid" && asWords.size() == 2)
            {
                if (!oAudioGuidFromText(asWords[1], rEvent.m_oGuid))
                    return fnFail("bad guid");
            }
            else if (sKey == "mode" && asWords.size() == 2 && (asWords[1] == "2d" || asWords[1] == "3d"))
                rEvent.m_b3d = asWords[1] == "3d";
            else if (sKey == "distance" && asWords.size() == 3)
            {
                // Read into locals so that the event takes both distances or neither. Equal
                // distances are allowed.
                float fMin = 0, fMax = 0;
                if (!oBankFloat(asWords[1], fMin) || !oBankFloat(asWords[2], fMax) || fMin < 0.0f || fMax < fMin ||
                    fMax > kfAudioBankMaxDistance)
                    return fnFail("bad distances");
                rEvent.m_fMinDistance = fMin;
                rEvent.m_fMaxDistance = fMax;
            }
            else if (sKey == "fadeout" && asWords.size() == 2)
            {
                if (!oBankFloat(asWords[1], rEvent.m_fFadeOut) || rEvent.m_fFadeOut < 0.0f ||
                    rEvent.m_fFadeOut > 60.0f)
                    return fnFail("bad fade-out");
            }
            else if (sKey == "bus" && asWords.size() == 2 && oBankHasPrefix(asWords[1], "bus:/"))
                rEvent.m_sBus = asWords[1];
            else if (sKey == "vca" && asWords.size() == 2 && oBankHasPrefix(asWords[1], "vca:/"))
                rEvent.m_sVca = asWords[1];
            else if (sKey == "parameter")
            {
                // The word count is checked in oBankParameter, so a wrong count is reported as a
                // bad parameter and not as an unknown statement.
                if (rEvent.m_aParameters.size() >= kuAudioBankMaxEventEntries)
                    return fnFail("too many parameters");
                oSAudioBankParameter oParameter;
                if (!oBankParameter(asWords, oParameter))
                    return fnFail("bad parameter");
                rEvent.m_aParameters.push_back(oParameter);
            }
            else if (sKey == "sound" && asWords.size() == 4)
            {
                if (rEvent.m_aSounds.size() >= kuAudioBankMaxEventEntries)
                    return fnFail("too many sounds");
                oSAudioBankSound oSound;
                oSound.m_sFile = asWords[1];
                if (!oAudioBankFileNameIsSafe(oSound.m_sFile))
                    return fnFail("sound file outside the bank's folder");
                if (!oBankFloat(asWords[2], oSound.m_fVolume) || oSound.m_fVolume < 0.0f ||
                    oSound.m_fVolume > kfAudioBankMaxVolume)
                    return fnFail("bad sound volume");
                if (asWords[3] != "loop" && asWords[3] != "once")
                    return fnFail("expected loop or once");
                oSound.m_bLoop = asWords[3] == "loop";
                rEvent.m_aSounds.push_back(oSound);
            }
            else
                return fnFail("unknown event statement");
            continue;
        }
        // At bank level bus and vca declare entries; inside an event the same keys assign one to
        // the event, without a lookup in these lists.
        if (sKey == "bus" && asWords.size() == 2 && oBankHasPrefix(asWords[1], "bus:/"))
        {
            if (oBank.m_asBuses.size() >= kuAudioBankMaxEntries)
                return fnFail("too many buses");
            oBank.m_asBuses.push_back(asWords[1]);
        }
        else if (sKey == "vca" && asWords.size() == 2 && oBankHasPrefix(asWords[1], "vca:/"))
        {
            if (oBank.m_asVcas.size() >= kuAudioBankMaxEntries)
                return fnFail("too many VCAs");
            oBank.m_asVcas.push_back(asWords[1]);
        }
        else if (sKey == "global")
        {
            if (oBank.m_aGlobalParameters.size() >= kuAudioBankMaxEntries)
                return fnFail("too many global parameters");
            oSAudioBankParameter oParameter;
            if (!oBankParameter(asWords, oParameter))
                return fnFail("bad global parameter");
            oBank.m_aGlobalParameters.push_back(oParameter);
        }
        else if (sKey == "event" && asWords.size() == 2 && oBankHasPrefix(asWords[1], "event:/"))
        {
            if (oBank.m_aEvents.size() >= kuAudioBankMaxEntries)
                return fnFail("too many events");
            oBank.m_aEvents.emplace_back();
            oBank.m_aEvents.back().m_sPath = asWords[1];
            bInEvent = true;
        }
        else
            return fnFail("unknown statement");
    }
    // Reached without a header when the text holds nothing but blank lines and comments.
    if (!bHeader)
        return fnFail("expected \"bank 1\"");
    // Every block needs its own end, which is how a text cut off inside an event is noticed.
    if (bInEvent)
        return fnFail("event without end");
    a_rOut = std::move(oBank);
    return oEAudioResult::Ok;
}

// Writes the header first, as the reader demands, and every single value even when it is a
// default. Nothing is validated here: the text reads back only if the bank keeps the reader's
// limits and its names contain no blanks.
std::string oWriteAudioBank(const oSAudioBank& a_rBank)
{
    std::string s = "bank 1\n";
    for (const std::string& sBus : a_rBank.m_asBuses)
        s += "bus " + sBus + "\n";
    for (const std::string& sVca : a_rBank.m_asVcas)
        s += "vca " + sVca + "\n";
    auto fnParameter = [](const char* a_pKey, const oSAudioBankParameter& a_r) {
        return std::string(a_pKey) + " " + a_r.m_sName + " " + oBankFloatText(a_r.m_fMin) + " " +
               oBankFloatText(a_r.m_fMax) + " " + oBankFloatText(a_r.m_fDefault) + " " +
               oBankTargetText(a_r.m_eTarget) + "\n";
    };
    for (const oSAudioBankParameter& r : a_rBank.m_aGlobalParameters)
        s += fnParameter("global", r);
    for (const oSAudioBankEvent& rEvent : a_rBank.m_aEvents)
    {
        s += "event " + rEvent.m_sPath + "\n";
        s += "  guid " + oAudioGuidToText(rEvent.m_oGuid) + "\n";
        s += rEvent.m_b3d ? "  mode 3d\n" : "  mode 2d\n";
        s += "  distance " + oBankFloatText(rEvent.m_fMinDistance) + " " + oBankFloatText(rEvent.m_fMaxDistance) + "\n";
        s += "  fadeout " + oBankFloatText(rEvent.m_fFadeOut) + "\n";
        // An empty bus or VCA is left out, because the reader insists on a second word with the
        // right prefix. Leaving it out reads back as the default.
        if (!rEvent.m_sBus.empty())
            s += "  bus " + rEvent.m_sBus + "\n";
        if (!rEvent.m_sVca.empty())
            s += "  vca " + rEvent.m_sVca + "\n";
        for (const oSAudioBankParameter& r : rEvent.m_aParameters)
            s += "  " + fnParameter("parameter", r);
        for (const oSAudioBankSound& r : rEvent.m_aSounds)
            s += "  sound " + r.m_sFile + " " + oBankFloatText(r.m_fVolume) + (r.m_bLoop ? " loop\n" : " once\n");
        s += "end\n";
    }
    return s;
}
