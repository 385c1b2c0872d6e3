/*
 * Carries a descriptor from cache or network to the panel. StartUp loads the cache and refreshes
 * from it, or downloads when no usable cache exists; AcceptDescriptor compares versions, saves the
 * text and calls updateUI, which in turn uses FetchIcons. The steps share _currentDesc, which
 * other routines may replace during a wait, and cacheUnreadable_, which lasts until a download is
 * accepted.
 */
#include "game/promo/PromoDescriptorSteps.h"

#include "engine/core/Debug.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/WebRequest.h"
#include "game/promo/PromoDescriptorParser.h"

using engine::Debug;

void PromoDescriptorSteps::StartUp() {
    if (files().ConfigFileExists()) {
        loadConfig();
        if (_currentDesc) {
            owner().StartRoutine(updateUI(false));
        } else {
            // An unreadable cache is treated as missing; the next good download replaces it.
            cacheUnreadable_ = true;
            checkForUpdates();
        }
    } else {
        checkForUpdates();
    }
    Log("data path: " + files().SettingsFilePath().string());
}

void PromoDescriptorSteps::checkForUpdates() {
    // Set before the transfer begins, so a sibling panel finishing its refresh meanwhile does not
    // start a second one. A failure leaves it set; after that only a StartUp without a usable
    // cache downloads again.
    updatesChecked() = true;
    owner().StartRoutine(DownloadJsonDescriptor());
}

void PromoDescriptorSteps::loadConfig() {
    const auto path = files().SettingsFilePath();
    const auto text = engine::ReadFileCapped(path, PromoDescriptorParser::kMaxBytes);
    _currentDesc = text ? Parse(*text) : std::nullopt;
    if (!_currentDesc)
        Debug::LogWarning("Cross-promotion: cached descriptor " + path.string() + " cannot be read");
}

engine::Routine PromoDescriptorSteps::DownloadJsonDescriptor() {
    // An address that was never set is empty and ends here with the warning, leaving the panel as
    // it was.
    if (!PromoDescriptorParser::IsHttpAddress(configFileUrl)) {
        Debug::LogWarning("Cross-promotion: no http(s) descriptor address (\"" + configFileUrl + "\")");
        co_return;
    }
    auto request = engine::WebRequest::Get(configFileUrl, {.connectTimeoutSeconds = descriptorTimeoutSeconds,
                                                           .timeoutSeconds = descriptorTimeoutSeconds,
                                                           .maxBytes = PromoDescriptorParser::kMaxBytes});
    co_await request;
    if (request->failed()) {
        Debug::Log("Cross-promotion: descriptor " + configFileUrl + " not downloaded: " + request->error());
        co_return;
    }
    Log("Descriptor downloaded");
    co_await AcceptDescriptor(request->text());
}

engine::Routine PromoDescriptorSteps::AcceptDescriptor(std::string responseJson) {
    std::optional<PromoDescriptor> downloaded = Parse(responseJson);
    if (!downloaded) {
        Debug::LogWarning("Cross-promotion: downloaded descriptor " + configFileUrl + " cannot be read");
        co_return;
    }
    bool force = false;
    // Without a current descriptor (a sibling panel wrote the cache meanwhile,
    // or it was unreadable) there is nothing to compare with: first time.
    if (files().ConfigFileExists() && _currentDesc) {
        // Equal versions count as old: with 7 current, a downloaded 7 stops here and 8 goes on.
        if (_currentDesc->Version >= downloaded->Version) {
            Log("Downloaded version is not new.");
            co_return;
        }
        // Going from 5 entries to 3 removes icons 3 and 4, which the refresh would no longer
        // overwrite.
        for (int i = downloaded->AppsCount; i < _currentDesc->AppsCount; ++i)
            if (engine::FileExists(files().ImagePath(i))) engine::RemoveFile(files().ImagePath(i));
        // Positions may now belong to other apps, so existing icon files cannot be kept just
        // because they exist.
        force = true;
    } else {
        Log("First time file load");
        force = cacheUnreadable_;  // icons left by the unreadable cache may belong to other apps
    }
    // The text is saved as received, not as parsed, so loading it later runs it through Parse and
    // its checks again.
    engine::WriteFileAtomic(files().SettingsFilePath(), responseJson);
    cacheUnreadable_ = false;
    _currentDesc = std::move(downloaded);
    co_await updateUI(force);
}

engine::Routine PromoDescriptorSteps::FetchIcons(bool force) {
    // This bound can exceed the number of entries kept; downloadImage answers false for the
    // surplus positions without a request.
    const int count = _currentDesc ? _currentDesc->AppsCount : 0;
    for (int i = 0; i < count; ++i) {
        if (!force && engine::FileExists(files().ImagePath(i))) continue;
        BeforeIconDownload(i);
        const bool ok = co_await downloadImage(i);
        AfterIconDownload(ok);
    }
}

engine::RoutineOf<bool> PromoDescriptorSteps::downloadImage(int index) {
    if (!_currentDesc || index < 0 || index >= static_cast<int>(_currentDesc->Items.size())) co_return false;
    // Copied because the descriptor may be replaced during the wait, while the failure line still
    // needs the address.
    const std::string url = _currentDesc->Items[static_cast<size_t>(index)].IconUrl;
    auto request = engine::WebRequest::Get(url, {.connectTimeoutSeconds = iconTimeoutSeconds,
                                                 .timeoutSeconds = iconTimeoutSeconds,
                                                 .maxBytes = PromoFileSet::kMaxIconBytes});
    co_await request;
    if (request->failed()) {
        Debug::Log("Cross-promotion: icon " + url + " not downloaded: " + request->error());
        co_return false;
    }
    // The bytes are stored undecoded; whether they form a usable picture shows only when the
    // sprite is loaded.
    co_return engine::WriteFileAtomic(files().ImagePath(index), request->bytes());
}

void PromoDescriptorSteps::Log(const std::string& text) const {
    if (logOn) Debug::Log(std::string(logPrefix()) + text);
}
