/*
 * Reads and writes vectors and fixed arrays whose element type is known only through an
 * oSContainerElement: its size, kind and function pointers. The vector and array routines walk the
 * storage by that size and hand single elements to oSerializeContainerElement, which picks the
 * serializer call by kind. Reading a vector takes three calls in order: oReadVectorCount, then
 * oConstructContainerElements on storage for that count, then oReadVectorElements with the
 * type-block flag from the first call. Fixed arrays use one function for both directions, with
 * elements that already exist.
 */
#include "Kernel/Containers/oContainerSerialize.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Memory/oMemoryManager.h"

#include <cstdio>
#include <cstring>

namespace
{
void* ElementAt(void* a_pData, uint32_t a_uIndex, const oSContainerElement& a_rElement)
{
    // Widening the index before the multiplication keeps the offset from wrapping at 32 bits where
    // size_t is wider. With a size of 12, index 3 lies 36 bytes in.
    return static_cast<char*>(a_pData) + size_t(a_uIndex) * a_rElement.m_uSize;
}

// Numbers travel through a scratch of the operation's own type, so elements
// of enumeration types are never accessed through another type.
template<class V, class Op>
bool SerializeNumber(void* a_pElement, Op a_Op)
{
    V value;
    std::memcpy(&value, a_pElement, sizeof(V));
    // The element is overwritten only after success, so a failed read leaves its old value.
    if (!a_Op(&value))
        return false;
    std::memcpy(a_pElement, &value, sizeof(V));
    return true;
}

// The scalar tag must match the element's real type: the number cases copy sizeof(V) bytes, and
// the others cast the address directly. The tag None yields false.
bool SerializeScalar(oISerializer& a_rSerializer, void* a_pElement, oEContainerScalar a_eScalar, const char* a_pKey)
{
    switch (a_eScalar)
    {
    case oEContainerScalar::Float:
        return SerializeNumber<float>(a_pElement, [&](float* a_p) { return a_rSerializer.SerializeFloat(a_p, a_pKey); });
    case oEContainerScalar::UInt32:
        return SerializeNumber<uint32_t>(a_pElement,
                                         [&](uint32_t* a_p) { return a_rSerializer.SerializeUInt32(a_p, a_pKey); });
    case oEContainerScalar::Int32:
        return SerializeNumber<int32_t>(a_pElement,
                                        [&](int32_t* a_p) { return a_rSerializer.SerializeInt32(a_p, a_pKey); });
    case oEContainerScalar::Bool:
        return a_rSerializer.SerializeBool(static_cast<bool*>(a_pElement), a_pKey);
    case oEContainerScalar::String:
        return a_rSerializer.SerializeString(static_cast<oCTString<char>*>(a_pElement), a_pKey);
    case oEContainerScalar::WString:
        return a_rSerializer.SerializeWString(static_cast<oCTString<char16_t>*>(a_pElement), a_pKey);
    case oEContainerScalar::None:
        break;
    }
    return false;
}

void ResetElement(void* a_pElement, const oSContainerElement& a_rElement)
{
    // The old value goes first, since constructing over it would lose whatever it owns. A null
    // m_fnDestruct is allowed here, a null m_fnConstruct is not.
    if (a_rElement.m_fnDestruct)
        a_rElement.m_fnDestruct(a_pElement);
    a_rElement.m_fnConstruct(a_pElement);
}
} // namespace

bool oSerializeContainerElement(oISerializer& a_rSerializer, void* a_pElement, const oSContainerElement& a_rElement,
                                const char* a_pKey)
{
    switch (a_rElement.m_eKind)
    {
    case oEContainerElementKind::Scalar:
        return SerializeScalar(a_rSerializer, a_pElement, a_rElement.m_eScalar, a_pKey);
    case oEContainerElementKind::ObjectPointer:
    {
        // The serializer works on a local pointer, so on reading the element itself changes only
        // through m_fnSetObject.
        oISerializable* pObject = a_rElement.m_fnGetObject(a_pElement);
        if (!a_rSerializer.SerializeReference(&pObject, a_pKey))
            return false;
        // When writing, the test stops at IsWriting and the element is never set. When reading, an
        // object the element refuses is handed back through ReturnReference, and the call fails.
        if (a_rSerializer.IsWriting() || a_rElement.m_fnSetObject(a_pElement, pObject))
            return true;
        a_rSerializer.ReturnReference(pObject);
        return false;
    }
    case oEContainerElementKind::EmbeddedObject:
        // The object lives inside the element and is serialized where it stands, so there is no
        // pointer to store afterwards.
        return a_rSerializer.SerializeObject(a_rElement.m_fnGetObject(a_pElement), a_pKey);
    case oEContainerElementKind::InlineRecord:
    case oEContainerElementKind::SelfSerializing:
        return a_rElement.m_fnSerialize(a_rSerializer, a_pElement);
    }
    return false;
}

