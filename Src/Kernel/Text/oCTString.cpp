/*
 * Implements a length-counted, zero-terminated string for 8-bit and 16-bit characters that either
 * owns an aligned heap buffer or points at text it does not own. SharedBit in m_uLength marks the
 * second state, which goes with capacity 0, so a non-zero Reserve on such a text ends in Grow and
 * yields an owned copy. Most edits follow one order: obtain a writable buffer, write characters
 * and terminator, then store the new length with the flag bits as they stand after that call.
 * Sources may lie inside the string's own buffer, so the methods use overlapping moves, offsets or
 * temporaries. Numbers and formatted text pass through local arrays first.
 */
#include "Kernel/Text/oCTString.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "Kernel/Memory/oMemoryManager.h"
#include "Kernel/Text/oPrintf.h"
#include "Kernel/Text/oWideChar.h"

namespace
{
// Callers pass capacity + 1 to leave room for the terminator. At the largest capacity, 1073741823,
// 16-bit characters need 1073741824 * 2 = 2147483648 bytes, which still fits the 32-bit product.
template<typename T>
T* AllocChars(std::uint32_t a_uCount)
{
    return static_cast<T*>(oAlignedMalloc(a_uCount * std::uint32_t(sizeof(T)), std::uint32_t(sizeof(T))));
}

// Moves a_uSize bytes, 1 to 16 of them, with every load before the first
// store (the two halves overlap when the size is not a power of two), so the
// ranges may overlap as memmove's.
template<std::size_t N> void MoveHalves(char* a_pDest, const char* a_pSource, std::size_t a_uSize)
{
    // Needs N <= a_uSize <= 2 * N, so that the two blocks cover the range without a gap: 5 bytes
    // with N = 4 are bytes 0 to 3 and bytes 1 to 4.
    char acHead[N], acTail[N];
    std::memcpy(acHead, a_pSource, N);
    std::memcpy(acTail, a_pSource + a_uSize - N, N);
    std::memcpy(a_pDest, acHead, N);
    std::memcpy(a_pDest + a_uSize - N, acTail, N);
}

// Texts are mostly built from short runs (a format's literal runs, a
// number, a word): those are moved inline, since a call to memmove costs
// more than the bytes it moves.
template<typename T>
[[gnu::always_inline]] inline void CopyChars(T* a_pDest, const T* a_pSource, std::uint32_t a_uCount)
{
    const std::size_t uSize = std::size_t(a_uCount) * sizeof(T);
    char* pDest = reinterpret_cast<char*>(a_pDest);
    const char* pSource = reinterpret_cast<const char*>(a_pSource);
    // Each MoveHalves branch keeps the size between N and 2 * N: 3 bytes take N = 2, 7 bytes take
    // N = 4. A size of zero matches no branch, so neither pointer is read.
    if (uSize > 16)
        std::memmove(pDest, pSource, uSize);
    else if (uSize >= 8)
        MoveHalves<8>(pDest, pSource, uSize);
    else if (uSize >= 4)
        MoveHalves<4>(pDest, pSource, uSize);
    else if (uSize >= 2)
        MoveHalves<2>(pDest, pSource, uSize);
    else if (uSize == 1)
        *pDest = *pSource;
}

// Widens a narrow literal-free text produced by snprintf into the string's
// character type.
template<typename T>
void AppendAscii(oCTString<T>& a_rOut, const char* a_pText, std::uint32_t a_uLen)
{
    if constexpr (sizeof(T) == 1)
    {
        a_rOut.Append(oSTStringRef<char>(a_pText, a_uLen, false, true));
    }
    else
    {
        // Holds 31 characters and the terminator. The longest integer text passed in has 16 hex
        // digits, and %g text of a float is shorter than that.
        T aWide[32];
        oWidenChars(aWide, a_pText, a_uLen);
        aWide[a_uLen] = 0;
        a_rOut.Append(oSTStringRef<T>(aWide, a_uLen, false, true));
    }
}
} // namespace

// Does not return, so code after a length check can rely on the length being in range. The
// parameter is 64 bits wide so that sums of several lengths are reported without wrapping.
void oStringTooLong(std::uint64_t a_uLength)
{
    std::fprintf(stderr, "Engine string: %llu characters exceed the largest length (1073741823)\n",
                 static_cast<unsigned long long>(a_uLength));
    std::fflush(stderr);
    std::abort();
}

// --- Construction -----------------------------------------------------------------

template<typename T>
void oCTString<T>::InitEmpty()
{
    // An empty string is a shared view of oEmptyText: it needs no allocation, and m_pText can
    // still be read as terminated text. Constructors run this before any assigning method, because
    // those methods inspect the old state and may free or reallocate m_pText.
    m_pText = oEmptyText<T>;
    m_uLength = SharedBit;
    m_uReserved = 0;
    m_uCapacity = 0;
    m_bFlag = false;
}

// A shared source is copied by pointer without allocating, so its characters must outlive this
// string too. An unshared source gets a buffer of its own.
template<typename T>
void oCTString<T>::CopyConstruct(const Ref& a_Source)
{
    m_uReserved = 0;
    m_bFlag = false;
    const std::uint32_t uLen = a_Source.Length();
    if (a_Source.IsShared())
    {
        m_pText = a_Source.m_pText[0] ? a_Source.m_pText : oEmptyText<T>;
        // SharedBit comes along from the source, while DescriptorBit is not inherited.
        m_uLength = a_Source.m_uLength & ~DescriptorBit;
        m_uCapacity = 0;
        return;
    }
    m_uCapacity = uLen > MinCapacity ? uLen : MinCapacity;
    T* pBuffer = AllocChars<T>(m_uCapacity + 1);
    CopyChars(pBuffer, a_Source.m_pText, uLen);
    pBuffer[uLen] = T(0);
    m_pText = pBuffer;
    m_uLength = uLen;
}

template<typename T>
void oCTString<T>::ConstructFromCStr(const T* a_pText)
{
    InitEmpty();
    // Null and "" both leave the string in its empty state, without a buffer.
    if (a_pText && *a_pText)
        Assign(Ref(a_pText));
}

