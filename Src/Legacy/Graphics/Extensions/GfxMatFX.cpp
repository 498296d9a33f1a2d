/*
 * Gives each material a slot for a pointer to an effect record, and each atomic and world sector a
 * word that says whether effects are on. GfxMatFXAttach registers these slots with their copy and
 * stream callbacks and keeps the byte offsets through which they are reached later. A record comes
 * from a free list that lives from the first engine open to the last close, and is made when it is
 * first needed. GfxMatFXMaterialSetEffects chooses the kinds of the record's two effect slots; the
 * setters and getters then search for a slot by kind, so the type has to be set before textures,
 * frames or blends. Copying and stream reading go through the same function before they fill the
 * slots.
 */
#include "Legacy/Graphics/Extensions/GfxMatFX.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Extensions/GfxNamedData.h"
#include "Legacy/Graphics/Textures/GfxImage.h"
#include "Legacy/Graphics/Textures/GfxRaster.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Graphics/World/GfxWorld.h"

#include <cstring>

namespace
{
constexpr std::uint32_t GfxMatFXRecordHint = 0x30120;
constexpr std::uint32_t GfxMatFXListHint = 0x40120;
constexpr std::uint32_t GfxMatFXTextureHint = 0x30006;

std::uint32_t s_uGfxMatFXEntriesPerBlock = 64;
std::uint32_t s_uGfxMatFXPrealloc = 0;
// Counts opens: going from 0 to 1 creates the record list, going back to 0 destroys it.
std::int32_t s_iGfxMatFXUsers = 0;
// Null outside that span, which GfxMatFXMaterialGetData reports as E_GFX_PLUGINNOTINIT.
GfxFreeList* s_pGfxMatFXRecords = nullptr;
// The three offsets are distances in bytes from the start of the object; a negative value means
// that the slot is not registered.
std::int32_t s_iGfxMatFXMaterialOffset = -1;
std::int32_t s_iGfxMatFXAtomicOffset = -1;
std::int32_t s_iGfxMatFXSectorOffset = -1;
// Set as the last step of a complete attach, so a partial one never counts.
bool s_bGfxMatFXAttached = false;

// Adds the registered offset to the material's address without testing it, so the registration
// must have succeeded. It takes a const material and casts that away, so one helper serves both
// lookups and changes.
GfxMatFXMaterialData** GfxMatFXSlot(const GfxMaterial* a_pMaterial)
{
    return reinterpret_cast<GfxMatFXMaterialData**>(reinterpret_cast<unsigned char*>(const_cast<GfxMaterial*>(a_pMaterial))
                                                    + s_iGfxMatFXMaterialOffset);
}

// The offset is a parameter here because atomics and world sectors each have their own.
std::int32_t* GfxMatFXFlag(const void* a_pObject, std::int32_t a_iOffset)
{
    return reinterpret_cast<std::int32_t*>(reinterpret_cast<unsigned char*>(const_cast<void*>(a_pObject)) + a_iOffset);
}

// Takes the pointer by reference and clears it, so dropping the same slot again does nothing.
void GfxMatFXDropTexture(GfxTexture*& a_rSlot)
{
    if (a_rSlot)
        GfxTextureRelease(a_rSlot);
    a_rSlot = nullptr;
}

// A missing texture, a missing raster or a width of 0 gives 0 instead of a division by zero; a
// width of 256 gives 0.00390625.
float GfxMatFXRecipWidth(const GfxTexture* a_pTexture)
{
    return a_pTexture && a_pTexture->m_pRaster && a_pTexture->m_pRaster->m_iWidth > 0
               ? 1.0f / float(a_pTexture->m_pRaster->m_iWidth)
               : 0.0f;
}

// --- Global slot --------------------------------------------------------------------------------

void* GfxMatFXOpen(void* a_pInstance, std::int32_t, std::int32_t)
{
    // Only the first user creates the list; later opens just raise the count.
    if (s_iGfxMatFXUsers++ == 0)
    {
        s_pGfxMatFXRecords = GfxFreeListCreate(sizeof(GfxMatFXMaterialData), s_uGfxMatFXEntriesPerBlock, 8, s_uGfxMatFXPrealloc,
                                               nullptr, GfxMatFXListHint);
        if (!s_pGfxMatFXRecords)
        {
            // Takes the count back, so the next open tries to create the list again instead of
            // taking it as present.
            --s_iGfxMatFXUsers;
            return nullptr;
        }
    }
    return a_pInstance;
}

void* GfxMatFXClose(void* a_pInstance, std::int32_t, std::int32_t)
{
    if (--s_iGfxMatFXUsers == 0)
    {
        GfxFreeListDestroy(s_pGfxMatFXRecords);
        s_pGfxMatFXRecords = nullptr;
    }
    return a_pInstance;
}

// --- Material slot ---------------------------------------------------------------------------------

void* GfxMatFXMaterialConstruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    *reinterpret_cast<GfxMatFXMaterialData**>(static_cast<unsigned char*>(a_pObject) + a_iOffset) = nullptr;
    return a_pObject;
}

// Works from the offset handed in, not from the attach state, so it does not depend on
// GfxMatFXIsAttached.
void* GfxMatFXMaterialDestruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    auto** ppData = reinterpret_cast<GfxMatFXMaterialData**>(static_cast<unsigned char*>(a_pObject) + a_iOffset);
    if (*ppData)
    {
        // Must come before the record goes back to the list: the record holds the texture
        // references, and they would be lost with it.
        GfxMatFXMaterialReleaseEffects(*ppData);
        if (s_pGfxMatFXRecords)
            GfxFreeListFree(s_pGfxMatFXRecords, *ppData);
        *ppData = nullptr;
    }
    return a_pObject;
}

