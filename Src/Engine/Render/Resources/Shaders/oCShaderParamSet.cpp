/*
 * Keeps a shader's inputs as a list of owned parameter objects and finds them by name hash. Each
 * change of the list marks the index stale instead of updating it, and the next hash lookup
 * rebuilds it, so a run of adds costs one rebuild. Typed setters go through that lookup, check the
 * exact kind and then write into the parameter. Copying a set clones it parameter by parameter.
 * Since a lookup can rebuild the index, even a setter may change state shared by the whole set.
 */
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"

#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Containers/oBinarySearch.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCTVectorMetaClass.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

// The editor walks a set's parameters through the vector meta class.
oMETA_COLLECTION_DEFINE(oIShaderParam*)

oMETA_CLASS_DEFINE_CONCRETE(oCShaderParamSet, oCShaderParamSet::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCShaderParamSet::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Shaders params"));
    oCreateMetaProperty<oCShaderParamSet>(0x2645D71, oSStringRef("UiGetParams"), &oCShaderParamSet::UiGetParams)
        ->SetLabel(oSStringRef("Params"));
}

oCShaderParamSet::~oCShaderParamSet()
{
    // The list stores raw pointers, so destroying the vector alone would leave the parameters
    // behind.
    Clear();
}

// Sets the key before the parameter joins the list, because a name must not change inside a set.
// a_Args carries the element count of the array kinds and is empty for the others. The returned
// pointer outlives later adds: when the vector grows it moves the pointers it stores, not the
// parameters.
template<class T, class... Args>
T* oCShaderParamSet::AddNew(const oCHashId& a_rKey, const Args&... a_Args)
{
    T* pParam = oNewShaderParam<T>(a_Args...);
    pParam->SetKey(a_rKey);
    m_vpParams.Add(pParam);
    m_bIndexValid = false;
    return pParam;
}

// Tests only the one parameter the index yields for the hash. When several share the name and that
// one has another kind, the result is null; the others are not tried.
template<class T>
T* oCShaderParamSet::FindKind(const oCHashId& a_rKey)
{
    oIShaderParam* pParam = FindParamByHash(a_rKey.GetHash());
    // The class id decides, not the name: a value written in another kind's
    // layout would overrun the parameter.
    if (!pParam || pParam->GetClassId() != T::ClassId)
        return nullptr;
    // The id match above is what makes this unchecked downcast valid.
    return static_cast<T*>(pParam);
}

oCFloatShaderParam* oCShaderParamSet::AddFloatParam(const oCHashId& a_rKey)
{
    return AddNew<oCFloatShaderParam>(a_rKey);
}

oCIntShaderParam* oCShaderParamSet::AddIntParam(const oCHashId& a_rKey)
{
    return AddNew<oCIntShaderParam>(a_rKey);
}

oCBoolShaderParam* oCShaderParamSet::AddBoolParam(const oCHashId& a_rKey)
{
    return AddNew<oCBoolShaderParam>(a_rKey);
}

oCVec2ShaderParam* oCShaderParamSet::AddVec2Param(const oCHashId& a_rKey)
{
    return AddNew<oCVec2ShaderParam>(a_rKey);
}

oCVec3ShaderParam* oCShaderParamSet::AddVec3Param(const oCHashId& a_rKey)
{
    return AddNew<oCVec3ShaderParam>(a_rKey);
}

oCVec4ShaderParam* oCShaderParamSet::AddVec4Param(const oCHashId& a_rKey)
{
    return AddNew<oCVec4ShaderParam>(a_rKey);
}

oCMatrix4ShaderParam* oCShaderParamSet::AddMatrix4Param(const oCHashId& a_rKey)
{
    return AddNew<oCMatrix4ShaderParam>(a_rKey);
}

oCTextureShaderParam* oCShaderParamSet::AddTextureParam(const oCHashId& a_rKey)
{
    return AddNew<oCTextureShaderParam>(a_rKey);
}

oCCubeMapTextureShaderParam* oCShaderParamSet::AddCubeMapTextureParam(const oCHashId& a_rKey)
{
    return AddNew<oCCubeMapTextureShaderParam>(a_rKey);
}

