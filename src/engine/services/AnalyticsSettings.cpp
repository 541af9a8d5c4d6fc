/*
 * Turns a services JSON document into an AnalyticsSettings value. load and fromText differ only in
 * where the document comes from; both pass it to read, which starts from the defaults, overwrites
 * what is present and reports a bad value through the reader of that field. The collector address
 * is checked by isAllowedCollectorUrl, which cuts the host out of the text step by step.
 */
#include "engine/services/AnalyticsSettings.h"

#include <algorithm>
#include <cctype>

#include "engine/json/Json.h"

namespace engine {

namespace {

std::string lowerCase(std::string text) {
    // std::tolower needs a value in the unsigned char range; a negative char would be undefined
    // behaviour.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A dotted quad whose first part is 127, every part 0..255 in plain decimal digits.
bool isLoopbackIpv4(const std::string& host) {
    int parts = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = host.find('.', start);
        const std::string part =
            host.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // The digit test rejects host names that merely begin with 127, and the limit of three
        // characters keeps std::stoi from overflowing.
        if (part.empty() || part.size() > 3 ||
            !std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
            return false;
        const int value = std::stoi(part);
        if (value > 255 || (parts == 0 && value != 127)) return false;
        ++parts;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts == 4;
}

} // namespace

bool AnalyticsSettings::isAllowedCollectorUrl(const std::string& url) {
    // Read as unsigned, bytes above 0x7F pass; as signed chars they would be negative and be
    // rejected with the control characters.
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; }))
        return false;
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return false;
    const std::string scheme = lowerCase(url.substr(0, schemeEnd));
    if (scheme != "https" && scheme != "http") return false;

    const std::size_t authorityStart = schemeEnd + 3;
    // The authority is cut off first, so an '@' or ':' in the path or query cannot be taken for
    // part of the host.
    const std::size_t authorityEnd = url.find_first_of("/?#", authorityStart);
    std::string authority =
        url.substr(authorityStart,
                   authorityEnd == std::string::npos ? std::string::npos : authorityEnd - authorityStart);
    // Whatever precedes the last '@' is user information, never the host.
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    std::string host;
    // An IPv6 host contains colons itself, so it is cut at the closing bracket instead: [::1]:8080
    // gives [::1], brackets included, as the comparison below expects.
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        host = authority.substr(0, close + 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    if (host.empty()) return false;
    // For https a host is enough; the loopback test below applies to http alone.
    if (scheme == "https") return true;
    host = lowerCase(host);
    return host == "localhost" || host == "[::1]" || isLoopbackIpv4(host);
}

AnalyticsSettings AnalyticsSettings::load(const std::filesystem::path& file) {
    return read(loadJsonFile(file));
}

AnalyticsSettings AnalyticsSettings::fromText(const std::string& text, const std::string& fileName) {
    return read(parseJson(text, fileName));
}

AnalyticsSettings AnalyticsSettings::read(const JsonDocument& document) {
    JsonReader root(document);
    // The services file holds one section per stand-in.
    root.rejectUnknownKeys({"adMediation", "analytics"});
    AnalyticsSettings settings;
    // A file without the section leaves forwarding off, because the default address is empty.
    if (!root.has("analytics")) return settings;
    JsonReader analytics = root.child("analytics");
    analytics.rejectUnknownKeys({"collectorUrl", "batchLines", "flushSeconds"});
    if (analytics.has("collectorUrl")) {
        JsonReader url = analytics.at("collectorUrl");
        settings.collectorUrl = url.as<std::string>();
        // The address itself stays out of the message: it may carry credentials.
        if (!settings.collectorUrl.empty() && !isAllowedCollectorUrl(settings.collectorUrl))
            url.fail(
                "must be an https address, or http to the loopback address (127.0.0.1, [::1], localhost)");
    }
    if (analytics.has("batchLines")) {
        JsonReader lines = analytics.at("batchLines");
        settings.batchLines = lines.as<int>();
        // The upper bound equals AnalyticsCollector::kMaxPendingLines, so even the largest batch
        // can fill before the queue drops lines. With 0, a post would carry no lines at all.
        if (settings.batchLines < 1 || settings.batchLines > 10000) lines.fail("must be between 1 and 10000");
    }
    if (analytics.has("flushSeconds")) {
        JsonReader seconds = analytics.at("flushSeconds");
        settings.flushSeconds = seconds.as<double>();
        // Written as a negation so that NaN, which fails every comparison, is rejected too.
        if (!(settings.flushSeconds > 0.0)) seconds.fail("must be more than 0");
    }
    return settings;
}

} // namespace engine
