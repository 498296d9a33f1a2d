/*
 * Places one text component in the world and keeps its width within a limit. Registration copies
 * the stored position and rotation into the current pair, fits the size and, for a text facing the
 * camera, adds the object as a step to the scene's main scheduler. Each placement ends in the
 * component's SetTransform, which reads the size, so a change of size needs a new placement after
 * it. m_pStepScene remembers the scene that took the step, for unregistration and the destructor
 * to take it back.
 */
#include "Engine/Game/Texts/oC3dTextGo.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oC3dTextGo, oC3dTextGo::ClassId, oCPosRotGo, oEMetaRoute::Virtual)

    namespace
{
    // One source shared by all texts; while it is null, GetCameraMatrix returns false without
    // touching its output.
    oC3dTextGo::oFnCameraMatrix s_pfnCameraMatrix = nullptr;
} // namespace

void oC3dTextGo::SetCameraMatrixSource(oFnCameraMatrix a_pfnSource)
{
    s_pfnCameraMatrix = a_pfnSource;
}

bool oC3dTextGo::GetCameraMatrix(oCGameScene* a_pScene, oCMatrix4& a_rm4Out)
{
    return s_pfnCameraMatrix && s_pfnCameraMatrix(a_pScene, a_rm4Out);
}

void oC3dTextGo::RegisterMembers(oCMetaClass* a_pClass)
{
    oRegisterGoClassIdentity(a_pClass);
    a_pClass->SetVersion(1, VersionMinor);
}

oC3dTextGo::oC3dTextGo() : oIScheduleStep(StepPriority)
{
    AddComponent(&m_oText, oCString("Text"));
}

oC3dTextGo::~oC3dTextGo()
{
    if (m_pStepScene)
        m_pStepScene->GetMainScheduler().RemoveStep(this);
    // Members are destroyed before base classes, so the embedded component is taken off the object
    // while it still exists.
    RemoveComponent(&m_oText);
}

bool oC3dTextGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing uses the newest layout; the branches on the minor below matter to reading alone.
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oCPosRotGo::Serialize(a_rSerializer) || !a_rSerializer.SerializeObject(&m_oText, nullptr))
        return false;
    // Minor 0 holds one more bool at this place. It is read and dropped so that the next read
    // starts at m_bFaceCamera.
    if (!bWriting && uMinor == 0)
    {
        bool bDropped = false;
        if (!a_rSerializer.SerializeBool(&bDropped, nullptr))
            return false;
    }
    if (!a_rSerializer.SerializeBool(&m_bFaceCamera, nullptr))
        return false;
    if ((bWriting || uMinor >= 2) && !(a_rSerializer.SerializeFloat(&m_fMaxWidth, nullptr) &&
                                       a_rSerializer.SerializeFloat(&m_fSize, nullptr)))
        return false;
    // The component was read above, so its size is ready to take over, even where minor 2 has just
    // filled m_fSize. A stored width of 2 with a font of pixel size 40 becomes 2 x 100 / 40 = 5; a
    // width of 0 stays 0, still no limit.
    if (!bWriting && uMinor <= 2)
    {
        m_fSize = m_oText.GetSize();
        const float fPixels = oCGoCpt3dText::GetFontPixelSize(m_oText.GetFont());
        if (fPixels > 0.0f)
            m_fMaxWidth = m_fMaxWidth * 100.0f / fPixels;
    }
    return true;
}

void oC3dTextGo::AppendLabel(oCTString<char>& a_rOut) const
{
    const oSStringRef sShown = m_oText.GetDisplayedText();
    if (sShown.IsEmpty())
    {
        oCPosRotGo::AppendLabel(a_rOut);
        return;
    }
    oCString sLabel(sShown);
    sLabel.ReplaceChar('\n', ' ');
    a_rOut.Append(sLabel);
}

void oC3dTextGo::GameRegister()
{
    oCPosRotGo::GameRegister();
    // The current pair has to be set before Fit, which places the text by it.
    m_v3Current = m_v3Position;
    m_qCurrent = m_qRotation;
    m_fTextWidth = m_oText.MeasureTextWidth() * m_oText.GetSize();
    Fit();
    if (m_bFaceCamera)
    {
        if (oCGameScene* pScene = GetScene(); pScene && !GetScheduler())
        {
            pScene->GetMainScheduler().AddStep(this);
            m_pStepScene = pScene;
        }
    }
    else
    {
        oCMatrix4 m4;
        m4.SetRotationTranslation(GetWorldPosition(), GetWorldRotation());
        m_oText.SetTransform(m4);
    }
}

