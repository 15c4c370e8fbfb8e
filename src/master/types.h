/// The everyday types that the services in this folder use without qualification.
#pragma once

#include "vorn/core/base/types.h"

namespace Master {
using Qor::RefPtr, Qor::StringTableEntry, Qor::Vector;
using Qor::S16, Qor::S32, Qor::U16, Qor::U32, Qor::U8;
}  // namespace Master

namespace DbWriter {
using Qor::S16, Qor::S32, Qor::S64, Qor::U16, Qor::U32, Qor::U8;
using Qor::StringTableEntry, Qor::Vector;
}  // namespace DbWriter
