#include "FuzzTarget.h"

#include "engine/services/AdNetworkSettings.h"
#include "engine/services/AnalyticsSettings.h"

// The game reads both sections from the same services file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::text(data, size);
    fuzz::acceptOrRefuse([&] { engine::AdNetworkSettings::fromText(text, "services.json"); });
    fuzz::acceptOrRefuse([&] { engine::AnalyticsSettings::fromText(text, "services.json"); });
    return 0;
}