template<typename T>
void oCTString<T>::ConstructNarrowed(const char16_t* a_pWide)
    requires(sizeof(T) == 1)
{
    InitEmpty();
    if (a_pWide && *a_pWide)
        if constexpr (sizeof(T) == 1)
            AssignNarrowed(oSTStringRef<char16_t>(a_pWide));
}

// Takes over the source's pointer, capacity and flags, then leaves the source as an empty shared
// string so that its destructor frees nothing.
template<typename T>
oCTString<T>::oCTString(oCTString&& a_rSource) noexcept
{
    m_pText = a_rSource.m_pText;
    m_uLength = a_rSource.m_uLength;
    m_uCapacity = a_rSource.m_uCapacity;
    m_uReserved = 0;
    m_bFlag = false;
    a_rSource.m_pText = oEmptyText<T>;
    a_rSource.m_uLength = SharedBit | (a_rSource.m_uLength & DescriptorBit);
    a_rSource.m_uCapacity = 0;
}

template<typename T>
oCTString<T>& oCTString<T>::operator=(oCTString&& a_rSource) noexcept
{
    // Without this test a self-move would reset the string and lose its text.
    if (this != &a_rSource)
    {
        // Resetting first frees the old buffer now and means the swap hands the source an empty
        // string.
        Reset();
        std::swap(m_pText, a_rSource.m_pText);
        std::swap(m_uLength, a_rSource.m_uLength);
        std::swap(m_uCapacity, a_rSource.m_uCapacity);
    }
    return *this;
}

template<typename T>
oCTString<T>::oCTString(const Ref& a_A, const Ref& a_B)
{
    InitEmpty();
    AssignConcat(a_A, a_B);
}

template<typename T>
oCTString<T>::oCTString(const Ref& a_A, const Ref& a_B, const Ref& a_C, const Ref& a_D, const Ref& a_E, const Ref& a_F)
{
    InitEmpty();
    const Ref* apPieces[6] = {&a_A, &a_B, &a_C, &a_D, &a_E, &a_F};
    AssignJoin(apPieces, 6);
}

template<typename T>
oCTString<T>::oCTString(std::uint32_t a_uValue)
{
    InitEmpty();
    AppendUInt(a_uValue);
}

template<typename T>
oCTString<T>::~oCTString()
{
    ReleaseBuffer();
}

template<typename T>
oCTString<T> oCTString<T>::Format(const T* a_pFormat, ...)
{
    oCTString oResult;
    va_list oArgs;
    va_start(oArgs, a_pFormat);
    oResult.AppendFormatV(a_pFormat, oArgs);
    va_end(oArgs);
    return oResult;
}

// AppendFormatV works on copies of a_Args, so the caller's list is not consumed and the caller
// still has to end it.
template<typename T>
oCTString<T> oCTString<T>::FormatV(const T* a_pFormat, va_list a_Args)
{
    oCTString oResult;
    oResult.AppendFormatV(a_pFormat, a_Args);
    return oResult;
}

// Decides from m_uLength and m_uCapacity whether there is a buffer to free, so it must run before
// either of them or m_pText is overwritten. It leaves the members as they are; the caller must
// replace them, or the buffer would be freed a second time later.
template<typename T>
void oCTString<T>::ReleaseBuffer()
{
    if (m_uCapacity && !(m_uLength & SharedBit))
        oAlignedFree(const_cast<T*>(m_pText));
}

template<typename T>
bool oCTString<T>::IsInOwnBuffer(const T* a_p) const
{
    // The upper bound is inclusive because index m_uCapacity is the terminator's slot. A shared
    // text gives false: this string neither frees it nor writes to it.
    return m_uCapacity && !(m_uLength & SharedBit) && a_p >= m_pText && a_p <= m_pText + m_uCapacity;
}

template<typename T>
void oCTString<T>::Reset()
{
    ReleaseBuffer();
    m_pText = oEmptyText<T>;
    // The old length and SharedBit are discarded, but DescriptorBit survives a reset.
    m_uLength = SharedBit | (m_uLength & DescriptorBit);
    m_uCapacity = 0;
}

// DescriptorBit travels with m_uLength to the other string, while m_uReserved and m_bFlag stay
// where they are.
template<typename T>
void oCTString<T>::Swap(oCTString& a_rOther)
{
    std::swap(m_pText, a_rOther.m_pText);
    std::swap(m_uLength, a_rOther.m_uLength);
    std::swap(m_uCapacity, a_rOther.m_uCapacity);
}

// --- Capacity ----------------------------------------------------------------------

template<typename T>
T* oCTString<T>::Reserve(std::uint32_t a_uCount)
{
    // A request for nothing frees the buffer and returns null. Callers whose count can be zero
    // must test for null before writing the terminator.
    if (!a_uCount)
    {
        Reset();
        return nullptr;
    }
    // Capacity counts characters without the terminator. A shared text has capacity 0, so it takes
    // this path for any non-zero count and the returned pointer is writable.
    if (a_uCount > m_uCapacity)
        return Grow(a_uCount);
    return const_cast<T*>(m_pText);
}

template<typename T>
T* oCTString<T>::Grow(std::uint32_t a_uCount)
{
    if (a_uCount > MaxCapacity)
        oStringTooLong(a_uCount);
    // A shared text must be copied, not reallocated, because its storage belongs to someone else.
    // It gets the requested size without doubling: 10 gives the minimum capacity, 40 gives 40.
    if (m_uLength & SharedBit)
    {
        const std::uint32_t uCapacity = a_uCount < 16 ? MinCapacity : (a_uCount < MaxCapacity ? a_uCount : MaxCapacity);
        std::uint32_t uLen = m_uLength & LengthMask;
        // Truncate can ask for less than the shared text's length, so just the part that fits is
        // copied.
        if (uLen > uCapacity)
            uLen = uCapacity;
        T* pBuffer = AllocChars<T>(uCapacity + 1);
        CopyChars(pBuffer, m_pText, uLen);
        pBuffer[uLen] = T(0);
        m_pText = pBuffer;
        // The length follows what was kept, so the text stays terminated at it.
        m_uLength = uLen | (m_uLength & DescriptorBit);
        m_uCapacity = uCapacity;
        return pBuffer;
    }
    // An owned buffer at least doubles, which keeps repeated appends cheap: capacity 15 asked for
    // 16 becomes 30, asked for 50 becomes 50. The comparison with half the maximum comes first so
    // that the doubling cannot pass the limit.
    std::uint32_t uCapacity = m_uCapacity > MaxCapacity / 2 ? MaxCapacity : 2 * m_uCapacity;
    if (a_uCount > uCapacity)
        uCapacity = a_uCount;
    if (uCapacity > MaxCapacity)
        uCapacity = MaxCapacity;
    if (uCapacity < MinCapacity)
        uCapacity = MinCapacity;
    // May move the text, so pointers into the old buffer are invalid afterwards. Callers whose
    // source can lie in this buffer keep an offset or a copy.
    T* pBuffer = static_cast<T*>(oAlignedRealloc(const_cast<T*>(m_pText), (uCapacity + 1) * std::uint32_t(sizeof(T)),
                                                 std::uint32_t(sizeof(T))));
    m_pText = pBuffer;
    m_uCapacity = uCapacity;
    return pBuffer;
}