// Sets the source's type on the destination first, which gives both records the same kind in the
// same slot, and then copies only the fields that kind uses. A source without a record leaves the
// destination as it is.
void* GfxMatFXMaterialCopy(void* a_pDest, const void* a_pSource, std::int32_t, std::int32_t)
{
    auto* pDest = static_cast<GfxMaterial*>(a_pDest);
    const GfxMatFXMaterialData* pSource = GfxMatFXMaterialFindData(static_cast<const GfxMaterial*>(a_pSource));
    if (!pSource)
        return a_pDest;
    if (!GfxMatFXMaterialSetEffects(pDest, pSource->m_iEffectType))
        return nullptr;
    GfxMatFXMaterialData* pData = *GfxMatFXSlot(pDest);
    for (std::int32_t i = 0; i < 2; ++i)
    {
        const GfxMatFXEffect& rFrom = pSource->m_aEffects[i];
        GfxMatFXEffect& rTo = pData->m_aEffects[i];
        switch (rFrom.m_iKind)
        {
        case GfxMatFXBump:
            rTo.m_fCoefficient = rFrom.m_fCoefficient;
            rTo.m_pFrame = rFrom.m_pFrame;
            // Textures are shared, each record with a reference of its own; the frame is copied as
            // a bare pointer without one.
            GfxTextureHold(rTo.m_pTexture, rFrom.m_pTexture);
            GfxTextureHold(rTo.m_pBumpSource, rFrom.m_pBumpSource);
            rTo.m_fRecipWidth = rFrom.m_fRecipWidth;
            break;
        case GfxMatFXEnvironment:
            if (rFrom.m_pTexture)
                GfxTextureHold(rTo.m_pTexture, rFrom.m_pTexture);
            rTo.m_pFrame = rFrom.m_pFrame;
            rTo.m_iFrameBufferAlpha = rFrom.m_iFrameBufferAlpha;
            rTo.m_fCoefficient = rFrom.m_fCoefficient;
            break;
        case GfxMatFXDual:
            if (rFrom.m_pTexture)
                GfxTextureHold(rTo.m_pTexture, rFrom.m_pTexture);
            rTo.m_iSourceBlend = rFrom.m_iSourceBlend;
            rTo.m_iDestBlend = rFrom.m_iDestBlend;
            break;
        case GfxMatFXUVTransform:
            // Both materials then point at the same two matrices, whose owner has to keep them
            // alive for both.
            rTo.m_pBaseTransform = rFrom.m_pBaseTransform;
            rTo.m_pDualTransform = rFrom.m_pDualTransform;
            break;
        default:
            break;
        }
    }
    return a_pDest;
}

// Must agree with GfxMatFXMaterialStreamWrite byte for byte. An environment effect alone takes 4
// for the type, 4 + 8 plus its texture for the first slot and 4 for the empty second slot: 20
// bytes plus the texture.
std::int32_t GfxMatFXMaterialStreamSize(const void* a_pObject, std::int32_t, std::int32_t)
{
    const GfxMatFXMaterialData* pData = GfxMatFXMaterialFindData(static_cast<const GfxMaterial*>(a_pObject));
    // A record whose type is 0 counts as no record here and in the writer.
    if (!pData || pData->m_iEffectType == 0)
        return 0;
    std::int32_t iSize = 4;
    for (const GfxMatFXEffect& rEffect : pData->m_aEffects)
    {
        iSize += 4;
        if (rEffect.m_iKind == GfxMatFXBump)
            iSize += 4 + GfxOptionalTextureSize(rEffect.m_pTexture) + GfxOptionalTextureSize(rEffect.m_pBumpSource);
        else if (rEffect.m_iKind == GfxMatFXEnvironment || rEffect.m_iKind == GfxMatFXDual)
            iSize += 8 + GfxOptionalTextureSize(rEffect.m_pTexture);
    }
    return iSize;
}

// Writes the type and then both slots, even an empty one, since the reader expects two. A UV
// transform slot stores nothing but its kind: its matrices are pointers into memory that a stream
// cannot carry.
GfxStream* GfxMatFXMaterialStreamWrite(GfxStream* a_pStream, std::int32_t, void* a_pObject, std::int32_t, std::int32_t)
{
    const GfxMatFXMaterialData* pData = GfxMatFXMaterialFindData(static_cast<const GfxMaterial*>(a_pObject));
    if (!pData || pData->m_iEffectType == 0)
        return a_pStream;
    if (!GfxStreamWriteWords(a_pStream, &pData->m_iEffectType, 4))
        return nullptr;
    for (const GfxMatFXEffect& rEffect : pData->m_aEffects)
    {
        if (!GfxStreamWriteWords(a_pStream, &rEffect.m_iKind, 4))
            return nullptr;
        if (rEffect.m_iKind == GfxMatFXBump)
        {
            // The record keeps the coefficient negated and the stream holds it as the caller gave
            // it: 0.5 is kept as -0.5, written as 0.5, and negated again on reading.
            const float fCoefficient = -rEffect.m_fCoefficient;
            if (!GfxStreamWriteWords(a_pStream, &fCoefficient, 4) || !GfxOptionalTextureWrite(a_pStream, rEffect.m_pTexture)
                || !GfxOptionalTextureWrite(a_pStream, rEffect.m_pBumpSource))
                return nullptr;
        }
        else if (rEffect.m_iKind == GfxMatFXEnvironment)
        {
            if (!GfxStreamWriteWords(a_pStream, &rEffect.m_fCoefficient, 4) || !GfxStreamWriteWords(a_pStream, &rEffect.m_iFrameBufferAlpha, 4)
                || !GfxOptionalTextureWrite(a_pStream, rEffect.m_pTexture))
                return nullptr;
        }
        else if (rEffect.m_iKind == GfxMatFXDual)
        {
            if (!GfxStreamWriteWords(a_pStream, &rEffect.m_iSourceBlend, 4) || !GfxStreamWriteWords(a_pStream, &rEffect.m_iDestBlend, 4)
                || !GfxOptionalTextureWrite(a_pStream, rEffect.m_pTexture))
                return nullptr;
        }
    }
    return a_pStream;
}

// Anything other than exactly four bytes is a failure, so a stream that ends early cannot leave a
// half-read value in use.
bool GfxMatFXReadWord(GfxStream* a_pStream, void* a_pOut)
{
    if (GfxStreamRead(a_pStream, a_pOut, 4) == 4)
        return true;
    GfxErrorSetCode(E_GFX_READ); // kept when no error is pending
    return false;
}

