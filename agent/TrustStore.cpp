/*
 * Builds an OpenSSL certificate store from the trust file, the trust folder and, when neither
 * variable is set, the platform's own anchors, and keeps one loaded copy. Each request works out
 * the wanted places again, including the file's time and size. It reloads only when they differ
 * from those of the copy. Each caller gets its own reference to the copy.
 */
#include "TrustStore.hpp"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include <curl/curl.h>

#include "Format.hpp"
#include "platform/Environment.hpp"
#include "platform/Machine.hpp"

namespace certkeep {
namespace {

struct Locations {
    std::string file;       // empty: none
    std::string directory;  // empty: none
    bool systemStore = false;
    // The file as last seen, so that a replaced or edited file is loaded again.
    std::filesystem::file_time_type fileTime{};
    std::uintmax_t fileSize = 0;

    bool operator==(const Locations&) const = default;
};

// The places libcurl itself would load when given none.
const Locations& builtInLocations() {
    // Worked out once per process: a libcurl handle reports its default CA file and path. Either
    // may stay empty.
    static const Locations builtIn = [] {
        Locations found;
        CURL* handle = curl_easy_init();
        char* file = nullptr;
        char* directory = nullptr;
        if (handle != nullptr) {
            curl_easy_getinfo(handle, CURLINFO_CAINFO, &file);
            curl_easy_getinfo(handle, CURLINFO_CAPATH, &directory);
            if (file != nullptr) found.file = file;
            if (directory != nullptr) found.directory = directory;
            curl_easy_cleanup(handle);
        }
        return found;
    }();
    return builtIn;
}

// Each variable replaces its own half of the built-in places.
Locations currentLocations() {
    const std::string file = platform::getEnv("SSL_CERT_FILE");
    const std::string directory = platform::getEnv("SSL_CERT_DIR");
    Locations now;
    now.file = file.empty() ? builtInLocations().file : file;
    now.directory = directory.empty() ? builtInLocations().directory : directory;
    // Set only when neither variable is set, so naming a file or a folder drops the system store.
    now.systemStore = file.empty() && directory.empty();
    // A missing file does not throw. The error code is dropped, and its time and size take error
    // values, which compare equal again on the next call.
    std::error_code ignored;
    now.fileTime = std::filesystem::last_write_time(now.file, ignored);
    now.fileSize = std::filesystem::file_size(now.file, ignored);
    return now;
}

// Verification as libcurl sets it up for the anchors it loads itself: anchors
// first, and a certificate of the store ends the chain even if not self-signed.
constexpr unsigned long kVerifyFlags = X509_V_FLAG_TRUSTED_FIRST | X509_V_FLAG_PARTIAL_CHAIN;

Expected<TrustStore> load(const Locations& places) {
    TrustStore store(X509_STORE_new());
    if (!store) return Error("cannot create a certificate store");
    if (!places.file.empty() && X509_STORE_load_file(store.get(), places.file.c_str()) != 1) {
        return makeError("error setting certificate file: %s", {places.file});
    }
    if (!places.directory.empty() && X509_STORE_load_path(store.get(), places.directory.c_str()) != 1) {
        return makeError("error setting certificate path: %s", {places.directory});
    }
    if (places.systemStore) {
        if (auto failure = platform::addSystemTrustAnchors(store.get())) return *failure;
    }
    X509_STORE_set_flags(store.get(), kVerifyFlags);
    return store;
}

constexpr std::string_view kTrustFile = "the trust file %s (SSL_CERT_FILE)";
constexpr std::string_view kTrustFolder = "the trust folder %s (SSL_CERT_DIR)";
constexpr std::string_view kSystemStore = "the system store";

}  // namespace

std::string describeTrustAnchors() {
    const std::string file = platform::getEnv("SSL_CERT_FILE");
    const std::string directory = platform::getEnv("SSL_CERT_DIR");
    // Example: SSL_CERT_DIR set to D alone gives "the trust folder D (SSL_CERT_DIR)". When a file
    // is also set, its part comes first and the two are joined by " and ".
    if (file.empty() && directory.empty()) return std::string(kSystemStore);
    std::string text = file.empty() ? std::string() : formatMessage(kTrustFile, {file});
    if (!directory.empty()) text += (text.empty() ? "" : " and ") + formatMessage(kTrustFolder, {directory});
    return text;
}

Expected<TrustStore> currentTrustStore() {
    static std::mutex lock;
    static std::optional<Locations> loadedFrom;
    static TrustStore loaded;

    // Worked out before the lock is taken, since it reads the environment and the file system.
    const Locations wanted = currentLocations();
    const std::lock_guard<std::mutex> hold(lock);
    if (!loaded || loadedFrom != wanted) {
        auto fresh = load(wanted);
        // On failure the previous copy and its places stay as they were, so the next call tries to
        // load again.
        if (!fresh) return fresh.error();
        loaded = std::move(*fresh);
        loadedFrom = wanted;
    }
    // The extra reference belongs to the returned pointer. Freeing that pointer leaves the cached
    // store alive.
    X509_STORE_up_ref(loaded.get());
    return TrustStore(loaded.get());
}

}  // namespace certkeep
