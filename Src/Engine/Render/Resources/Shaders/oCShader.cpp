#include "Engine/Render/Resources/Shaders/oCShader.h"

#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"
#include "Engine/Render/Resources/Shaders/oSRenderOptions.h"

#include "Engine/Application/oCEngineSettings.h"

#include "Common/Files/oCArchive.h"
#include "Common/Files/oSArchiveEntry.h"
#include "Kernel/Text/oPath.h"
#include "Kernel/Threads/oThread.h"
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

// The main thread is the only writer of a cache, so its own lookups need no
// lock. The thread's id is read once per thread (a system call otherwise).
bool oShaderOnMainThread()
{
    static thread_local const std::uint32_t t_uThreadId = oGetCurrentThreadId();
    return t_uThreadId == oGetMainThreadId();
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
    const bool bMainThread = oShaderOnMainThread();
    if (bMainThread)
    {
        if (oCShaderVariant* pFound = m_oVariants.Find(uKey))
            return pFound;
    }
    else
    {
        std::shared_lock oRead(m_oVariantLock);
        if (oCShaderVariant* pFound = m_oVariants.Find(uKey))
            return pFound;
    }
    if (!bMainThread)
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
    m_oVariants.Insert(a_rKey) = pVariant;
    return pVariant.Get();
}

void oCShader::ReleaseVariants()
{
    oCTVector<oSShaderVariantEntry> vReleased;
    {
        std::unique_lock oWrite(m_oVariantLock);
        if (!m_oVariants.HasStorage())
            return;
        vReleased = m_oVariants.TakeAll();
        // Out of the cache a variant no longer names the shader (which may
        // go before it); its program is still released with it.
        for (oSShaderVariantEntry& rEntry : vReleased)
            if (oCShaderVariant* pVariant = rEntry.m_pVariant.Get())
                pVariant->m_pShader = nullptr;
    }
    // Released outside the lock: a variant's release reaches the render module.
    vReleased.Clear();
}

void oCShader::ForgetVariant(const oCShaderVariant* a_pVariant)
{
    std::unique_lock oWrite(m_oVariantLock);
    (void)m_oVariants.Forget(a_pVariant);
}

void oCShader::ResetVariantParameters()
{
    std::shared_lock oRead(m_oVariantLock);
    for (const oSShaderVariantEntry& rEntry : m_oVariants)
        if (oCShaderVariant* pVariant = rEntry.m_pVariant.Get())
            pVariant->m_oParams.ResetValues();
}

std::uint32_t oCShader::GetVariantCount() const
{
    std::shared_lock oRead(m_oVariantLock);
    return m_oVariants.Count();
}

oCTVector<oSShaderVariantKey> oCShader::GetCachedKeys() const
{
    std::shared_lock oRead(m_oVariantLock);
    oCTVector<oSShaderVariantKey> vKeys;
    for (const oSShaderVariantEntry& rEntry : m_oVariants)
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
    return oAreCookedVariantsEnabled();
}

bool oCShader::LoadCooked(const oCString&)
{
    return true;
}
