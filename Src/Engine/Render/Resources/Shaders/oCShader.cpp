#include "Engine/Render/Resources/Shaders/oCShader.h"

#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"
#include "Engine/Render/Resources/Shaders/oSRenderOptions.h"

#include "Common/Files/oCArchive.h"
#include "Common/Files/oSArchiveEntry.h"
#include "Common/Kernel/Containers/oBinarySearch.h"
#include "Common/Kernel/Text/oPath.h"
#include "Common/Kernel/Threads/oThread.h"
#include "Common/Reflection/oCTMetaItemUserData.h"
#include "Common/Reflection/oMetaUserDataKinds.h"

#include <cassert>
#include <mutex>

oMETA_CLASS_DEFINE_CONCRETE(oCShader, oCShader::ClassId, oIResource, oEMetaRoute::Virtual)

namespace
{
// Both libraries live here, variants first: static objects of one file end in
// reverse order, so shaders (which release their variants) go first.
oCTLibrary<oCShaderVariant> s_oShaderVariantLibrary;
oCTLibrary<oCShader> s_oShaderLibrary;

// Exact search of the cache by unsigned 64-bit key; -1 when absent.
std::int32_t oShaderFindEntry(const oCTVector<oSShaderVariantEntry>& a_rvEntries, std::uint64_t a_uKey)
{
    std::uint32_t uLo = 0;
    std::uint32_t uHi = a_rvEntries.Count();
    while (uLo < uHi)
    {
        const std::uint32_t uMid = uLo + (uHi - uLo) / 2;
        if (a_rvEntries[uMid].m_oKey.GetValue() < a_uKey)
            uLo = uMid + 1;
        else
            uHi = uMid;
    }
    return uLo < a_rvEntries.Count() && a_rvEntries[uLo].m_oKey.GetValue() == a_uKey ? static_cast<std::int32_t>(uLo)
                                                                                      : -1;
}
} // namespace

void oCShader::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Shader"));
    oSetMetaUserData(a_pClass, oMetaUserDataKinds::ResourceText, oCTString<char>("*.px.ot;*.shader.ot;"));
}

oCTLibrary<oCShader>& oCShader::GetLibrary()
{
    return s_oShaderLibrary;
}

oCTLibrary<oCShaderVariant>& oCShaderVariant::GetLibrary()
{
    return s_oShaderVariantLibrary;
}

oCShader::~oCShader()
{
    ReleaseVariants();
}

oCString oCShader::GetPath() const
{
    return m_pEntry ? m_pEntry->m_sName : oCString();
}

oCShaderVariant* oCShader::GetVariant(const oSShaderVariantKey& a_rKey, bool* a_pbDeferred)
{
    const std::uint64_t uKey = a_rKey.GetValue();
    {
        std::shared_lock oRead(m_oVariantLock);
        const std::int32_t iFound = oShaderFindEntry(m_vVariants, uKey);
        if (iFound >= 0)
            return m_vVariants[static_cast<std::uint32_t>(iFound)].m_pVariant.Get();
    }
    if (!oIsMainThread())
    {
        // Only the main thread compiles; a caller elsewhere must pass the
        // flag and skip its draw.
        assert(a_pbDeferred && "GetVariant off the main thread needs the deferred flag");
        if (a_pbDeferred)
            *a_pbDeferred = true;
        return nullptr;
    }
    oSShaderVariantKey oCompileKey = oSShaderVariantKey::GetDefault();
    if (m_pEntry)
    {
        oCompileKey = a_rKey;
        oCompileKey.Set(oEShaderVariantField::UseGeometryShader, m_pEntry->m_sName.Contains(oSStringRef("_GS")) ? 1 : 0);
    }
    oCTResourcePtr<oCShaderVariant> pVariant = oCShaderVariant::Create(oCompileKey, this);
    std::unique_lock oWrite(m_oVariantLock);
    const std::uint32_t uAt = oUpperBoundBy(uKey, m_vVariants.Data(), m_vVariants.Count(),
                                            [](const oSShaderVariantEntry& a_rEntry) { return a_rEntry.m_oKey.GetValue(); });
    oSShaderVariantEntry* pEntry = m_vVariants.Insert(uAt, oSShaderVariantEntry{a_rKey, pVariant});
    return pEntry->m_pVariant.Get();
}

void oCShader::ReleaseVariants()
{
    oCTVector<oSShaderVariantEntry> vReleased;
    {
        std::unique_lock oWrite(m_oVariantLock);
        if (m_vVariants.Capacity() == 0)
            return;
        vReleased = std::move(m_vVariants);
    }
    // Released outside the lock: a variant's release reaches the render module.
    vReleased.Clear();
}

void oCShader::ResetVariantParameters()
{
    std::shared_lock oRead(m_oVariantLock);
    for (oSShaderVariantEntry& rEntry : m_vVariants)
        if (oCShaderVariant* pVariant = rEntry.m_pVariant.Get())
            pVariant->m_oParams.ResetValues();
}

std::uint32_t oCShader::GetVariantCount() const
{
    std::shared_lock oRead(m_oVariantLock);
    return m_vVariants.Count();
}

oCTVector<oSShaderVariantKey> oCShader::GetCachedKeys() const
{
    std::shared_lock oRead(m_oVariantLock);
    oCTVector<oSShaderVariantKey> vKeys;
    for (const oSShaderVariantEntry& rEntry : m_vVariants)
        vKeys.Add(rEntry.m_oKey);
    return vKeys;
}

void oCShader::Unlock()
{
    if (m_uApiObjectCreated == 1)
        CreateApiObject();
    m_bLocked = false;
}

bool oCShader::CreateApiObject()
{
    oCString sShadowPath = GetPath();
    sShadowPath.ReplaceAll(oSStringRef(".px.ot"), oSStringRef("_binary_shadow.px.ot"));
    m_sBinaryShadowName.Reset();
    if (m_pEntry && m_pEntry->m_pArchive && !sShadowPath.IsEmpty())
        if (oSArchiveEntry* pCompanion = m_pEntry->m_pArchive->FindEntry(sShadowPath); pCompanion && pCompanion != m_pEntry)
            m_sBinaryShadowName = oGetFileName(sShadowPath);
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    return !pModule || pModule->CreateShader(this);
}

bool oCShader::ReleaseApiObject()
{
    ReleaseVariants();
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    return !pModule || pModule->ReleaseShader(this);
}

bool oCShader::LoadContent()
{
    ReleaseVariants();
    return true;
}

void oCShader::ResetContent()
{
    ReleaseVariants();
    oIResource::ResetContent();
}

bool oCShader::UsesCooking() const
{
    return oGetRenderOptions().m_u8UseCookedVariants != 0;
}

bool oCShader::LoadCooked(const oCString&)
{
    return true;
}