bool oWriteVectorElements(oISerializer& a_rSerializer, void* a_pData, uint32_t a_uCount,
                          const oSContainerElement& a_rElement)
{
    uint32_t uCount = a_uCount;
    if (!a_rSerializer.SerializeUInt32(&uCount, "Vector.Length"))
        return false;
    // One bulk transfer replaces the keyed loop: 1000 elements of 3 words go out as 3000 words. A
    // failure here is final, whereas oReadVectorElements falls back to single elements.
    if (a_rElement.m_uPlainWords != 0 && a_rSerializer.HasPlainWords())
        return a_rSerializer.SerializeWords(a_pData, uint64_t(a_uCount) * a_rElement.m_uPlainWords);
    char acKey[32];
    for (uint32_t i = 0; i < a_uCount; ++i)
    {
        // The longest possible key, "Vector[-2147483648]", takes 20 bytes with its terminator, so
        // 32 are enough.
        std::snprintf(acKey, sizeof(acKey), "Vector[%d]", static_cast<int>(i));
        if (!oSerializeContainerElement(a_rSerializer, ElementAt(a_pData, i, a_rElement), a_rElement, acKey))
            return false;
    }
    return true;
}

// Check the result before using a_ruCount: a refused count is still left in it. For example, 500
// elements with 300 bytes left returns false with a_ruCount at 500.
bool oReadVectorCount(oISerializer& a_rSerializer, uint32_t& a_ruCount, bool& a_rbTypeBlock)
{
    a_rbTypeBlock = false;
    a_ruCount = 0;
    if (!a_rSerializer.SerializeUInt32(&a_ruCount, ""))
    {
        a_ruCount = 0;
        if (!a_rSerializer.SerializeUInt32(&a_ruCount, ""))
            return false;
    }
    // The marker is far above oVECTOR_MAX_SERIALIZED, so it cannot be confused with an acceptable
    // count.
    if (a_ruCount == oVECTOR_TYPE_BLOCK)
    {
        // Written by an older saver: what it says about the element class is
        // not needed, so every value up to the real count is dropped unchecked.
        oCTString<char> sClass;
        uint32_t uScratch = 0;
        a_rSerializer.SerializeString(&sClass, "");
        a_rSerializer.SerializeUInt32(&uScratch, "");
        a_rSerializer.SerializeUInt32(&uScratch, "");
        // This test decides how many values are consumed before the real count. It must come
        // before sClass is reused for the second name.
        if (!oSStringRef(sClass.GetText(), sClass.Length(), false, false).Equals(oSStringRef("oISerializable")))
        {
            a_rSerializer.SerializeString(&sClass, "");
            a_rSerializer.SerializeUInt32(&uScratch, "");
            a_rSerializer.SerializeUInt32(&uScratch, "");
        }
        a_ruCount = 0;
        if (!a_rSerializer.SerializeUInt32(&a_ruCount, ""))
            return false;
        a_rbTypeBlock = true;
    }
    // Every element is stored in at least one byte (one line of text): a
    // count the rest of the file cannot hold is refused before the vector
    // claims room for it.
    return a_ruCount <= oVECTOR_MAX_SERIALIZED && a_ruCount <= a_rSerializer.GetBytesLeft();
}

// The storage must hold no live elements, because nothing is destroyed first. Reading needs this
// step, as strings and objects are read into existing elements.
void oConstructContainerElements(void* a_pData, uint32_t a_uCount, const oSContainerElement& a_rElement)
{
    for (uint32_t i = 0; i < a_uCount; ++i)
        a_rElement.m_fnConstruct(ElementAt(a_pData, i, a_rElement));
}

