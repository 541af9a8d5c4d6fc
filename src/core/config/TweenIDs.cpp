/*
 * Builds the identifier lists once, on first use, and hands out references to the kept vectors.
 */
#include "core/config/TweenIDs.h"

namespace QuarrixSDKSlim {

const std::vector<int>& TweenIDsBase::IdsBase() {
    static const std::vector<int> ids = {RateUsRays, NoKillOnReset};
    return ids;
}

const std::vector<int>& TweenIDsBase::IdsToExcludeFromGameReset() {
    // The SDK ids come first, then the game's: {-100, -90} and {1} give {-100, -90, 1}. Default
    // (-80) is in neither list, so it gets no protection from the reset.
    static const std::vector<int> ids = [] {
        std::vector<int> all = IdsBase();
        const std::vector<int>& game = glidepath::TweenIDs::Ids();
        all.insert(all.end(), game.begin(), game.end());
        return all;
    }();
    return ids;
}

const std::vector<std::pair<std::string, int>>& TweenIDsBase::ValuesDropdownData() {
    static const std::vector<std::pair<std::string, int>> values = {
        {"RateUsRays", RateUsRays},
        {"NoKillOnReset", NoKillOnReset},
        {"Default", Default},
        {"Example", glidepath::TweenIDs::Example},
    };
    return values;
}

} // namespace QuarrixSDKSlim

namespace glidepath {

const std::vector<int>& TweenIDs::Ids() {
    // A new game id must be added here to survive the reset; the constant alone is not enough.
    static const std::vector<int> ids = {Example};
    return ids;
}

} // namespace glidepath
