/*
 * Gives each preference test its own temporary directory and a record of the engine's log
 * messages. A derived fixture that overrides TearDown should close what it has open in the
 * directory first and call this TearDown last, since that deletes the directory.
 */
#pragma once

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// A fresh directory per test and the platform notices logged while the test runs.
class PrefsTest : public ::testing::Test {
  protected:
    struct Notice {
        engine::LogType type;
        std::string text;
    };

    void SetUp() override {
        // mkdtemp replaces the six X's in this buffer, so afterwards pattern holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "glidepath_prefs_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        engine::Log::setQuiet(true);
        engine::Log::setHook([this](std::string_view text, std::string_view, engine::LogType type) {
            m_notices.push_back({type, std::string(text)});
        });
    }

    void TearDown() override {
        // The hook captures this, so it must be gone before the fixture is destroyed.
        engine::Log::setHook(nullptr);
        engine::Log::setQuiet(false);
        // With an error code, remove_all reports a failed deletion here instead of throwing.
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    const std::filesystem::path& root() const { return m_root; }
    std::vector<Notice>& notices() { return m_notices; }

    bool logged(engine::LogType type, const std::string& part) const {
        for (const Notice& notice : m_notices)
            if (notice.type == type && notice.text.find(part) != std::string::npos) return true;
        return false;
    }

  private:
    std::filesystem::path m_root;
    std::vector<Notice> m_notices;
};
