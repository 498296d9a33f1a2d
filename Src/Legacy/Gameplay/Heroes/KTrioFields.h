#pragma once

#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KMath.h"
#include "Legacy/Core/KObjectRefs.h"

#include <cstdint>

// The record's fields in one direction: values copied as they stand,
// references through the file's reader or writer. A read that comes short
// marks the transfer failed; later fields are then left alone.
class KTrioFields
{
public:
    KTrioFields(IKFile* a_pFile, bool a_bRead) : m_pFile(a_pFile), m_bRead(a_bRead) {}

    template<class T>
    void Value(T& a_rValue)
    {
        Raw(&a_rValue, int(sizeof(T)));
    }
    template<class T, int N>
    void Values(T (&a_aValues)[N])
    {
        Raw(a_aValues, int(sizeof(a_aValues)));
    }
    void Vectors(KV3d* a_pVectors, int a_iCount)
    {
        for (int i = 0; i < a_iCount; ++i)
            Raw(&a_pVectors[i], 12);
    }
    // A float stored as a 32-bit word of its (whole) value.
    void WordAsFloat(float& a_rValue)
    {
        std::uint32_t uWord = 0;
        if (!m_bRead && a_rValue >= 0.0f && a_rValue < 4294967296.0f)
            uWord = std::uint32_t(a_rValue);
        Raw(&uWord, 4);
        if (m_bRead && m_bOk)
            a_rValue = float(uWord);
    }
    void Ref(IKBaseClass*& a_rpObject)
    {
        if (!m_bOk)
            return;
        if (!m_bRead)
        {
            KWriteObjectRef(m_pFile, a_rpObject);
            return;
        }
        IKBaseClass* pObject = nullptr;
        if (m_pFile->ReadInt(&pObject) != 4)
        {
            m_bOk = false;
            return;
        }
        a_rpObject = m_pFile->GetReader() ? pObject : nullptr;
    }
    bool IsOk() const { return m_bOk; }
    bool IsRead() const { return m_bRead; }

private:
    void Raw(void* a_pValue, int a_iSize)
    {
        if (!m_bOk)
            return;
        if (m_bRead)
            m_bOk = m_pFile->ReadValues(a_pValue, 1, a_iSize) == a_iSize;
        else
            m_pFile->WriteValues(a_pValue, 1, a_iSize);
    }
    IKFile* m_pFile;
    bool m_bRead;
    bool m_bOk = true;
};