template<typename T>
void oCTString<T>::EnsureCapacity(std::uint32_t a_uCount)
{
    // Unlike Reserve, a count of 0 leaves the string unchanged.
    if (a_uCount > m_uCapacity)
        Grow(a_uCount);
}

template<typename T>
void oCTString<T>::MakeOwned()
{
    // An owned text is already writable and costs nothing here, so editing methods can call this
    // freely.
    if (!(m_uLength & SharedBit))
        return;
    const std::uint32_t uLen = m_uLength & LengthMask;
    const std::uint32_t uCapacity = uLen > MinCapacity ? uLen : MinCapacity;
    T* pBuffer = AllocChars<T>(uCapacity + 1);
    CopyChars(pBuffer, m_pText, uLen);
    pBuffer[uLen] = T(0);
    m_pText = pBuffer;
    m_uLength &= ~SharedBit;
    m_uCapacity = uCapacity;
}

// The pointer holds until the next call that grows, resets or reassigns the string. Writes must
// stay within the current capacity plus the terminator.
template<typename T>
T* oCTString<T>::GetWritableData()
{
    MakeOwned();
    return const_cast<T*>(m_pText);
}

// Can shorten a text but not lengthen it; a larger count is ignored. Cutting to 0 releases the
// buffer through Reserve.
template<typename T>
void oCTString<T>::Truncate(std::uint32_t a_uCount)
{
    if (a_uCount >= (m_uLength & LengthMask))
        return;
    // For a shared text this makes the owned copy: 100 shared characters cut to 20 give a buffer
    // of capacity 20 holding the first 20.
    T* pBuffer = Reserve(a_uCount);
    if (!pBuffer)
        return;
    // The flags are read after Reserve because Grow clears SharedBit. Flags saved earlier would
    // mark the new buffer as shared, and it would not be freed.
    m_uLength = a_uCount | (m_uLength & ~LengthMask);
    pBuffer[a_uCount] = T(0);
}

// Sets the length of text written straight into the buffer and terminates it there. A shared text
// is left alone, since its terminator must not be written, and a length beyond the capacity is cut
// to the capacity.
template<typename T>
void oCTString<T>::SetLength(std::uint32_t a_uLength)
{
    if (m_uLength & SharedBit)
        return;
    if (a_uLength > m_uCapacity)
        a_uLength = m_uCapacity;
    m_uLength = a_uLength | (m_uLength & ~LengthMask);
    const_cast<T*>(m_pText)[a_uLength] = T(0);
}

// --- Assignment and appending -------------------------------------------------------

template<typename T>
std::uint32_t oCTString<T>::Assign(const Ref& a_Source)
{
    // Also covers self-assignment. The same pointer with a different length is not the same text
    // and goes on to the branches below.
    if (a_Source.m_pText == m_pText && (a_Source.m_uLength & LengthMask) == (m_uLength & LengthMask))
        return m_uLength & LengthMask; // the same text
    const std::uint32_t uLen = a_Source.Length();
    if (a_Source.IsShared())
    {
        // The old buffer is freed while m_uLength and m_uCapacity still describe it. After that
        // the string points at the source's characters without copying them.
        ReleaseBuffer();
        m_pText = a_Source.m_pText;
        m_uLength = uLen | SharedBit | (m_uLength & DescriptorBit);
        m_uCapacity = 0;
        return uLen;
    }
    if (IsInOwnBuffer(a_Source.m_pText))
    {
        // A part of our own text: it fits the buffer, move it down.
        T* pBuffer = const_cast<T*>(m_pText);
        CopyChars(pBuffer, a_Source.m_pText, uLen);
        if (!uLen)
        {
            Reset();
            return 0;
        }
        pBuffer[uLen] = T(0);
        m_uLength = uLen | (m_uLength & ~LengthMask);
        return uLen;
    }
    // Reserve returns null for an empty source, having already reset the string.
    T* pBuffer = Reserve(uLen);
    if (!pBuffer)
        return 0;
    CopyChars(pBuffer, a_Source.m_pText, uLen);
    pBuffer[uLen] = T(0);
    m_uLength = uLen | (m_uLength & ~LengthMask);
    return uLen;
}

template<typename T>
void oCTString<T>::AssignCStr(const T* a_pText)
{
    Assign(Ref(a_pText, false, true));
}

template<typename T>
void oCTString<T>::AppendGrowing(const Ref& a_Source)
{
    const std::uint32_t uAdd = a_Source.Length();
    if (!uAdd)
        return;
    const std::uint32_t uLen = m_uLength & LengthMask;
    if (!uLen)
    {
        // An empty string can take over a shared source by pointer instead of copying it.
        Assign(a_Source);
        return;
    }
    const T* pSource = a_Source.m_pText;
    const bool bOwn = IsInOwnBuffer(pSource);
    // Reserve may move the buffer, so a source inside it is remembered as an offset. Appending a
    // string to itself depends on this.
    const std::ptrdiff_t iOffset = pSource - m_pText;
    // Both lengths are below 2^30, so the 32-bit sum cannot wrap; a sum over the maximum ends in
    // oStringTooLong inside Grow.
    T* pBuffer = Reserve(uLen + uAdd);
    if (bOwn)
        pSource = pBuffer + iOffset;
    CopyChars(pBuffer + uLen, pSource, uAdd);
    pBuffer[uLen + uAdd] = T(0);
    m_uLength = (uLen + uAdd) | (m_uLength & ~LengthMask);
}