GfxStream* GfxMatFXMaterialStreamRead(GfxStream* a_pStream, std::int32_t, void* a_pObject, std::int32_t, std::int32_t)
{
    auto* pMaterial = static_cast<GfxMaterial*>(a_pObject);
    std::int32_t iType = 0;
    // The record is fetched first, so without memory or an open engine nothing has been taken from
    // the stream. Setting the type before the loop fixes the kinds the stored slots are compared
    // with.
    if (!GfxMatFXMaterialGetData(pMaterial) || !GfxMatFXReadWord(a_pStream, &iType) || !GfxMatFXMaterialSetEffects(pMaterial, iType))
        return nullptr;
    GfxMatFXMaterialData* pData = *GfxMatFXSlot(pMaterial);
    for (GfxMatFXEffect& rEffect : pData->m_aEffects)
    {
        // The stored kind decides how many bytes follow, and the slot's own kind whether they are
        // kept. Both are needed: skipping the data of a mismatched kind would leave the stream in
        // the wrong place for the next slot.
        std::int32_t iKind = 0;
        if (!GfxMatFXReadWord(a_pStream, &iKind))
            return nullptr;
        if (iKind == GfxMatFXBump)
        {
            float fCoefficient = 0;
            GfxTexture* pCombined = nullptr;
            GfxTexture* pSource = nullptr;
            if (!GfxMatFXReadWord(a_pStream, &fCoefficient) || !GfxOptionalTextureRead(a_pStream, &pCombined))
                return nullptr;
            if (!GfxOptionalTextureRead(a_pStream, &pSource))
            {
                // The first texture was already read and its reference belongs to this function,
                // so it must be given up before leaving.
                if (pCombined)
                    GfxTextureRelease(pCombined);
                return nullptr;
            }
            // The record's slot of this kind (a stored kind that differs from the type's slots is read and dropped).
            GfxMatFXEffect* pSlot = rEffect.m_iKind == GfxMatFXBump ? &rEffect : nullptr;
            // A stored combined texture is used directly and nothing is built. The two references
            // move into the slot without another hold.
            if (pSlot && pCombined)
            {
                GfxMatFXDropTexture(pSlot->m_pTexture);
                GfxMatFXDropTexture(pSlot->m_pBumpSource);
                pSlot->m_pTexture = pCombined; // the references read
                pSlot->m_pBumpSource = pSource;
                pSlot->m_fRecipWidth = GfxMatFXRecipWidth(pCombined);
                // Keeps the releases below from taking away the references just moved.
                pCombined = pSource = nullptr;
            }
            else if (pSlot && pSource)
                GfxMatFXSetBumpTexture(pMaterial, pSource);
            // Reached with a pointer when the reference was not moved: the slot did not match, or
            // only a source was stored. In the second case GfxMatFXSetBumpTexture took a hold of
            // its own, so the one from reading is surplus.
            if (pCombined)
                GfxTextureRelease(pCombined);
            if (pSource)
                GfxTextureRelease(pSource);
            if (pSlot)
                pSlot->m_fCoefficient = -fCoefficient;
        }
        else if (iKind == GfxMatFXEnvironment)
        {
            float fCoefficient = 0;
            std::int32_t iAlpha = 0;
            GfxTexture* pTexture = nullptr;
            if (!GfxMatFXReadWord(a_pStream, &fCoefficient) || !GfxMatFXReadWord(a_pStream, &iAlpha)
                || !GfxOptionalTextureRead(a_pStream, &pTexture))
                return nullptr;
            if (rEffect.m_iKind == GfxMatFXEnvironment)
            {
                // The slot takes its own reference and the one from reading is released below,
                // which leaves one for the record.
                if (pTexture)
                    GfxTextureHold(rEffect.m_pTexture, pTexture);
                rEffect.m_fCoefficient = fCoefficient;
                rEffect.m_iFrameBufferAlpha = iAlpha;
            }
            if (pTexture)
                GfxTextureRelease(pTexture);
        }
        else if (iKind == GfxMatFXDual)
        {
            std::int32_t iSource = 0, iDest = 0;
            GfxTexture* pTexture = nullptr;
            if (!GfxMatFXReadWord(a_pStream, &iSource) || !GfxMatFXReadWord(a_pStream, &iDest)
                || !GfxOptionalTextureRead(a_pStream, &pTexture))
                return nullptr;
            if (rEffect.m_iKind == GfxMatFXDual)
            {
                if (pTexture)
                    GfxTextureHold(rEffect.m_pTexture, pTexture);
                // Replaces the default factors that GfxMatFXMaterialSetEffects put in the slot.
                rEffect.m_iSourceBlend = iSource;
                rEffect.m_iDestBlend = iDest;
            }
            if (pTexture)
                GfxTextureRelease(pTexture);
        }
    }
    return a_pStream;
}

// --- Atomic and world-sector flags ----------------------------------------------------------------

void* GfxMatFXFlagConstruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    *GfxMatFXFlag(a_pObject, a_iOffset) = 0;
    return a_pObject;
}
// Brings the value down to 0 or 1, whatever non-zero word the source holds.
void* GfxMatFXFlagCopy(void* a_pDest, const void* a_pSource, std::int32_t a_iOffset, std::int32_t)
{
    *GfxMatFXFlag(a_pDest, a_iOffset) = *GfxMatFXFlag(a_pSource, a_iOffset) ? 1 : 0;
    return a_pDest;
}
// A clear flag has size 0; a set one takes the single word that GfxMatFXFlagWrite writes.
std::int32_t GfxMatFXFlagSize(const void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    return *GfxMatFXFlag(a_pObject, a_iOffset) ? 4 : 0;
}
GfxStream* GfxMatFXFlagWrite(GfxStream* a_pStream, std::int32_t, void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    return GfxStreamWriteWords(a_pStream, GfxMatFXFlag(a_pObject, a_iOffset), 4);
}
GfxStream* GfxMatFXFlagRead(GfxStream* a_pStream, std::int32_t, void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    std::uint32_t uFlag = 0;
    if (!GfxMatFXReadWord(a_pStream, &uFlag))
        return nullptr;
    // Any non-zero word switches the flag on as 1; a stored 0 leaves the object's flag as it was.
    if (uFlag)
        *GfxMatFXFlag(a_pObject, a_iOffset) = 1;
    return a_pStream;
}

