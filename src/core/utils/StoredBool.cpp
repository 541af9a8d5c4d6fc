/*
 * Keeps flags in PlayerPrefs, testing for the key before reading so that a stored 0 is told apart
 * from no value.
 */
#include "core/utils/StoredBool.h"

#include "engine/prefs/PlayerPrefs.h"

namespace QuarrixSDKSlim {

bool StoredBool::GetBool(const std::string& key, bool i_Default) {
    if (!engine::PlayerPrefs::hasKey(key)) return i_Default;
    return engine::PlayerPrefs::getInt(key, 0) == 1;
}

void StoredBool::SetBool(const std::string& key, bool state) {
    engine::PlayerPrefs::setInt(key, state ? 1 : 0);
}

} // namespace QuarrixSDKSlim
