/*
 * Holds one localised sentence, resolved while the object is registered, and draws its text above
 * the object.
 */
#include "Engine/Editor/oCLocalTestGo.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Editor/oEditorTestDrawing.h"

oMETA_CLASS_DEFINE_CONCRETE(oCLocalTestGo, oCLocalTestGo::ClassId, oCGameObject, oEMetaRoute::Virtual)

void oCLocalTestGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Localization test"));
    a_pClass->SetVersion(1, VersionMinor);
    a_pClass->SetValueCallbacks(a_pClass->GetConstructCallback(), nullptr, a_pClass->GetDestroyCallback());
}

bool oCLocalTestGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // Going straight to oCGameObject, past the direct base oCPosRotGo, is what leaves the position
    // out of the stream.
    if (!oCGameObject::Serialize(a_rSerializer) || !m_oSentence.Serialize(a_rSerializer))
        return false;
    bool bDropped = false;
    // The test runs the other way from usual: the extra bool belongs to the older form. Writing
    // uses minor version 1 and so does not produce it.
    return uMinor >= 1 || a_rSerializer.SerializeBool(&bDropped, nullptr);
}

void oCLocalTestGo::GameRegister()
{
    oCPosRotGo::GameRegister();
    m_oSentence.Resolve();
}

void oCLocalTestGo::GameUnregister()
{
    m_oSentence.Release();
    oCPosRotGo::GameUnregister();
}

void oCLocalTestGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& /*a_rOptions*/)
{
    if (m_oSentence.GetIndex() == -1)
        return;
    // Keeps the text alive for the whole call, since the drawer gets a bare pointer into it.
    const oCString sText(m_oSentence.GetText());
    a_rDrawer.DrawLabel(sText.GetText(), GetWorldPosition() + oCVec3(0.0f, 1.0f, 0.0f), 1.0f,
                        oEditorTestDrawing::s_cWhite);
}