// The count travels through AddNew to the creation of the parameter, so the array has its size
// before it gets its key and enters the list.
oCTextureArrayShaderParam* oCShaderParamSet::AddTextureArrayParam(const oCHashId& a_rKey, std::uint32_t a_uCount)
{
    return AddNew<oCTextureArrayShaderParam>(a_rKey, a_uCount);
}

oCFloatArrayShaderParam* oCShaderParamSet::AddFloatArrayParam(const oCHashId& a_rKey, std::uint32_t a_uCount)
{
    return AddNew<oCFloatArrayShaderParam>(a_rKey, a_uCount);
}

oCIntArrayShaderParam* oCShaderParamSet::AddIntArrayParam(const oCHashId& a_rKey, std::uint32_t a_uCount)
{
    return AddNew<oCIntArrayShaderParam>(a_rKey, a_uCount);
}

oCVec2ArrayShaderParam* oCShaderParamSet::AddVec2ArrayParam(const oCHashId& a_rKey, std::uint32_t a_uCount)
{
    return AddNew<oCVec2ArrayShaderParam>(a_rKey, a_uCount);
}

oCVec3ArrayShaderParam* oCShaderParamSet::AddVec3ArrayParam(const oCHashId& a_rKey, std::uint32_t a_uCount)
{
    return AddNew<oCVec3ArrayShaderParam>(a_rKey, a_uCount);
}

oCVec4ArrayShaderParam* oCShaderParamSet::AddVec4ArrayParam(const oCHashId& a_rKey, std::uint32_t a_uCount)
{
    return AddNew<oCVec4ArrayShaderParam>(a_rKey, a_uCount);
}

oCMatrix4ArrayShaderParam* oCShaderParamSet::AddMatrix4ArrayParam(const oCHashId& a_rKey, std::uint32_t a_uCount)
{
    return AddNew<oCMatrix4ArrayShaderParam>(a_rKey, a_uCount);
}

void oCShaderParamSet::AddParam(oIShaderParam* a_pParam)
{
    // Null is ignored, since the loops over the list dereference its elements without a test.
    if (!a_pParam)
        return;
    m_vpParams.Add(a_pParam);
    m_bIndexValid = false;
}

// Clones first and appends only on success, so a failure leaves both the list and a valid index as
// they were.
bool oCShaderParamSet::AddParamCopy(const oIShaderParam* a_pParam)
{
    oIShaderParam* pClone = CloneParam(a_pParam);
    if (!pClone)
        return false;
    AddParam(pClone);
    return true;
}

oIShaderParam* oCShaderParamSet::CloneParam(const oIShaderParam* a_pParam)
{
    if (!a_pParam)
        return nullptr;
    oIShaderParam* pClone = nullptr;
    oIMetaClass* pClass = a_pParam->GetMetaClass();
    // The callback stays null when there is no meta class, when it is the not-created marker or
    // when it is abstract. Those cases, and a callback that is only the never-run placeholder,
    // take the save and load path below.
    const oFnMetaCopyConstruct pfnCopy =
        pClass && pClass != oMetaClassNotCreated() && !pClass->HasFlag(oEMetaItemFlag::Abstract)
            ? static_cast<oCMetaClass*>(pClass)->GetCopyConstructCallback()
            : nullptr;
    if (pfnCopy && pfnCopy != &oMetaNeverRunCopyConstruct)
    {
        // Copy construction: the same result as a saved and reloaded copy,
        // and it also keeps what no stored form can name (array kinds, which
        // refuse the serializer; dynamic textures, which have no path).
        void* pBlock = pClass->Allocate();
        pClass->CopyConstruct(pBlock, a_pParam);
        // The block is untyped, so it is first read as the serializable base and only then cast
        // down to the parameter.
        pClone = static_cast<oIShaderParam*>(static_cast<oISerializable*>(pBlock));
    }
    else
    {
        oISerializable* pLoaded = nullptr;
        // Both a reported failure and a success without an object count as not cloneable. The
        // const_cast only fits the parameter type of CloneObject; the source is meant to be saved,
        // not changed.
        if (!CloneObject(const_cast<oIShaderParam*>(a_pParam), &pLoaded) || !pLoaded)
            return nullptr;
        pClone = static_cast<oIShaderParam*>(pLoaded);
    }
    // A location cached for the source says nothing about the clone, so both binding fields start
    // empty whichever path made it.
    pClone->m_uBoundLocation = 0;
    pClone->m_uBoundProgram = 0;
    // Set even when the source's flag was off: a clone is always due for upload, also after
    // CopyFrom.
    pClone->m_bValueSet = true;
    return pClone;
}