template<typename T>
void oCTString<T>::AppendCharGrowing(T a_c)
{
    const std::uint32_t uLen = m_uLength & LengthMask;
    // The count is at least 1, so Reserve does not return null here.
    T* pBuffer = Reserve(uLen + 1);
    pBuffer[uLen] = a_c;
    pBuffer[uLen + 1] = T(0);
    m_uLength = (uLen + 1) | (m_uLength & ~LengthMask);
}

// a_uStart and a_uCount are not checked against the source's length; the caller must pass a range
// inside it. Unlike AppendGrowing, this copies characters even when the string is empty or the
// source is shared.
template<typename T>
void oCTString<T>::AppendRange(const Ref& a_Source, std::uint32_t a_uStart, std::uint32_t a_uCount)
{
    if (!a_uCount)
        return;
    const std::uint32_t uLen = m_uLength & LengthMask;
    const T* pSource = a_Source.m_pText + a_uStart;
    const bool bOwn = IsInOwnBuffer(pSource);
    const std::ptrdiff_t iOffset = pSource - m_pText;
    T* pBuffer = Reserve(uLen + a_uCount);
    if (bOwn)
        pSource = pBuffer + iOffset;
    CopyChars(pBuffer + uLen, pSource, a_uCount);
    pBuffer[uLen + a_uCount] = T(0);
    m_uLength = (uLen + a_uCount) | (m_uLength & ~LengthMask);
}

template<typename T>
void oCTString<T>::AssignConcat(const Ref& a_A, const Ref& a_B)
{
    if (a_A.IsEmpty())
    {
        Assign(a_B);
        return;
    }
    // Writing the first piece could overwrite the second, and growing could move both, so the
    // result is built in a temporary while the pieces stay readable.
    if (IsInOwnBuffer(a_A.m_pText) || IsInOwnBuffer(a_B.m_pText))
    {
        oCTString oTemp;
        oTemp.AssignConcat(Ref(a_A.m_pText, a_A.Length(), false, true), Ref(a_B.m_pText, a_B.Length(), false, true));
        Assign(oTemp);
        return;
    }
    const std::uint32_t uA = a_A.Length(), uB = a_B.Length();
    // The first piece is not empty at this point, so the count is non-zero and the pointer is
    // valid.
    T* pBuffer = Reserve(uA + uB);
    CopyChars(pBuffer, a_A.m_pText, uA);
    CopyChars(pBuffer + uA, a_B.m_pText, uB);
    pBuffer[uA + uB] = T(0);
    m_uLength = (uA + uB) | (m_uLength & ~LengthMask);
}

template<typename T>
void oCTString<T>::AssignJoin(const Ref* a_pPieces, std::uint32_t a_uCount)
{
    // Up to 16 pieces need no heap allocation for the pointer table; a longer list uses pHeap,
    // which frees the table on return.
    const Ref* apLocal[16] = {};
    const Ref** ppPieces = apLocal;
    std::unique_ptr<const Ref*[]> pHeap;
    if (a_uCount > 16)
    {
        pHeap.reset(new const Ref*[a_uCount]);
        ppPieces = pHeap.get();
    }
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        ppPieces[i] = &a_pPieces[i];
    AssignJoin(ppPieces, a_uCount);
}

template<typename T>
void oCTString<T>::AssignJoin(const Ref* const* a_ppPieces, std::uint32_t a_uCount)
{
    // The sum is 64 bits wide because the lengths of many pieces can exceed 32 bits; it is
    // narrowed after the limit check.
    std::uint64_t uSum = 0;
    bool bOwn = false;
    for (std::uint32_t i = 0; i < a_uCount; ++i)
    {
        uSum += a_ppPieces[i]->Length();
        bOwn = bOwn || IsInOwnBuffer(a_ppPieces[i]->m_pText);
    }
    if (uSum > MaxCapacity)
        oStringTooLong(uSum);
    const std::uint32_t uTotal = std::uint32_t(uSum);
    if (!uTotal)
    {
        Reserve(0);
        return;
    }
    if (bOwn)
    {
        oCTString oTemp;
        oTemp.AssignJoin(a_ppPieces, a_uCount);
        Assign(oTemp);
        return;
    }
    // An owned buffer with enough room is overwritten in place. That is possible because no piece
    // lies in it once the temporary path has been taken.
    if (m_uLength & SharedBit || m_uCapacity < uTotal)
        Grow(uTotal);
    T* pBuffer = const_cast<T*>(m_pText);
    std::uint32_t uPos = 0;
    for (std::uint32_t i = 0; i < a_uCount; ++i)
    {
        CopyChars(pBuffer + uPos, a_ppPieces[i]->m_pText, a_ppPieces[i]->Length());
        uPos += a_ppPieces[i]->Length();
    }
    pBuffer[uTotal] = T(0);
    m_uLength = uTotal | (m_uLength & ~LengthMask);
}

