#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"

class oCResourceRef;
class oIMetaClass;
struct oSCookContext;

// Turns the source file of one resource type into its cooked file and tells
// whether a cooked file is still up to date. Nothing in the game obtains a
// cooker: the interface serves cooking tools. The cooker names its resource
// type by meta class; that class's name is the key of the type in the
// settings files and in "oCookingPlatforms.ini".
class oIResourceCooker
{
public:
    explicit oIResourceCooker(oIMetaClass* a_pResourceClass = nullptr) : m_pResourceMetaClass(a_pResourceClass) {}
    virtual ~oIResourceCooker() = default;

    virtual oIMetaClass* GetResourceMetaClass() const { return m_pResourceMetaClass; }

    // The cooked extension of a_rRef on platform a_Platform (a section name,
    // '|' separating alternatives) in a_rsOut, from the first of: key T
    // (the type name) in section a_Platform, then in "Default", of the
    // settings files a_pvSettingsFiles (may be null); then the resource
    // root's "oCookingPlatforms.ini", where key T + "_gen" of the platform
    // lists (',') the category\path references always generated, and key T
    // of the platform, then of "Default", gives the extension. ".gen" when
    // nothing gives one. True when the extension is a generated one (it
    // holds a '.' and IsGeneratedName says so), and also when
    // "oCookingPlatforms.ini" does not exist.
    virtual bool GetCookedExtension(oSStringRef a_Platform, const oCResourceRef& a_rRef,
                                    const oCTVector<oCString>* a_pvSettingsFiles, oCString& a_rsOut) const;
    virtual bool IsGeneratedName(oSStringRef a_Extension) const;
    // Whether the context's cooked file is at least as new as its source and
    // every settings file of the context, by last-write time (a change of
    // mode or owner changes no content). False without source path, or
    // when the source or the cooked file is missing.
    virtual bool IsUpToDate(const oCResourceRef& a_rRef, const oSCookContext& a_rContext) const;
    // The same test on explicit paths.
    virtual bool IsUpToDateWithPaths(oSStringRef a_Source, oSStringRef a_Cooked,
                                     const oCTVector<oCString>& a_rvSettingsFiles) const;
    // Writes the context's cooked file; true on success.
    virtual bool Cook(const oCResourceRef& a_rRef, oSCookContext& a_rContext) = 0;

protected:
    oIMetaClass* m_pResourceMetaClass;
};

// Copies the source file as the cooked file.
class oCCopyResourceCooker : public oIResourceCooker
{
public:
    using oIResourceCooker::oIResourceCooker;
    // False when the entry has no existing source file; else oCopyCookedFile.
    bool Cook(const oCResourceRef& a_rRef, oSCookContext& a_rContext) override;
};

// A type with nothing to cook: always up to date, cooking succeeds.
class oCNullResourceCooker : public oIResourceCooker
{
public:
    using oIResourceCooker::oIResourceCooker;
    bool IsUpToDate(const oCResourceRef&, const oSCookContext&) const override { return true; }
    bool Cook(const oCResourceRef&, oSCookContext&) override { return true; }
};

// The texture cooker: textures are not cooked by this program, so cooking
// fails; the up-to-date test is the base one.
class oCTextureCooker : public oIResourceCooker
{
public:
    using oIResourceCooker::oIResourceCooker;
    bool Cook(const oCResourceRef&, oSCookContext&) override { return false; }
};
