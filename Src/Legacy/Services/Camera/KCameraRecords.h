#pragma once

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <cstddef>
#include <cstdint>

// Field-by-field reads of the camera records (little-endian, no padding).
// A reader remembers the first field the file could not fill or that would
// run past the end of the object's record; the fields read after that keep
// what they held, so a caller checks Ok() once at the end and fails its
// load.
class KCameraReader
{
public:
    explicit KCameraReader(IKFile* a_pFile) : m_pFile(a_pFile) {}

    template <class T> KCameraReader& Value(T& a_rValue)
    {
        T oValue{};
        if (m_bOk && Take(sizeof(T)) && m_pFile->ReadValues(&oValue, int(sizeof(T)), 1) == int(sizeof(T)))
            a_rValue = oValue;
        else
            m_bOk = false;
        return *this;
    }
    KCameraReader& Vector(GfxVector3& a_rValue)
    {
        float af[3] = {a_rValue.x, a_rValue.y, a_rValue.z};
        Value(af[0]).Value(af[1]).Value(af[2]);
        if (m_bOk)
            a_rValue = {af[0], af[1], af[2]};
        return *this;
    }
    template <class T> KCameraReader& Ref(T*& a_rpObject)
    {
        if (m_bOk && (!Take(4) || !KReadObjectRef(m_pFile, a_rpObject)))
            m_bOk = false;
        return *this;
    }
    bool Ok() const { return m_bOk; }

private:
    // The field fits in the record (no limit without one known).
    bool Take(std::size_t a_uBytes)
    {
        const std::int64_t iLeft = m_pFile->RecordBytesLeft();
        return iLeft < 0 || std::int64_t(a_uBytes) <= iLeft;
    }

    IKFile* m_pFile;
    bool m_bOk = true;
};

class KCameraWriter
{
public:
    explicit KCameraWriter(IKFile* a_pFile) : m_pFile(a_pFile) {}

    template <class T> KCameraWriter& Value(const T& a_rValue)
    {
        m_pFile->WriteValues(&a_rValue, int(sizeof(T)), 1);
        return *this;
    }
    KCameraWriter& Vector(const GfxVector3& a_rValue)
    {
        return Value(a_rValue.x).Value(a_rValue.y).Value(a_rValue.z);
    }
    KCameraWriter& Ref(IKBaseClass* a_pObject)
    {
        KWriteObjectRef(m_pFile, a_pObject);
        return *this;
    }

private:
    IKFile* m_pFile;
};

// Registers an object with the registry's saving manager (nothing without
// one).
inline void KCameraRegisterForSave(IKBaseClass* a_pObject)
{
    if (const CKYellowPages* pPages = oGetLegacyYellowPages())
        if (IKSavingInterfaces* pSaving = pPages->GetSavingManager())
            pSaving->RegisterObject(a_pObject, nullptr);
}