template<typename T>
void oCTString<T>::AssignJoinSeparated(T a_cSeparator, const oCTString* a_pStrings, std::uint32_t a_uCount)
{
    if (!a_uCount)
    {
        Reset();
        return;
    }
    // A single string has no separator and goes through Assign, which may share its text.
    if (a_uCount == 1)
    {
        Assign(a_pStrings[0]);
        return;
    }
    // Starts with the separators, one fewer than the strings: lengths 1, 2 and 3 give 2 + 6 = 8.
    std::uint64_t uSum = a_uCount - 1;
    bool bOwn = false;
    for (std::uint32_t i = 0; i < a_uCount; ++i)
    {
        uSum += a_pStrings[i].Length();
        // Here the pieces are whole strings, so comparing addresses is enough to find this string
        // among them.
        bOwn = bOwn || &a_pStrings[i] == this;
    }
    if (uSum > MaxCapacity)
        oStringTooLong(uSum);
    const std::uint32_t uTotal = std::uint32_t(uSum);
    if (bOwn)
    {
        oCTString oTemp;
        oTemp.AssignJoinSeparated(a_cSeparator, a_pStrings, a_uCount);
        Assign(oTemp);
        return;
    }
    if (m_uLength & SharedBit || m_uCapacity < uTotal)
        Grow(uTotal);
    T* pBuffer = const_cast<T*>(m_pText);
    std::uint32_t uPos = 0;
    for (std::uint32_t i = 0; i < a_uCount; ++i)
    {
        // The separator comes before each string except the first, and empty strings keep theirs:
        // "a", "" and "b" joined by ',' give "a,,b".
        if (i)
            pBuffer[uPos++] = a_cSeparator;
        CopyChars(pBuffer + uPos, a_pStrings[i].m_pText, a_pStrings[i].Length());
        uPos += a_pStrings[i].Length();
    }
    pBuffer[uTotal] = T(0);
    m_uLength = uTotal | (m_uLength & ~LengthMask);
}

// Converts a_Other's characters into the text after its first a_uKeep
// characters (0 assigns). Appending nothing to a text leaves it as it was;
// an empty result releases the buffer as Reserve(0) does.
template<typename T>
template<typename U>
void oCTString<T>::StoreConverted(const oSTStringRef<U>& a_Other, std::uint32_t a_uKeep)
{
    const std::uint32_t uAdd = a_Other.Length();
    if (a_uKeep && !uAdd)
        return;
    // One source character becomes one stored character, so the final size is known before
    // converting. When the buffer has to grow, the a_uKeep characters in front are preserved.
    T* pBuffer = Reserve(a_uKeep + uAdd);
    if (!pBuffer)
        return;
    // The class's explicit instantiation compiles the members of both widths.
    if constexpr (sizeof(T) == 1 && sizeof(U) == 2)
        oNarrowChars(pBuffer + a_uKeep, a_Other.m_pText, uAdd);
    else if constexpr (sizeof(T) == 2 && sizeof(U) == 1)
        oWidenChars(pBuffer + a_uKeep, a_Other.m_pText, uAdd);
    pBuffer[a_uKeep + uAdd] = T(0);
    m_uLength = (a_uKeep + uAdd) | (m_uLength & ~LengthMask);
}

template<typename T>
void oCTString<T>::AssignNarrowed(const oSTStringRef<char16_t>& a_Wide)
    requires(sizeof(T) == 1)
{
    StoreConverted(a_Wide, 0);
}

template<typename T>
void oCTString<T>::AppendNarrowed(const oSTStringRef<char16_t>& a_Wide)
    requires(sizeof(T) == 1)
{
    StoreConverted(a_Wide, m_uLength & LengthMask);
}

template<typename T>
void oCTString<T>::AssignWidened(const oSTStringRef<char>& a_Narrow)
    requires(sizeof(T) == 2)
{
    StoreConverted(a_Narrow, 0);
}

template<typename T>
void oCTString<T>::AppendWidened(const oSTStringRef<char>& a_Narrow)
    requires(sizeof(T) == 2)
{
    StoreConverted(a_Narrow, m_uLength & LengthMask);
}

template<typename T>
void oCTString<T>::AppendFloat(float a_fValue)
{
    // Must be in place before snprintf, because the decimal separator written by %g follows the
    // current locale.
    const oCCLocaleScope oLocale;
    char aText[32];
    // %g keeps six significant digits: 0.1f gives "0.1" and 1234567 gives "1.23457e+06".
    const int iLen = std::snprintf(aText, sizeof(aText), "%g", double(a_fValue));
    AppendAscii(*this, aText, std::uint32_t(iLen));
}

template<typename T>
void oCTString<T>::AppendUInt(std::uint32_t a_uValue)
{
    char aText[16];
    char* p = aText + sizeof(aText);
    // Digits come out lowest first, so they are written backwards from the end of the array.
    // Testing after the first digit makes 0 give "0".
    do
    {
        *--p = char('0' + a_uValue % 10);
        a_uValue /= 10;
    } while (a_uValue);
    AppendAscii(*this, p, std::uint32_t(aText + sizeof(aText) - p));
}

namespace
{
// Writes exactly a_iDigits digits, padded with zeros on the left, and a terminator, so a_pOut
// needs a_iDigits + 1 characters. 0x2f with 4 digits gives "002f"; higher digits are dropped.
void HexDigits(char* a_pOut, std::uint64_t a_uValue, int a_iDigits)
{
    static const char s_aDigits[] = "0123456789abcdef";
    for (int i = a_iDigits - 1; i >= 0; --i, a_uValue >>= 4)
        a_pOut[i] = s_aDigits[a_uValue & 15];
    a_pOut[a_iDigits] = 0;
}
} // namespace

template<typename T>
void oCTString<T>::AppendHex32(std::uint32_t a_uValue)
{
    char aText[17];
    HexDigits(aText, a_uValue, 8);
    AppendAscii(*this, aText, 8);
}

template<typename T>
void oCTString<T>::AppendHex16(std::uint32_t a_uValue)
{
    char aText[17];
    HexDigits(aText, a_uValue & 0xFFFF, 4);
    AppendAscii(*this, aText, 4);
}

template<typename T>
void oCTString<T>::AppendHex8(std::uint32_t a_uValue)
{
    char aText[17];
    HexDigits(aText, a_uValue & 0xFF, 2);
    AppendAscii(*this, aText, 2);
}

template<typename T>
void oCTString<T>::AppendHex64(std::uint64_t a_uValue)
{
    char aText[17];
    HexDigits(aText, a_uValue, 16);
    AppendAscii(*this, aText, 16);
}

// --- printf-style text ------------------------------------------------------------

