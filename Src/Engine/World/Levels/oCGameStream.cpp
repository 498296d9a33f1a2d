/*
 * Converts a level's text file into binary bytes in memory, so that later builds can skip the
 * text. LoadContent takes the path from the library entry and passes it to ConvertFile, which
 * reads a temporary level with its identifier and links and saves them into m_oBinaryCopy.
 * Serialize stores or restores those bytes without converting again.
 */
#include "Engine/World/Levels/oCGameStream.h"

#include "Common/Files/oSArchiveEntry.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Application/oIEngine.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Engine/Resources/oResourceFileFilter.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGameStream, oCGameStream::ClassId, oIResource, oEMetaRoute::Virtual)

namespace
{
oCTLibrary<oCGameStream> s_oGameStreamLibrary;
} // namespace

oCTLibrary<oCGameStream>& oGetGameStreamLibrary()
{
    return s_oGameStreamLibrary;
}

void oCGameStream::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Game Stream"));
    a_pClass->SetVersion(1, 1);
    oSetResourceFileFilter(a_pClass, oSStringRef("*.level.ot"));
}

bool oCGameStream::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    if (!a_rSerializer.SerializeString(&m_sSourcePath, "m_sName"))
        return false;
    if (!bWriting)
    {
        const oSStoredVersion oStored = a_rSerializer.GetClassVersion(ClassId);
        // Version 0.0 data ends after the path, so the copy stays as it was.
        if (oStored.m_uMajor == 0 && oStored.m_uMinor == 0)
            return true;
    }
    std::uint32_t uLength = m_oBinaryCopy.Bytes.Count();
    if (!a_rSerializer.SerializeUInt32(&uLength, "BufferLen"))
        return false;
    if (!bWriting)
    {
        // Checked before Resize, so that a damaged length cannot cause a huge allocation: 1000
        // announced with 200 bytes left fails here.
        if (uLength > a_rSerializer.GetBytesLeft())
            return false;
        m_oBinaryCopy.Resize(uLength);
    }
    // No byte block is written or expected for an empty copy.
    if (uLength == 0)
        return true;
    if (!a_rSerializer.SerializeBytes(m_oBinaryCopy.Bytes.Data(), uLength, "GameStream"))
        return false;
    // When reading, the block must also have delivered exactly the announced number of bytes.
    return bWriting || a_rSerializer.GetByteBlockRead() == uLength;
}

bool oCGameStream::ConvertFile(const oCString& a_rsPath)
{
    // Cleared first, so that a failed read leaves no bytes of an earlier conversion.
    m_oBinaryCopy.Clear();
    oCGameLevel oLevel;
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    if (!oLevel.ReadLevelFromFile(a_rsPath, &oIdentifier, &oLinks))
        return false;
    // Must come before the save, or the transient objects would go into the copy.
    oLevel.DestroyTransientObjects();
    if (oIEngine* pEngine = oGetEngine())
        oLevel.SetOwner(pEngine->GetGame());
    if (!oLevel.SaveLevelToStream(m_oBinaryCopy, 0, &oIdentifier, &oLinks))
    {
        // Drops whatever was written before the failure.
        m_oBinaryCopy.Clear();
        return false;
    }
    // The save left the position at the end; the next reader has to start at the leading word.
    m_oBinaryCopy.Rewind();
    return true;
}

bool oCGameStream::LoadContent()
{
    if (!m_pEntry || m_pEntry->m_sSourcePath.IsEmpty())
        return false;
    if (!ConvertFile(m_pEntry->m_sSourcePath))
        return false;
    // Recorded only after a successful conversion, so a failed load keeps the former path.
    m_sSourcePath = m_pEntry->m_sSourcePath;
    return true;
}

void oCGameStream::Invalidate()
{
    // Unlike ResetContent, this leaves the binary copy in place.
    oIResource::Invalidate();
    m_sSourcePath.Reset();
}

void oCGameStream::ResetContent()
{
    m_sSourcePath.Reset();
    m_oBinaryCopy.Clear();
    oIResource::ResetContent();
}

void oCGameStream::AddMemoryUsage(std::uint64_t& a_ruMainTotal, std::uint64_t& a_ruVideoTotal) const
{
    oIResource::AddMemoryUsage(a_ruMainTotal, a_ruVideoTotal);
    a_ruMainTotal += m_oBinaryCopy.Bytes.Count();
}