oIShaderParam* oCShaderParamSet::FindParamByHash(std::uint32_t a_uHash)
{
    if (!m_bIndexValid)
        RebuildIndex();
    const oSShaderParamIndexEntry* pIndex = m_vIndex.Data();
    // The slots store positions in m_vIndex, not keys, so the lambda turns a position back into
    // its hash for the comparison. A negative result means that no entry has the hash.
    const std::int32_t iFound = m_oIndexSlots.Find(a_uHash, [pIndex](std::uint32_t i) { return pIndex[i].m_uKey; });
    return iFound < 0 ? nullptr : pIndex[iFound].m_pParam;
}

// Being const, it cannot rebuild the index, so it walks the list instead; the cost grows with the
// number of parameters.
oIShaderParam* oCShaderParamSet::FindParamLinear(const oCHashId& a_rKey) const
{
    for (oIShaderParam* pParam : m_vpParams)
        if (pParam->GetNameHash() == a_rKey.GetHash())
            return pParam;
    return nullptr;
}

oCTextureShaderParam* oCShaderParamSet::FindOrAddTextureParam(const oCHashId& a_rKey)
{
    // Calling twice with a new key gives one parameter: the first call adds it and marks the index
    // stale, the second rebuilds the index and finds it.
    oIShaderParam* pParam = FindParam(a_rKey);
    if (!pParam)
        return AddTextureParam(a_rKey);
    return pParam->GetClassId() == oCTextureShaderParam::ClassId ? static_cast<oCTextureShaderParam*>(pParam) : nullptr;
}

bool oCShaderParamSet::SetFloatParam(const oCHashId& a_rKey, float a_fValue)
{
    oCFloatShaderParam* pParam = FindKind<oCFloatShaderParam>(a_rKey);
    if (pParam)
        pParam->SetValue(a_fValue);
    return pParam != nullptr;
}

bool oCShaderParamSet::SetIntParam(const oCHashId& a_rKey, std::int32_t a_iValue)
{
    oCIntShaderParam* pParam = FindKind<oCIntShaderParam>(a_rKey);
    if (pParam)
        pParam->SetValue(a_iValue);
    return pParam != nullptr;
}

bool oCShaderParamSet::SetBoolParam(const oCHashId& a_rKey, bool a_bValue)
{
    oCBoolShaderParam* pParam = FindKind<oCBoolShaderParam>(a_rKey);
    if (pParam)
        pParam->SetValue(a_bValue);
    return pParam != nullptr;
}

bool oCShaderParamSet::SetVec2Param(const oCHashId& a_rKey, const oCVec2& a_rValue)
{
    oCVec2ShaderParam* pParam = FindKind<oCVec2ShaderParam>(a_rKey);
    if (pParam)
        pParam->SetValue(a_rValue);
    return pParam != nullptr;
}

bool oCShaderParamSet::SetVec3Param(const oCHashId& a_rKey, const oCVec3& a_rValue)
{
    oCVec3ShaderParam* pParam = FindKind<oCVec3ShaderParam>(a_rKey);
    if (pParam)
        pParam->SetValue(a_rValue);
    return pParam != nullptr;
}

bool oCShaderParamSet::SetVec4Param(const oCHashId& a_rKey, const oCVec4& a_rValue)
{
    oCVec4ShaderParam* pParam = FindKind<oCVec4ShaderParam>(a_rKey);
    if (pParam)
        pParam->SetValue(a_rValue);
    return pParam != nullptr;
}

