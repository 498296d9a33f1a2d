/*
 * Builds the mesh, material and scene node that show one text, and places them for the owner.
 * GameRegister resolves the sentence and calls BuildText; a changed sentence or a new plain text
 * goes through ReleaseText and then BuildText again. m_bBuilt is set only at the end of a complete
 * build, and SetTransform does nothing without it. A build makes a new node, so the owner's
 * placement has to follow it. Graph listeners may delete the node or the object at any edit, so
 * both are reached through refs.
 */
#include "Engine/Game/Texts/oCGoCpt3dText.h"

#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oOwnedNodeDelete.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCGoCpt3dText, oCGoCpt3dText::ClassId, oCGoComponent, oEMetaRoute::Virtual)

    namespace
{
    // The blended render state of the text material.
    constexpr std::uint32_t kuTextRenderState = 2;
} // namespace

void oCGoCpt3dText::RegisterMembers(oCMetaClass* a_pClass)
{
    oRegisterGoClassIdentity(a_pClass);
    a_pClass->SetVersion(1, VersionMinor);
}

oCGoCpt3dText::oCGoCpt3dText() = default;

oCGoCpt3dText::~oCGoCpt3dText()
{
    ReleaseText();
    m_pDefaultFont.Release();
    // The callback holds a plain pointer to this component, so it is removed before the sentence
    // is released.
    m_oSentence.SetChangeCallback(nullptr, nullptr);
    m_oSentence.Release();
}

float oCGoCpt3dText::GetFontPixelSize(const oCFont* a_pFont)
{
    return a_pFont ? static_cast<float>(a_pFont->GetLineHeight()) : 0.0f;
}

bool oCGoCpt3dText::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // True for all fields when writing, and when reading only for those the stored minor already
    // had; a field the file lacks keeps its present value.
    auto From = [&](std::uint32_t a_uMinor) { return bWriting || uMinor >= a_uMinor; };
    if (!oCGoComponent::Serialize(a_rSerializer) || !a_rSerializer.SerializeString(&m_sText, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fSize, nullptr) || !oSerializeVec4(a_rSerializer, m_cColor) ||
        !m_rFont.Serialize(a_rSerializer))
        return false;
    if ((From(1) && !m_rMaterial.Serialize(a_rSerializer)) ||
        (From(2) && !m_oSentence.Serialize(a_rSerializer)) ||
        (From(3) && !oSerializeVec3(a_rSerializer, m_v3Offset)))
        return false;
    // The font has to be loaded before the conversion, or GetFont would answer with the default
    // font and its line height. A stored size of 2 with a line height of 50 becomes 2 x 100 / 50 =
    // 4.
    if (!bWriting && uMinor <= 3)
    {
        // The older size unit was relative to the font's pixel size.
        if (!m_rFont.IsEmpty())
            m_rFont.Resolve();
        const float fPixels = GetFontPixelSize(GetFont());
        if (fPixels > 0.0f)
            m_fSize = m_fSize * 100.0f / fPixels;
    }
    return true;
}

oSStringRef oCGoCpt3dText::GetDisplayedText() const
{
    // The choice depends on the reference and its index, not on the words: a sentence in use whose
    // text is empty does not fall back to m_sText.
    if (m_oSentence.IsEmpty() || m_oSentence.GetIndex() == -1)
        return oSStringRef(m_sText);
    return m_oSentence.GetText();
}

oCFont* oCGoCpt3dText::GetFont() const
{
    if (oCFont* pFont = m_rFont.GetResource())
        return pFont;
    // The render module's default font: the system font.
    if (!m_pDefaultFont)
        oCResourceRef::Resolve(oCFont::GetSystemFontRef(), oCFont::GetStaticMetaClass(), m_pDefaultFont,
                               nullptr);
    return static_cast<oCFont*>(m_pDefaultFont.Get());
}

float oCGoCpt3dText::MeasureTextWidth() const
{
    const oSStringRef sShown = GetDisplayedText();
    if (sShown.IsEmpty())
        return 0.0f;
    const oCFont* pFont = GetFont();
    return pFont ? static_cast<float>(pFont->GetTextWidth(sShown.GetText(), 1.0f)) : 0.0f;
}

void oCGoCpt3dText::GameRegister()
{
    oCGoComponent::GameRegister();
    m_bRegistered = true;
    // The sentence is resolved before BuildText reads it, and the callback is set after that, so
    // it serves later changes.
    m_oSentence.Resolve();
    m_oSentence.SetChangeCallback(this, &OnSentenceChanged);
    BuildText();
}

