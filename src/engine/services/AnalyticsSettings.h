#pragma once

#include <filesystem>
#include <string>

namespace engine {

struct JsonDocument;

// How the analytics stand-ins forward what they journal: the "analytics" object of
// assets/config/services.json, or of the file given with --services. A fresh object holds the
// coded defaults (forwarding off); a file changes only what it names.
struct AnalyticsSettings {
    // Where batches of journal lines are posted; empty turns forwarding off. https anywhere,
    // plain http only to the loopback address, since the batches travel with a bearer token.
    std::string collectorUrl;
    // A batch is posted once this many lines wait...
    int batchLines = 20;
    // ...or once the oldest waiting line is this old.
    double flushSeconds = 5.0;

    bool forwarding() const { return !collectorUrl.empty(); }

    // Whether a collector address may be used: https with a host, or http to 127.0.0.0/8,
    // [::1] or localhost.
    static bool isAllowedCollectorUrl(const std::string& url);

    // Reads a services file; throws engine::JsonError naming the file and field, also for
    // unknown keys and values out of range.
    static AnalyticsSettings load(const std::filesystem::path& file);
    static AnalyticsSettings fromText(const std::string& text, const std::string& fileName);

  private:
    static AnalyticsSettings read(const JsonDocument& document);
};

} // namespace engine