bool oCShaderParamSet::SetVec4Param(const oCHashId& a_rKey, float a_fX, float a_fY, float a_fZ, float a_fW)
{
    oCVec4 v4;
    v4.m_fX = a_fX;
    v4.m_fY = a_fY;
    v4.m_fZ = a_fZ;
    v4.m_fW = a_fW;
    return SetVec4Param(a_rKey, v4);
}

bool oCShaderParamSet::SetMatrix4Param(const oCHashId& a_rKey, const oCMatrix4& a_rValue)
{
    oCMatrix4ShaderParam* pParam = FindKind<oCMatrix4ShaderParam>(a_rKey);
    if (pParam)
        pParam->SetValue(a_rValue);
    return pParam != nullptr;
}

bool oCShaderParamSet::SetTextureParam(const oCHashId& a_rKey, oCTexture* a_pTexture)
{
    oCTextureShaderParam* pParam = FindKind<oCTextureShaderParam>(a_rKey);
    if (!pParam)
        return false;
    // The value is assigned directly and not through SetValue, so the flag has to be raised here.
    // It is raised for a null texture as well.
    pParam->m_bValueSet = true;
    pParam->m_tValue.Assign(a_pTexture);
    return true;
}

namespace
{
// Takes the result of FindKind as it comes, so a missing name and a wrong kind both end as false
// with nothing written.
template<class TArray, class T>
bool oShaderParamSetArray(TArray* a_pParam, const oCTVector<T>& a_rvValues)
{
    if (!a_pParam)
        return false;
    a_pParam->SetValues(a_rvValues);
    return true;
}
} // namespace

bool oCShaderParamSet::SetFloatArrayParam(const oCHashId& a_rKey, const oCTVector<float>& a_rvValues)
{
    return oShaderParamSetArray(FindKind<oCFloatArrayShaderParam>(a_rKey), a_rvValues);
}

bool oCShaderParamSet::SetIntArrayParam(const oCHashId& a_rKey, const oCTVector<std::int32_t>& a_rvValues)
{
    return oShaderParamSetArray(FindKind<oCIntArrayShaderParam>(a_rKey), a_rvValues);
}

bool oCShaderParamSet::SetVec2ArrayParam(const oCHashId& a_rKey, const oCTVector<oCVec2>& a_rvValues)
{
    return oShaderParamSetArray(FindKind<oCVec2ArrayShaderParam>(a_rKey), a_rvValues);
}

bool oCShaderParamSet::SetVec3ArrayParam(const oCHashId& a_rKey, const oCTVector<oCVec3>& a_rvValues)
{
    return oShaderParamSetArray(FindKind<oCVec3ArrayShaderParam>(a_rKey), a_rvValues);
}

bool oCShaderParamSet::SetVec4ArrayParam(const oCHashId& a_rKey, const oCTVector<oCVec4>& a_rvValues)
{
    return oShaderParamSetArray(FindKind<oCVec4ArrayShaderParam>(a_rKey), a_rvValues);
}

bool oCShaderParamSet::SetMatrix4ArrayParam(const oCHashId& a_rKey, const oCTVector<oCMatrix4>& a_rvValues)
{
    return oShaderParamSetArray(FindKind<oCMatrix4ArrayShaderParam>(a_rKey), a_rvValues);
}

bool oCShaderParamSet::SetTextureArrayParam(const oCHashId& a_rKey,
                                            const oCTVector<oCTResourcePtr<oCTexture>>& a_rvValues)
{
    return oShaderParamSetArray(FindKind<oCTextureArrayShaderParam>(a_rKey), a_rvValues);
}

bool oCShaderParamSet::RemoveParam(oIShaderParam* a_pParam)
{
    std::uint32_t uIndex = 0;
    // The search is for this very pointer, not for its name, so another parameter with an equal
    // name is never removed in its place.
    if (a_pParam == nullptr || !m_vpParams.Find(a_pParam, &uIndex))
        return false;
    m_vpParams.RemoveAt(uIndex);
    // The index still holds the pointer about to be destroyed; the stale mark makes the next
    // lookup rebuild before it reads an entry.
    m_bIndexValid = false;
    oDestroyShaderParam(a_pParam);
    return true;
}

