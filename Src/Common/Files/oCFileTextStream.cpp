#include "Common/Files/oCFileTextStream.h"

#include "Common/Files/oOpenFileHandle.h"

bool oCFileTextStream::Open(const char* a_pPath)
{
    Close();
    if (!oOpenFileHandle(&File, a_pPath, oSFileOpenMode(oEFileCreation::Existing, oEFileAccess::Read, false)))
        return false;
    State = 0;
    return true;
}

bool oCFileTextStream::Create(const char* a_pPath)
{
    Close();
    if (!oOpenFileHandle(&File, a_pPath, oSFileOpenMode(oEFileCreation::Any, oEFileAccess::Write, false)))
        return false;
    State = 1;
    return true;
}

void oCFileTextStream::Close()
{
    if (File)
        std::fclose(File);
    File = nullptr;
    State = 3;
}

bool oCFileTextStream::OpenReader(const char* a_pPath, oIReadTextStream** a_ppOut)
{
    bool bOk = Open(a_pPath);
    if (bOk && a_ppOut)
        *a_ppOut = this;
    return bOk;
}

bool oCFileTextStream::CreateWriter(const char* a_pPath, oIWriteTextStream** a_ppOut)
{
    bool bOk = Create(a_pPath);
    if (bOk && a_ppOut)
        *a_ppOut = this;
    return bOk;
}

bool oCFileTextStream::WriteLine(oSStringRef a_Line)
{
    if (!File)
        return false;
    bool bOk = a_Line.Length() == 0 || std::fwrite(a_Line.GetText(), 1, a_Line.Length(), File) == a_Line.Length();
    return std::fputc('\n', File) != EOF && bOk;
}

bool oCFileTextStream::Printf(const char* a_pFormat, ...)
{
    if (!File)
        return false;
    va_list oArgs;
    va_start(oArgs, a_pFormat);
    int iWritten = std::vfprintf(File, a_pFormat, oArgs);
    va_end(oArgs);
    return iWritten > 0;
}

bool oCFileTextStream::VPrintf(const char* a_pFormat, va_list a_Args)
{
    if (!File)
        return false;
    std::vfprintf(File, a_pFormat, a_Args);
    return true;
}

int oCFileTextStream::ReadLine(char* a_pBuffer, int a_iCapacity)
{
    if (!a_pBuffer || a_iCapacity <= 0)
        return -1;
    a_pBuffer[0] = 0;
    bool bAtEof = false;
    if (!oReadFileLine(&File, a_pBuffer, a_iCapacity, &bAtEof) && !bAtEof)
        return -1;
    int iLength = 0;
    while (a_pBuffer[iLength] && a_pBuffer[iLength] != '\r' && a_pBuffer[iLength] != '\n')
        ++iLength;
    a_pBuffer[iLength] = 0;
    return iLength;
}

int oCFileTextStream::ReadWholeLine(const char** a_ppText, oCString& a_rBuffer)
{
    a_rBuffer.SetLength(0);
    *a_ppText = a_rBuffer.GetText();
    if (!File)
        return -1;
    uint32_t uLength = 0;
    bool bCut = false; // a '\r' or a zero byte ended the line's text
    for (;;)
    {
        const int iByte = std::fgetc(File);
        if (iByte == EOF)
        {
            if (!std::feof(File))
                return -1;
            break;
        }
        if (iByte == '\n')
            break;
        if (bCut)
            continue;
        if (iByte == '\r' || iByte == 0)
        {
            bCut = true;
            continue;
        }
        if (uLength + 1 > a_rBuffer.GetCapacity())
        {
            if (uLength >= oCString::MaxCapacity)
                return -1;
            a_rBuffer.SetLength(uLength); // Grow keeps the text up to the length
            a_rBuffer.Grow(uLength + 1);
        }
        a_rBuffer.GetWritableData()[uLength++] = char(iByte);
    }
    a_rBuffer.SetLength(uLength);
    *a_ppText = a_rBuffer.GetText();
    return int(uLength);
}

bool oCFileTextStream::ReadHex(int* a_piValue)
{
    unsigned int uValue = 0;
    if (!File || std::fscanf(File, "%02x", &uValue) != 1)
        return false;
    if (a_piValue)
        *a_piValue = int(uValue);
    return true;
}

bool oCFileTextStream::IsEof()
{
    return !File || std::feof(File) != 0;
}

uint64_t oCFileTextStream::BytesLeft()
{
    return oFileBytesLeft(File);
}