// Shared by atomics and world sectors, which differ only in the two registration functions passed
// in and the offset that is filled.
bool GfxMatFXRegisterFlag(std::int32_t (*a_pfnRegister)(std::int32_t, std::uint32_t, GfxPluginConstructFn, GfxPluginConstructFn,
                                                        GfxPluginCopyFn),
                          std::int32_t (*a_pfnStreams)(std::uint32_t, GfxPluginStreamFn, GfxPluginStreamFn, GfxPluginStreamSizeFn),
                          std::int32_t& a_riOffset)
{
    // The construct callback also serves as the destruct one: the slot owns nothing, so clearing
    // it is enough.
    a_riOffset = a_pfnRegister(4, GfxMatFXId, &GfxMatFXFlagConstruct, &GfxMatFXFlagConstruct, &GfxMatFXFlagCopy);
    return a_riOffset >= 0 && a_pfnStreams(GfxMatFXId, &GfxMatFXFlagRead, &GfxMatFXFlagWrite, &GfxMatFXFlagSize) >= 0;
}

// Adds the null test that GfxMatFXFindEffect lacks; the setters and getters below get their
// tolerance of a null material from here.
GfxMatFXEffect* GfxMatFXEffectOf(const GfxMaterial* a_pMaterial, std::int32_t a_iKind)
{
    return a_pMaterial ? GfxMatFXFindEffect(a_pMaterial, a_iKind) : nullptr;
}

// The fallback's type follows the field's, never the argument's.
template <class T>
struct GfxMatFXSameType
{
    using Type = T;
};

// One field of the material's effect of a kind; the fallback without one.
template <class T>
T GfxMatFXFieldOf(const GfxMaterial* a_pMaterial, std::int32_t a_iKind, T GfxMatFXEffect::*a_pField,
                  typename GfxMatFXSameType<T>::Type a_Fallback)
{
    // T is deduced from the member pointer alone, so callers can pass a bare nullptr as the
    // fallback for a texture or a frame.
    const GfxMatFXEffect* pEffect = GfxMatFXEffectOf(a_pMaterial, a_iKind);
    return pEffect ? pEffect->*a_pField : a_Fallback;
}

// Sets one field of the material's effect of a kind: the material, or null
// without that effect.
template <class T>
GfxMaterial* GfxMatFXSetFieldOf(GfxMaterial* a_pMaterial, std::int32_t a_iKind, T GfxMatFXEffect::*a_pField,
                                typename GfxMatFXSameType<T>::Type a_Value)
{
    // A plain assignment that takes no reference, so it suits frames and numbers. The texture
    // setters use GfxTextureHold instead of this.
    GfxMatFXEffect* pEffect = GfxMatFXEffectOf(a_pMaterial, a_iKind);
    if (!pEffect)
        return nullptr;
    pEffect->*a_pField = a_Value;
    return a_pMaterial;
}
} // namespace

// --- Attach ---------------------------------------------------------------------------------------

void GfxMatFXSetFreeListParams(std::uint32_t a_uEntriesPerBlock, std::uint32_t a_uPreallocBlocks)
{
    // Both values are read when GfxMatFXOpen creates the list; a change made while a list exists
    // has no effect on it.
    s_uGfxMatFXEntriesPerBlock = a_uEntriesPerBlock;
    s_uGfxMatFXPrealloc = a_uPreallocBlocks;
}

// Registers the engine module, the material slot and its streams, the two flags and the named
// data, in that order, and stops at the first failure with 0. What was registered before the
// failure is not taken back.
int GfxMatFXAttach()
{
    s_bGfxMatFXAttached = false;
    if (GfxEngineRegisterModule(0, GfxMatFXId, &GfxMatFXOpen, &GfxMatFXClose) < 0)
        return 0;
    s_iGfxMatFXMaterialOffset = GfxMaterialRegisterExtension(sizeof(GfxMatFXMaterialData*), GfxMatFXId, &GfxMatFXMaterialConstruct,
                                                             &GfxMatFXMaterialDestruct, &GfxMatFXMaterialCopy);
    if (s_iGfxMatFXMaterialOffset < 0
        || GfxMaterialSetStreamCallbacks(GfxMatFXId, &GfxMatFXMaterialStreamRead, &GfxMatFXMaterialStreamWrite,
                                         &GfxMatFXMaterialStreamSize)
               < 0
        || !GfxMatFXRegisterFlag(&GfxAtomicRegisterExtension, &GfxAtomicSetStreamCallbacks, s_iGfxMatFXAtomicOffset)
        || !GfxMatFXRegisterFlag(&GfxWorldSectorRegisterExtension, &GfxWorldSectorSetExtensionStreamCallbacks,
                                 s_iGfxMatFXSectorOffset)
        || !GfxNamedDataAttach())
        return 0;
    s_bGfxMatFXAttached = true;
    return 1;
}

int GfxMatFXIsAttached()
{
    // Registrations end with the engine: an offset of an earlier attach is checked against the registry.
    return s_bGfxMatFXAttached && s_iGfxMatFXMaterialOffset >= 0
                   && GfxMaterialGetExtensionOffset(GfxMatFXId) == s_iGfxMatFXMaterialOffset
               ? 1
               : 0;
}

// --- Records and effect types ------------------------------------------------------------------------

GfxMatFXMaterialData* GfxMatFXMaterialFindData(const GfxMaterial* a_pMaterial)
{
    // Only looks: null means either that nothing is attached or that the material has no record
    // yet. Callers that need a record use GfxMatFXMaterialGetData.
    return GfxMatFXIsAttached() ? *GfxMatFXSlot(a_pMaterial) : nullptr;
}