template<typename T>
std::uint32_t oCTString<T>::AppendFormatV(const T* a_pFormat, va_list a_Args)
{
    const std::uint32_t uLen = m_uLength & LengthMask;
    const std::uint32_t uCapacity = m_uCapacity;
    // The text is formatted into local storage first, which also measures it:
    // an argument may point into this string's own buffer, which must not be
    // written while it is read, nor freed before the formatting is done.
    T aLocal[256];
    va_list oArgs;
    // Each formatting pass consumes its argument list, so both work on copies of a_Args.
    va_copy(oArgs, a_Args);
    const int iNeeded = oVFormatText(aLocal, 256, a_pFormat, oArgs);
    va_end(oArgs);
    if (iNeeded < 0)
        return uLen; // a malformed format appends nothing
    const std::uint64_t uNeed = std::uint64_t(uLen) + std::uint64_t(iNeeded);
    if (uNeed > MaxCapacity)
        oStringTooLong(uNeed);
    const std::uint32_t uAdded = std::uint32_t(iNeeded);

    // The buffer doubles until the text fits: from the capacity when owned,
    // from max(2 x length, 15) otherwise; the final size is known from the
    // measured text, so the buffer grows once, straight to it.
    std::uint64_t uObtained = uCapacity;
    // A shared text enters here even when the format produces nothing, so it is owned afterwards.
    if ((m_uLength & SharedBit) || uNeed > uCapacity)
    {
        const std::uint64_t uSize = uCapacity ? 2ull * uCapacity : (2ull * uLen > MinCapacity ? 2ull * uLen : MinCapacity);
        uObtained = (m_uLength & SharedBit) ? (uSize < 16 ? MinCapacity : uSize) : uSize;
        // Owned capacity 15, length 10 and 30 new characters need 40: the size starts at 30 and
        // doubles once to 60.
        while (uObtained < uNeed && uObtained < MaxCapacity)
            uObtained *= 2;
        if (uObtained > MaxCapacity)
            uObtained = MaxCapacity;
    }
    // 255 characters and the terminator are the most aLocal can hold complete; anything longer was
    // cut off there and has to be formatted again.
    if (uAdded < 256)
    {
        // The arguments are not read again: growing in place is safe.
        T* pBuffer = std::uint32_t(uObtained) != uCapacity || (m_uLength & SharedBit) ? Grow(std::uint32_t(uObtained))
                                                                                       : const_cast<T*>(m_pText);
        std::memcpy(pBuffer + uLen, aLocal, std::size_t(uAdded) * sizeof(T));
        pBuffer[uLen + uAdded] = T(0);
        m_uLength = (uLen + uAdded) | (m_uLength & ~LengthMask);
        return uLen + uAdded;
    }
    // A long text is formatted again, into a new block; the old block stays
    // until then, since an argument may point into it.
    const std::uint32_t uNewCapacity = std::uint32_t(uObtained);
    T* pBuffer = AllocChars<T>(uNewCapacity + 1);
    CopyChars(pBuffer, m_pText, uLen);
    va_copy(oArgs, a_Args);
    // The size passed includes the terminator's slot, hence the + 1.
    const int iWritten = oVFormatText(pBuffer + uLen, uNewCapacity - uLen + 1, a_pFormat, oArgs);
    va_end(oArgs);
    // The second pass is not assumed to repeat the first: a failure counts as no text, and the
    // length is limited to the room behind the kept characters.
    std::uint32_t uWritten = iWritten < 0 ? 0 : std::uint32_t(iWritten);
    if (uWritten > uNewCapacity - uLen)
        uWritten = uNewCapacity - uLen;
    pBuffer[uLen + uWritten] = T(0);
    // Freed while m_uCapacity and SharedBit still describe the old text; a shared one is left
    // untouched.
    ReleaseBuffer();
    m_pText = pBuffer;
    m_uCapacity = uNewCapacity;
    m_uLength = (uLen + uWritten) | (m_uLength & ~(LengthMask | SharedBit));
    return uLen + uWritten;
}

template<typename T>
std::uint32_t oCTString<T>::AppendFormat(const T* a_pFormat, ...)
{
    va_list oArgs;
    va_start(oArgs, a_pFormat);
    const std::uint32_t uResult = AppendFormatV(a_pFormat, oArgs);
    va_end(oArgs);
    return uResult;
}

// Replaces the text but keeps an owned buffer, so repeated calls on one string can reuse its
// allocation.
template<typename T>
std::uint32_t oCTString<T>::Printf(const T* a_pFormat, ...)
{
    if (m_uLength & SharedBit)
    {
        // A shared text cannot be emptied by writing a terminator into it, so the pointer is moved
        // to oEmptyText instead.
        m_pText = oEmptyText<T>;
        m_uLength &= ~LengthMask;
    }
    else
    {
        m_uLength &= ~LengthMask;
        const_cast<T*>(m_pText)[0] = T(0);
    }
    va_list oArgs;
    va_start(oArgs, a_pFormat);
    const std::uint32_t uResult = AppendFormatV(a_pFormat, oArgs);
    va_end(oArgs);
    return uResult;
}

template<typename T>
void oCTString<T>::AssignMid(const Ref& a_Text, std::uint32_t a_uStart, std::uint32_t a_uCount)
{
    // A start beyond the end becomes the end and gives an empty result, and it keeps the
    // subtraction below from wrapping.
    const std::uint32_t uStart = a_uStart < a_Text.Length() ? a_uStart : a_Text.Length();
    Assign(Ref(a_Text.m_pText + uStart, a_Text.Length() - uStart, false, true));
    // The rest of the text is assigned first and then cut: start 3 and count 4 on 10 characters
    // assign 7 and keep 4. A count larger than the rest changes nothing.
    Truncate(a_uCount);
}

// --- Editing -----------------------------------------------------------------------

template<typename T>
void oCTString<T>::RemoveRange(std::uint32_t a_uPosition, std::uint32_t a_uCount)
{
    if (!a_uCount)
        return;
    const std::uint32_t uLen = m_uLength & LengthMask;
    if (a_uCount >= uLen)
    {
        Reset();
        return;
    }
    const std::uint32_t uEnd = a_uPosition + a_uCount;
    // The tail moves down over the removed part: "abcdef" with position 1 and count 2 becomes
    // "adef". A range reaching the end has no tail to move.
    if (uEnd < uLen)
    {
        T* pBuffer = GetWritableData();
        CopyChars(pBuffer + a_uPosition, pBuffer + uEnd, uLen - uEnd);
    }
    Truncate(uLen - a_uCount);
}

