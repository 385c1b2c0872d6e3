/*
 * Logs around icon downloads; the count is of entries kept, so the position, which runs up to
 * AppsCount, can reach it.
 */
#include "game/promo/IconLinkHandler.h"

#include <string>

#include "engine/core/Debug.h"

void IconLinkHandler::BeforeIconDownload(int index) {
    const size_t count = _currentDesc ? _currentDesc->Items.size() : 0;
    engine::Debug::Log(std::to_string(count) + " Count is " + std::to_string(index));
}

void IconLinkHandler::AfterIconDownload(bool ok) { engine::Debug::Log(ok ? "True" : "False"); }