void oCGoCpt3dText::GameUnregister()
{
    // Cleared first, so that a sentence change reported during the teardown does not build the
    // text again.
    m_bRegistered = false;
    ReleaseText();
    m_rFont.ReleaseResource();
    m_pDefaultFont.Release();
    m_oSentence.SetChangeCallback(nullptr, nullptr);
    m_oSentence.Release();
    oCGoComponent::GameUnregister();
}

void oCGoCpt3dText::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    oCGoComponent::CheckData(a_uLevel, a_rReport);
    if (a_uLevel != 0)
        return;
    oCString sError;
    // A true result means that the sentence passed, so there is nothing to report.
    if (m_oSentence.Check(sError))
        return;
    // The sentence is described by its table's path and its identifier.
    oCString sText;
    sText.AppendCStr("Text ");
    sText.Append(m_oSentence.GetPath());
    if (!m_oSentence.GetId().IsEmpty())
    {
        sText.AppendCStr(":");
        sText.Append(m_oSentence.GetId());
    }
    sText.AppendCStr(" error : ");
    sText.Append(sError);
    a_rReport.AddEntry(1, sText, 0, GetOwnerObject());
}

void oCGoCpt3dText::OnSentenceChanged(void* a_pUser, oCLocalSentence&)
{
    auto* pText = static_cast<oCGoCpt3dText*>(a_pUser);
    if (!pText->m_bRegistered)
        return;
    pText->ReleaseText();
    pText->BuildText();
}

void oCGoCpt3dText::SetText(const oCString& a_rsText)
{
    m_sText = a_rsText;
    // The test is on the built state, not on registration: a text that is not built, for example
    // because it was empty, is only stored here.
    if (!m_bBuilt)
        return;
    ReleaseText();
    BuildText();
}

void oCGoCpt3dText::BuildText()
{
    const oSStringRef sShown = GetDisplayedText();
    if (sShown.IsEmpty())
        return;
    if (!m_rMaterial.IsEmpty())
    {
        m_rMaterial.Resolve();
        m_pMaterial.Assign(m_rMaterial.GetResource());
    }
    if (!m_rFont.IsEmpty())
        m_rFont.Resolve();
    oCFont* pFont = GetFont();

    m_pBuffer = oNewDynamicResource(oCMeshBuffer::GetLibrary(), 1);
    m_pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
    m_pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
    // Reached without a material reference, and also when the referenced material gave no
    // resource.
    if (!m_pMaterial)
    {
        m_pMaterial = oCreateDynamicMaterial();
        if (m_pMaterial)
        {
            m_pMaterial->Lock();
            m_pMaterial->SetBlendMode(kuTextRenderState);
            m_pMaterial->SetShaderName(oCString("u_DiffuseVxColor"));
            // The made material has no parameter yet: it is added (setting
            // an absent parameter writes nothing).
            if (pFont && pFont->m_rPage)
            {
                m_pMaterial->m_oParams.FindOrAddTextureParam(oCHashId("u_diffuse"));
                m_pMaterial->m_oParams.SetTextureParam(oCHashId("u_diffuse"), pFont->m_rPage.Get());
            }
            m_pMaterial->Unlock();
        }
    }
    if (m_pBuffer && m_pMesh && m_pGeometry)
    {
        m_pBuffer->Lock();
        m_pBuffer->MarkDirty();
        oSTriangleMesh* pMesh = m_pBuffer->GetMesh();
        // The buffer may not have a mesh yet, so one is added for the font to write into. Without
        // a font the mesh gets no glyphs, but the build goes on.
        if (!pMesh)
            pMesh = m_pBuffer->m_oParts.AddNewMesh();
        if (pMesh && pFont)
            pFont->WriteTextMesh(sShown.GetText(), m_cColor, *pMesh);
        m_pBuffer->Unlock();
        m_pBuffer->UpdateBounds();
        m_pMesh->m_pMeshBuffer.Assign(m_pBuffer.Get());
        m_pMesh->m_pMaterial.Assign(m_pMaterial.Get());
        m_pGeometry->AddMesh(m_pMesh.Get());
        // The bounds are copied after the glyphs are written and UpdateBounds has run, since
        // SetTransform centres the text by the geometry's box.
        m_pGeometry->m_b3Bounds = m_pBuffer->m_b3Bounds;
    }

    // Both are held by refs from the start: the graph's listeners, told of
    // the edits below, may delete them (or destroy the graph with them).
    auto* const pNode = new oCMatrix3dGraphNode();
    m_oNode.Set(pNode);
    auto* const pObject = new oCGraphic3dObject();
    m_oObject.Set(pObject);
    pObject->m_bDecalReceiver = false;
    if (m_pGeometry)
        pObject->SetGeometry(m_pGeometry.Get());
    // A refused node ends the build with m_bBuilt still false. What was made so far stays in the
    // members until ReleaseText. Without a scene the node is built but hangs in no graph.
    if (oCGameScene* pScene = GetScene())
        if (!pScene->GetSceneGraph().AddNode(pNode))
            return;
    // Attaching can lead a listener to delete the node, so the ref is asked again before pNode is
    // used below.
    if (!pNode->AttachObject(pObject) || !m_oNode.Get())
        return;
    // The new node takes over a visibility that may have been set before this build.
    pNode->SetEnabled(m_bNodeVisible);
    m_bBuilt = true;
    ++m_uBuilds;
}

