// Kept apart from the type table, so that code using the table alone does
// not pull in the runtime's registry.
#include "platform/kit/kit.h"

namespace kit {

void register_unit_types() {
  for (const UnitType& type : unit_types()) rt::register_unit_type(type.name, type.factory);
}

}  // namespace kit
