/*
 * Loads, saves and edits materials and passes them to the render module. Serialize reads older
 * layouts as well as the current one, but writes only the current one. Edits to a live material go
 * between Lock and Unlock: Lock clears the change mask, and Unlock creates the render object again
 * if there already was one. For binary shadows, CreateApiObject also makes a companion, a copy of
 * the material with another shader; the copy is a save to memory followed by a load, so it passes
 * through Serialize again.
 */
#include "Engine/Render/Resources/Materials/oCMaterial.h"

#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Resources/oIResourceRefMetaClass.h"
#include "Engine/Resources/oResourceFileFilter.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Resources/oIGlobalResourceRef.h"

oMETA_CLASS_DEFINE_CONCRETE(oCMaterial, oCMaterial::ClassId, oIResource, oEMetaRoute::Virtual)
// Other classes register members of type oCTResourceRef<oCMaterial>.
oMETA_RESOURCE_REF_DEFINE(oCMaterial)

namespace
{
// Objects in one source file are constructed in order of declaration, so the library exists before
// the two global references below and is destroyed after them.
oCTLibrary<oCMaterial> s_oMaterialLibrary;

// Resolve takes the flags by address, so they need a named object rather than a literal.
const std::uint32_t s_uMaterialActivateFlags = oRESOURCE_CREATE_API_OBJECT;

oCTGlobalResourceRef<oCMaterial> s_oVideoDecodeMaterial(oSStringRef("Videos"), oSStringRef("VideoDecode.mat.ot"));
oCTGlobalResourceRef<oCMaterial> s_oTransitionMaterial(oSStringRef("PostFx"), oSStringRef("Q1_TransitionEffect.mat.ot"));

bool oMaterialEndsWith(const oCString& a_rs, const char* a_pSuffix)
{
    return a_rs.EndsWith(oSStringRef(a_pSuffix));
}

// Leaves the string alone when the suffix is absent. "u_Lit.gl.vx" has 11 characters and ".gl.vx"
// has 6, so 5 are kept: "u_Lit".
void oMaterialDropSuffix(oCString& a_rs, const char* a_pSuffix)
{
    if (oMaterialEndsWith(a_rs, a_pSuffix))
        a_rs.Truncate(a_rs.Length() - oSStringRef(a_pSuffix).Length());
}
} // namespace

void oCMaterial::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Material"));
    // Version word 0x00150001: major 1, minor 21; the stored form gates on
    // the minor half.
    a_pClass->SetVersion(1, StoredVersion);
    oSetResourceFileFilter(a_pClass, oSStringRef("*.mat.ot"));
    using C = oCMaterial;
    oCreateMetaProperty<C>(0, "UiGetShader", &C::UiGetShader)->SetLabel("Shader");
    // The registered setters are the UiSet forms, so an edit made through the property runs inside
    // Lock and Unlock and reaches an existing render object.
    oCreateMetaProperty<C>(0, "GetSpecExponentMul/UiSetSpecExponentMul", &C::GetSpecExponentMul,
                           &C::UiSetSpecExponentMul)
        ->SetLabel("Spec exp multiplier");
    oCreateMetaProperty<C>(0, "GetSpecIntensityMul/UiSetSpecIntensityMul", &C::GetSpecIntensityMul,
                           &C::UiSetSpecIntensityMul)
        ->SetLabel("Spec intensity multiplier");
}

oCTLibrary<oCMaterial>& oCMaterial::GetLibrary()
{
    return s_oMaterialLibrary;
}

oIGlobalResourceRef& oGetVideoDecodeMaterialRef()
{
    return s_oVideoDecodeMaterial;
}

oIGlobalResourceRef& oGetTransitionMaterialRef()
{
    return s_oTransitionMaterial;
}

oCMaterial::oCMaterial() = default;

oCMaterial::~oCMaterial()
{
    m_pBinaryShadowMaterial.Release();
}

// Run after m_rShader is given a new target; an empty reference is left unresolved.
void oCMaterial::ResolveShader()
{
    if (!m_rShader.IsEmpty())
        m_rShader.Resolve(&s_uMaterialActivateFlags);
}

