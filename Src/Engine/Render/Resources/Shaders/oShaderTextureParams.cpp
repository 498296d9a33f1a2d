/*
 * Connects resource-valued shader parameters to the serializer, to text output and to the
 * reflection system. The typed templates in the header pass their pointer here as a plain
 * oIResource, so reference handling is written once, and cast the result back to their own class.
 */
#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"

#include "Engine/Render/Resources/Shaders/oShaderGraphPlugs.h"

#include "Common/Reflection/oCTMetaItemUserData.h"
#include "Common/Reflection/oMetaUserDataKinds.h"
#include "Engine/Resources/oCResourceRef.h"

// True means the reference itself was read or written, not that a resource was found: a_rRead can
// still be null, which is why oSerializeShaderValue tests it before assigning.
bool oSerializeShaderResource(oISerializer& a_rSerializer, oIResource* a_pCurrent, oILibrary& a_rLibrary,
                              oCTResourcePtr<oIResource>& a_rRead)
{
    if (a_rSerializer.IsWriting())
    {
        oCResourceRef oRef = a_pCurrent ? a_pCurrent->GetResourceRef() : oCResourceRef();
        return oRef.Serialize(a_rSerializer);
    }
    oCResourceRef oRef;
    if (!oRef.Serialize(a_rSerializer))
        return false;
    // Skipping the lookup leaves a_rRead untouched, and the caller then keeps the value it had.
    if (!oRef.IsEmpty())
        a_rLibrary.FindOrCreate(oRef, a_rLibrary.GetDefaultFlags(), a_rRead, 0);
    return true;
}

void oAppendShaderResourceText(oCString& a_rsOut, const oIResource* a_pResource)
{
    if (!a_pResource)
    {
        a_rsOut.Append(oSStringRef("<NULL>"));
        return;
    }
    a_pResource->AppendLabel(a_rsOut);
}

// Besides the class itself, this records the matching plug's meta class under ValueMetaClass,
// which links a parameter kind to its graph plug.
#define oSHADER_TEXTURE_KIND_DEFINE(CLASS, PLUG)                                                                      \
    oMETA_CLASS_DEFINE_CONCRETE(CLASS, CLASS::ClassId, oIShaderParam, oEMetaRoute::Virtual)                            \
    CLASS* CLASS::Create() { return oNewShaderParam<CLASS>(); }                                                         \
    void CLASS::RegisterMembers(oCMetaClass* a_pClass)                                                                 \
    {                                                                                                                  \
        oSetMetaUserData<const oIMetaClass*>(a_pClass, oMetaUserDataKinds::ValueMetaClass, PLUG::GetStaticMetaClass()); \
    }

oSHADER_TEXTURE_KIND_DEFINE(oCTextureShaderParam, oCShaderGraphPlugTexture)
oSHADER_TEXTURE_KIND_DEFINE(oCCubeMapTextureShaderParam, oCShaderGraphPlugCubeMapTexture)

#undef oSHADER_TEXTURE_KIND_DEFINE

oMETA_CLASS_DEFINE_CONCRETE(oCTextureArrayShaderParam, oCTextureArrayShaderParam::ClassId, oIShaderParam,
                            oEMetaRoute::Virtual)
