#include "Common/Files/oCMemoryTextStream.h"

#include <cstdio>
#include <cstring>

bool oCMemoryTextStream::WriteLine(oSStringRef a_Line)
{
    Text.Append(a_Line);
    Text.AppendChar('\n');
    return true;
}

bool oCMemoryTextStream::Printf(const char* a_pFormat, ...)
{
    va_list oArgs;
    va_start(oArgs, a_pFormat);
    Text.AppendFormatV(a_pFormat, oArgs);
    va_end(oArgs);
    return true;
}

bool oCMemoryTextStream::VPrintf(const char* a_pFormat, va_list a_Args)
{
    Text.AppendFormatV(a_pFormat, a_Args);
    return true;
}

int oCMemoryTextStream::ReadLine(char* a_pBuffer, int a_iCapacity)
{
    if (!a_pBuffer || a_iCapacity < 1)
        return -1;
    const char* pText = Text.GetText();
    const uint32_t uLength = Text.Length();
    uint32_t uPos = ReadPos < 0 ? uLength : uint32_t(ReadPos);
    int iCopied = 0;
    while (uPos < uLength && iCopied < a_iCapacity - 1)
    {
        char c = pText[uPos];
        if (c == '\n' || c == '\r' || c == 0)
            break;
        a_pBuffer[iCopied++] = c;
        ++uPos;
    }
    a_pBuffer[iCopied] = 0;
    // A zero byte is skipped like a line end: stopping at it would never
    // move the stream on.
    while (uPos < uLength && (pText[uPos] == '\n' || pText[uPos] == '\r' || pText[uPos] == 0))
        ++uPos;
    ReadPos = int32_t(uPos);
    return iCopied;
}

int oCMemoryTextStream::ReadWholeLine(const char** a_ppText, oCString&)
{
    return ReadLineInPlace(a_ppText);
}

bool oCMemoryTextStream::ReadHex(int* a_piValue)
{
    const uint32_t uLength = Text.Length();
    if (ReadPos < 0 || uint32_t(ReadPos) >= uLength)
        return false;
    // Only the two characters at ReadPos are looked at.
    char aDigits[3] = {Text.GetText()[ReadPos], uint32_t(ReadPos) + 1 < uLength ? Text.GetText()[ReadPos + 1] : char(0),
                       0};
    unsigned int uValue = 0;
    bool bRead = std::sscanf(aDigits, "%02x", &uValue) == 1;
    ReadPos = int32_t(uint32_t(ReadPos) + 2 > uLength ? uLength : uint32_t(ReadPos) + 2);
    if (bRead && a_piValue)
        *a_piValue = int(uValue);
    return bRead;
}