// The order of the calls is the file format. A field added later needs a higher StoredVersion and
// a gate on it, or older files would be read out of step. A member whose gate is closed keeps the
// value it had before the load. A failed read returns at once, leaving the earlier members already
// overwritten and the shader unresolved.
bool oCMaterial::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const uint32_t v = bWriting ? StoredVersion : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    oISerializer& s = a_rSerializer;

    if (!s.SerializeUInt32(&m_eBlendMode, nullptr))
        return false;
    // Stored value 3 is turned into opaque on load; writing stores the member as it is.
    if (!bWriting && m_eBlendMode == 3)
        m_eBlendMode = oBLEND_OPAQUE;

    // Retired values of older files, in their places.
    oCString sVertexProgram;
    if (!bWriting)
    {
        if (v <= 5)
        {
            oCString sPixelProgram;
            if (!s.SerializeString(&sVertexProgram, nullptr) || !s.SerializeString(&sPixelProgram, nullptr))
                return false;
        }
        // Values read into locals here are thrown away; the reads are needed to move the stream on
        // to the next field.
        if (v <= 16)
            for (int i = 0; i < 4; ++i)
            {
                float fUnused = 0.0f;
                if (!s.SerializeFloat(&fUnused, nullptr))
                    return false;
            }
        if (v <= 6)
        {
            bool bCast = false;
            if (!s.SerializeBool(&bCast, nullptr))
                return false;
            // Up to version 6 casting was a single bool, so only two of the modes can come from
            // such files. From version 7 the full value is read further down.
            m_eCastShadows = bCast ? oSHADOW_CAST_ALWAYS : oSHADOW_CAST_NEVER;
        }
        if (v <= 16)
        {
            for (int i = 0; i < 2; ++i)
            {
                bool bUnused = false;
                if (!s.SerializeBool(&bUnused, nullptr))
                    return false;
            }
            // Version 0 has one slot and versions 1 to 16 have eight. Each slot is a bool,
            // followed by a reference only when the bool is true.
            const int iSlots = v == 0 ? 1 : 8;
            for (int i = 0; i < iSlots; ++i)
            {
                bool bUsed = false;
                if (!s.SerializeBool(&bUsed, nullptr))
                    return false;
                oCResourceRef oUnused;
                if (bUsed && !oUnused.Serialize(s))
                    return false;
            }
        }
        if (sVertexProgram.IndexOfChar('.') < sVertexProgram.Length())
        {
            oMaterialDropSuffix(sVertexProgram, ".gl.vx");
            oMaterialDropSuffix(sVertexProgram, ".gl.px");
        }
        if (sVertexProgram.IsEmpty())
            sVertexProgram = oCString("u_Diffuse");
        // Up to version 5 the shader is known only by its program name: "u_Lit.gl.vx" has become
        // "u_Lit" above and gives "u_Lit.px.ot". From version 6 the name is not in the file, and
        // the reference read below is used instead.
        if (v <= 5)
        {
            oCString sPath = sVertexProgram;
            sPath.Append(oSStringRef(".px.ot"));
            m_rShader = oCResourceRef(oSStringRef("shaders"), oSStringRef(sPath), oCShader::GetStaticMetaClass());
        }
    }

    if ((bWriting || v >= 3) && !s.SerializeObject(&m_oParams, nullptr))
        return false;
    if (bWriting || v >= 4)
        if (!s.SerializeFloat(&m_fSpecExponentMul, nullptr) || !s.SerializeFloat(&m_fSpecIntensityMul, nullptr))
            return false;
    // Only versions 5 and 6 hold this bool, and it comes before the shader reference. Version 7
    // and later store the full value after that reference.
    if (!bWriting && (v == 5 || v == 6))
    {
        bool bReceive = false;
        if (!s.SerializeBool(&bReceive, nullptr))
            return false;
        m_eReceiveShadows = bReceive ? 1 : 0;
    }
    if (bWriting || v >= 6)
    {
        // Serialization works on a plain copy of the reference, so writing leaves m_rShader
        // untouched and a failed read does not change it.
        oCResourceRef oRef = m_rShader;
        if (!oRef.Serialize(s))
            return false;
        if (!bWriting)
            m_rShader = oRef;
    }
    if (!bWriting)
    {
        if (!m_rShader.IsEmpty())
        {
            oCString sPath = m_rShader.GetPath();
            if (!oMaterialEndsWith(sPath, ".px.ot"))
            {
                // Two passes are needed because the suffixes can be stacked in either order.
                // "a.vx.px" loses ".px" in the first pass, as ".vx" is not yet at the end, and
                // ".vx" in the second. The result is "a.px.ot".
                for (int i = 0; i < 2; ++i)
                {
                    oMaterialDropSuffix(sPath, ".vx");
                    oMaterialDropSuffix(sPath, ".px");
                }
                sPath.Append(oSStringRef(".px.ot"));
                m_rShader = oCResourceRef(oSStringRef(m_rShader.GetCategory()), oSStringRef(sPath),
                                          oCShader::GetStaticMetaClass());
            }
        }
        else
            m_rShader = oCResourceRef(oSStringRef("shaders"), oSStringRef("u_Diffuse.px.ot"), oCShader::GetStaticMetaClass());
    }
    if (bWriting || v >= 7)
        if (!s.SerializeUInt32(&m_eCastShadows, nullptr) || !s.SerializeUInt32(&m_eReceiveShadows, nullptr))
            return false;
    if (!bWriting && v >= 8 && v <= 20)
    {
        bool bUnused = false;
        if (!s.SerializeBool(&bUnused, nullptr))
            return false;
    }
    if ((bWriting || v >= 9) && !s.SerializeUInt32(&m_eCullMode, nullptr))
        return false;
    if (bWriting || v >= 10)
    {
        if (!s.SerializeString(&m_sRenderPass, nullptr))
            return false;
        // The cached pointer belongs to the previous name, so it must be dropped whenever the name
        // changes.
        m_pRenderPass = nullptr;
    }
    if (bWriting || v >= 18)
    {
        if (!s.SerializeUInt32(&m_eLightingMode, nullptr))
            return false;
    }
    else if (v >= 11)
    {
        bool bUnlit = false;
        if (!s.SerializeBool(&bUnlit, nullptr))
            return false;
        // Versions 11 to 17 stored a bool: true becomes mode 1 and false becomes mode 2. Before
        // version 11 nothing is stored and the member keeps its value.
        m_eLightingMode = bUnlit ? 1 : 2;
    }
    if (!bWriting && v >= 12 && v <= 20)
        for (int i = 0; i < 4; ++i)
        {
            uint32_t uUnused = 0;
            if (!s.SerializeUInt32(&uUnused, nullptr))
                return false;
        }
    if ((bWriting || v >= 13) && !s.SerializeBool(&m_bVertexColors, nullptr))
        return false;
    if (bWriting || v >= 14)
        if (!s.SerializeUInt32(&m_uAtlasColumns, nullptr) || !s.SerializeUInt32(&m_uAtlasRows, nullptr))
            return false;
    if ((bWriting || v >= 15) && !s.SerializeBool(&m_bWireframe, nullptr))
        return false;
    if ((bWriting || v >= 16) && !s.SerializeBool(&m_bFog, nullptr))
        return false;
    if ((bWriting || v >= 19) && !s.SerializeUInt32(&m_eShadowMode, nullptr))
        return false;
    if ((bWriting || v >= 20) && !s.SerializeBool(&m_bReserved20, nullptr))
        return false;
    ResolveShader();
    return true;
}

