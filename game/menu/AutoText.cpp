/*
 * Types a label's text out by writing ever longer prefixes of it. OnEnable copies the text first,
 * because ShowText then overwrites the label it came from.
 */
#include "game/menu/AutoText.h"

#include "engine/ui/Text.h"

namespace {
// Byte length of the first n characters of UTF-8 text (never cuts a character).
size_t PrefixBytes(const std::string& s, size_t n) {
    size_t i = 0;
    for (size_t c = 0; c < n && i < s.size(); ++c) {
        // Takes the lead byte, then its continuation bytes: for "é" (C3 A9), n = 1 gives 2 bytes.
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}
size_t CharCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

void AutoText::OnEnable() {
    if (auto* label = GetComponent<engine::Text>()) objectiveText = label->text();
    StartRoutine(ShowText());
}

engine::Routine AutoText::ShowText() {
    if (activeOkBtn && okButton) okButton->SetActive(false);
    size_t length = CharCount(objectiveText);
    // Runs from 0 through length, so the first pass blanks the label and the last writes the whole
    // text.
    for (size_t n = 0; n <= length; ++n) {
        currentTxt = objectiveText.substr(0, PrefixBytes(objectiveText, n));
        if (auto* label = GetComponent<engine::Text>()) label->SetText(currentTxt);
        co_await engine::WaitForSeconds{0.05f};
    }
    if (okButton) okButton->SetActive(true);
}