// Makes the record on first use and returns the same one from then on, until the material is
// destroyed. Null always comes with an error code set.
GfxMatFXMaterialData* GfxMatFXMaterialGetData(GfxMaterial* a_pMaterial)
{
    GfxMatFXMaterialData** ppData = GfxMatFXSlot(a_pMaterial);
    if (!*ppData)
    {
        if (!s_pGfxMatFXRecords)
        {
            GfxErrorSetCode(E_GFX_PLUGINNOTINIT);
            return nullptr;
        }
        auto* pData = static_cast<GfxMatFXMaterialData*>(GfxFreeListAlloc(s_pGfxMatFXRecords, GfxMatFXRecordHint));
        if (!pData)
        {
            GfxErrorSetCode(E_GFX_NOMEM);
            return nullptr;
        }
        // Needed before anything else touches the record: the release code tests its texture
        // pointers, and a type of 0 marks it as not yet set up.
        std::memset(static_cast<void*>(pData), 0, sizeof(*pData));
        *ppData = pData;
    }
    return *ppData;
}

// Gives up the textures and clears everything, the type and both kinds included. The record itself
// stays allocated and in its material's slot.
void GfxMatFXMaterialReleaseEffects(GfxMatFXMaterialData* a_pData)
{
    for (GfxMatFXEffect& rEffect : a_pData->m_aEffects)
    {
        GfxMatFXDropTexture(rEffect.m_pTexture);
        GfxMatFXDropTexture(rEffect.m_pBumpSource);
    }
    std::memset(static_cast<void*>(a_pData), 0, sizeof(*a_pData));
}

// Setting the type a material already has keeps its textures, frames and coefficients; another
// type, or 0, starts from an empty record.
GfxMaterial* GfxMatFXMaterialSetEffects(GfxMaterial* a_pMaterial, std::int32_t a_iEffectType)
{
    GfxMatFXMaterialData* pData = GfxMatFXMaterialGetData(a_pMaterial);
    if (!pData)
        return nullptr;
    // Without this, going from GfxMatFXTypeBumpEnvironment to type 1 would leave the environment
    // kind in the second slot, where lookups would still find it.
    if (a_iEffectType == 0 || (pData->m_iEffectType != 0 && pData->m_iEffectType != a_iEffectType))
        GfxMatFXMaterialReleaseEffects(pData);
    pData->m_iEffectType = a_iEffectType;
    std::int32_t& rFirst = pData->m_aEffects[0].m_iKind;
    std::int32_t& rSecond = pData->m_aEffects[1].m_iKind;
    switch (a_iEffectType)
    {
    case 1:
        rFirst = GfxMatFXBump;
        break;
    case 2:
        rFirst = GfxMatFXEnvironment;
        break;
    case GfxMatFXTypeBumpEnvironment:
        rFirst = GfxMatFXBump;
        rSecond = GfxMatFXEnvironment;
        break;
    case 4:
        rFirst = GfxMatFXDual;
        // Written on each call, even when the type does not change, so own blend factors have to
        // be set after the type.
        pData->m_aEffects[0].m_iSourceBlend = 5;
        pData->m_aEffects[0].m_iDestBlend = 6;
        break;
    case 5:
        rFirst = GfxMatFXUVTransform;
        break;
    case GfxMatFXTypeUVTransformDual:
        rFirst = GfxMatFXUVTransform;
        // The dual effect sits in the second slot here but in the first for type 4, which is why
        // lookups go by kind and not by position.
        rSecond = GfxMatFXDual;
        pData->m_aEffects[1].m_iSourceBlend = 5;
        pData->m_aEffects[1].m_iDestBlend = 6;
        break;
    // Type 0 ends here with a cleared record. Any other unlisted value is stored as the type while
    // no slot is given a kind, and the call still succeeds.
    default:
        break;
    }
    return a_pMaterial;
}

// Gives 0 for a material without a record as well as for one whose type is 0, and creates nothing.
std::int32_t GfxMatFXMaterialGetEffects(const GfxMaterial* a_pMaterial)
{
    const GfxMatFXMaterialData* pData = GfxMatFXMaterialFindData(a_pMaterial);
    return pData ? pData->m_iEffectType : 0;
}

// The result points into the record. Changing the type afterwards clears that slot and may give it
// another kind, so the pointer should not be kept across such a change.
GfxMatFXEffect* GfxMatFXFindEffect(const GfxMaterial* a_pMaterial, std::int32_t a_iKind)
{
    GfxMatFXMaterialData* pData = GfxMatFXMaterialFindData(a_pMaterial);
    if (!pData)
        return nullptr;
    for (GfxMatFXEffect& rEffect : pData->m_aEffects)
        if (rEffect.m_iKind == a_iKind)
            return &rEffect;
    return nullptr;
}

// --- Bump ------------------------------------------------------------------------------------------

void GfxMatFXCombinedName(char (&a_acOut)[32], const char* a_pBase, const char* a_pSource)
{
    // Takes one character from each name in turn: base "road" and source "bmp" give "rbomapd".
    // Without a base the source stands on both sides, so "bmp" gives "bbmmpp".
    const char* pFirst = a_pBase ? a_pBase : a_pSource;
    const char* pSecond = a_pSource;
    std::size_t uOut = 0;
    // One pass can add two characters. Entered at 29 it ends at 31, which still leaves the last of
    // the 32 bytes for the terminator. Of two long names, the first 15 characters of each are
    // used.
    while ((*pFirst || *pSecond) && uOut < 30)
    {
        if (*pFirst)
            a_acOut[uOut++] = *pFirst++;
        if (*pSecond)
            a_acOut[uOut++] = *pSecond++;
    }
    a_acOut[uOut] = '\0';
}

