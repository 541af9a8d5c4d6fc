#include "engine/services/AdNetworkLog.h"

#include <cmath>
#include <system_error>

#include "engine/core/Application.h"

namespace engine {

namespace {

constexpr std::size_t kVisibleKeyCharacters = 4;

nlohmann::ordered_json orNull(const std::optional<std::string>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

} // namespace

std::string AdNetworkLog::mask(const std::string& key) {
    if (key.size() <= kVisibleKeyCharacters) return "****";
    return "****" + key.substr(key.size() - kVisibleKeyCharacters);
}

std::string AdNetworkLog::toJson(const Line& line) {
    nlohmann::ordered_json json;
    // Milliseconds are plenty, and hide the float dust of summing frame lengths.
    json["t"] = std::round(line.t * 1000.0) / 1000.0;
    json["op"] = line.op;
    json["format"] = orNull(line.format);
    json["placement"] = orNull(line.placement);
    json["code"] = line.code ? nlohmann::ordered_json(*line.code) : nlohmann::ordered_json(nullptr);
    json["value"] = line.value;
    return json.dump();
}

std::filesystem::path AdNetworkLog::path() {
    return Application::dataDir() / "ads" / "mediation.jsonl";
}

void AdNetworkLog::write(const Line& line) {
    const std::string text = toJson(line);
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::filesystem::path target = path();
    std::error_code missing;
    // Reopened when the data folder changed or the file was removed under it.
    if (target != m_openPath || !m_file.is_open() || !std::filesystem::exists(target, missing)) {
        m_file.close();
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
        m_file.open(target, std::ios::app);
        m_openPath = target;
    }
    if (!m_file) return; // an unwritable data folder loses the journal, never the game
    m_file << text << '\n';
    m_file.flush();
}

} // namespace engine
