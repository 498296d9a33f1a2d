#include "Common/Files/oCTextSaver.h"

#include "Common/Files/oBase64.h"
#include "Common/Files/oISerializable.h"
#include "Common/Files/oIWriteTextStream.h"
#include "Common/Reflection/oIMetaClass.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
constexpr uint32_t kChunkSize = 2048;

const char* oKeyText(const char* a_pKey)
{
    return a_pKey ? a_pKey : "(null)";
}
} // namespace

oCTextSaver::~oCTextSaver()
{
    CloseFile();
}

bool oCTextSaver::OpenFile(const char* a_pPath)
{
    CloseFile();
    if (!m_oFile.Create(a_pPath))
        return false;
    if (!WriteHeader(m_oFile))
    {
        CloseFile();
        return false;
    }
    return true;
}

void oCTextSaver::CloseFile()
{
    if (m_pStream == &m_oFile)
        m_pStream = nullptr;
    m_oFile.Close();
}

bool oCTextSaver::WriteHeader(oIWriteTextStream& a_rStream)
{
    m_pStream = &a_rStream;
    return WriteHeader();
}

bool oCTextSaver::WriteHeader()
{
    if (!m_pStream)
        return false;
    if (!WriteFormatted("//HALBERON oCTextSaver") || !WriteFormatted("//V%d.%d", 1, 15))
        return false;
    if (!m_bCooked)
        return WriteFormatted("//FLAGS=0");
    return WriteFormatted("//FLAGS=1") && WriteFormatted("//FLAG:%s=1", "Cooked");
}

bool oCTextSaver::WriteLine(const char* a_pText, std::size_t a_uLength)
{
    if (!m_pStream)
        return false;
    return m_pStream->WriteLine(oSStringRef(a_pText, uint32_t(a_uLength), false, true));
}

bool oCTextSaver::WriteFormatted(const char* a_pFormat, ...)
{
    char acLine[512];
    va_list oArgs;
    va_start(oArgs, a_pFormat);
    const int iLength = std::vsnprintf(acLine, sizeof(acLine), a_pFormat, oArgs);
    va_end(oArgs);
    if (iLength < 0)
        return false;
    if (std::size_t(iLength) < sizeof(acLine))
        return WriteLine(acLine, std::size_t(iLength));
    // A long key: format again into a buffer of the right size.
    std::vector<char> vLine(std::size_t(iLength) + 1);
    va_start(oArgs, a_pFormat);
    std::vsnprintf(vLine.data(), vLine.size(), a_pFormat, oArgs);
    va_end(oArgs);
    return WriteLine(vLine.data(), std::size_t(iLength));
}

bool oCTextSaver::Process(oISerializable* a_pRoot, const char* a_pName)
{
    if (!m_pStream || !a_pRoot)
        return false;
    if (!CollectTables(a_pRoot))
        return false;

    // Both tables in ascending class id; objects of one class keep their
    // order of discovery, so equal graphs give equal files.
    std::sort(m_vClassTable.begin(), m_vClassTable.end(),
              [](const oSClassInfo& a_rA, const oSClassInfo& a_rB) { return a_rA.m_uId < a_rB.m_uId; });
    std::stable_sort(m_vpObjects.begin(), m_vpObjects.end(), [](const oISerializable* a_pA, const oISerializable* a_pB)
                     { return a_pA->GetClassId() < a_pB->GetClassId(); });
    IndexObjects();

    if (!WriteFormatted("*Classes=%d", int(m_vClassTable.Count())))
        return false;
    for (uint32_t i = 0; i < m_vClassTable.Count(); ++i)
    {
        const oSClassInfo& rInfo = m_vClassTable[i];
        bool bWritten;
        if (rInfo.m_uParentId == oSClassInfo::NoParent)
            bWritten = WriteFormatted("*Class%d=%s[%i](%d.%d)", int(i), rInfo.m_sName.c_str(), int(rInfo.m_uId),
                                      int(rInfo.m_uVersionMaj), int(rInfo.m_uVersionMin));
        else
            bWritten = WriteFormatted("*Class%d=%s[%i](%d.%d)<[%i]", int(i), rInfo.m_sName.c_str(), int(rInfo.m_uId),
                                      int(rInfo.m_uVersionMaj), int(rInfo.m_uVersionMin), int(rInfo.m_uParentId));
        if (!bWritten)
            return false;
    }
    if (!WriteFormatted("*Objects=%d", int(m_vpObjects.Count())))
        return false;
    for (uint32_t i = 0; i < m_vpObjects.Count(); ++i)
    {
        const int32_t iClass = ClassIndexOf(m_vpObjects[i]->GetClassId());
        if (iClass < 0 || !WriteFormatted("*SingleObject%d=C%d", int(i), int(iClass)))
            return false;
    }
    char acKey[32];
    for (uint32_t i = 0; i < m_vpObjects.Count(); ++i)
    {
        std::snprintf(acKey, sizeof(acKey), "SingleObject%d", int(i));
        if (!WriteObjectBlock(m_vpObjects[i], acKey))
            return false;
    }
    return WriteObjectBlock(a_pRoot, a_pName);
}