// Reads both textures into 32-bit images, turns the source into a mask, applies it to the base and
// makes a new raster and texture from the result. The caller receives the new texture, or null if
// any step fails.
GfxTexture* GfxMatFXBuildBumpTexture(GfxTexture* a_pBase, GfxTexture* a_pSource)
{
    // The base may be absent altogether, but a base that has no raster is refused.
    if (!a_pSource || !a_pSource->m_pRaster || (a_pBase && !a_pBase->m_pRaster))
        return nullptr;
    GfxRaster* pSourceRaster = a_pSource->m_pRaster;
    GfxImage* pBump = GfxImageCreate(pSourceRaster->m_iWidth, pSourceRaster->m_iHeight, 32);
    GfxImage* pBase = a_pBase ? GfxImageCreate(a_pBase->m_pRaster->m_iWidth, a_pBase->m_pRaster->m_iHeight, 32)
                              : GfxImageCreate(pSourceRaster->m_iWidth, pSourceRaster->m_iHeight, 32);
    GfxTexture* pTexture = nullptr;
    GfxRaster* pRaster = nullptr;
    // The common exit: it frees the images that exist and returns the texture, which stays null
    // until the very last creation has succeeded.
    const auto Done = [&]() {
        if (pBump)
            GfxImageDestroy(pBump);
        if (pBase)
            GfxImageDestroy(pBase);
        return pTexture;
    };
    if (!pBump || !pBase || !GfxImageAllocatePixels(pBump) || !GfxImageAllocatePixels(pBase)
        || !GfxImageSetFromRaster(pBump, pSourceRaster))
        return Done();
    // Without a base the mask is applied to an all-white image of the source's size. It is filled
    // row by row because the stride may be larger than four bytes per pixel of width.
    if (a_pBase)
    {
        if (!GfxImageSetFromRaster(pBase, a_pBase->m_pRaster))
            return Done();
    }
    else
        for (std::int32_t y = 0; y < pBase->m_iHeight; ++y)
            std::memset(pBase->m_pPixels + std::size_t(y) * std::size_t(pBase->m_iStride), 0xFF, 4 * std::size_t(pBase->m_iWidth));
    // The mask has to match the base pixel for pixel, so the source is scaled and never the base:
    // a 64 x 64 source on a 256 x 256 base becomes 256 x 256.
    if (pBump->m_iWidth != pBase->m_iWidth || pBump->m_iHeight != pBase->m_iHeight)
    {
        GfxImage* pResized = GfxImageCreate(pBase->m_iWidth, pBase->m_iHeight, 32);
        if (!pResized || !GfxImageAllocatePixels(pResized) || !GfxImageResampleInto(pResized, pBump))
        {
            if (pResized)
                GfxImageDestroy(pResized);
            return Done();
        }
        // The scaled image takes over the variable, so Done frees it in place of the one destroyed
        // here.
        GfxImageDestroy(pBump);
        pBump = pResized;
    }
    if (!GfxImageMakeMask(pBump) || !GfxImageApplyMask(pBase, pBump))
        return Done();
    // The result takes its mipmapping, filter and addressing from the base, or from the source
    // when there is none.
    const GfxTexture* pLook = a_pBase ? a_pBase : a_pSource;
    std::uint32_t uFlags = 0;
    if (pLook->m_pRaster->m_uFormat & GfxRasterFormatByteMipmap)
        uFlags |= 0x9000;
    // A texture raster: asked for without a type, the device would describe a plain raster whose
    // format byte, with the mip-level bits added, names no pixel format, and filling it would fail.
    std::int32_t iWidth = 0, iHeight = 0, iDepth = 0;
    std::uint32_t uFormat = 0;
    if (!GfxImageFindRasterFormat(pBase, GfxRasterTypeTexture | uFlags, &iWidth, &iHeight, &iDepth, &uFormat))
        return Done();
    pRaster = GfxRasterCreate(iWidth, iHeight, iDepth, uFormat | uFlags);
    if (!pRaster)
        return Done();
    if (!GfxRasterSetImage(pRaster, pBase) || !(pTexture = GfxTextureCreate(pRaster)))
    {
        // No texture has taken the raster yet, and Done frees only the images.
        GfxRasterDestroy(pRaster);
        return Done();
    }
    const std::uint32_t uLook = pLook->m_uFilterAddressing;
    // The two addressing modes are four bits each. Equal modes are kept, different ones both
    // become 0: 0x1102 stays 0x1102, while 0x2102 becomes 0x0002. The low byte is kept either way.
    const std::uint32_t uU = (uLook >> 8) & 0xF, uV = (uLook >> 12) & 0xF;
    const std::uint32_t uAddress = uU == uV ? uU : 0;
    pTexture->m_uFilterAddressing = (uLook & 0xFF) | (uAddress << 8) | (uAddress << 12);
    char acName[32];
    GfxMatFXCombinedName(acName, a_pBase ? a_pBase->m_acName : nullptr, a_pSource->m_acName);
    GfxTextureSetName(pTexture, acName);
    return Done();
}

// Replaces both bump textures: the source as given and the one combined with the material's own
// texture. A null source clears them and still succeeds.
GfxMaterial* GfxMatFXSetBumpTexture(GfxMaterial* a_pMaterial, GfxTexture* a_pSource)
{
    GfxMatFXEffect* pEffect = GfxMatFXEffectOf(a_pMaterial, GfxMatFXBump);
    if (!pEffect)
        return nullptr;
    // The old references go before the new hold is taken, so a caller that passes the texture
    // already set needs a reference of its own.
    GfxMatFXDropTexture(pEffect->m_pBumpSource);
    GfxMatFXDropTexture(pEffect->m_pTexture);
    GfxTexture* pBase = a_pMaterial->m_pTexture;
    if (a_pSource)
    {
        GfxTextureHold(pEffect->m_pBumpSource, a_pSource);
        // The material's texture must be in place by now. If it is missing, or either texture
        // lacks a raster, the source is kept but no combined texture is made; setting the
        // material's texture later does not make one.
        if (a_pSource->m_pRaster && pBase && pBase->m_pRaster)
        {
            char acName[32];
            GfxMatFXCombinedName(acName, pBase->m_acName, a_pSource->m_acName);
            GfxTexDictionary* pDictionary = GfxTexDictionaryGetCurrent();
            // The combined name serves as the key, so materials with the same pair of textures
            // share one result through the current dictionary.
            GfxTexture* pCombined = pDictionary ? GfxTexDictionaryFindTexture(pDictionary, acName) : nullptr;
            // A texture found there needs a further reference for this record; a newly built one
            // comes with the reference the record keeps. If building fails, null is stored and
            // nothing is added to the dictionary.
            if (pCombined)
                ++pCombined->m_iRefCount;
            else if ((pCombined = GfxMatFXBuildBumpTexture(pBase, a_pSource)) && pDictionary)
                GfxTexDictionaryAddTexture(pDictionary, pCombined);
            pEffect->m_pTexture = pCombined;
        }
    }
    // Uses the combined texture's width, or the material texture's when the source was cleared. A
    // source without a combined texture gives 0. A width of 128 gives 0.0078125.
    pEffect->m_fRecipWidth = GfxMatFXRecipWidth(pEffect->m_pTexture ? pEffect->m_pTexture : (a_pSource ? nullptr : pBase));
    return a_pMaterial;
}

