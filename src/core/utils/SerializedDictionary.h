#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace QuarrixSDKSlim {

// A map that can be stored with a scene object or configuration asset: before storing it is
// flattened into the parallel lists keyData and valueData, and after loading it is rebuilt from them.
// Entries are kept in key order, so walking the map is the same on every run.
template <class TKey, class TValue> class SerializedDictionary : public std::map<TKey, TValue> {
  public:
    void OnBeforeSerialize() {
        keyData.clear();
        valueData.clear();
        for (const auto& [key, value] : *this) {
            keyData.push_back(key);
            valueData.push_back(value);
        }
    }

    // Lists of different lengths or a repeated key mean the stored data is damaged; rebuilding
    // from them would silently drop entries, so it fails and leaves the map as it was.
    void OnAfterDeserialize() {
        if (keyData.size() != valueData.size())
            throw std::invalid_argument("SerializedDictionary: " + std::to_string(keyData.size()) +
                                        " keys but " + std::to_string(valueData.size()) + " values");
        std::map<TKey, TValue> rebuilt;
        for (std::size_t i = 0; i < keyData.size(); ++i) {
            if (!rebuilt.emplace(keyData[i], valueData[i]).second)
                throw std::invalid_argument("SerializedDictionary: key at index " + std::to_string(i) +
                                            " is repeated");
        }
        static_cast<std::map<TKey, TValue>&>(*this) = std::move(rebuilt);
    }

    std::vector<TKey> keyData;
    std::vector<TValue> valueData;
};

} // namespace QuarrixSDKSlim