bool oCTextSaver::WriteObjectBlock(oISerializable* a_pObject, const char* a_pKey)
{
    if (!a_pObject)
        return false;
    const int32_t iClass = ClassIndexOf(a_pObject->GetClassId());
    if (iClass < 0)
        return false;
    return WriteFormatted("%s=C%i", oKeyText(a_pKey), int(iClass)) && WriteLine("{", 1) &&
           a_pObject->Serialize(*this) && WriteLine("}", 1);
}

void oCTextSaver::Comment(const char* a_pText)
{
    if (!a_pText || !*a_pText)
        return;
    oCString sLine("// ");
    for (const char* p = a_pText; *p; ++p)
    {
        if (*p == '\n')
        {
            // The line break stays and the next line is a comment too.
            sLine.AppendChar('\n');
            sLine.Append(oSStringRef("//"));
        }
        else
            sLine.AppendChar(*p);
    }
    WriteLine(sLine.GetText(), sLine.Length());
}

bool oCTextSaver::WriteText(const char* a_pTag, const char* a_pKey, const char* a_pText, uint32_t a_uLength)
{
    m_sScratch.Assign(oSStringRef(a_pTag));
    m_sScratch.Append(oSStringRef(oKeyText(a_pKey)));
    m_sScratch.AppendChar('=');
    bool bEscape = false;
    for (uint32_t i = 0; i < a_uLength && !bEscape; ++i)
        // A carriage return or a zero byte would end the line for a reader:
        // they take the escaped form, which drops the carriage return and
        // writes the zero byte as a backslash and '0'.
        bEscape = a_pText[i] == '\n' || a_pText[i] == '\\' || a_pText[i] == '\r' || a_pText[i] == 0;
    if (!bEscape)
        m_sScratch.Append(oSStringRef(a_pText, a_uLength, false, true));
    else
        for (uint32_t i = 0; i < a_uLength; ++i)
        {
            const char c = a_pText[i];
            if (c == '\\')
            {
                m_sScratch.AppendChar('\\');
                m_sScratch.AppendChar('\\');
            }
            else if (c == '\n')
            {
                m_sScratch.AppendChar('\\');
                m_sScratch.AppendChar('n');
            }
            else if (c == 0)
            {
                m_sScratch.AppendChar('\\');
                m_sScratch.AppendChar('0');
            }
            else if (c != '\r')
                m_sScratch.AppendChar(c);
        }
    return WriteLine(m_sScratch.GetText(), m_sScratch.Length());
}

bool oCTextSaver::SerializeBytes(void* a_pData, uint32_t a_uSize, const char* a_pKey)
{
    m_uByteBlockRead = a_uSize;
    const uint32_t uChunks = uint32_t((uint64_t(a_uSize) + kChunkSize - 1) / kChunkSize);
    if (!WriteFormatted("%s(bin)=LEN %d CHUNKS %d CHUNKSIZE %d", oKeyText(a_pKey), int(a_uSize), int(uChunks),
                        int(kChunkSize)))
        return false;
    char acText[16 + (kChunkSize + 2) / 3 * 4 + 1];
    const uint8_t* pBytes = static_cast<const uint8_t*>(a_pData);
    for (uint32_t i = 0; i < uChunks; ++i)
    {
        const uint32_t uOffset = i * kChunkSize;
        const uint32_t uCount = std::min(kChunkSize, a_uSize - uOffset);
        int iPrefix = std::snprintf(acText, 16, "Chunk%d=", int(i));
        uint32_t uEncoded = 0;
        oBase64Encode(pBytes + uOffset, uCount, acText + iPrefix, &uEncoded);
        if (!WriteLine(acText, std::size_t(iPrefix) + uEncoded))
            return false;
    }
    return true;
}