// Clearing the mask here means that it afterwards holds only the changes made since this call. A
// setter called before Lock would lose its bit.
void oCMaterial::Lock()
{
    oIResource::Lock();
    m_uChangeMask = 0;
}

void oCMaterial::MarkDirty()
{
    m_uChangeMask = 0xFFFFFFFFu;
}

void oCMaterial::Unlock()
{
    // A material without a render object is only unlocked; its object is not created early by an
    // edit.
    if (m_uApiObjectCreated == 1)
        CreateApiObject();
    m_bLocked = false;
}

void oCMaterial::CollectDependencies(oCTVector<oCResourceRef>& a_rRefs) const
{
    oIResource::CollectDependencies(a_rRefs);
    if (oCShader* pShader = GetShader())
        pShader->CollectDependencies(a_rRefs);
    oIMetaClass* pTextureKind = oCTextureShaderParam::GetStaticMetaClass();
    // The kind test must come before the static_cast, since the list mixes parameter types.
    // Texture parameters with no texture are passed over.
    for (oIShaderParam* pParam : m_oParams.GetParams())
        if (pParam->GetMetaClass()->IsKindOf(pTextureKind))
            if (oCTexture* pTexture = static_cast<oCTextureShaderParam*>(pParam)->m_tValue.Get())
                pTexture->CollectDependencies(a_rRefs);
}

// Succeeds without a render module. A failed companion copy does not fail the call: the pointer
// stays null and the material itself is still created.
bool oCMaterial::CreateApiObject()
{
    oCShader* pShader = GetShader();
    if (m_eShadowMode == oSHADOW_MODE_BINARY && pShader && !pShader->m_sBinaryShadowName.IsEmpty() &&
        !m_bShadowCompanion)
    {
        // The copy runs a full save and load of this material: hold it.
        oCTResourcePtr<oCMaterial> pSelf;
        pSelf.Assign(this);
        const oCString sShadowShader = pShader->m_sBinaryShadowName;
        m_pBinaryShadowMaterial = oCreateMaterialCopy(this);
        if (oCMaterial* pCompanion = m_pBinaryShadowMaterial.Get())
        {
            // Only casters are drawn with a companion: one of its own would
            // never be used, and a shader that names itself (a placeholder)
            // would copy forever.
            pCompanion->m_bShadowCompanion = true;
            // The companion flag has to be set before this block, because Unlock can call
            // CreateApiObject on the copy, which tests the flag.
            pCompanion->Lock();
            pCompanion->SetShaderName(sShadowShader);
            pCompanion->Unlock();
        }
    }
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    return !pModule || pModule->CreateMaterial(this);
}