GfxMaterial* GfxMatFXSetBumpFrame(GfxMaterial* a_pMaterial, GfxFrame* a_pFrame)
{
    return GfxMatFXSetFieldOf(a_pMaterial, GfxMatFXBump, &GfxMatFXEffect::m_pFrame, a_pFrame);
}

GfxMaterial* GfxMatFXSetBumpCoefficient(GfxMaterial* a_pMaterial, float a_fCoefficient)
{
    GfxMatFXEffect* pEffect = GfxMatFXEffectOf(a_pMaterial, GfxMatFXBump);
    if (!pEffect)
        return nullptr;
    // Kept negated, which is why this setter does not use the shared template;
    // GfxMatFXGetBumpCoefficient turns the sign back.
    pEffect->m_fCoefficient = -a_fCoefficient;
    return a_pMaterial;
}

// Each step fails only when the material has no bump effect, so the first call decides and a
// failure leaves nothing half set.
GfxMaterial* GfxMatFXSetupBump(GfxMaterial* a_pMaterial, GfxTexture* a_pSource, GfxFrame* a_pFrame, float a_fCoefficient)
{
    return GfxMatFXSetBumpTexture(a_pMaterial, a_pSource) && GfxMatFXSetBumpFrame(a_pMaterial, a_pFrame)
                   && GfxMatFXSetBumpCoefficient(a_pMaterial, a_fCoefficient)
               ? a_pMaterial
               : nullptr;
}

GfxFrame* GfxMatFXGetBumpFrame(const GfxMaterial* a_pMaterial)
{
    return GfxMatFXFieldOf(a_pMaterial, GfxMatFXBump, &GfxMatFXEffect::m_pFrame, nullptr);
}
// Returns the combined texture, not the one handed to GfxMatFXSetBumpTexture. No reference is
// added, so a caller that keeps it must take one.
GfxTexture* GfxMatFXGetBumpTexture(const GfxMaterial* a_pMaterial)
{
    return GfxMatFXFieldOf(a_pMaterial, GfxMatFXBump, &GfxMatFXEffect::m_pTexture, nullptr);
}
GfxTexture* GfxMatFXGetBumpSourceTexture(const GfxMaterial* a_pMaterial)
{
    return GfxMatFXFieldOf(a_pMaterial, GfxMatFXBump, &GfxMatFXEffect::m_pBumpSource, nullptr);
}
float GfxMatFXGetBumpCoefficient(const GfxMaterial* a_pMaterial)
{
    const GfxMatFXEffect* pEffect = GfxMatFXEffectOf(a_pMaterial, GfxMatFXBump);
    // A stored -0.5 comes back as 0.5. A result of 0 can also mean that there is no bump effect.
    return pEffect ? -pEffect->m_fCoefficient : 0.0f;
}

// --- Environment -------------------------------------------------------------------------------------

GfxMaterial* GfxMatFXSetEnvTexture(GfxMaterial* a_pMaterial, GfxTexture* a_pTexture)
{
    GfxMatFXEffect* pEffect = GfxMatFXEffectOf(a_pMaterial, GfxMatFXEnvironment);
    if (!pEffect)
        return nullptr;
    // The record takes a reference of its own, so the caller still has to release the one it
    // holds. Nothing is built from this texture, unlike a bump source.
    GfxTextureHold(pEffect->m_pTexture, a_pTexture);
    return a_pMaterial;
}
GfxMaterial* GfxMatFXSetEnvFrame(GfxMaterial* a_pMaterial, GfxFrame* a_pFrame)
{
    return GfxMatFXSetFieldOf(a_pMaterial, GfxMatFXEnvironment, &GfxMatFXEffect::m_pFrame, a_pFrame);
}
// Stored with the sign it is given, unlike the bump coefficient.
GfxMaterial* GfxMatFXSetEnvCoefficient(GfxMaterial* a_pMaterial, float a_fCoefficient)
{
    return GfxMatFXSetFieldOf(a_pMaterial, GfxMatFXEnvironment, &GfxMatFXEffect::m_fCoefficient, a_fCoefficient);
}
GfxMaterial* GfxMatFXSetEnvFBAlpha(GfxMaterial* a_pMaterial, std::int32_t a_iFrameBufferAlpha)
{
    return GfxMatFXSetFieldOf(a_pMaterial, GfxMatFXEnvironment, &GfxMatFXEffect::m_iFrameBufferAlpha, a_iFrameBufferAlpha);
}
// Needs a type with an environment slot; without one the first call returns null and nothing
// changes.
GfxMaterial* GfxMatFXSetupEnv(GfxMaterial* a_pMaterial, GfxTexture* a_pTexture, GfxFrame* a_pFrame, std::int32_t a_iFrameBufferAlpha,
                              float a_fCoefficient)
{
    return GfxMatFXSetEnvTexture(a_pMaterial, a_pTexture) && GfxMatFXSetEnvFrame(a_pMaterial, a_pFrame)
                   && GfxMatFXSetEnvFBAlpha(a_pMaterial, a_iFrameBufferAlpha) && GfxMatFXSetEnvCoefficient(a_pMaterial, a_fCoefficient)
               ? a_pMaterial
               : nullptr;
}
GfxTexture* GfxMatFXGetEnvTexture(const GfxMaterial* a_pMaterial)
{
    return GfxMatFXFieldOf(a_pMaterial, GfxMatFXEnvironment, &GfxMatFXEffect::m_pTexture, nullptr);
}
GfxFrame* GfxMatFXGetEnvFrame(const GfxMaterial* a_pMaterial)
{
    return GfxMatFXFieldOf(a_pMaterial, GfxMatFXEnvironment, &GfxMatFXEffect::m_pFrame, nullptr);
}
float GfxMatFXGetEnvCoefficient(const GfxMaterial* a_pMaterial)
{
    return GfxMatFXFieldOf(a_pMaterial, GfxMatFXEnvironment, &GfxMatFXEffect::m_fCoefficient, 0.0f);
}
// A result of 0 does not tell a missing environment effect from a value set to 0.
std::int32_t GfxMatFXGetEnvFBAlpha(const GfxMaterial* a_pMaterial)
{
    return GfxMatFXFieldOf(a_pMaterial, GfxMatFXEnvironment, &GfxMatFXEffect::m_iFrameBufferAlpha, 0);
}

