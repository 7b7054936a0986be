// Reading a control's definition from its source.
#pragma once

#include "content/interface/graphics.h"
#include "content/interface/string_tables.h"

namespace kv::content {

XciControlDefinition ReadControl(const Source& control, const Graphics& graphics,
                                 StringTables& strings);

}  // namespace kv::content
