/*
 * Keeps a floating text in place on a note object in the scene. SetPosition, SetRotation,
 * GameRegister and Run all call UpdateTextTransform, which rebuilds the text's matrix from the
 * note's current state. A camera-facing note also joins the scene's main scheduler while
 * registered, since the camera can turn without any setter of the note being called.
 * GetScheduler() tells whether the step is queued and m_pStepScene remembers where.
 */
#include "Engine/Editor/oCEditionNoteGo.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Game/Texts/oC3dTextGo.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"
#include "Engine/World/Scene/oCGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEditionNoteGo, oCEditionNoteGo::ClassId, oCExtentGo, oEMetaRoute::Virtual)

void oCEditionNoteGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCEditionNoteGo;
    const oSGoClassRow* pRow = oRegisterGoClassIdentity(a_pClass);
    oAddGoTableAttribute<oCString, C>(pRow, "m_sUrl", oMETA_OFFSETOF(C, m_sUrl));
    oAddGoTableAttribute<oCString, C>(pRow, "m_sDescription", oMETA_OFFSETOF(C, m_sDescription));
    oAddGoTableAttribute<bool, C>(pRow, "m_b3dTextVisible", oMETA_OFFSETOF(C, m_b3dTextVisible));
}

oCEditionNoteGo::oCEditionNoteGo() : oIScheduleStep(StepPriority)
{
    AddComponent(&m_oText, oCString("3D Text"));
}

oCEditionNoteGo::~oCEditionNoteGo()
{
    // A note destroyed while still scheduled takes itself out here, or the scheduler would keep a
    // pointer to a dead step.
    if (m_pStepScene && GetScheduler())
        m_pStepScene->GetMainScheduler().RemoveStep(this);
    RemoveComponent(&m_oText);
}

bool oCEditionNoteGo::Serialize(oISerializer& a_rSerializer)
{
    // The order is the stored layout, and the chain stops at the first part that fails.
    return oCExtentGo::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oText, nullptr) &&
           a_rSerializer.SerializeBool(&m_b3dTextVisible, nullptr) &&
           a_rSerializer.SerializeBool(&m_bFaceCamera, nullptr) && a_rSerializer.SerializeString(&m_sUrl, nullptr) &&
           a_rSerializer.SerializeString(&m_sDescription, nullptr);
}

void oCEditionNoteGo::AppendLabel(oCTString<char>& a_rOut) const
{
    const oSStringRef sShown = m_oText.GetDisplayedText();
    if (sShown.IsEmpty())
    {
        oCExtentGo::AppendLabel(a_rOut);
        return;
    }
    oCString sLabel(sShown);
    sLabel.ReplaceChar('\n', ' ');
    a_rOut = sLabel;
}

void oCEditionNoteGo::GameRegister()
{
    oCExtentGo::GameRegister();
    UpdateTextTransform();
    if (!m_bFaceCamera)
        return;
    // A scheduler already set means the step is queued, so a repeated registration does not add it
    // twice.
    if (oCGameScene* pScene = GetScene(); pScene && !GetScheduler())
    {
        pScene->GetMainScheduler().AddStep(this);
        m_pStepScene = pScene;
    }
}

void oCEditionNoteGo::GameUnregister()
{
    oCExtentGo::GameUnregister();
    if (m_pStepScene)
    {
        // Removal goes through the remembered scene, so it does not depend on what GetScene()
        // returns once the base class has unregistered.
        if (GetScheduler())
            m_pStepScene->GetMainScheduler().RemoveStep(this);
        m_pStepScene = nullptr;
    }
}

void oCEditionNoteGo::SetVisible(bool a_bVisible)
{
    oCExtentGo::SetVisible(a_bVisible);
    m_oText.SetNodeVisible(a_bVisible);
}

void oCEditionNoteGo::GetBounds(oCBox3& a_rOut) const
{
    m_oText.GetBounds(a_rOut);
}

void oCEditionNoteGo::SetPosition(const oCVec3& a_rv3Position)
{
    oCExtentGo::SetPosition(a_rv3Position);
    UpdateTextTransform();
}

void oCEditionNoteGo::SetRotation(const oCQuaternion& a_rqRotation)
{
    oCExtentGo::SetRotation(a_rqRotation);
    UpdateTextTransform();
}

void oCEditionNoteGo::Run(const oSTime&)
{
    UpdateTextTransform();
}

void oCEditionNoteGo::UpdateTextTransform()
{
    oCMatrix4 m4;
    if (m_bFaceCamera)
    {
        // With no camera to follow, the text stands unrotated at the note.
        if (!oC3dTextGo::GetCameraMatrix(GetScene(), m4))
            m4.SetIdentity();
        // Only the camera's orientation is wanted, so its position is replaced by the note's.
        m4.SetTranslationPart(GetPosition());
    }
    else
        m4.SetRotationTranslation(GetPosition(), GetRotation());
    m_oText.SetTransform(m4);
}