// --- Dual and transforms -------------------------------------------------------------------------------

GfxMaterial* GfxMatFXSetDualTexture(GfxMaterial* a_pMaterial, GfxTexture* a_pTexture)
{
    GfxMatFXEffect* pEffect = GfxMatFXEffectOf(a_pMaterial, GfxMatFXDual);
    if (!pEffect)
        return nullptr;
    GfxTextureHold(pEffect->m_pTexture, a_pTexture);
    return a_pMaterial;
}
GfxMaterial* GfxMatFXSetDualBlend(GfxMaterial* a_pMaterial, std::int32_t a_iSourceBlend, std::int32_t a_iDestBlend)
{
    GfxMatFXEffect* pEffect = GfxMatFXEffectOf(a_pMaterial, GfxMatFXDual);
    if (!pEffect)
        return nullptr;
    // The factors are stored as given, without a range test, and last until the type is set again.
    pEffect->m_iSourceBlend = a_iSourceBlend;
    pEffect->m_iDestBlend = a_iDestBlend;
    return a_pMaterial;
}
GfxMaterial* GfxMatFXSetupDual(GfxMaterial* a_pMaterial, GfxTexture* a_pTexture, std::int32_t a_iSourceBlend, std::int32_t a_iDestBlend)
{
    return GfxMatFXSetDualTexture(a_pMaterial, a_pTexture) && GfxMatFXSetDualBlend(a_pMaterial, a_iSourceBlend, a_iDestBlend)
               ? a_pMaterial
               : nullptr;
}
GfxTexture* GfxMatFXGetDualTexture(const GfxMaterial* a_pMaterial)
{
    return GfxMatFXFieldOf(a_pMaterial, GfxMatFXDual, &GfxMatFXEffect::m_pTexture, nullptr);
}
// Without a dual effect the two outputs are not written, so the result must be tested before they
// are read.
const GfxMaterial* GfxMatFXGetDualBlend(const GfxMaterial* a_pMaterial, std::int32_t* a_piSourceBlend, std::int32_t* a_piDestBlend)
{
    const GfxMatFXEffect* pEffect = GfxMatFXEffectOf(a_pMaterial, GfxMatFXDual);
    if (!pEffect)
        return nullptr;
    *a_piSourceBlend = pEffect->m_iSourceBlend;
    *a_piDestBlend = pEffect->m_iDestBlend;
    return a_pMaterial;
}
// Keeps the pointers and not the values: the matrices must outlive their use by the material, and
// changes made to them show without another call. Either pointer may be null.
GfxMaterial* GfxMatFXSetUVTransforms(GfxMaterial* a_pMaterial, const GfxMatrix* a_pBase, const GfxMatrix* a_pDual)
{
    GfxMatFXEffect* pEffect = GfxMatFXEffectOf(a_pMaterial, GfxMatFXUVTransform);
    if (!pEffect)
        return nullptr;
    pEffect->m_pBaseTransform = a_pBase;
    pEffect->m_pDualTransform = a_pDual;
    return a_pMaterial;
}
const GfxMaterial* GfxMatFXGetUVTransforms(const GfxMaterial* a_pMaterial, const GfxMatrix** a_ppBase, const GfxMatrix** a_ppDual)
{
    const GfxMatFXEffect* pEffect = GfxMatFXEffectOf(a_pMaterial, GfxMatFXUVTransform);
    // Here too the outputs stay as they were when null is returned.
    if (!pEffect)
        return nullptr;
    *a_ppBase = pEffect->m_pBaseTransform;
    *a_ppDual = pEffect->m_pDualTransform;
    return a_pMaterial;
}

// --- Atomics and world sectors ----------------------------------------------------------------------------

GfxAtomic* GfxMatFXAtomicEnable(GfxAtomic* a_pAtomic)
{
    // Tests just the atomic offset, not the whole attach. Once on, the flag returns to 0 only when
    // the slot is constructed anew or copied from an atomic whose flag is clear.
    if (!a_pAtomic || s_iGfxMatFXAtomicOffset < 0)
        return nullptr;
    *GfxMatFXFlag(a_pAtomic, s_iGfxMatFXAtomicOffset) = 1;
    return a_pAtomic;
}
std::int32_t GfxMatFXAtomicIsEnabled(const GfxAtomic* a_pAtomic)
{
    // A null atomic or an unregistered slot reads as off, so callers need no test of their own.
    return a_pAtomic && s_iGfxMatFXAtomicOffset >= 0 ? *GfxMatFXFlag(a_pAtomic, s_iGfxMatFXAtomicOffset) : 0;
}
GfxWorldSector* GfxMatFXWorldSectorEnable(GfxWorldSector* a_pSector)
{
    // Follows the same rules as the atomic flag, but through the sector's own offset; enabling one
    // has no effect on the other.
    if (!a_pSector || s_iGfxMatFXSectorOffset < 0)
        return nullptr;
    *GfxMatFXFlag(a_pSector, s_iGfxMatFXSectorOffset) = 1;
    return a_pSector;
}
std::int32_t GfxMatFXWorldSectorIsEnabled(const GfxWorldSector* a_pSector)
{
    return a_pSector && s_iGfxMatFXSectorOffset >= 0 ? *GfxMatFXFlag(a_pSector, s_iGfxMatFXSectorOffset) : 0;
}