void oCGoCpt3dText::ReleaseText()
{
    // Either may have been deleted by another (a listener, the end of the
    // scene's graph); the listeners told of the removal and the detach may
    // delete them too: each is deleted only while it still stands.
    oDeleteShownNode(m_oNode, m_oObject);
    m_pGeometry.Release();
    m_pMesh.Release();
    m_pBuffer.Release();
    m_pMaterial.Release();
    m_rMaterial.ReleaseResource();
    m_bBuilt = false;
}

const oSTriangleMesh* oCGoCpt3dText::GetTextMesh() const
{
    return m_pBuffer ? m_pBuffer->GetMesh() : nullptr;
}

void oCGoCpt3dText::SetNodeVisible(bool a_bVisible)
{
    m_bNodeVisible = a_bVisible;
    if (oCMatrix3dGraphNode* pNode = GetNode())
        pNode->SetEnabled(a_bVisible);
}

void oCGoCpt3dText::SetTransform(const oCMatrix4& a_rm4)
{
    oCMatrix3dGraphNode* const pNode = GetNode();
    if (!m_bBuilt || !pNode)
        return;
    const float fScale = m_fSize / 100.0f;
    // The unscaled rows are kept because the shift below applies fScale itself; taken from the
    // scaled matrix they would count it twice.
    const oCVec3 v3Row0 = a_rm4.GetRow(0);
    const oCVec3 v3Row1 = a_rm4.GetRow(1);
    oCMatrix4& rm4 = pNode->EditRotation();
    rm4 = a_rm4;
    for (int i = 0; i < 3; ++i)
        rm4.SetRow(i, a_rm4.GetRow(i) * fScale);
    const oCBox3 b3 = m_pGeometry ? m_pGeometry->m_b3Bounds : oCBox3();
    // Negative extents count as 0, so a box without content causes no shift.
    const float fWidth = std::fmax(b3.m_v3Max.m_fX - b3.m_v3Min.m_fX, 0.0f);
    const float fHeight = std::fmax(b3.m_v3Max.m_fY - b3.m_v3Min.m_fY, 0.0f);
    // At size 50 the scale is 0.5. A box from x 0 to 200 and y -40 to 0 moves by 0.5 x -200 x 0.5
    // = -50 along row 0 and 0.5 x 40 x 0.5 = +10 along row 1, which brings its centre onto the
    // given point. This holds for a mesh that starts at its top left corner. The offset is added
    // as it is, neither scaled nor turned.
    rm4.SetRow(3, a_rm4.GetRow(3) + v3Row0 * (fScale * -fWidth * 0.5f) + v3Row1 * (fScale * fHeight * 0.5f) +
                      m_v3Offset);
}

void oCGoCpt3dText::GetBounds(oCBox3& a_rOut) const
{
    // The geometry's box is in mesh units, and the node's matrix already carries the size, the
    // centring and the offset of the last SetTransform.
    if (const oCMatrix3dGraphNode* pNode = GetNode(); m_bBuilt && pNode && m_pGeometry)
    {
        a_rOut.Transform(m_pGeometry->m_b3Bounds, pNode->GetLocalMatrix());
        return;
    }
    const oCGameObject* pOwner = GetOwnerObject();
    const oCVec3 v3Position = pOwner ? pOwner->GetWorldPosition() : oCVec3(0.0f, 0.0f, 0.0f);
    const oCVec3 v3Half(0.25f, 0.25f, 0.25f);
    a_rOut = oCBox3(v3Position - v3Half, v3Position + v3Half);
}
