/*
 * Forwards preference calls to one process-wide store pointer. The pointer is borrowed and never
 * deleted here, so the caller of Use keeps the store alive until it passes another pointer or
 * null. Reads and writes without a store are both legal, and deletes and saves then do nothing.
 * PrefsService turns application events into Save calls on whatever store is current.
 */
#include "engine/io/Prefs.h"

#include <atomic>

#include "engine/core/Debug.h"
#include "engine/io/PrefsStore.h"

namespace engine {
namespace {

PrefsStore* g_store = nullptr;
std::atomic<bool> g_warned{false};

void WarnNoStore(const std::string& key) {
    // The exchange returns the previous flag, so one caller logs even when several arrive
    // together; later dropped writes stay silent.
    if (!g_warned.exchange(true))
        Debug::LogWarning("Prefs: no store in use; the write of '" + key + "' is dropped");
}

}  // namespace

void Prefs::Use(PrefsStore* store) { g_store = store; }
PrefsStore* Prefs::store() { return g_store; }

int Prefs::GetInt(const std::string& key, int def) { return g_store ? g_store->GetInt(key, def) : def; }
float Prefs::GetFloat(const std::string& key, float def) {
    return g_store ? g_store->GetFloat(key, def) : def;
}
std::string Prefs::GetString(const std::string& key, const std::string& def) {
    return g_store ? g_store->GetString(key, def) : def;
}
void Prefs::SetInt(const std::string& key, int value) {
    if (g_store)
        g_store->SetInt(key, value);
    else
        WarnNoStore(key);
}
void Prefs::SetFloat(const std::string& key, float value) {
    if (g_store)
        g_store->SetFloat(key, value);
    else
        WarnNoStore(key);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    if (g_store)
        g_store->SetString(key, value);
    else
        WarnNoStore(key);
}
bool Prefs::HasKey(const std::string& key) { return g_store && g_store->HasKey(key); }
void Prefs::DeleteKey(const std::string& key) {
    if (g_store) g_store->DeleteKey(key);
}
void Prefs::Save() {
    if (g_store) g_store->Save();
}

void PrefsService::ApplicationPause(bool paused) {
    // Resuming calls this with false, which needs no commit.
    if (paused) Prefs::Save();
}
void PrefsService::SceneChanged() { Prefs::Save(); }
void PrefsService::Quit() { Prefs::Save(); }

}  // namespace engine