bool oCMaterial::ReleaseApiObject()
{
    oIRenderModule* pModule = oIRenderModule::GetInstance();
    return !pModule || pModule->ReleaseMaterial(this);
}

void oCMaterial::Invalidate()
{
    oIResource::Invalidate();
    SetShaderName(oCString("u_EmissiveColor"));
    oCVec4ShaderParam* pColor = m_oParams.AddVec4Param(oCHashId("u_color"));
    pColor->SetValue(oCVec4(1.0f, 0.0f, 1.0f, 1.0f));
    m_eCastShadows = oSHADOW_CAST_NEVER;
    m_eReceiveShadows = 0;
}

void oCMaterial::ResetContent()
{
    // The qualified name selects the base class's Set even if the reference's own type declares
    // another.
    m_rShader.oCResourceRef::Set(oSStringRef(), oSStringRef());
    m_oParams.Clear();
    oIResource::ResetContent();
}

bool oCMaterial::LoadCooked(const oCString& a_sPath)
{
    return LoadObjectFile(this, a_sPath, true);
}

// The render module decides the file name when there is one; otherwise "u_Diffuse" simply becomes
// "u_Diffuse.px.ot". The change bit is set even if the name is the same as before.
void oCMaterial::SetShaderName(const oCString& a_rsName)
{
    oCString sPath;
    if (oIRenderModule* pModule = oIRenderModule::GetInstance())
        pModule->MakeShaderFileName(a_rsName, sPath);
    else
    {
        sPath = a_rsName;
        sPath.Append(oSStringRef(".px.ot"));
    }
    m_rShader = oCResourceRef(oSStringRef("shaders"), oSStringRef(sPath), oCShader::GetStaticMetaClass());
    ResolveShader();
    m_uChangeMask |= ChangeShader;
}

void oCMaterial::SetShader(const oCResourceRef& a_rRef)
{
    if (static_cast<const oCResourceRef&>(m_rShader) == a_rRef)
        return;
    m_rShader = a_rRef;
    // The incoming reference may carry another class or none, so the shader class is set before
    // resolving.
    m_rShader.SetMetaClass(oCShader::GetStaticMetaClass());
    ResolveShader();
}

// Setting the same name again returns early and keeps the cached pass pointer.
void oCMaterial::SetRenderPassName(const oCString& a_rsName)
{
    if (m_sRenderPass == a_rsName)
        return;
    m_sRenderPass = a_rsName;
    m_pRenderPass = nullptr;
}

void oCMaterial::UiSetSpecExponentMul(float a_f)
{
    Lock();
    m_fSpecExponentMul = a_f;
    Unlock();
}

void oCMaterial::UiSetSpecIntensityMul(float a_f)
{
    Lock();
    m_fSpecIntensityMul = a_f;
    Unlock();
}

oCTResourcePtr<oCMaterial> oCreateDynamicMaterial()
{
    // CreateDynamic fills a pointer to the base resource type. The holder keeps the new object
    // alive until the typed pointer has taken it; the cast holds because this library creates
    // materials.
    oCTResourcePtr<oIResource> pHolder;
    oCMaterial::GetLibrary().CreateDynamic(pHolder);
    oCTResourcePtr<oCMaterial> pMaterial;
    pMaterial.Assign(static_cast<oCMaterial*>(pHolder.Get()));
    return pMaterial;
}

// Returns a null pointer for null input or when saving or loading fails. State that Serialize does
// not write, such as the companion flag, is not carried over by it.
oCTResourcePtr<oCMaterial> oCreateMaterialCopy(oCMaterial* a_pMaterial)
{
    oCTResourcePtr<oCMaterial> pCopy;
    if (!a_pMaterial)
        return pCopy;
    oCTVector<uint8_t> vBytes;
    if (!SaveToBinaryBuffer(a_pMaterial, vBytes))
        return pCopy;
    pCopy = oCreateDynamicMaterial();
    // A partly loaded copy is released, so callers get a complete material or none.
    if (pCopy && !LoadFromBinaryBuffer(vBytes, pCopy.Get()))
        pCopy.Release();
    return pCopy;
}