template<typename T>
void oCTString<T>::RemoveFirstChar()
{
    if (m_uLength & LengthMask)
        RemoveRange(0, 1);
}

template<typename T>
void oCTString<T>::RemoveLastChar()
{
    const std::uint32_t uLen = m_uLength & LengthMask;
    if (uLen)
        Truncate(uLen - 1);
}

// Returns how many characters were removed. The first loop only searches, so a shared text without
// a_c is not copied.
template<typename T>
std::uint32_t oCTString<T>::RemoveChar(T a_c)
{
    const std::uint32_t uLen = m_uLength & LengthMask;
    std::uint32_t uRead = 0;
    while (uRead < uLen && m_pText[uRead] != a_c)
        ++uRead;
    if (uRead == uLen)
        return 0;
    T* pBuffer = GetWritableData();
    // The write index never passes the read index, so compacting in place overwrites no unread
    // character.
    std::uint32_t uWrite = uRead;
    for (; uRead < uLen; ++uRead)
        if (pBuffer[uRead] != a_c)
            pBuffer[uWrite++] = pBuffer[uRead];
    Truncate(uWrite);
    return uLen - uWrite;
}

template<typename T>
std::uint32_t oCTString<T>::RemoveAll(const Ref& a_Pattern, Comparer a_fnCompare)
{
    // An empty pattern is refused because it would match without moving the read position forward,
    // and the compacting loop would not end.
    const std::uint32_t uPattern = a_Pattern.Length();
    const std::uint32_t uLen = m_uLength & LengthMask;
    if (!uPattern || uPattern > uLen)
        return 0;
    std::uint32_t uRead = 0;
    while (uRead + uPattern <= uLen && !a_fnCompare(m_pText + uRead, a_Pattern.m_pText, uPattern))
        ++uRead;
    if (uRead + uPattern > uLen)
        return 0;
    // The pattern may lie in our own buffer; keep a copy while compacting.
    oCTString oPattern;
    const T* pPattern = a_Pattern.m_pText;
    if (IsInOwnBuffer(pPattern) || (m_uLength & SharedBit))
    {
        oPattern.Assign(Ref(pPattern, uPattern, false, true));
        pPattern = oPattern.m_pText;
    }
    T* pBuffer = GetWritableData();
    std::uint32_t uWrite = uRead;
    std::uint32_t uCount = 0;
    while (uRead < uLen)
    {
        // Matches do not overlap and the joined text is not searched again: removing "aa" from
        // "aaa" leaves "a", and removing "ab" from "aabb" leaves "ab", each with a count of 1.
        if (uRead + uPattern <= uLen && a_fnCompare(pBuffer + uRead, pPattern, uPattern))
        {
            uRead += uPattern;
            ++uCount;
        }
        else
        {
            pBuffer[uWrite++] = pBuffer[uRead++];
        }
    }
    Truncate(uWrite);
    return uCount;
}

template<typename T>
std::uint32_t oCTString<T>::ReplaceChar(T a_cFrom, T a_cTo)
{
    const std::uint32_t uLen = m_uLength & LengthMask;
    std::uint32_t uCount = 0;
    T* pBuffer = nullptr;
    for (std::uint32_t i = 0; i < uLen; ++i)
    {
        if (m_pText[i] != a_cFrom)
            continue;
        // The copy of a shared text is put off until the first hit. It also redirects m_pText, so
        // the loop goes on reading from the new buffer.
        if (!pBuffer)
            pBuffer = GetWritableData();
        pBuffer[i] = a_cTo;
        ++uCount;
    }
    return uCount;
}

template<typename T>
std::uint32_t oCTString<T>::ReplaceAll(const Ref& a_Pattern, const Ref& a_Replacement)
{
    const std::uint32_t uPattern = a_Pattern.Length();
    const std::uint32_t uLen = m_uLength & LengthMask;
    if (!uPattern || uPattern > uLen)
        return 0;
    // Building the result apart leaves this text unchanged during the search, so the pattern and
    // the replacement may both be parts of it.
    oCTString oResult;
    std::uint32_t uCount = 0;
    std::uint32_t uRun = 0; // start of the pending unmatched run
    std::uint32_t i = 0;
    while (i + uPattern <= uLen)
    {
        if (m_pText[i] == a_Pattern.m_pText[0] &&
            std::memcmp(m_pText + i, a_Pattern.m_pText, std::size_t(uPattern) * sizeof(T)) == 0)
        {
            oResult.AppendRange(*this, uRun, i - uRun);
            oResult.Append(Ref(a_Replacement.m_pText, a_Replacement.Length(), false, true));
            // The search resumes behind the match in the old text, so a replacement containing the
            // pattern is not replaced again.
            i += uPattern;
            uRun = i;
            ++uCount;
        }
        else
        {
            ++i;
        }
    }
    if (!uCount)
        return 0;
    // Adds what follows the last match: for "a-b-c" with "-" replaced, this is the "c".
    oResult.AppendRange(*this, uRun, uLen - uRun);
    Assign(oResult);
    return uCount;
}

// Both case conversions take ownership of a shared text even if no character changes.
template<typename T>
void oCTString<T>::ToLower()
{
    const std::uint32_t uLen = m_uLength & LengthMask;
    if (!uLen)
        return;
    T* pBuffer = GetWritableData();
    for (std::uint32_t i = 0; i < uLen; ++i)
        pBuffer[i] = oToLowerChar(pBuffer[i]);
}

template<typename T>
void oCTString<T>::ToUpper()
{
    const std::uint32_t uLen = m_uLength & LengthMask;
    if (!uLen)
        return;
    T* pBuffer = GetWritableData();
    for (std::uint32_t i = 0; i < uLen; ++i)
        pBuffer[i] = oToUpperChar(pBuffer[i]);
}

template<typename T>
bool oCTString<T>::RemoveSuffix(const Ref& a_Suffix)
{
    const std::uint32_t uLen = m_uLength & LengthMask;
    const std::uint32_t uSuffix = a_Suffix.Length();
    // The length test comes first because the pointer arithmetic after it would otherwise reach
    // before the text. An empty suffix matches and removes nothing.
    if (uSuffix > uLen || std::memcmp(m_pText + uLen - uSuffix, a_Suffix.m_pText, std::size_t(uSuffix) * sizeof(T)) != 0)
        return false;
    Truncate(uLen - uSuffix);
    return true;
}

