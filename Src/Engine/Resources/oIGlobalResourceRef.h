#pragma once

#include "Kernel/Containers/oCTGlobalListNode.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>

// A static, named reference to an asset that code always needs (the system
// font, menu screens, shaders). Built before the entry point and linked into
// one process-wide list; bound to its resource class at engine start
// (oBindGlobalResourceRefs), resolved by its first user, released at engine
// shutdown before the libraries free everything (oShutdownGlobalResourceRefs).
class oIGlobalResourceRef : public oCResourceRef, public oCTGlobalListNode<oIGlobalResourceRef, 0>
{
public:
    // The group of the editor's icon references; kept as data only.
    static constexpr std::uint32_t EditorIconGroup = 253024354;

    // a_puFlags (may be null: the library's defaults) must outlive the reference.
    oIGlobalResourceRef(std::uint32_t a_uGroup, oSStringRef a_Category, oSStringRef a_Path,
                        const std::uint32_t* a_puFlags)
        : oCResourceRef(a_Category, a_Path, nullptr), m_uGroup(a_uGroup), m_puFlags(a_puFlags)
    {
    }
    oIGlobalResourceRef(const oIGlobalResourceRef&) = delete;
    oIGlobalResourceRef& operator=(const oIGlobalResourceRef&) = delete;
    virtual ~oIGlobalResourceRef() = default;

    // Sets the reference's meta class to the resource class and returns it.
    virtual oIMetaClass* GetResourceMetaClass() = 0;
    virtual void Shutdown() { Release(); }
    virtual void Resolve(const std::uint32_t* a_puFlags) = 0;
    virtual void Resolve() { Resolve(m_puFlags); }
    virtual void Release() = 0;

    std::uint32_t GetGroup() const { return m_uGroup; }
    const std::uint32_t* GetFlags() const { return m_puFlags; }

private:
    std::uint32_t m_uGroup;
    const std::uint32_t* m_puFlags;
};

template <class T, std::uint32_t G = 0>
class oCTGlobalResourceRef : public oIGlobalResourceRef
{
public:
    oCTGlobalResourceRef(oSStringRef a_Category, oSStringRef a_Path, const std::uint32_t* a_puFlags = nullptr)
        : oIGlobalResourceRef(G, a_Category, a_Path, a_puFlags)
    {
    }
    ~oCTGlobalResourceRef() override { Release(); }

    oIMetaClass* GetResourceMetaClass() override
    {
        m_pMetaClass = T::GetStaticMetaClass();
        return m_pMetaClass;
    }
    void Resolve(const std::uint32_t* a_puFlags) override
    {
        oCResourceRef::Resolve(*this, T::GetStaticMetaClass(), m_pResource, a_puFlags);
    }
    using oIGlobalResourceRef::Resolve;
    void Release() override { m_pResource.Release(); }

    T* GetResource() const { return static_cast<T*>(m_pResource.Get()); }

private:
    oCTResourcePtr<oIResource> m_pResource;
};

// Engine start: every global reference learns its resource class.
void oBindGlobalResourceRefs();
// Engine shutdown: every global reference releases its resource.
void oShutdownGlobalResourceRefs();
