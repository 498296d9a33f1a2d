/*
 * Manages one compiled variant of a shader, described by its key, and the device program that a
 * render module holds for it. Create fills in key and owner between Lock and Unlock, and Unlock
 * does the compile, lowering shadow quality when it fails. Releasing goes to the module recorded
 * on the variant, if there is one.
 */
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"

#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Render/Resources/Shaders/oSRenderOptions.h"

#include "Engine/Application/oCEngineSettings.h"

#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCShaderVariant, oCShaderVariant::ClassId, oIResource, oEMetaRoute::Virtual)

void oCShaderVariant::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("oCShaderVariant"));
    oCreateMetaProperty<oCShaderVariant>(0, oSStringRef("UiGetParams"), &oCShaderVariant::UiGetParams)
        ->SetLabel(oSStringRef("Params"));
}

oCShaderVariant::oCShaderVariant()
{
    // The mask keeps the low three bits, so the stored quality lies between 0 and 7.
    m_oKey.Set(oEShaderVariantField::ShadowQuality, oGetRenderOptions().m_uShadowQuality & 7);
}

oCShaderVariant::~oCShaderVariant()
{
    if (m_pShader != nullptr)
        m_pShader->ForgetVariant(this);
    // A module must never keep a record whose variant is gone.
    if (m_pDeviceProgram != nullptr && m_pDeviceModule != nullptr)
        m_pDeviceModule->ReleaseShaderVariant(this);
}

oCTResourcePtr<oCShaderVariant> oCShaderVariant::Create(const oSShaderVariantKey& a_rKey, oCShader* a_pOwner)
{
    // The fresh variant has no owner: its activation succeeds without a
    // compile, so the library marks it active.
    oCTResourcePtr<oIResource> pResource;
    const std::uint32_t uFlags = oRESOURCE_CREATE_API_OBJECT;
    GetLibrary().FindOrCreate(oCResourceRef::GetDynamic(), &uFlags, pResource, 0);
    oCTResourcePtr<oCShaderVariant> pVariant;
    pVariant.Assign(static_cast<oCShaderVariant*>(pResource.Get()));
    pResource.Release();
    if (!pVariant)
        return pVariant;
    // Key and owner must both be in place before Unlock, which compiles with them.
    pVariant->Lock();
    pVariant->m_oKey = a_rKey;
    pVariant->m_pShader = a_pOwner;
    pVariant->Unlock();
    return pVariant;
}

void oCShaderVariant::Unlock()
{
    // Without a created API object there is nothing to rebuild, so only the lock is lifted.
    if (m_uApiObjectCreated != 1)
    {
        m_bLocked = false;
        return;
    }
    for (;;)
    {
        if (CreateApiObject())
        {
            m_uApiObjectCreated = 1;
            m_bLocked = false;
            return;
        }
        const bool bShadows = m_oKey.Get(oEShaderVariantField::Shadow0) || m_oKey.Get(oEShaderVariantField::Shadow1) ||
                              m_oKey.Get(oEShaderVariantField::Shadow2) || m_oKey.Get(oEShaderVariantField::Shadow3);
        const std::uint32_t uQuality = m_oKey.Get(oEShaderVariantField::ShadowQuality);
        if (!bShadows || uQuality == 0)
            break;
        // With a shadow on and quality 2, failures lead to attempts at 2, 1 and 0; a failure at 0
        // ends the loop. The lowered quality stays in the variant's own key.
        m_oKey.Set(oEShaderVariantField::ShadowQuality, uQuality - 1);
    }
    // Nothing compiled: the variant stays locked and invalid; its shader
    // keeps it cached under the requested key.
    Invalidate();
}

// Makes a single attempt with the current key, without the quality fallback of Unlock.
bool oCShaderVariant::RestoreApiObject()
{
    if (!CreateApiObject())
        return false;
    m_uApiObjectCreated = 1;
    m_bApiObjectLost = false;
    return true;
}

bool oCShaderVariant::CreateApiObject()
{
    if (!m_pShader)
        return true;
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    return pModule && pModule->CreateShaderVariant(this);
}

bool oCShaderVariant::ReleaseApiObject()
{
    if (!m_pShader && m_pDeviceProgram == nullptr)
        return true;
    // The current module is only the fallback; with no module at all, the release counts as done.
    oIRenderModule* pModule = m_pDeviceModule != nullptr ? m_pDeviceModule : oIRenderModule::GetInstance();
    return !pModule || pModule->ReleaseShaderVariant(this);
}

bool oCShaderVariant::UsesCooking() const
{
    return oAreCookedVariantsEnabled();
}

bool oCShaderVariant::LoadCooked(const oCString&)
{
    return true;
}