template<typename T>
bool oCTString<T>::ReplaceSuffix(const Ref& a_Suffix, const Ref& a_Replacement)
{
    // The replacement is appended only after the suffix was found and cut; on false the text is
    // unchanged.
    if (!RemoveSuffix(a_Suffix))
        return false;
    Append(a_Replacement);
    return true;
}

// Uses just the length of a_Old and does not compare its characters: "photo.png" with ".jpg" and
// ".gif" becomes "photo.gif". If a_Old is longer than the text, nothing is cut and the replacement
// is still appended.
template<typename T>
void oCTString<T>::ReplaceEnding(const Ref& a_Old, const Ref& a_Replacement)
{
    const std::uint32_t uLen = m_uLength & LengthMask;
    const std::uint32_t uOld = a_Old.Length();
    if (uOld && uOld <= uLen)
        Truncate(uLen - uOld);
    Append(a_Replacement);
}

// a_uSize counts the terminator. "hello" fits a size of 6 and gives true; a size of 4 gives "hel"
// and false. With a size of 0 nothing is written, not even a terminator.
template<typename T>
bool oCTString<T>::CopyTo(T* a_pBuffer, std::uint32_t a_uSize) const
{
    if (!a_uSize)
        return false;
    const std::uint32_t uLen = m_uLength & LengthMask;
    if (uLen < a_uSize)
    {
        CopyChars(a_pBuffer, m_pText, uLen);
        a_pBuffer[uLen] = T(0);
        return true;
    }
    CopyChars(a_pBuffer, m_pText, a_uSize - 1);
    a_pBuffer[a_uSize - 1] = T(0);
    return false;
}

// Writes each byte as two letters from 'a' to 'p', low four bits first: 0x41 becomes "be". The
// source is read up to its first zero character, whatever its stored length.
template<typename T>
void oCTString<T>::AppendLetterPairs(const Ref& a_Source)
    requires(sizeof(T) == 1)
{
    const std::uint32_t uSource = oTextLength<T>(a_Source.m_pText);
    if (!uSource)
        return;
    oCTString oCopy;
    const T* pSource = a_Source.m_pText;
    // Growing may move the buffer and the new letters overwrite the old terminator, so a source
    // inside this string is copied first.
    if (IsInOwnBuffer(pSource))
    {
        oCopy.Assign(Ref(pSource, uSource, false, true));
        pSource = oCopy.m_pText;
    }
    const std::uint32_t uLen = m_uLength & LengthMask;
    // At least two characters are added, so a shared text, with capacity 0, becomes owned here and
    // the cast below yields writable memory.
    EnsureCapacity(uLen + 2 * uSource);
    T* pBuffer = const_cast<T*>(m_pText);
    for (std::uint32_t i = 0; i < uSource; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(pSource[i]);
        pBuffer[uLen + 2 * i] = char('a' + (c & 15));
        pBuffer[uLen + 2 * i + 1] = char('a' + (c >> 4));
    }
    pBuffer[uLen + 2 * uSource] = 0;
    m_uLength = (uLen + 2 * uSource) | (m_uLength & ~LengthMask);
}

// Reverses AppendLetterPairs: "be" gives 1 | (4 << 4) = 0x41. An unpaired last letter is ignored.
// Decoded bytes may be zero; the stored length counts them, but code that looks for the terminator
// stops at the first one.
template<typename T>
void oCTString<T>::AppendFromLetterPairs(const Ref& a_Source)
    requires(sizeof(T) == 1)
{
    const std::uint32_t uSource = oTextLength<T>(a_Source.m_pText);
    const std::uint32_t uBytes = uSource / 2;
    if (!uBytes)
        return;
    oCTString oCopy;
    const T* pSource = a_Source.m_pText;
    if (IsInOwnBuffer(pSource))
    {
        oCopy.Assign(Ref(pSource, uSource, false, true));
        pSource = oCopy.m_pText;
    }
    const std::uint32_t uLen = m_uLength & LengthMask;
    EnsureCapacity(uLen + uBytes);
    T* pBuffer = const_cast<T*>(m_pText);
    for (std::uint32_t i = 0; i < uBytes; ++i)
    {
        // The mask keeps four bits and does not reject other letters: 'q' is 16 above 'a' and
        // reads as 0.
        const unsigned uLow = static_cast<unsigned char>(pSource[2 * i] - 'a') & 15;
        const unsigned uHigh = static_cast<unsigned char>(pSource[2 * i + 1] - 'a') & 15;
        pBuffer[uLen + i] = static_cast<char>(uLow | (uHigh << 4));
    }
    pBuffer[uLen + uBytes] = 0;
    m_uLength = (uLen + uBytes) | (m_uLength & ~LengthMask);
}

// The member bodies are in this source file, so these two instantiations provide them to other
// sources; a further character type would need its own line here.
template class oCTString<char>;
template class oCTString<char16_t>;

namespace
{
// Copies at most a_uCount characters, stopping at a zero, and then writes a terminator, so the
// destination needs a_uCount + 1 characters. "abcdef" with a count of 3 stores "abc" and returns
// 3.
template<typename T>
std::uint32_t CopyBounded(T* a_pDest, const T* a_pSource, std::uint32_t a_uCount)
{
    std::uint32_t i = 0;
    // The count is tested before the source is read, so a source without a terminator is not read
    // past a_uCount characters.
    for (; i < a_uCount && a_pSource[i]; ++i)
        a_pDest[i] = a_pSource[i];
    a_pDest[i] = T(0);
    return i;
}
} // namespace

std::uint32_t oCopyTextBounded(char* a_pDest, const char* a_pSource, std::uint32_t a_uCount)
{
    return CopyBounded(a_pDest, a_pSource, a_uCount);
}

std::uint32_t oCopyTextBounded(char16_t* a_pDest, const char16_t* a_pSource, std::uint32_t a_uCount)
{
    return CopyBounded(a_pDest, a_pSource, a_uCount);
}
