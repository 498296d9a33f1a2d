#pragma once

#include <cstdint>

// Option bits of a meta item's flag word. Bits not listed stay 0.
enum class oEMetaItemFlag : std::uint32_t
{
    // Not owned by the meta class that lists it: clearing the class resets
    // such an item but never deletes it.
    Static = 1u << 0,
    // Shown by the editors (first construction option).
    UiVisible = 1u << 1,
    // Published to the script bindings (second construction option).
    ScriptExposed = 1u << 2,
    // On meta types: the type is const-qualified.
    Const = 1u << 3,
    // On meta classes: the default aspect has been set up. On fields: the
    // field constructor's option, set by attributes.
    DefaultAspectReady = 1u << 4,
    // On meta classes: a value without a virtual-function table (native
    // values, "void"). On fields: not to be edited directly.
    Native = 1u << 5,
    // The same two bits under the names their readers use on fields: an
    // attribute is saved and loaded by the field-by-id serialisation
    // (attributes start with it, properties without); a field marked
    // read-only for editing is skipped by value setting through subjects
    // and by synchronisation.
    SavedById = DefaultAspectReady,
    ReadOnlyForEditing = Native,
    // On meta classes: cannot be constructed.
    Abstract = 1u << 6,
    // On meta classes: left out of class lists shown to a person.
    Hidden = 1u << 7,
};

constexpr std::uint32_t oMetaFlagBit(oEMetaItemFlag a_eFlag)
{
    return static_cast<std::uint32_t>(a_eFlag);
}