void oC3dTextGo::GameUnregister()
{
    oCPosRotGo::GameUnregister();
    // m_pStepScene is cleared even when the step has no scheduler any more, so the destructor does
    // not try to remove it again.
    if (m_pStepScene)
    {
        if (GetScheduler())
            m_pStepScene->GetMainScheduler().RemoveStep(this);
        m_pStepScene = nullptr;
    }
}

void oC3dTextGo::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    oCPosRotGo::CheckData(a_uLevel, a_rReport);
    if (a_uLevel != 0 || m_fMaxWidth != 0.0f)
        return;
    oCString sText;
    AppendLabel(sText);
    sText.AppendCStr(" : Max width not set.");
    a_rReport.AddEntry(1, sText, 0, this);
}

void oC3dTextGo::GameStart()
{
    oCPosRotGo::GameStart();
    m_v3Current = m_v3Position;
    m_qCurrent = m_qRotation;
}

void oC3dTextGo::SetVisible(bool a_bVisible)
{
    oCPosRotGo::SetVisible(a_bVisible);
    m_oText.SetNodeVisible(a_bVisible);
}

void oC3dTextGo::GetBounds(oCBox3& a_rOut) const
{
    m_oText.GetBounds(a_rOut);
}

void oC3dTextGo::SetPosition(const oCVec3& a_rv3Position)
{
    oCPosRotGo::SetPosition(a_rv3Position);
    m_v3Current = a_rv3Position;
    // A text facing the camera is placed by its next step, which reads the current position set
    // above.
    if (m_bFaceCamera)
        return;
    oCMatrix4 m4;
    m4.SetRotationTranslation(m_v3Position, m_qRotation);
    m_oText.SetTransform(m4);
}

void oC3dTextGo::SetRotation(const oCQuaternion& a_rqRotation)
{
    oCPosRotGo::SetRotation(a_rqRotation);
    m_qCurrent = a_rqRotation;
    if (m_bFaceCamera)
        return;
    oCMatrix4 m4;
    m4.SetRotationTranslation(m_v3Position, m_qRotation);
    m_oText.SetTransform(m4);
}

void oC3dTextGo::SetWorldPosition(const oCVec3& a_rv3Position)
{
    m_v3Current = a_rv3Position;
    UpdateTextTransform();
}

void oC3dTextGo::SetWorldRotation(const oCQuaternion& a_rqRotation)
{
    m_qCurrent = a_rqRotation;
    UpdateTextTransform();
}

void oC3dTextGo::Run(const oSTime&)
{
    UpdateTextTransform();
}

void oC3dTextGo::Fit()
{
    // The measured width is for size 1, so dividing the limit by it gives the largest size that
    // fits. With m_fSize 2, a limit of 5 and a width of 4, the size becomes min(2, 5 / 4) = 1.25
    // and the text width 5. m_fSize itself is not lowered, so a shorter text can grow back at the
    // next Fit.
    float fSize = m_fSize;
    if (m_fMaxWidth > 0.0f && !m_oText.GetDisplayedText().IsEmpty())
    {
        // A text of no width fits any width: it keeps its size.
        const float fWidth = m_oText.MeasureTextWidth();
        if (fWidth > 0.0f)
            fSize = std::min(m_fSize, m_fMaxWidth / fWidth);
    }
    m_oText.SetSize(fSize);
    UpdateTextTransform();
    m_fTextWidth = m_oText.MeasureTextWidth() * m_oText.GetSize();
}

void oC3dTextGo::UpdateTextTransform()
{
    oCMatrix4 m4;
    if (m_bFaceCamera)
    {
        if (!GetCameraMatrix(GetScene(), m4))
            m4.SetIdentity();
        // The camera gives only the orientation: its own translation is replaced by the text's
        // position.
        m4.SetTranslationPart(m_v3Current);
    }
    else
        m4.SetRotationTranslation(m_v3Current, m_qCurrent);
    m_oText.SetTransform(m4);
}
