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
