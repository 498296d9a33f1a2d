#pragma once

// The null class (class id 1): no values. It stands for "no value" as the
// result type of calls that return nothing, and every root class makes sure
// its meta class exists before creating its own.
struct oCNullClass
{
};
