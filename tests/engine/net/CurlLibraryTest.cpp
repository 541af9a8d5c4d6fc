#include <gtest/gtest.h>

#include <dlfcn.h>

#include "engine/net/CurlLibrary.h"

namespace {

bool curlLoaded() {
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

// Taken before any test runs: linking libcurl into the program again would make every start
// load it and the TLS libraries behind it.
const bool s_loadedAtStart = curlLoaded();

TEST(CurlLibrary, LoadedOnlyWhenFirstAskedFor) {
    EXPECT_FALSE(s_loadedAtStart);
    const engine::CurlLibrary* curl = engine::CurlLibrary::get();
    ASSERT_NE(curl, nullptr) << engine::CurlLibrary::loadError();
    EXPECT_TRUE(curlLoaded());
    EXPECT_EQ(engine::CurlLibrary::get(), curl) << "once per process";
    CURLU* url = curl->curl_url();
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(curl->curl_url_set(url, CURLUPART_URL, "https://example.org/a", 0), CURLUE_OK);
    curl->curl_url_cleanup(url);
}

} // namespace
