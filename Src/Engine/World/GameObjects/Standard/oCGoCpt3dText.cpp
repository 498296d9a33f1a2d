/*
 * Keeps a text component's geometry in step with its text through a function and object pair held
 * by the text holder. Between start and stop, SetText reaches OnTextChanged, which clears and
 * builds again. Outside that span the text is just stored, and the next start builds from it.
 */
#include "Engine/World/GameObjects/Standard/oCGoCpt3dText.h"

#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"
#include "Engine/World/GameObjects/oCGameObject.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGoCpt3dText, oCGoCpt3dText::ClassId, oCGoComponent, oEMetaRoute::Virtual)

void oSGoTextHolder::SetText(const oCString& a_rsText)
{
    m_sText = a_rsText;
    // The text is stored first, so the listener reads the new one. An equal text is not filtered
    // out and notifies too.
    if (m_pfnChanged)
        m_pfnChanged(m_pObject);
}

void oCGoCpt3dText::RegisterMembers(oCMetaClass* a_pClass)
{
    oRegisterGoClassIdentity(a_pClass);
}

void oCGoCpt3dText::GameStart()
{
    oCGoComponent::GameStart();
    m_oText.m_pfnChanged = &OnTextChanged;
    m_oText.m_pObject = this;
    BuildTextGeometry();
}

void oCGoCpt3dText::GameStop()
{
    // Detached before clearing, so a later SetText finds no listener to rebuild a stopped
    // component.
    m_oText.m_pfnChanged = nullptr;
    m_oText.m_pObject = nullptr;
    if (m_bHasGeometry)
        ClearTextGeometry();
    oCGoComponent::GameStop();
}

const oCBox3& oCGoCpt3dText::GetLocalBounds(oCBox3& a_rOut) const
{
    if (m_bHasGeometry)
    {
        a_rOut = m_b3TextBounds;
        return a_rOut;
    }
    const oCGameObject* pOwner = GetOwnerObject();
    const oCVec3 v3Position = pOwner ? pOwner->GetPosition() : oCVec3(0.0f, 0.0f, 0.0f);
    const oCVec3 v3Half(0.25f, 0.25f, 0.25f);
    a_rOut = oCBox3(v3Position - v3Half, v3Position + v3Half);
    return a_rOut;
}

void oCGoCpt3dText::OnTextChanged(void* a_pObject)
{
    auto* pText = static_cast<oCGoCpt3dText*>(a_pObject);
    if (!pText || !pText->m_bHasGeometry)
        return;
    pText->ClearTextGeometry();
    pText->BuildTextGeometry();
}

void oCGoCpt3dText::BuildTextGeometry()
{
    m_bHasGeometry = true;
    ++m_uBuilds;
}

void oCGoCpt3dText::ClearTextGeometry()
{
    m_bHasGeometry = false;
}
