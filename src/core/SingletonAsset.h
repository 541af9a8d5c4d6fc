#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace QuarrixSDKSlim {

// A configuration asset that exists once per run, reached through T::Instance().
// Every constructed T counts as loaded; when none is loaded, the resource loader (if the
// program installed one) is asked for the asset. Instance() is null when neither has one,
// and it is looked up again on the next call.
template <class T> class SingletonAsset {
  public:
    using ResourceLoader = std::function<std::vector<std::unique_ptr<T>>()>;

    static T* Instance() {
        if (s_Instance) return s_Instance;
        if (loaded().empty() && resourceLoader()) {
            for (std::unique_ptr<T>& asset : resourceLoader()())
                resources().push_back(std::move(asset));
        }
        // The first candidate wins; others are ignored.
        if (!loaded().empty() && loaded().front()) s_Instance = static_cast<T*>(loaded().front());
        return s_Instance;
    }

    // How assets of T are read from the resource folder; empty for none.
    static void SetResourceLoader(ResourceLoader i_Loader) { resourceLoader() = std::move(i_Loader); }
    // Drops the assets the resource loader produced (tests).
    static void UnloadResources() { resources().clear(); }

    virtual ~SingletonAsset() {
        auto& list = loaded();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        if (s_Instance && static_cast<SingletonAsset*>(s_Instance) == this) s_Instance = nullptr;
    }

  protected:
    SingletonAsset() { loaded().push_back(this); }
    SingletonAsset(const SingletonAsset&) : SingletonAsset() {}
    SingletonAsset& operator=(const SingletonAsset&) { return *this; }

    // Cleared by the destructor, so it never outlives the asset it names.
    inline static T* s_Instance = nullptr;

  private:
    // Held as the base, since an asset registers while its T part is not yet built.
    static std::vector<SingletonAsset*>& loaded() {
        static std::vector<SingletonAsset*> list;
        return list;
    }
    static std::vector<std::unique_ptr<T>>& resources() {
        static std::vector<std::unique_ptr<T>> list;
        return list;
    }
    static ResourceLoader& resourceLoader() {
        static ResourceLoader loader;
        return loader;
    }
};

} // namespace QuarrixSDKSlim
