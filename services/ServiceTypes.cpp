#include "services/ServiceTypes.h"

#include "engine/reflect/Reflect.h"
#include "services/analytics/AnalyticsPump.h"

namespace services {

void registerServiceTypes() {
    engine::reflect::registerTypes<analytics::AnalyticsPump>();
}

} // namespace services