bool oCTextSaver::SerializeWideChars(char16_t*, uint32_t, const char*)
{
    return true;
}

bool oCTextSaver::SerializeChars(char* a_pChars, uint32_t a_uLength, const char* a_pKey)
{
    if (!a_pChars && a_uLength)
        return false;
    // Up to the first 0, never past the buffer.
    const uint32_t uLength = a_pChars ? uint32_t(strnlen(a_pChars, a_uLength)) : 0;
    return WriteText("s|", a_pKey, a_pChars, uLength);
}

bool oCTextSaver::SerializeString(oCTString<char>* a_psValue, const char* a_pKey)
{
    return WriteText("s|", a_pKey, a_psValue->GetText(), a_psValue->Length());
}

bool oCTextSaver::SerializeWString(oCTString<char16_t>* a_psValue, const char* a_pKey)
{
    if (!WriteFormatted("oCStringW|%s", oKeyText(a_pKey)) || !WriteFormatted("ver=%d", 0))
        return false;
    uint32_t uLength = a_psValue->Length();
    if (!SerializeUInt32(&uLength, "length"))
        return false;
    const char16_t* pText = a_psValue->GetText();
    for (uint32_t i = 0; i < uLength; ++i)
    {
        uint32_t uUnit = pText[i];
        if (!SerializeUInt32(&uUnit, "char"))
            return false;
    }
    return true;
}

bool oCTextSaver::SerializeUInt8(uint8_t* a_pu8Value, const char* a_pKey)
{
    return WriteFormatted("uc|%s=%d", oKeyText(a_pKey), int(*a_pu8Value));
}

bool oCTextSaver::SerializeBool(bool* a_pbValue, const char* a_pKey)
{
    return WriteFormatted("b|%s=%s", oKeyText(a_pKey), *a_pbValue ? "1" : "0");
}

bool oCTextSaver::SerializeFloat(float* a_pfValue, const char* a_pKey)
{
    // Non-finite values in one spelling whatever the C library prints, the
    // one the loader reads back.
    const float fValue = *a_pfValue;
    if (std::isnan(fValue))
        return WriteFormatted("f|%s=%s", oKeyText(a_pKey), std::signbit(fValue) ? "-nan" : "nan");
    if (std::isinf(fValue))
        return WriteFormatted("f|%s=%s", oKeyText(a_pKey), fValue < 0.0f ? "-inf" : "inf");
    return WriteFormatted("f|%s=%.9g", oKeyText(a_pKey), double(fValue));
}

bool oCTextSaver::SerializeUInt64(uint64_t* a_pu64Value, const char* a_pKey)
{
    return WriteFormatted("u|%s=%llu", oKeyText(a_pKey), static_cast<unsigned long long>(*a_pu64Value));
}

bool oCTextSaver::SerializeInt64(int64_t* a_pi64Value, const char* a_pKey)
{
    return WriteFormatted("i|%s=%lld", oKeyText(a_pKey), static_cast<long long>(*a_pi64Value));
}

bool oCTextSaver::SerializeUInt32(uint32_t* a_puValue, const char* a_pKey)
{
    return WriteFormatted("u|%s=%u", oKeyText(a_pKey), *a_puValue);
}

bool oCTextSaver::SerializeInt32(int32_t* a_piValue, const char* a_pKey)
{
    return WriteFormatted("i|%s=%d", oKeyText(a_pKey), *a_piValue);
}

bool oCTextSaver::SerializeObject(oISerializable* a_pObject, const char* a_pKey)
{
    return WriteObjectBlock(a_pObject, a_pKey);
}

bool oCTextSaver::SerializeReference(oISerializable** a_ppObject, const char* a_pKey)
{
    oISerializable* pTarget = *a_ppObject;
    if (!pTarget)
        return WriteFormatted("%s=NULL", oKeyText(a_pKey));
    if (pTarget == m_pRoot)
        return WriteFormatted("%s=MAIN", oKeyText(a_pKey));
    uint32_t uIndex = 0;
    if (!ObjectIndexOf(pTarget, uIndex))
        return false;
    return WriteFormatted("%s=&%d", oKeyText(a_pKey), int(uIndex));
}
