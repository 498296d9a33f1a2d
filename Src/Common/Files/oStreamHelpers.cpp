/*
 * Supplies the shared bodies of the stream interfaces: copying text line by line, default names,
 * reading one line into a caller's string, formatted printing and writing out a memory stream.
 * CopyTo and CopyFrom both end in oCopyTextLines.
 */
#include "Common/Files/oStreamHelpers.h"

#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oIReadBinaryStream.h"

#include <memory>

namespace
{
constexpr int kCopyLineCapacity = 65000;
}

bool oCopyTextLines(oIReadTextStream& a_rFrom, oIWriteTextStream& a_rTo)
{
    std::unique_ptr<char[]> pBuffer(new char[kCopyLineCapacity]);
    while (!a_rFrom.IsEof())
    {
        int iLength = a_rFrom.ReadLine(pBuffer.get(), kCopyLineCapacity);
        if (iLength < 0)
            return false;
        // An empty line inside the file is still written; only an empty read that reaches the end
        // is dropped.
        if (iLength == 0 && a_rFrom.IsEof())
            break;
        if (!a_rTo.WriteLine(oSStringRef(pBuffer.get(), uint32_t(iLength), false, true)))
            return false;
    }
    return true;
}

bool oIReadTextStream::CopyTo(oIWriteTextStream& a_rTo)
{
    return oCopyTextLines(*this, a_rTo);
}

bool oIWriteTextStream::CopyFrom(oIReadTextStream& a_rFrom)
{
    return oCopyTextLines(a_rFrom, *this);
}

oSStringRef oIReadTextStream::Name()
{
    return oSStringRef("<Unbknown Text Stream>");
}

// The returned text points into a_rBuffer, so it lasts only until that string changes.
int oIReadTextStream::ReadWholeLine(const char** a_ppText, oCString& a_rBuffer)
{
    constexpr int kCapacity = 65000;
    char* pBuffer = a_rBuffer.Reserve(kCapacity);
    const int iLength = ReadLine(pBuffer, kCapacity);
    // Lengths of 64,998 and more count as failure; the buffer is then emptied and *a_ppText is
    // left untouched.
    if (iLength < 0 || iLength >= kCapacity - 2)
    {
        a_rBuffer.SetLength(0);
        return -1;
    }
    a_rBuffer.SetLength(uint32_t(iLength));
    *a_ppText = a_rBuffer.GetText();
    return iLength;
}

oSStringRef oIReadBinaryStream::Name()
{
    return oSStringRef::GetEmpty();
}

bool oPrintf(oIWriteTextStream& a_rTo, const char* a_pFormat, ...)
{
    va_list oArgs;
    va_start(oArgs, a_pFormat);
    bool bResult = a_rTo.VPrintf(a_pFormat, oArgs);
    va_end(oArgs);
    return bResult;
}

int oWriteMemoryStream(oIWriteBinaryStream& a_rTo, const oCMemoryBinaryStream& a_rFrom)
{
    return a_rTo.Write(a_rFrom.Bytes.Data(), a_rFrom.Bytes.Count());
}
