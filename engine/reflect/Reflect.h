#pragma once

// Everything needed to register types and to use the registry from game code.
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/Reflected.h"
#include "engine/reflect/Reflection.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"