bool oReadVectorElements(oISerializer& a_rSerializer, void* a_pData, uint32_t a_uCount, bool a_bTypeBlock,
                         const oSContainerElement& a_rElement)
{
    // Records of plain words in one read; when the file holds fewer, nothing
    // was read and the elements go one by one, as far as the file goes.
    const bool bWhole = a_uCount != 0 && a_rElement.m_uPlainWords != 0 && a_rSerializer.HasPlainWords() &&
                        a_rSerializer.SerializeWords(a_pData, uint64_t(a_uCount) * a_rElement.m_uPlainWords);
    // Skipped entirely when the bulk read succeeded. If an element fails, those before it keep the
    // values already read, and all a_uCount elements remain constructed for the caller to destroy.
    for (uint32_t i = 0; !bWhole && i < a_uCount; ++i)
        if (!oSerializeContainerElement(a_rSerializer, ElementAt(a_pData, i, a_rElement), a_rElement, ""))
            return false;
    if (a_bTypeBlock)
    {
        uint32_t uScratch = 0;
        // Consumes the closing value so that the next read starts behind the vector. It comes
        // after the elements, hence the flag carried over from oReadVectorCount.
        a_rSerializer.SerializeUInt32(&uScratch, "");
    }
    return true;
}

bool oSerializeFixedArray(oISerializer& a_rSerializer, void* a_pData, uint32_t a_uSize,
                          const oSContainerElement& a_rElement, bool a_bEngineArray)
{
    // Issued for reading as well as writing, ahead of the length in both directions.
    if (a_bEngineArray)
        a_rSerializer.Comment("typeof(_oCArray)");

    if (a_rSerializer.IsWriting())
    {
        uint32_t uLength = a_uSize;
        if (!a_rSerializer.SerializeUInt32(&uLength, "Array.Length"))
            return false;
        char acKey[32];
        for (uint32_t i = 0; i < a_uSize; ++i)
        {
            if (a_bEngineArray)
                std::snprintf(acKey, sizeof(acKey), "Array[%d]", static_cast<int>(i));
            else
                std::snprintf(acKey, sizeof(acKey), "%s[%d]", "<array>", static_cast<int>(i));
            if (!oSerializeContainerElement(a_rSerializer, ElementAt(a_pData, i, a_rElement), a_rElement, acKey))
                return false;
            a_rSerializer.Comment("\n");
        }
        return true;
    }

    uint32_t uLength = 0;
    // Surplus elements are read one by one: a length beyond what any vector
    // may hold is refused, so a damaged length cannot run the loop for ever.
    if (!a_rSerializer.SerializeUInt32(&uLength, "") || uLength > oVECTOR_MAX_SERIALIZED)
        return false;
    // With a_uSize 4, a stored length of 6 reads elements 0 to 3 in place and drops 4 and 5. A
    // stored length of 2 reads 0 and 1 and leaves 2 and 3 to the step at the end.
    const uint32_t uInPlace = uLength < a_uSize ? uLength : a_uSize;
    for (uint32_t i = 0; i < uInPlace; ++i)
        if (!oSerializeContainerElement(a_rSerializer, ElementAt(a_pData, i, a_rElement), a_rElement, ""))
            return false;
    if (uLength > a_uSize)
    {
        // Elements this build no longer keeps: read and dropped.
        void* pScratch = oAlignedMalloc(a_rElement.m_uSize, a_rElement.m_uAlign);
        bool bOk = true;
        // A failure ends the loop through bOk instead of returning, so the scratch element is
        // still destroyed and its memory freed.
        for (uint32_t i = a_uSize; bOk && i < uLength; ++i)
        {
            // Built anew for each surplus element, so nothing from the previous one carries over
            // into the next read.
            a_rElement.m_fnConstruct(pScratch);
            bOk = oSerializeContainerElement(a_rSerializer, pScratch, a_rElement, "");
            if (a_rElement.m_fnDestruct)
                a_rElement.m_fnDestruct(pScratch);
        }
        oAlignedFree(pScratch);
        return bOk;
    }
    // Only lengths up to a_uSize get here; with an equal length the loop does nothing.
    if (a_bEngineArray)
        for (uint32_t i = uLength; i < a_uSize; ++i)
            ResetElement(ElementAt(a_pData, i, a_rElement), a_rElement);
    return true;
}
