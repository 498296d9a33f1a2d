/*
 * Publishes a level object's own list of settings records to the main pipeline through a single
 * embedded user. Registration acquires the records' resources, starts listening for profile
 * changes and calls ApplyMembership, which attaches or detaches the user; a profile change calls
 * it again. Unregistration undoes this in an order that takes the user off its stack before the
 * resources are released. Serialize reads older layouts by their minor version.
 */
#include "Engine/Render/Pipeline/oCRenderSettingsGo.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oMainRenderView.h"
#include "Engine/World/GameObjects/Periphery/oPlatformProfile.h"

oMETA_CLASS_DEFINE_CONCRETE(oCRenderSettingsGo, oCRenderSettingsGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)

void oCRenderSettingsGo::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetRenderMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Render settings"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCRenderSettingsGo::oCRenderSettingsGo()
{
    m_oUser.m_pOwner = this;
    m_oUser.m_fWeight = 1.0f;
}

oCRenderSettingsGo::~oCRenderSettingsGo()
{
    if (m_bListening)
        oRemovePlatformProfileListener({this, &OnProfileChanged});
    // The user has to leave before DestroySettings, since a stack reaches the records through this
    // object's GetSettingsList.
    if (oCRenderPipelineSettingsStack* pStack = m_oUser.GetStack())
        pStack->RemoveUser(&m_oUser);
    DestroySettings();
}

void oCRenderSettingsGo::DestroySettings()
{
    for (oIRenderPipelineSettings* pSettings : m_vpSettings)
        oDestroySerializable(pSettings);
    m_vpSettings.Clear();
}

void oCRenderSettingsGo::AddSettings(oIRenderPipelineSettings* a_pSettings)
{
    if (a_pSettings != nullptr)
        m_vpSettings.Add(a_pSettings);
}

bool oCRenderSettingsGo::Serialize(oISerializer& a_rSerializer)
{
    if (!oIImmaterialGo::Serialize(a_rSerializer))
        return false;
    const bool bWriting = a_rSerializer.IsWriting();
    const oSStoredVersion oStored = bWriting ? oSStoredVersion{1, VersionMinor} : a_rSerializer.GetClassVersion(ClassId);
    if (!a_rSerializer.SerializeBool(&m_bEnabled, nullptr))
        return false;
    // Values are read in sequence, so the old text must be consumed for the records to start at
    // the right place. Minor 0 thus reads enabled, text, records; minor 1 reads enabled, records.
    if (!bWriting && oStored.m_uMinor == 0)
    {
        oCString sDropped;
        if (!a_rSerializer.SerializeString(&sDropped, nullptr))
            return false;
    }
    if (!bWriting)
        DestroySettings();
    // The records are taken even when the read fails part way, so whatever
    // was read goes with this object; slots left empty are dropped.
    const bool bRead = oTSerializeOwnedVector(a_rSerializer, m_vpSettings, nullptr);
    // Other methods call through the records without a null check, so empty slots must go. Walking
    // down keeps a removal from shifting slots not yet visited: with a record followed by two
    // nulls, indices 2 and 1 are removed and 0 stays.
    if (!bWriting)
        for (std::uint32_t i = m_vpSettings.Count(); i-- > 0;)
            if (m_vpSettings[i] == nullptr)
                m_vpSettings.RemoveAt(i);
    if (!bRead)
        return false;
    if ((bWriting || oStored.m_uMinor >= 2) && !a_rSerializer.SerializeObject(&m_oPlatformProfiles, nullptr))
        return false;
    if ((bWriting || oStored.m_uMinor >= 3) && !a_rSerializer.SerializeInt32(&m_iPriority, nullptr))
        return false;
    return true;
}

void oCRenderSettingsGo::GameRegister()
{
    oIImmaterialGo::GameRegister();
    for (oIRenderPipelineSettings* pSettings : m_vpSettings)
        pSettings->AcquireResources();
    // The flag keeps a repeated registration from adding a second listener, and tells the
    // destructor whether one is left to remove.
    if (!m_bListening)
    {
        oAddPlatformProfileListener({this, &OnProfileChanged});
        m_bListening = true;
    }
    // Attach does not copy the priority as SetSettingsUsers does, so it is set here before the
    // user can be inserted. A later change of m_iPriority reaches the user at the next
    // registration.
    m_oUser.m_iPriority = m_iPriority;
    ApplyMembership();
}

void oCRenderSettingsGo::GameUnregister()
{
    // The user leaves whatever stack it is on: the main view may have
    // changed since it was attached.
    if (oCRenderPipelineSettingsStack* pStack = m_oUser.GetStack())
        pStack->RemoveUser(&m_oUser);
    if (m_bListening)
    {
        oRemovePlatformProfileListener({this, &OnProfileChanged});
        m_bListening = false;
    }
    for (oIRenderPipelineSettings* pSettings : m_vpSettings)
        pSettings->ReleaseResources();
    oIImmaterialGo::GameUnregister();
}

void oCRenderSettingsGo::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    oIImmaterialGo::CheckData(a_uLevel, a_rReport);
    oCString sName;
    GetDisplayName(sName);
    for (oIRenderPipelineSettings* pSettings : m_vpSettings)
        pSettings->CheckData(a_uLevel, a_rReport, this, 0, sName);
}

void oCRenderSettingsGo::ApplyMembership()
{
    oCRenderPipeline* pPipeline = oGetMainRenderPipeline();
    if (pPipeline == nullptr)
        return;
    // Setting m_bEnabled alone moves nothing; the change takes effect when this method runs.
    // Repeated calls with the same outcome are harmless, as Attach checks the user's stack first.
    const bool bActive = m_bEnabled && m_oPlatformProfiles.HasProfile(oGetCurrentPlatformProfile());
    m_oUser.Attach(*pPipeline, bActive);
}

void oCRenderSettingsGo::OnProfileChanged(void* a_pObject)
{
    static_cast<oCRenderSettingsGo*>(a_pObject)->ApplyMembership();
}