bool oCShaderParamSet::DetachParam(oIShaderParam* a_pParam)
{
    std::uint32_t uIndex = 0;
    if (a_pParam == nullptr || !m_vpParams.Find(a_pParam, &uIndex))
        return false;
    m_vpParams.RemoveAt(uIndex);
    // The index would otherwise go on returning a parameter that the set no longer holds.
    m_bIndexValid = false;
    return true;
}

void oCShaderParamSet::Clear()
{
    for (oIShaderParam* pParam : m_vpParams)
        oDestroyShaderParam(pParam);
    m_vpParams.Clear();
    // Index entries refer to the same parameters without owning them, so they are dropped and not
    // destroyed again.
    m_vIndex.Clear();
    m_oIndexSlots.Clear();
    m_bIndexValid = false;
}

void oCShaderParamSet::CopyFrom(const oCShaderParamSet& a_rSource)
{
    // Without this test, Clear would destroy the source before it could be cloned.
    if (&a_rSource == this)
        return;
    Clear();
    for (const oIShaderParam* pParam : a_rSource.m_vpParams)
        AddParamCopy(pParam);
}

void oCShaderParamSet::RebuildIndex()
{
    m_vIndex.Clear();
    const std::uint32_t uCount = m_vpParams.Count();
    if (uCount != 0)
        m_vIndex.SetCapacity(uCount);
    for (oIShaderParam* pParam : m_vpParams)
    {
        // After every entry whose hash is not greater: equal hashes keep
        // the list's order.
        const std::uint32_t uHash = pParam->GetNameHash();
        // With hashes 30, 10, 30 in list order, the first goes to position 0, the second to 0 in
        // front of it, and the third to 2, giving 10, 30, 30 with the two equal ones in their
        // original order.
        const std::uint32_t uAt = oUpperBoundBy(uHash, m_vIndex.Data(), m_vIndex.Count(),
                                                [](const oSShaderParamIndexEntry& a_rEntry) { return a_rEntry.m_uKey; });
        m_vIndex.Insert(uAt, oSShaderParamIndexEntry{uHash, pParam});
    }
    const oSShaderParamIndexEntry* pIndex = m_vIndex.Data();
    // Built only after the last insert, because each insert shifts the positions behind it and the
    // slots refer to positions.
    m_oIndexSlots.Build(m_vIndex.Count(), [pIndex](std::uint32_t i) { return pIndex[i].m_uKey; });
    m_bIndexValid = true;
}

void oCShaderParamSet::ResetValues()
{
    for (oIShaderParam* pParam : m_vpParams)
        pParam->ResetValue();
}

void oCShaderParamSet::ClearValueFlags()
{
    // Only the flags change; the values and the index stay, and a later typed set raises the flag
    // of its parameter again.
    for (oIShaderParam* pParam : m_vpParams)
        pParam->m_bValueSet = false;
}

bool oCShaderParamSet::Serialize(oISerializer& a_rSerializer)
{
    // Only a read empties the set first. Writing must leave the parameters and the index alone.
    if (!a_rSerializer.IsWriting() && !m_vpParams.IsEmpty())
        Clear();
    const bool bOk = oTSerializeOwnedVector(a_rSerializer, m_vpParams, "m_vpParams");
    if (!a_rSerializer.IsWriting())
    {
        // A read that stopped part way leaves unread (null) slots: the set
        // keeps only the parameters it holds.
        std::uint32_t uKept = 0;
        // Packs the kept pointers to the front in order: slots A, null, C become A, C, C with
        // uKept 2, and Truncate then cuts the leftover copy of C. uKept never passes i, so no
        // unread slot is overwritten.
        for (std::uint32_t i = 0; i < m_vpParams.Count(); ++i)
            if (m_vpParams[i])
                m_vpParams[uKept++] = m_vpParams[i];
        m_vpParams.Truncate(uKept);
        // The read filled the vector directly, without AddParam, so nothing else has marked the
        // index stale.
        m_bIndexValid = false;
    }
    return bOk;
}
